/*
 * Polls the car's body late in each frame and passes the rounded speed to Show, which rewrites the
 * label only on a change.
 */
#include "level/SpeedReadout.h"

#include <cmath>
#include <string>

#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "vehicle/SimpleCarController.h"

namespace {
constexpr float kMetresPerSecondToKmh = 3.6f;
}

void SpeedReadout::Start() { Show(0); }

void SpeedReadout::LateUpdate() {
  const SimpleCarController* car = SimpleCarController::instance.get();
  const platform::Rigidbody* body = car ? car->carRigidbody : nullptr;
  // The magnitude has no sign, so reversing at 10 m/s also reads 36.
  Show(body ? static_cast<int>(std::lround(body->velocity().magnitude() * kMetresPerSecondToKmh)) : 0);
}

void SpeedReadout::Show(int kmh) {
  // The field starts at -1, so the first Show(0) still gets through and writes "0 km/h".
  if (kmh == shown_) return;
  shown_ = kmh;
  if (label) label->text = std::to_string(kmh) + " km/h";
}
