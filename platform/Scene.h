#pragma once

#include <string>

namespace platform {

/// A loaded scene: its build index and name. The objects themselves are kept by the
/// engine; each one knows the scene it belongs to.
class Scene {
 public:
  Scene(int buildIndex, std::string name) : buildIndex_(buildIndex), name_(std::move(name)) {}
  int buildIndex() const { return buildIndex_; }
  const std::string& name() const { return name_; }
  /// The set of objects kept across scene loads.
  bool IsKeptAcrossLoads() const { return buildIndex_ == kKeptIndex; }

  static constexpr int kKeptIndex = -1;
  static constexpr int kNoSceneIndex = -2;

 private:
  int buildIndex_;
  std::string name_;
};

}  // namespace platform
