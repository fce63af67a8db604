#pragma once

#include <utility>

#include "platform/KeyValueStore.h"
#include "platform/store/ValueMap.h"

namespace platform {

/// A store that lives in memory only: the headless twin for tests, and the fallback when
/// no save file can be used, starting from defaults or from a copy of a save this copy of
/// the game may not write. Everything is lost when it goes away.
class MemoryKeyValueStore final : public KeyValueStore {
 public:
  MemoryKeyValueStore() = default;
  /// Starts from these values (read from a save).
  explicit MemoryKeyValueStore(ValueMap values) : values_(std::move(values)) {}

  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override;
  void SetInt(std::string_view key, int32_t value) override;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
  void SetFloat(std::string_view key, float value) override;
  bool HasKey(std::string_view key) const override;
  void Apply(const StoreBatch& batch) override;
  /// Nothing to write: there is no file.
  void Flush() override {}
  std::vector<StoreEntry> Entries() const override;
  bool IsPersistent() const override { return false; }

 private:
  ValueMap values_;
};

}  // namespace platform
