/*
 * Stores scene names and builders in a vector indexed by build index, where an entry without a
 * builder counts as not registered.
 */
#include "platform/SceneTable.h"

#include "core/Assert.h"

namespace platform {

void SceneTable::Register(int buildIndex, std::string name, Builder builder) {
  PARKING_ASSERT(buildIndex >= 0, "a scene was registered with a negative build index; build indices start at 0");
  // Registering 3 in an empty table makes four entries; 0 to 2 stay without builders.
  if (buildIndex >= static_cast<int>(entries_.size())) entries_.resize(buildIndex + 1);
  entries_[buildIndex] = Entry{std::move(name), std::move(builder)};
}

bool SceneTable::Has(int buildIndex) const {
  return buildIndex >= 0 && buildIndex < static_cast<int>(entries_.size()) &&
         static_cast<bool>(entries_[buildIndex].builder);
}

// An index outside the table throws std::out_of_range, while a gap yields an empty name.
const std::string& SceneTable::NameOf(int buildIndex) const { return entries_.at(buildIndex).name; }
const SceneTable::Builder& SceneTable::BuilderOf(int buildIndex) const { return entries_.at(buildIndex).builder; }

}  // namespace platform
