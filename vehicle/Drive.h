#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

/// Shows what the car is being told: every frame it reads the virtual "Horizontal" and
/// "Vertical" axes and logs them as "inputHorizontal<value>" and "inputVertical<value>",
/// the value in its shortest exact form ("inputHorizontal0.5", "inputVertical-1").
class Drive : public platform::Component {
 public:
  /// The monitor that started last (null once it is removed).
  static platform::Ref<Drive> instance;

 private:
  float inputHorizontal = 0;  // this frame's steering axis
  float inputVertical = 0;    // this frame's throttle axis

 protected:
  void Start() override;
  void Update() override;
};
