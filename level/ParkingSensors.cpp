/*
 * While the car reverses, this code measures the gap to the nearest barrier behind it, sounds that
 * gap as beeps or a steady tone, and draws guide lines and distance arcs over the rear view. Build
 * makes the component and a fixed set of hidden bars once, and later frames only move, tint, show
 * or hide them. Each Update reads the car and the saved settings, stores the measured gap in
 * nearest_, passes it to the sound, then places the marks. The cached car shape feeds both the
 * rays and the drawing, so the two agree on where the bumper is.
 */
#include "level/ParkingSensors.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Mathf.h"
#include "core/Quaternion.h"
#include "core/Vector2.h"
#include "level/GuidePath.h"
#include "level/SensorBeepTiming.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiAnchor.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiRect.h"
#include "progression/SavedProgress.h"
#include "shell/AudioManager.h"
#include "vehicle/CarPrefabs.h"
#include "vehicle/SimpleCarController.h"

using core::Vector2;
using core::Vector3;

namespace {

constexpr float kRayHeightAboveBottom = 0.12f;  // (m) low enough for a kerb's top
constexpr float kRayFanDegrees = 25.0f;         // the outer rays lean out to cover the corners
constexpr float kLineWidth = 6;                 // (reference units)
constexpr float kLitArcWidth = 9;               // (reference units)
constexpr float kMarkHeight = 0.02f;            // (m) just above the ground, never under it
constexpr float kDimAlpha = 0.45f;

// The check leaves a mark that is already off alone, since Update can ask for the same marks to be
// hidden frame after frame.
void Hide(platform::Image& mark) {
  if (mark.gameObject().activeSelf()) mark.gameObject().SetActive(false);
}

/// Lays `mark` from a to b (rear-view reference units) as a rounded bar of `width`.
void Lay(platform::Image& mark, Vector2 a, Vector2 b, float width) {
  auto* rect = mark.gameObject().GetComponent<platform::UiRect>();
  const Vector2 d = b - a;
  rect->anchoredPosition = (a + b) * 0.5f;
  rect->sizeDelta = {d.magnitude() + width, width};  // the ends overlap, so a line has no gaps
  // The bar is made lying along x, so it turns by the angle of b - a: a step of (0, 10) gives 90
  // degrees. When a equals b the result is a dot as long as it is wide.
  mark.transform().SetLocalRotation(core::Quaternion::Euler(0, 0, core::Mathf::Atan2(d.y, d.x) * core::Mathf::Rad2Deg));
  if (!mark.gameObject().activeSelf()) mark.gameObject().SetActive(true);
}

}  // namespace

// The component sits on an object of its own instead of on the rear view, so hiding the view does
// not stop Update and the sound carries on without the picture.
ParkingSensors& ParkingSensors::Build(platform::UiFactory& ui, platform::GameObject& rearView, AudioManager& bank) {
  auto& sensors = rearView.engine().CreateObject("ParkingSensors").AddComponent<ParkingSensors>();
  sensors.bank = &bank;
  sensors.rearView = &rearView;
  const platform::UiTheme::Palette& colors = ui.theme().colors;
  const auto mark = [&](const std::string& name, platform::Color color) {
    platform::Image& image = ui.Panel(rearView, name, platform::UiAnchor::Centre, {0, 0}, {10, kLineWidth}, color);
    image.sprite = "Rounded49";  // a shape (a capsule), so it turns with its object
    image.raycastTarget = false;
    image.gameObject().SetActive(false);
    return &image;
  };
  // PlaceMarks finds a bar by side * kGuideSegments + i, so this nesting, side outside and segment
  // inside, must stay in step with it.
  for (int side = 0; side < 2; ++side) {
    for (int i = 0; i < kGuideSegments; ++i) {
      sensors.guideMarks.push_back(mark("GuideLine" + std::to_string(side) + "_" + std::to_string(i),
                                        platform::Color{colors.light.r, colors.light.g, colors.light.b, 0.85f}));
    }
  }
  // The colours go by arc number, and arc i is drawn at kArcDistances[i], so the two orders must
  // match.
  const platform::Color arcColors[3] = {colors.stop, colors.caution, colors.go};
  for (int arc = 0; arc < 3; ++arc) {
    for (int i = 0; i < kArcSegments; ++i) {
      sensors.arcMarks.push_back(mark("SensorArc" + std::to_string(arc) + "_" + std::to_string(i), arcColors[arc]));
    }
  }
  return sensors;
}

// The shape is worked out once per car and kept until another car is passed in. Colliders or
// wheels moved later on the same car are not noticed.
const ParkingSensors::CarShape& ParkingSensors::ShapeOf(SimpleCarController& car) {
  if (shapeOf_.get() == &car) return shape_;
  shapeOf_ = platform::Ref<SimpleCarController>(car);
  shape_ = {};
  const platform::Transform& root = car.transform();
  bool any = false;
  for (const platform::BoxCollider* box : car.gameObject().GetComponentsInChildren<platform::BoxCollider>()) {
    if (box->isTrigger) continue;
    const Vector3 half = box->size * 0.5f;
    // The three bits of the number pick the sign on each axis: corner 5 (binary 101) is +x, -y,
    // +z.
    for (int corner = 0; corner < 8; ++corner) {
      const Vector3 local{box->center.x + (corner & 1 ? half.x : -half.x),
                          box->center.y + (corner & 2 ? half.y : -half.y),
                          box->center.z + (corner & 4 ? half.z : -half.z)};
      // Going through world space into the root's space takes in the turn and offset of a box on a
      // child object, which is why all eight corners are tested.
      const Vector3 p = root.InverseTransformPoint(box->transform().TransformPoint(local));
      if (!any || p.z < shape_.rear) shape_.rear = p.z;
      if (!any || p.y < shape_.bottom) shape_.bottom = p.y;
      shape_.halfWidth = std::max(shape_.halfWidth, std::abs(p.x));
      any = true;
    }
  }
  // Without both left wheels, the axle and wheelbase keep the defaults of CarShape.
  if (car.frontLW && car.rearLW) {
    const float front = root.InverseTransformPoint(car.frontLW->transform().position()).z;
    shape_.rearAxle = root.InverseTransformPoint(car.rearLW->transform().position()).z;
    shape_.wheelbase = front - shape_.rearAxle;
  }
  return shape_;
}

void ParkingSensors::Update() {
  SimpleCarController* car = SimpleCarController::instance.get();
  // After the first collision the sensors and guides stay off, even in reverse gear.
  const bool reversing = car && !car->IsForwardGear() && !car->OnceCollided();
  const bool sensors = reversing && SavedProgress::Read(ProgressKeys::ParkingSensors) == 1;
  const bool guides = reversing && SavedProgress::Read(ProgressKeys::GuideLines) == 1;
  nearest_ = sensors ? Measure(*car, ShapeOf(*car)) : std::numeric_limits<float>::infinity();
  // An open panel from this list only mutes the sound; the marks are still placed.
  const bool covered = std::any_of(quietUnder.begin(), quietUnder.end(), [](const platform::GameObject* panel) {
    return panel && panel->activeInHierarchy();
  });
  if (sensors && !covered) {
    Sound(SensorBeepTiming::Interval(nearest_));
  } else {
    Silence();
  }
  if (car && rearView && rearView->activeInHierarchy()) {
    PlaceMarks(*car, ShapeOf(*car), sensors, guides);
  } else {
    HideMarks(guideMarks);
    HideMarks(arcMarks);
  }
}

void ParkingSensors::OnDisable() { Silence(); }

float ParkingSensors::Measure(const SimpleCarController& car, const CarShape& shape) const {
  const platform::Transform& root = car.transform();
  platform::RaycastQuery query;
  // The car's own layer and body are left out, or rays starting at its bumper could report the car
  // itself.
  query.layerMask = platform::Layers::kDefaultRaycastLayers & ~(1u << CarPrefabs::kCarLayer);
  query.triggers = platform::QueryTriggerInteraction::Ignore;
  query.ignoreBody = car.carRigidbody;
  float nearest = std::numeric_limits<float>::infinity();
  for (int i = 0; i < kRays; ++i) {
    // Five rays, for example, would give -1, -0.5, 0, 0.5 and 1. There must be at least two, as
    // the divisor is kRays - 1.
    const float across = static_cast<float>(i) / (kRays - 1) * 2 - 1;  // -1 left corner .. 1 right corner
    const Vector3 origin{across * shape.halfWidth, shape.bottom + kRayHeightAboveBottom, shape.rear};
    const float lean = across * kRayFanDegrees * core::Mathf::Deg2Rad;
    const Vector3 direction{std::sin(lean), 0, -std::cos(lean)};
    platform::RaycastHit hit;
    if (!car.engine().physics().Raycast(root.TransformPoint(origin), root.TransformDirection(direction), hit,
                                        SensorBeepTiming::kRange, query)) {
      continue;
    }
    // The distance runs along the ray, so a flat wall 1 m behind reads 1 m on the middle ray and
    // about 1.1 m on one leaning 25 degrees. A hit without the tag is dropped, and that ray looks
    // no further.
    if (hit.collider && hit.collider->gameObject().CompareTag("Barrier")) nearest = std::min(nearest, hit.distance);
  }
  return nearest;
}

// An interval of 0 means a steady tone, a negative one silence, and a positive one the seconds
// between beeps.
void ParkingSensors::Sound(float interval) {
  if (interval == 0) {
    // toneOn_ lets the tone start once instead of on every frame spent this close.
    if (!toneOn_ && bank) bank->Play("sensorTone");
    toneOn_ = true;
    beeping_ = false;
    return;
  }
  if (toneOn_ && bank) bank->Stop("sensorTone");
  toneOn_ = false;
  if (interval < 0) {
    beeping_ = false;
    return;
  }
  // The first beep sounds as soon as a barrier comes in reach; the next after the interval
  // for the distance then, so nearing quickens the beeps at once.
  sinceBeep_ += engine().time().deltaTime();
  if (!beeping_ || sinceBeep_ >= interval) {
    if (bank) bank->Play("sensorBeep");
    ++beeps_;
    sinceBeep_ = 0;
    beeping_ = true;
  }
}

void ParkingSensors::Silence() {
  if (toneOn_ && bank) bank->Stop("sensorTone");
  toneOn_ = false;
  // With this cleared, the next barrier in reach beeps at once, whatever time sinceBeep_ still
  // holds.
  beeping_ = false;
}

void ParkingSensors::HideMarks(const std::vector<platform::Image*>& marks) {
  for (platform::Image* mark : marks) Hide(*mark);
}

void ParkingSensors::PlaceMarks(const SimpleCarController& car, const CarShape& shape, bool sensors, bool guides) {
  const platform::Camera* camera = car.reversecamera;
  auto* frame = rearView->GetComponent<platform::UiRect>();
  // A camera with no pixels would make onView divide by zero.
  if (!camera || !frame || camera->pixelWidth() <= 0 || camera->pixelHeight() <= 0) {
    HideMarks(guideMarks);
    HideMarks(arcMarks);
    return;
  }
  const Vector2 size = frame->sizeDelta;
  const platform::Transform& root = car.transform();
  // A ground point in the car's space to the rear view's reference units (from its middle);
  // false when the camera cannot see it.
  const auto onView = [&](Vector3 local, Vector2& at) {
    const Vector3 p = camera->WorldToScreenPoint(root.TransformPoint(local));
    // Points at or behind the near plane have no usable place on the picture.
    if (p.z <= camera->nearClipPlane) return false;
    // With a view 400 units wide and a camera 200 pixels wide starting at pixel 100, a point at
    // pixel 250 lands at (0.75 - 0.5) * 400 = 100, right of the middle.
    at = {((p.x - camera->pixelX()) / camera->pixelWidth() - 0.5f) * size.x,
          ((p.y - camera->pixelY()) / camera->pixelHeight() - 0.5f) * size.y};
    return std::abs(at.x) <= size.x / 2 && std::abs(at.y) <= size.y / 2;
  };
  const auto layPiece = [&](platform::Image& mark, Vector3 from, Vector3 to, float width) {
    Vector2 a, b;
    // A piece with either end outside the view is hidden whole, not cut at the edge.
    if (onView(from, a) && onView(to, b)) {
      Lay(mark, a, b, width);
    } else {
      Hide(mark);
    }
  };

  if (guides) {
    const float curvature = GuidePath::Curvature(shape.wheelbase, car.steeringAngle);
    // With the axle at z = -1.3 and the bumper at -2.4, the lines start 1.1 m behind the axle.
    const float start = shape.rearAxle - shape.rear;  // the bumper, behind the axle
    for (int side = 0; side < 2; ++side) {
      const float offset = side == 0 ? -shape.halfWidth : shape.halfWidth;
      for (int i = 0; i < kGuideSegments; ++i) {
        const auto at = [&](int step) {
          const float back = start + kGuideLength * static_cast<float>(step) / kGuideSegments;
          // The path is worked out from the rear axle, so adding rearAxle brings the point into
          // the car's space.
          return GuidePath::Point(curvature, back, offset) + Vector3{0, kMarkHeight, shape.rearAxle};
        };
        layPiece(*guideMarks[static_cast<std::size_t>(side * kGuideSegments + i)], at(i), at(i + 1), kLineWidth);
      }
    }
  } else {
    HideMarks(guideMarks);
  }

  if (sensors) {
    // The band the nearest barrier is in is lit; the others are dimmed.
    int lit = -1;
    // The search stops at the first arc that reaches the barrier, so kArcDistances must run from
    // near to far. With nothing in range, nearest_ is infinite and lit stays -1.
    for (int arc = 0; arc < 3 && lit < 0; ++arc) {
      if (nearest_ <= kArcDistances[arc]) lit = arc;
    }
    for (int arc = 0; arc < 3; ++arc) {
      const float radius = kArcDistances[arc];
      // Each arc spans a little more than the car's width, round the middle of the bumper.
      const float reach = std::min(1.0f, (shape.halfWidth + 0.3f) / radius);
      // For a half width of 1 m, a 2 m arc gives asin(0.65), about 40 degrees each way. At 0.5 m
      // the ratio is held to 1, which asin needs, and the resulting 90 degrees is cut to 75.
      const float halfAngle = std::min(std::asin(reach), 75.0f * core::Mathf::Deg2Rad);
      const float width = arc == lit ? kLitArcWidth : kLineWidth;
      for (int i = 0; i < kArcSegments; ++i) {
        const auto at = [&](int step) {
          // Steps 0 to kArcSegments sweep from -halfAngle to +halfAngle, and neighbouring pieces
          // share an end point.
          const float angle = halfAngle * (static_cast<float>(step) / kArcSegments * 2 - 1);
          return Vector3{radius * std::sin(angle), kMarkHeight, shape.rear - radius * std::cos(angle)};
        };
        platform::Image& mark = *arcMarks[static_cast<std::size_t>(arc * kArcSegments + i)];
        mark.color.a = arc == lit ? 1.0f : kDimAlpha;
        layPiece(mark, at(i), at(i + 1), width);
      }
    }
  } else {
    HideMarks(arcMarks);
  }
}
