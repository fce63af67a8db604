// A damaged save: the store turns it down untouched, or opens it and then keeps what it is
// given, bad rows and all.

#include <filesystem>
#include <string>
#include <system_error>

#include "fuzz/FuzzSupport.h"
#include "platform/store/SqliteKeyValueStore.h"

namespace {

void RemoveSave(const std::filesystem::path& file) {
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
  for (const std::string_view suffix : platform::SqliteKeyValueStore::kCompanionSuffixes) {
    std::filesystem::remove(file.string() + std::string(suffix), ignored);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path file = fuzz::ScratchFolder() / "progress.db";
  RemoveSave(file);
  fuzz::WriteScratch("progress.db", data, size);

  // A second copy of the game reads the save aside without writing.
  const platform::SaveContents aside = platform::SqliteKeyValueStore::ReadValues(file);
  fuzz::Check((aside.status == platform::SqliteOpenStatus::Opened) == aside.reason.empty(),
              "a save read aside is read, or turned down with a reason");

  platform::SqliteKeyValueStore::OpenResult opened = platform::SqliteKeyValueStore::Open(file);
  fuzz::Check((opened.status == platform::SqliteOpenStatus::Opened) == (opened.store != nullptr),
              "an opened save comes with its store");
  if (opened.store) {
    platform::SqliteKeyValueStore& store = *opened.store;
    (void)store.DropRows(opened.badRows);
    store.SetInt("coins", 1234);
    store.SetFloat("music", 0.25f);
    fuzz::Check(store.GetInt("coins") == 1234, "a written int reads back");
    fuzz::Check(store.GetFloat("music") == 0.25f, "a written float reads back");
    store.Flush();
  }
  opened.store.reset();
  RemoveSave(file);
  return 0;
}
