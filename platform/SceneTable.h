#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

class Engine;

/// The game's scenes by build index (0 boot, 1 menu, 2 play, 3 pickup test scene):
/// each entry is a builder that creates the scene's objects.
class SceneTable {
 public:
  using Builder = std::function<void(Engine&)>;

  void Register(int buildIndex, std::string name, Builder builder);
  bool Has(int buildIndex) const;
  const std::string& NameOf(int buildIndex) const;
  const Builder& BuilderOf(int buildIndex) const;
  int size() const { return static_cast<int>(entries_.size()); }

 private:
  struct Entry {
    std::string name;
    Builder builder;
  };
  std::vector<Entry> entries_;
};

}  // namespace platform
