#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "CarTestRig.h"
#include "level/LevelMeshes.h"
#include "platform/render/MeshRenderer.h"
#include "vehicle/CarBodyMesh.h"
#include "vehicle/CarWheelMesh.h"

namespace {

using core::Vector3;
using platform::Mesh;

const std::vector<CarSettings>& ShippedCars() {
  static const CarCatalogueLoad load = CarCatalogue::LoadShipped();
  return load.cars;
}

const Mesh& DrawnMesh(platform::GameObject& root, const char* part) {
  platform::Transform* found = root.transform().Find(part);
  EXPECT_NE(found, nullptr) << part;
  static const Mesh none;
  if (!found) return none;
  auto* renderer = found->gameObject().GetComponent<platform::MeshRenderer>();
  return renderer && renderer->mesh ? *renderer->mesh : none;
}

/// The highest point of the outline's cut across the car at `z`: where each triangle
/// crosses the plane, the top of that crossing.
float TopAt(const Mesh& mesh, float z) {
  float top = 0;
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const Vector3 corner[3] = {mesh.vertices[mesh.indices[i]], mesh.vertices[mesh.indices[i + 1]],
                               mesh.vertices[mesh.indices[i + 2]]};
    for (int e = 0; e < 3; ++e) {
      const Vector3 a = corner[e], b = corner[(e + 1) % 3];
      if ((a.z - z) * (b.z - z) > 0) continue;
      const float t = std::abs(b.z - a.z) < 1e-6f ? 0.0f : (z - a.z) / (b.z - a.z);
      top = std::max({top, a.y + (b.y - a.y) * t, std::abs(b.z - a.z) < 1e-6f ? std::max(a.y, b.y) : 0.0f});
    }
  }
  return top;
}

/// The side outline as heights at even steps along the car, as fractions of its length and
/// of its tallest point: what tells two cars apart whatever their size.
std::vector<float> Silhouette(const CarSettings& car) {
  const CarBodyShape shape = CarBodyShape::Of(car);
  const Mesh mesh = CarBodyMesh::Whole(shape, CarBodyColors{});
  constexpr int kSteps = 24;
  std::vector<float> heights;
  for (int i = 0; i <= kSteps; ++i) {
    const float f = 0.02f + 0.96f * static_cast<float>(i) / kSteps;
    heights.push_back(TopAt(mesh, shape.backZ + f * (shape.frontZ - shape.backZ)) / shape.roofY);
  }
  return heights;
}

// The drawn body and the collider agree: the painted body fills the chassis box, the cabin
// mesh (roof, glass, bumpers, lights) stays within its footprint and tops it at the cabin's
// roof, so a car looks exactly as big as it bumps.
TEST(CarBodyMeshTest, EachCarsDrawnBodyMatchesItsColliderAndCabin) {
  ASSERT_EQ(ShippedCars().size(), 6u);
  for (int i = 0; i < static_cast<int>(ShippedCars().size()); ++i) {
    const CarSettings& car = ShippedCars()[i];
    SCOPED_TRACE(car.name);
    CarTestRig rig(i);
    const Mesh& body = DrawnMesh(*rig.carObject, "Body");
    const Mesh& cabin = DrawnMesh(*rig.carObject, "Cabin");
    for (const Mesh* mesh : {&body, &cabin}) {
      EXPECT_TRUE(mesh->IsValid());
      EXPECT_GT(mesh->triangleCount(), 20);
      EXPECT_EQ(mesh->colors.size(), mesh->vertices.size()) << "one mesh per part, shaded by vertex colours";
    }
    const Vector3 half = car.bodySize * 0.5f;
    const Vector3 bodyMin = body.bounds.min(), bodyMax = body.bounds.max();
    EXPECT_NEAR(bodyMin.x, -half.x, 1e-3f);
    EXPECT_NEAR(bodyMax.x, half.x, 1e-3f);
    EXPECT_NEAR(bodyMin.y, -half.y, 1e-3f);
    EXPECT_NEAR(bodyMax.y, half.y, 1e-3f);
    EXPECT_NEAR(bodyMax.z - bodyMin.z, car.bodySize.z, 0.05f);

    // The cabin object sits at the cabin's centre; its mesh is in that frame.
    const Vector3 cabinMin = cabin.bounds.min() + car.cabinCenter, cabinMax = cabin.bounds.max() + car.cabinCenter;
    const Vector3 chassisMin = car.bodyCenter - half, chassisMax = car.bodyCenter + half;
    EXPECT_GE(cabinMin.x, chassisMin.x - 1e-3f);
    EXPECT_LE(cabinMax.x, chassisMax.x + 1e-3f);
    EXPECT_NEAR(cabinMin.z, chassisMin.z, 1e-3f) << "the rear bumper is the back of the collider";
    EXPECT_NEAR(cabinMax.z, chassisMax.z, 1e-3f) << "the front bumper is its front";
    EXPECT_NEAR(cabinMax.y, car.cabinCenter.y + car.cabinSize.y * 0.5f, 1e-3f);
  }
}

// Six outlines a player tells apart: scaled to the same length and height, every pair of
// cars differs clearly somewhere along the side view.
TEST(CarBodyMeshTest, TheSixCarsHaveSixDifferentSilhouettes) {
  const auto& cars = ShippedCars();
  std::vector<std::vector<float>> outlines;
  for (const CarSettings& car : cars) outlines.push_back(Silhouette(car));
  for (std::size_t a = 0; a < cars.size(); ++a) {
    for (std::size_t b = a + 1; b < cars.size(); ++b) {
      float largest = 0;
      for (std::size_t i = 0; i < outlines[a].size(); ++i) {
        largest = std::max(largest, std::abs(outlines[a][i] - outlines[b][i]));
      }
      EXPECT_GT(largest, 0.08f) << cars[a].name << " and " << cars[b].name << " have nearly the same outline";
    }
  }
  // A pickup's bed sits well below its cab's roof; a van's roof runs almost to its tail.
  const auto style = [&](CarBodyStyle wanted) {
    return std::find_if(cars.begin(), cars.end(), [&](const CarSettings& c) { return c.bodyStyle == wanted; });
  };
  ASSERT_NE(style(CarBodyStyle::Pickup), cars.end());
  ASSERT_NE(style(CarBodyStyle::Van), cars.end());
  const auto& pickup = outlines[style(CarBodyStyle::Pickup) - cars.begin()];
  const auto& van = outlines[style(CarBodyStyle::Van) - cars.begin()];
  EXPECT_LT(pickup[2], 0.7f);
  EXPECT_GT(van[2], 0.9f);
}

// The drawn wheels follow the wheel colliders: rolling forward turns them about their axle
// (the rim's spokes make that visible) and steering turns the front pair only.
TEST(CarBodyMeshTest, TheDrawnWheelsSpinAndSteerWithTheWheels) {
  CarTestRig rig(0);
  platform::Transform* front = rig.carObject->transform().Find("WheelFL");
  platform::Transform* rear = rig.carObject->transform().Find("WheelRL");
  ASSERT_TRUE(front && rear);
  const Mesh& tyre = DrawnMesh(front->gameObject(), "Tyre");
  EXPECT_TRUE(tyre.IsValid());
  std::set<std::tuple<float, float, float>> shades;
  for (const platform::Color& c : tyre.colors) shades.insert({c.r, c.g, c.b});
  EXPECT_GE(shades.size(), 3u) << "tyre, rim and the gaps between its spokes";

  rig.Steps(20);
  const Vector3 upAtRest = rear->up();
  rig.HoldGas();
  rig.Steps(40);
  const Vector3 upRolling = rear->up();
  EXPECT_LT(Vector3::Dot(upAtRest, upRolling), 0.97f) << "the rear wheel has turned about its axle";
  EXPECT_NEAR(Vector3::Dot(rear->right(), rig.carObject->transform().right()), 1, 1e-3f) << "its axle stays put";

  rig.ReleaseGas();
  rig.Axes(0, 1);
  rig.Steps(40);
  const Vector3 carRight = rig.carObject->transform().right();
  EXPECT_LT(Vector3::Dot(front->right(), carRight), std::cos(10.0f * 3.14159f / 180)) << "the front wheel steers";
  EXPECT_NEAR(Vector3::Dot(rear->right(), carRight), 1, 1e-3f) << "the rear one does not";
}

// Parked cars wear the same bodies: each fills its barrier box (the collider), keeps its
// paint for the renderer's colour, varies along a row, and is the same every load.
TEST(CarBodyMeshTest, ParkedCarsAreCarBodiesThatFillTheirBoxAndVaryAlongARow) {
  LevelMeshes meshes;
  LevelMeshes reloaded;
  std::set<std::size_t> outlines;
  for (int bay = 0; bay < 10; ++bay) {
    BarrierSettings parked;
    parked.kind = BarrierKind::ParkedCar;
    parked.position = {-12.0f + 3.0f * static_cast<float>(bay), 0, 8};
    parked.size = {1.85f, 1.5f, 4.45f};
    SCOPED_TRACE(bay);
    const auto mesh = meshes.Barrier(parked);
    ASSERT_TRUE(mesh && mesh->IsValid());
    EXPECT_EQ(mesh->colors.size(), mesh->vertices.size());
    const Vector3 low = mesh->bounds.min(), high = mesh->bounds.max();
    EXPECT_NEAR(low.y, 0, 1e-3f) << "the tyres stand on the ground";
    EXPECT_NEAR(high.y, parked.size.y, 1e-3f);
    EXPECT_NEAR(low.z, -parked.size.z / 2, 1e-3f);
    EXPECT_NEAR(high.z, parked.size.z / 2, 1e-3f);
    EXPECT_LE(high.x, parked.size.x / 2 + 1e-3f);
    EXPECT_GE(low.x, -parked.size.x / 2 - 1e-3f);
    EXPECT_EQ(reloaded.Barrier(parked)->vertices.size(), mesh->vertices.size()) << "the same car after a reload";
    outlines.insert(mesh->vertices.size());
  }
  EXPECT_GE(outlines.size(), 3u) << "a row of parked cars mixes body styles";
}

}  // namespace
