#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class StoreBatch;

/// One key with its value, as listed by KeyValueStore::Entries().
struct StoreEntry {
  std::string key;
  bool isFloat;  ///< true: floatValue holds the value; false: intValue does
  int32_t intValue;
  float floatValue;
};

/// Persistent map from string keys to 32-bit integers and floats.
///
/// Holds the player's whole progress. Each key has one type: reading an int key that holds
/// a float (or the reverse) returns the default, and writing a key with the other type
/// replaces it. There is no delete. Main thread only.
class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;
  virtual int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const = 0;
  virtual void SetInt(std::string_view key, int32_t value) = 0;
  virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  /// Sets every value of the batch as one change: the file gets all of them or none, and
  /// reads see all of them at once.
  virtual void Apply(const StoreBatch& batch) = 0;
  /// Makes every write so far durable on disk now.
  virtual void Flush() = 0;
  /// Every key with its value, sorted by key (for the --dump-store option and tests).
  virtual std::vector<StoreEntry> Entries() const = 0;
  /// False when the store runs in memory only (no file could be used, or another copy of
  /// the game holds it): nothing set reaches the disk.
  virtual bool IsPersistent() const = 0;
};

}  // namespace platform
