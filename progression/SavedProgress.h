#pragma once

#include <cstdint>

#include "platform/KeyValueStore.h"
#include "platform/StoreBatch.h"
#include "progression/ProgressKeys.h"

/// Typed reads and writes of the progress keys on the running engine's store.
///
/// Every call goes to the store, so there is no cached copy to keep in step; the store
/// itself serves reads from memory.
namespace SavedProgress {

/// The running engine's store. There must be a running engine.
platform::KeyValueStore& Store();

std::int32_t Read(const ProgressKeys::IntKey& key);
float Read(const ProgressKeys::FloatKey& key);
void Write(const ProgressKeys::IntKey& key, std::int32_t value);
void Write(const ProgressKeys::FloatKey& key, float value);

bool IsCarPurchased(int carNumber);
void SetCarPurchased(int carNumber);

/// The same writes gathered into a batch, for a change made of several keys (a purchase).
void Write(const ProgressKeys::IntKey& key, std::int32_t value, platform::StoreBatch& batch);
void SetCarPurchased(int carNumber, platform::StoreBatch& batch);
/// Writes the batch as one change: the save holds all of it or none.
void Apply(const platform::StoreBatch& batch);

}  // namespace SavedProgress
