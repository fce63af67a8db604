/*
 * Keeps typed values in a hash map keyed by text. Reads go through Find and then check the type
 * flag, so a key holding the other type reads like a missing one. Writes compare first and report
 * whether anything changed.
 */
#include "platform/store/ValueMap.h"

#include <algorithm>
#include <bit>

namespace platform {

bool StoredValue::SameAs(const StoredValue& other) const {
  if (isFloat != other.isFloat) return false;
  // With == a NaN would never match itself, so storing it again would report a change each time.
  if (isFloat) return std::bit_cast<uint32_t>(floatValue) == std::bit_cast<uint32_t>(other.floatValue);
  return intValue == other.intValue;
}

const StoredValue* ValueMap::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

int32_t ValueMap::GetInt(std::string_view key, int32_t defaultValue) const {
  const StoredValue* value = Find(key);
  return value != nullptr && !value->isFloat ? value->intValue : defaultValue;
}

float ValueMap::GetFloat(std::string_view key, float defaultValue) const {
  const StoredValue* value = Find(key);
  return value != nullptr && value->isFloat ? value->floatValue : defaultValue;
}

bool ValueMap::Set(std::string_view key, const StoredValue& value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), value);
    return true;
  }
  if (it->second.SameAs(value)) return false;
  // The type is replaced along with the value, so an int key can become a float.
  it->second = value;
  return true;
}

std::vector<StoreEntry> ValueMap::Entries() const {
  std::vector<StoreEntry> entries;
  entries.reserve(values_.size());
  for (const auto& [key, value] : values_) {
    entries.push_back(StoreEntry{key, value.isFloat, value.intValue, value.floatValue});
  }
  // The hash map has no defined order; keys are unique, so this sort gives one fixed result.
  std::sort(entries.begin(), entries.end(), [](const StoreEntry& a, const StoreEntry& b) { return a.key < b.key; });
  return entries;
}

}  // namespace platform
