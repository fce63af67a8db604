/*
 * Keeps the key-value data in a single in-memory map that all reads and writes go through. Setters
 * wrap the number as an int or float value first, and a batch is stored entry by entry in the same
 * way.
 */
#include "platform/store/MemoryKeyValueStore.h"

#include "platform/StoreBatch.h"

namespace platform {

int32_t MemoryKeyValueStore::GetInt(std::string_view key, int32_t defaultValue) const {
  return values_.GetInt(key, defaultValue);
}

void MemoryKeyValueStore::SetInt(std::string_view key, int32_t value) { values_.Set(key, StoredValue::Int(value)); }

float MemoryKeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
  return values_.GetFloat(key, defaultValue);
}

void MemoryKeyValueStore::SetFloat(std::string_view key, float value) { values_.Set(key, StoredValue::Float(value)); }

bool MemoryKeyValueStore::HasKey(std::string_view key) const { return values_.Find(key) != nullptr; }

void MemoryKeyValueStore::Apply(const StoreBatch& batch) {
  for (const StoreEntry& write : batch.Writes()) {
    // The flag picks which number field counts, so a batched write is stored just as SetFloat or
    // SetInt would store it.
    values_.Set(write.key, write.isFloat ? StoredValue::Float(write.floatValue) : StoredValue::Int(write.intValue));
  }
}

std::vector<StoreEntry> MemoryKeyValueStore::Entries() const { return values_.Entries(); }

}  // namespace platform
