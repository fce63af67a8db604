#pragma once

#include <string>

#include "platform/ui/PointerReceiver.h"

/// A hold-to-steer (or hold-to-drive) button: while held it writes `value` to a virtual
/// axis, and 0 when let go. The left and right steering buttons and the pedals use it.
class AxisButton : public platform::PointerReceiver {
 public:
  std::string axisName = "Horizontal";
  float value = 1;

  bool held() const { return heldBy_ != kNoPointer; }

 protected:
  void OnPointerDown(const platform::PointerEventData& event) override;
  void OnPointerUp(const platform::PointerEventData& event) override;
  void OnDisable() override;

 private:
  static constexpr int kNoPointer = -2;
  int heldBy_ = kNoPointer;
};
