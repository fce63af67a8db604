#pragma once

#include <functional>

#include "platform/Ref.h"
#include "platform/ads/AdViewer.h"

namespace platform {

class Button;
class Engine;
class GameObject;

/// The consent form: a window over a backdrop that takes every press, with "Consent" and
/// "Do not consent". It goes as soon as it is answered.
class ConsentFormOverlay {
 public:
  explicit ConsentFormOverlay(Engine& engine) : engine_(engine) {}
  ConsentFormOverlay(const ConsentFormOverlay&) = delete;
  ConsentFormOverlay& operator=(const ConsentFormOverlay&) = delete;
  ~ConsentFormOverlay();

  bool showing() const { return showing_; }
  void Show(GameObject& root, std::function<void(bool consented)> onAnswered);
  /// Lets the simulated viewer answer; builds the form again when the engine removed it.
  void Update(GameObject& root, double realNow, const AdViewer& viewer);

 private:
  void Build(GameObject& root);
  void Answer(bool consented);

  Engine& engine_;
  std::function<void(bool)> onAnswered_;
  bool showing_ = false;
  double shownAt_ = -1;  // real time of the first update (seconds; below 0: not yet)
  int generation_ = 0;
  Ref<GameObject> canvas_;
  Ref<Button> consent_;
  Ref<Button> doNotConsent_;
};

}  // namespace platform
