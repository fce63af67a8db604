#pragma once

#include <functional>
#include <string>
#include <vector>

#include "level/LevelSettings.h"
#include "platform/Component.h"
#include "platform/Ref.h"

class GameManager;
class SimpleCarController;

/// Drives a level's reference path through the controls a player has: the gas and brake
/// pedals and the gear button (through the level controller's relays) and the virtual
/// "Vertical" and "Horizontal" axes, written at the input point of each frame. It never
/// moves the car; it only reads what a player sees of it (where it is, which way it faces,
/// how fast it goes, where its wheels are).
///
/// Steering is pure pursuit on the rear axle (the car's unsteered axle) toward a point a
/// little ahead on the current stretch of the path; backing up, the same construction is
/// made for a car facing backwards. Speed is a slow parking speed held with the throttle
/// axis while the gas pedal stays down; the brake pedal stops the car at the end of each
/// stretch, where the gear button is pressed when the next stretch rolls the other way. On
/// the last stretch it drives on until the parking spot notices the car, then lets go.
///
/// It gives up when the time runs out, when it rolls past the end of the path without
/// parking, and on the revive offer (the second barrier hit), which it declines once the
/// decline button shows, as a player who gives up would.
///
/// Known limits: with tilt steering chosen in the settings the car ignores the steering
/// axis, so the autopilot refuses to start. It does not back out and try again after a hit.
class Autopilot : public platform::Component {
 public:
  // Tuning.
  float forwardSpeed = 6.0f;      ///< cruising speed in the forward gear (km/h)
  float reverseSpeed = 3.5f;      ///< cruising speed backing up (km/h)
  float arrivalSpeed = 1.5f;      ///< speed the car creeps at into the end of a stretch (km/h)
  float slowingRate = 0.35f;      ///< deceleration planned for toward the end of a stretch (m/s^2)
  float lookAhead = 1.8f;         ///< distance from the rear axle to the pursued point, forward (m)
  float reverseLookAhead = 1.5f;  ///< the same, backing up (m)
  float overrun = 1.0f;           ///< how far past the end of the path it drives before it gives up (m)
  double shiftPause = 0.25;       ///< standing still on the brake before driving off again (s)
  double timeLimit = 120;         ///< game time allowed from the start to completion (s)

  /// The path to drive; when null, the path of the level the level controller plays, from
  /// the shared catalogue.
  const LevelPath* path = nullptr;

  /// Called once, when it finishes (completed or given up).
  std::function<void(const Autopilot&)> onFinished;

  /// Finished: completed, or given up (see `failure`).
  bool done() const { return finished_; }
  bool completed() const { return completed_; }
  /// Barrier hits the level controller has counted.
  int hits() const { return hits_; }
  /// Game time from the first drive to completion (or to giving up) (s).
  double seconds() const { return seconds_; }
  /// Why it gave up; empty while driving or when completed.
  const std::string& failure() const { return failure_; }
  /// Index of the path stretch being driven.
  int segment() const { return segment_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  enum class Phase { WaitForCar, Shift, Drive, Stop, Parked, Decline, Done };

  /// A stretch of the path as the car's rear axle travels it.
  struct Trace {
    std::vector<double> x, z;   // rear axle points, in travel order (m)
    std::vector<double> along;  // distance travelled at each point (m)
    double endX = 0, endZ = 0;  // unit direction of travel past the end
    int direction = 1;          // +1 forward, -1 backing up
  };

  void Frame();
  bool FindCar();
  void BuildTraces();
  bool CheckOutcome();
  void Shift();
  void DriveStretch();
  void StopAtEnd();
  void Finish(bool completed, std::string failure);
  void Decline();

  /// Where the rear axle is along the current stretch (m), searching on from the last point.
  double Progress(double rearX, double rearZ);
  /// The point `distance` along the stretch, continued straight past its end.
  void PointAt(double distance, double& x, double& z) const;
  float SteeringFor(double rearX, double rearZ, double forwardX, double forwardZ, double distance) const;
  float ThrottleFor(double targetKmh, double speedKmh);

  // The player's fingers.
  void Gas(bool down);
  void Brake(bool down);
  void Axes(float vertical, float horizontal);
  void LetGo();

  double Now() const;

  Phase phase_ = Phase::WaitForCar;
  platform::Ref<GameManager> level_;
  platform::Ref<SimpleCarController> car_;
  std::vector<Trace> traces_;
  int segment_ = 0;
  int nearest_ = 0;  // last point of the stretch the rear axle was nearest to
  bool gasDown_ = false;
  bool brakeDown_ = false;
  float horizontal_ = 0;
  double integral_ = 0;  // throttle trim for what the plain model misses (N)
  double startTime_ = 0;
  double phaseTime_ = 0;  // when the current phase began
  double lastDab_ = -1;   // when the brake was last dabbed
  int stillFrames_ = 0;
  double rearOffset_ = 0;         // rear axle behind the car's middle (m)
  double wheelbase_ = 0;          // (m)
  double torquePerThrottle_ = 0;  // motor torque per driven wheel at full throttle (N m)
  bool finished_ = false;
  bool completed_ = false;
  int hits_ = 0;
  double seconds_ = 0;
  std::string failure_;
};
