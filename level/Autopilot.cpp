#include "level/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "core/Mathf.h"
#include "level/GameCatalogues.h"
#include "level/GameManager.h"
#include "level/RevivePanel.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/KeyValueStore.h"
#include "platform/input/VirtualInput.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "progression/ProgressKeys.h"
#include "vehicle/SimpleCarController.h"

namespace {

constexpr double kDegreesToRadians = 3.14159265358979323846 / 180;
constexpr double kKmhPerMetrePerSecond = 3.6;
constexpr double kGravity = 9.81;
/// The wheels' own rolling resistance, as a share of the car's weight.
constexpr double kRollingShare = 0.015;
/// How hard the throttle chases the wanted speed (1/s).
constexpr double kSpeedGain = 1.5;
/// How fast the throttle trim builds up (N per m/s of error per second), and the band
/// around the wanted speed it builds up in: outside it the plain model does the work, and
/// a trim wound up while speeding up would only overshoot (m/s).
constexpr double kTrimGain = 300;
constexpr double kTrimBand = 0.3;
/// Above the wanted speed by this much, the brake is dabbed for a frame (km/h), at most
/// once in `kDabPause`: a dab takes about 1 km/h off.
constexpr double kOverspeed = 0.6;
constexpr double kDabPause = 0.1;  // (s)
/// The brake goes down this far before the end of a stretch, plus the distance rolled in
/// the reaction time below (m).
constexpr double kStopMargin = 0.03;
constexpr double kStopReaction = 0.06;  // (s)
/// Slower than this for `kStillFrames` frames in a row, the car is standing (km/h).
constexpr double kStandingKmh = 0.1;
constexpr int kStillFrames = 5;
/// Longest wait for the level controller to bring the car (s).
constexpr double kCarWait = 5;
/// Points of a stretch searched ahead of the last nearest one.
constexpr int kSearchAhead = 20;

}  // namespace

void Autopilot::OnEnable() {
  engine().onInputHandled.Add({this, &Autopilot::Frame});
  phaseTime_ = Now();
}

void Autopilot::OnDisable() { engine().onInputHandled.Remove({this, &Autopilot::Frame}); }

double Autopilot::Now() const { return engine().time().frameTime(); }

// ---------------------------------------------------------------------------------------
// The frame

void Autopilot::Frame() {
  if (phase_ == Phase::Done) return;
  if (phase_ == Phase::WaitForCar) {
    if (!FindCar()) {
      if (phase_ != Phase::Done && Now() - phaseTime_ > kCarWait) Finish(false, "the level controller brought no car");
      return;
    }
    BuildTraces();
    if (phase_ == Phase::Done) return;
    startTime_ = Now();
    phaseTime_ = Now();
    phase_ = Phase::Shift;
  }
  if (phase_ == Phase::Decline) {
    Decline();
    return;
  }
  if (CheckOutcome()) return;
  switch (phase_) {
    case Phase::Shift:
      Shift();
      break;
    case Phase::Drive:
      DriveStretch();
      break;
    case Phase::Stop:
      StopAtEnd();
      break;
    default:
      break;
  }
}

bool Autopilot::FindCar() {
  GameManager* level = GameManager::instance.get();
  if (!level || !level->Player()) return false;
  auto* car = level->Player()->GetComponent<SimpleCarController>();
  // The car is ready once it has started (it names itself the current car then).
  if (!car || SimpleCarController::instance.get() != car) return false;
  level_ = level;
  car_ = car;

  const auto& control = ProgressKeys::ControlTypeInCar;
  if (engine().store().GetInt(control.name, control.defaultValue) == ProgressKeys::kTiltControlType) {
    Finish(false, "tilt steering is chosen; the autopilot steers with the on-screen control");
    return false;
  }
  // The wheel objects sit on the car's root, whose origin is under the car's middle.
  const double rearZ = (car->rearLW->transform().localPosition().z + car->rearRW->transform().localPosition().z) / 2;
  const double frontZ = (car->frontLW->transform().localPosition().z + car->frontRW->transform().localPosition().z) / 2;
  rearOffset_ = -rearZ;
  wheelbase_ = frontZ - rearZ;
  torquePerThrottle_ = car->motarForce + car->maxEngineRPM;
  return true;
}

void Autopilot::BuildTraces() {
  const LevelPath* driven = path;
  if (!driven) {
    const LevelSettings* settings = GameCatalogues::Shared().levels().settings(level_->CurrentLevel());
    driven = settings ? &settings->path : nullptr;
  }
  traces_.clear();
  segment_ = 0;
  nearest_ = 0;
  if (!driven) {
    Finish(false, "the level has no reference path");
    return;
  }
  for (const PathSegment& segment : driven->segments) {
    Trace trace;
    trace.direction = segment.gear == PathGear::Forward ? 1 : -1;
    for (const GroundPose& pose : segment.poses) {
      const double yaw = pose.yaw * kDegreesToRadians;
      const double x = pose.x - rearOffset_ * std::sin(yaw);
      const double z = pose.z - rearOffset_ * std::cos(yaw);
      const double step = trace.x.empty() ? 0 : std::hypot(x - trace.x.back(), z - trace.z.back());
      if (!trace.x.empty() && step < 1e-4) continue;
      trace.along.push_back(trace.x.empty() ? 0 : trace.along.back() + step);
      trace.x.push_back(x);
      trace.z.push_back(z);
    }
    if (trace.x.empty()) continue;  // nothing to drive
    const double endYaw = segment.poses.back().yaw * kDegreesToRadians;
    trace.endX = trace.direction * std::sin(endYaw);
    trace.endZ = trace.direction * std::cos(endYaw);
    traces_.push_back(std::move(trace));
  }
  if (traces_.empty()) Finish(false, "the level has no reference path");
}

bool Autopilot::CheckOutcome() {
  GameManager* level = level_.get();
  if (!level) {
    Finish(false, "the play scene went away");
    return true;
  }
  hits_ = level->currentHitIndex;
  if (level->IsGameCompleted()) {
    LetGo();
    Finish(true, "");
    return true;
  }
  if (level->IsGameFailed()) {
    LetGo();
    Finish(false, "the level failed after " + std::to_string(hits_) + " hits");
    return true;
  }
  if (!car_) {
    Finish(false, "the car went away");
    return true;
  }
  if (level->revivePanel && level->revivePanel->activeSelf()) {
    LetGo();
    Finish(false, "the revive offer showed after " + std::to_string(hits_) + " hits");
    phase_ = Phase::Decline;
    return true;
  }
  if (Now() - startTime_ > timeLimit) {
    LetGo();
    Finish(false, "not parked within " + std::to_string(static_cast<int>(timeLimit)) + " s (stretch " +
                      std::to_string(segment_ + 1) + " of " + std::to_string(traces_.size()) + ")");
    return true;
  }
  if (phase_ != Phase::Parked && level->parkingfillImageCanvas && level->parkingfillImageCanvas->activeSelf()) {
    // The spot has noticed the car and holds it; completion follows when the bar is full.
    LetGo();
    phase_ = Phase::Parked;
    return true;
  }
  return false;
}

void Autopilot::Finish(bool completed, std::string failure) {
  completed_ = completed;
  failure_ = std::move(failure);
  seconds_ = phase_ == Phase::WaitForCar ? 0 : Now() - startTime_;
  phase_ = Phase::Done;
  finished_ = true;
  if (onFinished) onFinished(*this);
}

void Autopilot::Decline() {
  GameManager* level = level_.get();
  RevivePanel* offer = level && level->revivePanel ? level->revivePanel->GetComponent<RevivePanel>() : nullptr;
  if (!offer || !level->revivePanel->activeSelf()) {
    phase_ = Phase::Done;
    return;
  }
  // The decline button shows once the offer's countdown has run out.
  if (!offer->nothaksButton || !offer->nothaksButton->activeSelf()) return;
  phase_ = Phase::Done;
  offer->NothanksButton();
}

// ---------------------------------------------------------------------------------------
// Driving

void Autopilot::Shift() {
  const Trace& trace = traces_[segment_];
  const bool wantForward = trace.direction > 0;
  GameManager& level = *level_;
  // The gear shows on the gear button, as the player sees it.
  const bool showsForward = !level.forwardGearObj || level.forwardGearObj->activeSelf();
  if (wantForward != showsForward) level.ToggleGear();
  if (Now() - phaseTime_ < shiftPause) return;
  Brake(false);
  Gas(true);
  integral_ = 0;
  nearest_ = 0;
  phase_ = Phase::Drive;
  phaseTime_ = Now();
  DriveStretch();
}

void Autopilot::DriveStretch() {
  SimpleCarController& car = *car_;
  const Trace& trace = traces_[segment_];
  const bool last = segment_ + 1 == static_cast<int>(traces_.size());

  const platform::Transform& body = car.transform();
  const core::Vector3 middle = body.position();
  const core::Vector3 facing = body.forward();
  const double heading = std::hypot(facing.x, facing.z);
  const double fx = heading > 0 ? facing.x / heading : 0;
  const double fz = heading > 0 ? facing.z / heading : 1;
  const double rearX = middle.x - rearOffset_ * fx;
  const double rearZ = middle.z - rearOffset_ * fz;

  const core::Vector3 velocity = car.carRigidbody->velocity();
  const double speedKmh = trace.direction * (velocity.x * fx + velocity.z * fz) * kKmhPerMetrePerSecond;

  const double travelled = Progress(rearX, rearZ);
  const double remaining = trace.along.back() - travelled;
  if (!last && remaining <= kStopMargin + std::max(0.0, speedKmh) / kKmhPerMetrePerSecond * kStopReaction) {
    Brake(true);
    Axes(0, horizontal_);
    phase_ = Phase::Stop;
    phaseTime_ = Now();
    stillFrames_ = 0;
    return;
  }
  if (last && remaining < -overrun) {
    LetGo();
    Brake(true);
    Finish(false, "rolled past the end of the path without parking");
    return;
  }

  const double cruise = trace.direction > 0 ? forwardSpeed : reverseSpeed;
  const double slowing = std::sqrt(2 * slowingRate * std::max(0.0, remaining - kStopMargin)) * kKmhPerMetrePerSecond;
  const double target = std::min(cruise, arrivalSpeed + slowing);

  horizontal_ = SteeringFor(rearX, rearZ, fx, fz, travelled + (trace.direction > 0 ? lookAhead : reverseLookAhead));
  if (speedKmh > target + kOverspeed && Now() - lastDab_ >= kDabPause) {
    // A dab on the brake; the gas goes down again next frame.
    lastDab_ = Now();
    Brake(true);
    Axes(0, horizontal_);
    return;
  }
  Brake(false);
  Gas(true);
  Axes(static_cast<float>(trace.direction) * ThrottleFor(target, speedKmh), horizontal_);
}

void Autopilot::StopAtEnd() {
  const core::Vector3 velocity = car_->carRigidbody->velocity();
  stillFrames_ = velocity.magnitude() * kKmhPerMetrePerSecond < kStandingKmh ? stillFrames_ + 1 : 0;
  if (stillFrames_ < kStillFrames) return;
  segment_ += 1;
  phase_ = Phase::Shift;
  phaseTime_ = Now();
}

double Autopilot::Progress(double rearX, double rearZ) {
  const Trace& trace = traces_[segment_];
  const int count = static_cast<int>(trace.x.size());
  if (count < 2) return trace.along.empty() ? 0 : trace.along.back();
  double best = 1e30;
  double bestAlong = 0;
  const int first = std::max(0, nearest_ - 2);
  const int end = std::min(count - 1, nearest_ + kSearchAhead);
  for (int i = first; i < end; ++i) {
    const double ax = trace.x[i], az = trace.z[i];
    const double dx = trace.x[i + 1] - ax, dz = trace.z[i + 1] - az;
    const double length = std::hypot(dx, dz);
    double t = ((rearX - ax) * dx + (rearZ - az) * dz) / (length * length);
    // Before the first point and past the last one the stretch goes on straight.
    if (i > 0) t = std::max(t, 0.0);
    if (i + 2 < count) t = std::min(t, 1.0);
    const double distance = std::hypot(ax + t * dx - rearX, az + t * dz - rearZ);
    if (distance < best) {
      best = distance;
      bestAlong = trace.along[i] + t * length;
      nearest_ = i;
    }
  }
  return bestAlong;
}

void Autopilot::PointAt(double distance, double& x, double& z) const {
  const Trace& trace = traces_[segment_];
  if (distance >= trace.along.back()) {
    const double beyond = distance - trace.along.back();
    x = trace.x.back() + beyond * trace.endX;
    z = trace.z.back() + beyond * trace.endZ;
    return;
  }
  if (distance <= 0) {
    x = trace.x.front();
    z = trace.z.front();
    return;
  }
  const auto after = std::upper_bound(trace.along.begin(), trace.along.end(), distance);
  const std::size_t i = static_cast<std::size_t>(after - trace.along.begin()) - 1;
  const double t = (distance - trace.along[i]) / (trace.along[i + 1] - trace.along[i]);
  x = trace.x[i] + t * (trace.x[i + 1] - trace.x[i]);
  z = trace.z[i] + t * (trace.z[i + 1] - trace.z[i]);
}

float Autopilot::SteeringFor(double rearX, double rearZ, double fx, double fz, double distance) const {
  double px = 0, pz = 0;
  PointAt(distance, px, pz);
  const double dx = px - rearX, dz = pz - rearZ;
  const double across = dx * fz - dz * fx;  // to the car's right
  const double squared = std::max(dx * dx + dz * dz, 0.25);
  // The arc through the rear axle, tangent to the car, that meets the pursued point; the
  // front wheels' angle for it follows from the wheelbase. Backing up, the arc is drawn
  // for a car facing backwards, and both the side and the wheel angle change sign, so the
  // same formula holds: steering right backs the rear of the car to the right.
  const double steer = std::atan(2 * wheelbase_ * across / squared) / kDegreesToRadians;
  const float maxAngle = car_->maxSteeringAngle > 0 ? car_->maxSteeringAngle : 30.0f;
  return core::Mathf::Clamp(static_cast<float>(steer / maxAngle), -1.0f, 1.0f);
}

float Autopilot::ThrottleFor(double targetKmh, double speedKmh) {
  SimpleCarController& car = *car_;
  const double mass = car.carRigidbody->mass();
  const double radius = car.rearLW->radius;
  const double error = (targetKmh - speedKmh) / kKmhPerMetrePerSecond;  // (m/s)
  const double wanted = std::clamp(kSpeedGain * error, -1.0, 1.0);      // (m/s^2)
  const double force = mass * wanted + kRollingShare * mass * kGravity + integral_;
  // Two driven wheels share the push.
  const double throttle = force * radius / 2 / std::max(torquePerThrottle_, 1.0);
  if (throttle > 0 && throttle < 1 && std::abs(error) < kTrimBand) {
    const double limit = 0.3 * mass * kGravity;
    integral_ = std::clamp(integral_ + kTrimGain * error * engine().time().deltaTime(), -limit, limit);
  }
  return static_cast<float>(std::clamp(throttle, 0.0, 1.0));
}

// ---------------------------------------------------------------------------------------
// The player's fingers

void Autopilot::Gas(bool down) {
  if (down == gasDown_ || !level_) return;
  gasDown_ = down;
  if (down) {
    level_->OnPointerDown();
  } else {
    level_->OnPointerUp();
  }
}

void Autopilot::Brake(bool down) {
  if (down == brakeDown_ || !level_) return;
  if (down) {
    Gas(false);  // one foot: off the gas, onto the brake
    brakeDown_ = true;
    level_->OnBreakPointerDown();
  } else {
    brakeDown_ = false;
    level_->OnBreakPointerUp();
  }
}

void Autopilot::Axes(float vertical, float horizontal) {
  platform::VirtualInput& axes = engine().virtualInput();
  axes.SetAxis("Vertical", vertical);
  axes.SetAxis("Horizontal", horizontal);
}

void Autopilot::LetGo() {
  Gas(false);
  Brake(false);
  horizontal_ = 0;
  Axes(0, 0);
}
