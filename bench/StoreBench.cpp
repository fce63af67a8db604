// The store's costs the game pays: a read every frame ("controlType"), and a committed
// write whenever progress changes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/store/SqliteKeyValueStore.h"

namespace {

namespace fs = std::filesystem;

/// A save file in a fresh temp folder, removed afterwards.
class BenchSave {
 public:
  explicit BenchSave(benchmark::State& state)
      : folder_(fs::temp_directory_path() / ("parking-store-bench-" + std::to_string(::getpid()))) {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    auto opened = platform::SqliteKeyValueStore::Open(folder_ / "progress.db");
    if (!opened.store) state.SkipWithError(("cannot open the save: " + opened.reason).c_str());
    store_ = std::move(opened.store);
  }
  ~BenchSave() {
    store_.reset();
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  platform::KeyValueStore* Store() const { return store_.get(); }

 private:
  fs::path folder_;
  std::unique_ptr<platform::SqliteKeyValueStore> store_;
};

void BM_StoreReadInt(benchmark::State& state) {
  BenchSave save(state);
  if (save.Store() == nullptr) return;
  platform::KeyValueStore& store = *save.Store();
  // A save of realistic size: the progress keys plus one ownership key per car.
  for (int car = 0; car < 30; ++car) store.SetInt("CarPurchased" + std::to_string(car), 1);
  store.SetInt("coins", 1500);
  store.SetInt("controlType", 2);
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("controlType"));
}
BENCHMARK(BM_StoreReadInt);

void BM_StoreWriteInt(benchmark::State& state) {
  BenchSave save(state);
  if (save.Store() == nullptr) return;
  platform::KeyValueStore& store = *save.Store();
  // A new value every time, so each iteration is a real committed write, including the
  // log checkpoints SQLite runs every thousand pages.
  int32_t coins = 0;
  for (auto _ : state) store.SetInt("coins", ++coins);
}
BENCHMARK(BM_StoreWriteInt);

}  // namespace
