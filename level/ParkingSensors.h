#pragma once

#include <limits>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class GameObject;
class Image;
class UiFactory;
}  // namespace platform
class AudioManager;
class SimpleCarController;

/// The reversing aids of the player's car, working while it is in reverse gear:
/// - parking sensors: a few rays fanned across the rear bumper find the nearest barrier
///   behind it, and the sound bank beeps faster as it nears (`SensorBeepTiming`), with
///   green, yellow and red distance arcs on the rear view, the arc of the band the barrier
///   is in lit up;
/// - guide lines on the rear view that bend with the steering (`GuidePath`).
/// Each aid has its own saved switch ("parkingSensors", "guideLines"), read every frame, so
/// the settings panel turns it off at once.
///
/// The marks are widgets over the rear-view picture, placed each frame where the rear
/// camera sees the ground points: they go through the UI's batch, not the 3D draw list.
class ParkingSensors : public platform::Component {
 public:
  /// Plays "sensorBeep" once per beep and loops "sensorTone" while the tone holds.
  AudioManager* bank = nullptr;
  /// The rear-view picture; the marks are its children, in its reference units.
  platform::GameObject* rearView = nullptr;
  std::vector<platform::Image*> guideMarks;  ///< the left line's segments, then the right's
  std::vector<platform::Image*> arcMarks;    ///< each arc's segments, nearest arc first
  /// Panels under which the beeps fall silent (pause, the outcome panels, loading).
  std::vector<platform::GameObject*> quietUnder;

  static constexpr int kRays = 5;
  static constexpr int kGuideSegments = 8;
  static constexpr int kArcSegments = 8;
  static constexpr float kGuideLength = 3.0f;  ///< (m, from the bumper)
  /// The arcs' distances behind the bumper (m), nearest (red) first. The rear camera sees
  /// the ground from about a metre behind the bumper, so the red arc sits just inside that.
  static constexpr float kArcDistances[3] = {1.2f, 1.8f, 2.5f};

  /// Adds the sensors to the scene with their marks on `rearView`.
  static ParkingSensors& Build(platform::UiFactory& ui, platform::GameObject& rearView, AudioManager& bank);

  /// Metres from the rear bumper to the nearest barrier behind it, as last measured;
  /// infinite when none is in reach or the sensors are not working.
  float nearestBarrier() const { return nearest_; }
  /// The tone is holding (a barrier nearer than the continuous distance).
  bool toneOn() const { return toneOn_; }
  /// Beeps played since the scene began.
  int beepCount() const { return beeps_; }

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  /// The car's shape in its own space, found once per car from its colliders and wheels.
  struct CarShape {
    float rear = 0;       // the rear bumper (z)
    float halfWidth = 0;  // the widest half of the body
    float bottom = 0;     // the body's underside
    float rearAxle = 0;   // z of the middle of the rear axle
    float wheelbase = 0;
  };
  const CarShape& ShapeOf(SimpleCarController& car);
  float Measure(const SimpleCarController& car, const CarShape& shape) const;
  void Sound(float interval);
  void Silence();
  void PlaceMarks(const SimpleCarController& car, const CarShape& shape, bool sensors, bool guides);
  void HideMarks(const std::vector<platform::Image*>& marks);

  platform::Ref<SimpleCarController> shapeOf_;
  CarShape shape_;
  float nearest_ = std::numeric_limits<float>::infinity();
  float sinceBeep_ = 0;
  bool beeping_ = false;
  bool toneOn_ = false;
  int beeps_ = 0;
};
