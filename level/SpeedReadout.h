#pragma once

#include "platform/Component.h"

namespace platform {
class Text;
}

/// A small readout of the car's speed near the pedals ("12 km/h"): the body's velocity in
/// km/h, rounded to whole km/h, written only when the figure changes. Reads 0 without a car.
class SpeedReadout : public platform::Component {
 public:
  platform::Text* label = nullptr;

  int shownKmh() const { return shown_; }

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  void Show(int kmh);

  int shown_ = -1;
};
