#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Ref.h"
#include "platform/ads/AdViewer.h"

namespace platform {

class Button;
class Engine;
class GameObject;

/// The ad inspector: a window listing one line per slot, with a close button. The window
/// grows with the lines and the type shrinks to keep long ones inside it.
class AdInspectorOverlay {
 public:
  explicit AdInspectorOverlay(Engine& engine) : engine_(engine) {}
  AdInspectorOverlay(const AdInspectorOverlay&) = delete;
  AdInspectorOverlay& operator=(const AdInspectorOverlay&) = delete;
  ~AdInspectorOverlay();

  bool showing() const { return showing_; }
  void Show(GameObject& root, std::vector<std::string> lines, std::function<void()> onClosed);
  /// Lets the simulated viewer close it; builds it again when the engine removed it.
  void Update(GameObject& root, double realNow, const AdViewer& viewer);

 private:
  void Build(GameObject& root);
  void Close();

  Engine& engine_;
  std::vector<std::string> lines_;
  std::function<void()> onClosed_;
  bool showing_ = false;
  double shownAt_ = -1;  // real time of the first update (seconds; below 0: not yet)
  int generation_ = 0;
  Ref<GameObject> canvas_;
  Ref<Button> close_;
};

}  // namespace platform
