#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/KeyValueStore.h"

namespace platform {

/// Writes gathered to land in the store together (KeyValueStore::Apply): a crash or a
/// failed write never leaves the file with some of them and not the others. A later
/// write of the same key in the batch wins.
class StoreBatch {
 public:
  void SetInt(std::string_view key, int32_t value) { writes_.push_back({std::string(key), false, value, 0.0f}); }
  void SetFloat(std::string_view key, float value) { writes_.push_back({std::string(key), true, 0, value}); }
  /// The writes in the order they were made.
  const std::vector<StoreEntry>& Writes() const { return writes_; }
  bool Empty() const { return writes_.empty(); }

 private:
  std::vector<StoreEntry> writes_;
};

}  // namespace platform
