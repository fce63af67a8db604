#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/KeyValueStore.h"

namespace platform {

/// A stored value with its type.
struct StoredValue {
  bool isFloat = false;
  int32_t intValue = 0;
  float floatValue = 0.0f;

  static StoredValue Int(int32_t value) { return {false, value, 0.0f}; }
  static StoredValue Float(float value) { return {true, 0, value}; }
  /// Same type and same bits (so -0.0 differs from 0.0 and a NaN equals itself).
  bool SameAs(const StoredValue& other) const;
};

/// The in-memory map behind both stores.
///
/// Lookups take a string_view and do not allocate, because the car reads "controlType"
/// every frame. Only a key seen for the first time allocates.
class ValueMap {
 public:
  /// The value for the key, or null when absent.
  const StoredValue* Find(std::string_view key) const;
  /// The int under the key; the default when absent or when the key holds a float.
  int32_t GetInt(std::string_view key, int32_t defaultValue) const;
  /// The float under the key; the default when absent or when the key holds an int.
  float GetFloat(std::string_view key, float defaultValue) const;
  /// Stores the value; returns false when the key already held exactly this value.
  bool Set(std::string_view key, const StoredValue& value);
  size_t Size() const { return values_.size(); }
  /// Every key with its value, sorted by key (byte order).
  std::vector<StoreEntry> Entries() const;

 private:
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
  };
  std::unordered_map<std::string, StoredValue, KeyHash, std::equal_to<>> values_;
};

}  // namespace platform
