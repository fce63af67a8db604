/*
 * Turns typed keys into calls on the running engine's store, looked up afresh each time; the batch
 * overloads fill only the caller's batch, which reaches the store through `Apply`.
 */
#include "progression/SavedProgress.h"

#include "core/Assert.h"
#include "platform/Engine.h"

namespace SavedProgress {

platform::KeyValueStore& Store() {
  platform::Engine* engine = platform::Engine::Current();
  PARKING_ASSERT(engine, "saved progress was read with no engine running; it is read only while the engine runs");
  return engine->store();
}

// The default comes from the key passed: with "controlType" absent, `ControlTypeInSettings` reads
// 1 but `ControlTypeInCar` reads 0.
std::int32_t Read(const ProgressKeys::IntKey& key) { return Store().GetInt(key.name, key.defaultValue); }
float Read(const ProgressKeys::FloatKey& key) { return Store().GetFloat(key.name, key.defaultValue); }
void Write(const ProgressKeys::IntKey& key, std::int32_t value) { Store().SetInt(key.name, value); }
void Write(const ProgressKeys::FloatKey& key, float value) { Store().SetFloat(key.name, value); }

bool IsCarPurchased(int carNumber) {
  // An absent flag reads as 0, so not owned; a stored 2 is not owned either.
  return Store().GetInt(ProgressKeys::CarPurchased(carNumber), ProgressKeys::CarPurchasedDefault) ==
         ProgressKeys::kOwned;
}

void SetCarPurchased(int carNumber) { Store().SetInt(ProgressKeys::CarPurchased(carNumber), ProgressKeys::kOwned); }

// Does not go through `Store()`, so a `Read` before `Apply` still gives the old value.
void Write(const ProgressKeys::IntKey& key, std::int32_t value, platform::StoreBatch& batch) {
  batch.SetInt(key.name, value);
}

void SetCarPurchased(int carNumber, platform::StoreBatch& batch) {
  batch.SetInt(ProgressKeys::CarPurchased(carNumber), ProgressKeys::kOwned);
}

void Apply(const platform::StoreBatch& batch) { Store().Apply(batch); }

}  // namespace SavedProgress
