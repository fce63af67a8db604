#include "level/ParkedBayLines.h"

#include <cmath>
#include <set>

#include "level/LevelMeshes.h"
#include "level/SceneryMeshBuilder.h"

namespace {

constexpr float kDegrees = 0.0174532925f;

/// `v` turned about y by `degrees` (yaw 90 takes +z to +x).
void Turn(float degrees, float& x, float& z) {
  const float c = std::cos(degrees * kDegrees), s = std::sin(degrees * kDegrees);
  const float tx = x * c + z * s, tz = -x * s + z * c;
  x = tx;
  z = tz;
}

/// How far apart two headings are, either way round a car may face: 0 to 90 degrees.
float AxisGap(float a, float b) {
  const float d = std::fmod(std::fabs(a - b), 180.0f);
  return std::min(d, 180.0f - d);
}

/// Room round a car in a bay of its own (m).
constexpr float kSideRoom = 0.45f, kEndRoom = 0.45f;
/// A car counts as in the target's row when it faces along the row within this (degrees).
constexpr float kRowTurn = 15.0f;

}  // namespace

float ParkedBayLines::LineHeight() { return LevelMeshes::kLineLift + 0.005f; }

std::vector<ParkedBayLines::Bay> ParkedBayLines::Bays(const LevelSettings& level) {
  const SpotSettings& spot = level.spot;
  std::vector<Bay> bays;
  for (const BarrierSettings& car : level.barriers) {
    if (car.kind != BarrierKind::ParkedCar) continue;
    // The car in the target bay's frame.
    float lx = car.position.x - spot.position.x, lz = car.position.z - spot.position.z;
    Turn(-spot.yaw, lx, lz);
    const float step = spot.bayWidth;
    const float slot = std::round(lx / step) * step;
    // In the row when it faces along it and all four corners fit the row's bay at that place.
    bool inRow = AxisGap(car.yaw, spot.yaw) <= kRowTurn && slot != 0;
    for (const float sx : {-0.5f, 0.5f}) {
      for (const float sz : {-0.5f, 0.5f}) {
        float cx = sx * car.size.x, cz = sz * car.size.z;
        Turn(car.yaw - spot.yaw, cx, cz);
        inRow = inRow && std::fabs(lx + cx - slot) <= step * 0.5f && std::fabs(lz + cz) <= spot.bayLength * 0.5f;
      }
    }
    Bay bay;
    if (inRow) {
      float x = slot, z = 0;
      Turn(spot.yaw, x, z);
      bay = {spot.position.x + x, spot.position.z + z, spot.yaw,
             spot.bayWidth,       spot.bayLength,      static_cast<std::uint8_t>(spot.lines & ~BayLines::kFront)};
    } else {
      bay = {car.position.x,      car.position.z, car.yaw, car.size.x + 2 * kSideRoom, car.size.z + 2 * kEndRoom,
             BayLines::kOpenFront};
    }
    bays.push_back(bay);
  }
  return bays;
}

std::shared_ptr<const platform::Mesh> ParkedBayLines::Build(const LevelSettings& level) {
  const std::vector<Bay> bays = Bays(level);
  if (bays.empty()) return nullptr;
  const SpotSettings& spot = level.spot;
  const float line = LevelMeshes::kLineWidth, y = LineHeight();
  SceneryMeshBuilder paint;
  // Side lines of the row's bays, by their place on the row in half bay widths, so two bays
  // side by side (or a bay beside the target) paint their shared line once.
  std::set<long> sides;
  if (spot.lines & BayLines::kLeft) sides.insert(-1);
  if (spot.lines & BayLines::kRight) sides.insert(1);
  const auto strip = [&](const Bay& frame, float x, float z, float width, float length) {
    Turn(frame.yaw, x, z);
    paint.AddFlat({frame.x + x, y, frame.z + z}, width, length, frame.yaw, platform::Color::white());
  };
  for (const Bay& bay : bays) {
    const float w = bay.width * 0.5f, l = bay.length * 0.5f;
    const bool inRow = bay.yaw == spot.yaw && bay.width == spot.bayWidth && bay.length == spot.bayLength;
    for (const float side : {-1.0f, 1.0f}) {
      if (!(bay.lines & (side < 0 ? BayLines::kLeft : BayLines::kRight))) continue;
      if (inRow) {
        float lx = bay.x - spot.position.x, lz = bay.z - spot.position.z;
        Turn(-spot.yaw, lx, lz);
        const long place = std::lround(2 * lx / spot.bayWidth + side);
        if (!sides.insert(place).second) continue;
      }
      strip(bay, side * w, 0, line, 2 * l + line);
    }
    if (bay.lines & BayLines::kBack) strip(bay, 0, l, 2 * w + line, line);
    if (bay.lines & BayLines::kFront) strip(bay, 0, -l, 2 * w + line, line);
  }
  return paint.Finish("parked bay lines");
}
