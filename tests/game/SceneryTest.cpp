#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "level/LevelCatalogue.h"
#include "level/LevelFile.h"
#include "level/LevelMeshes.h"
#include "level/ParkedBayLines.h"
#include "level/Scenery.h"
#include "level/SceneryGenerator.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/testing/TestWorld.h"

namespace {

using core::Vector3;
using platform::Mesh;

/// The shipped levels, loaded once.
const LevelCatalogue& Shipped() {
  static const LevelCatalogue catalogue = LevelCatalogue::LoadShipped();
  return catalogue;
}

struct Rect {
  float minX, minZ, maxX, maxZ;
};
Rect CourseOf(const GroundSettings& g) {
  return {g.centerX - g.width * 0.5f, g.centerZ - g.length * 0.5f, g.centerX + g.width * 0.5f,
          g.centerZ + g.length * 0.5f};
}
/// How far the point lies outside the rectangle (0 inside).
float Outside(const Rect& r, float x, float z) {
  const float dx = std::max({r.minX - x, 0.0f, x - r.maxX}), dz = std::max({r.minZ - z, 0.0f, z - r.maxZ});
  return std::sqrt(dx * dx + dz * dz);
}

const Mesh& PartOf(const Scenery& scenery, const std::string& name) {
  for (const Scenery::Part& part : scenery.parts) {
    if (part.name == name) return *part.mesh;
  }
  ADD_FAILURE() << "no scenery part " << name;
  static const Mesh none;
  return none;
}

/// How many of the mesh's triangles lying flat at height `y` cover the ground point.
int Covering(const Mesh& mesh, float x, float z, float y) {
  int count = 0;
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const Vector3 a = mesh.vertices[mesh.indices[t]], b = mesh.vertices[mesh.indices[t + 1]],
                  c = mesh.vertices[mesh.indices[t + 2]];
    if (std::abs(a.y - y) > 1e-4f || std::abs(b.y - y) > 1e-4f || std::abs(c.y - y) > 1e-4f) continue;
    const auto side = [&](Vector3 p, Vector3 q) { return (q.x - p.x) * (z - p.z) - (q.z - p.z) * (x - p.x); };
    const float d0 = side(a, b), d1 = side(b, c), d2 = side(c, a);
    const bool negative = d0 < 0 || d1 < 0 || d2<0, positive = d0> 0 || d1 > 0 || d2 > 0;
    if (!(negative && positive)) ++count;
  }
  return count;
}

bool SameMesh(const Mesh& a, const Mesh& b) {
  if (a.vertices.size() != b.vertices.size() || a.indices != b.indices) return false;
  for (std::size_t i = 0; i < a.vertices.size(); ++i) {
    if (a.vertices[i] != b.vertices[i] || !(a.colors[i] == b.colors[i])) return false;
  }
  return true;
}

// The scenery is a real place only if the player sees every face: each triangle faces the
// way its normal says (the backend culls the other side), the normals are unit length and
// the arrays agree.
TEST(Scenery, MeshesAreValidAndFaceOutward) {
  const Scenery scenery = SceneryGenerator::Generate(Shipped().settings(25)->ground, 25);
  ASSERT_FALSE(scenery.parts.empty());
  for (const Scenery::Part& part : scenery.parts) {
    SCOPED_TRACE(part.name);
    const Mesh& mesh = *part.mesh;
    ASSERT_TRUE(mesh.IsValid());
    ASSERT_GT(mesh.triangleCount(), 0);
    ASSERT_EQ(mesh.colors.size(), mesh.vertices.size()) << "painted in vertex colours, one renderer per kind";
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
      const Vector3 a = mesh.vertices[mesh.indices[t]], b = mesh.vertices[mesh.indices[t + 1]],
                    c = mesh.vertices[mesh.indices[t + 2]];
      const Vector3 face = Vector3::Cross(b - a, c - a);
      const Vector3 normal = mesh.normals[mesh.indices[t]];
      ASSERT_NEAR(normal.magnitude(), 1.0f, 1e-3f);
      if (face.magnitude() < 1e-6f) continue;  // a sliver at a round shape's pole
      ASSERT_GT(Vector3::Dot(face, normal), 0) << "triangle " << t / 3 << " faces away from its normal";
    }
  }
}

// Two loads of one level meet the same place; the levels next to it stand somewhere else.
TEST(Scenery, IsTheSameEveryLoadAndDiffersBetweenLevels) {
  for (const int index : {0, 24, 25, 77, 149}) {
    SCOPED_TRACE(index);
    const GroundSettings& ground = Shipped().settings(index)->ground;
    const Scenery first = SceneryGenerator::Generate(ground, index);
    const Scenery again = SceneryGenerator::Generate(ground, index);
    const Scenery next = SceneryGenerator::Generate(ground, index + 1);
    ASSERT_EQ(first.parts.size(), again.parts.size());
    for (std::size_t i = 0; i < first.parts.size(); ++i) {
      EXPECT_TRUE(SameMesh(*first.parts[i].mesh, *again.parts[i].mesh)) << first.parts[i].name;
    }
    // The same ground under another level's seed: its trees and blocks stand elsewhere.
    for (const char* kind : {"Trees", "Buildings"}) {
      EXPECT_FALSE(SameMesh(PartOf(first, kind), PartOf(next, kind))) << kind;
    }
  }
}

// Nothing of the scenery stands on a course or in the car's way, on any shipped level: every
// footprint and every vertex of what stands up keeps clear of the course's ground, and the
// car swept along its reference path touches none of it.
TEST(Scenery, KeepsOffEveryCourseAndTheCarsPath) {
  for (int i = 0; i < Shipped().count(); ++i) {
    SCOPED_TRACE(LevelFile::FileName(i));
    const LevelSettings& level = *Shipped().settings(i);
    const Rect course = CourseOf(level.ground);
    const Scenery scenery = SceneryGenerator::Generate(level.ground, i);
    ASSERT_FALSE(scenery.footprints.empty());
    for (const Scenery::Footprint& f : scenery.footprints) {
      const float dx = std::max({course.minX - f.maxX, 0.0f, f.minX - course.maxX});
      const float dz = std::max({course.minZ - f.maxZ, 0.0f, f.minZ - course.maxZ});
      ASSERT_GE(std::sqrt(dx * dx + dz * dz), SceneryGenerator::kClearance - 1e-3f)
          << "footprint " << f.minX << "," << f.minZ << " .. " << f.maxX << "," << f.maxZ;
    }
    for (const Scenery::Part& part : scenery.parts) {
      for (const Vector3& v : part.mesh->vertices) {
        // The flat ground may meet the course's edge; nothing may reach over it.
        ASSERT_GE(Outside(course, v.x, v.z), part.name == "Grass" || part.name == "Pavement" ? -1e-4f : 1.0f)
            << part.name << " at " << v;
        if (Outside(course, v.x, v.z) < 1e-3f) {
          ASSERT_LE(v.y, 1e-4f) << part.name << " at " << v;
        }
      }
    }
    const float reach = std::hypot(level.path.carWidth, level.path.carLength) * 0.5f;
    for (const PathSegment& segment : level.path.segments) {
      for (const GroundPose& pose : segment.poses) {
        const Scenery::Footprint car{pose.x - reach, pose.z - reach, pose.x + reach, pose.z + reach};
        for (const Scenery::Footprint& f : scenery.footprints) ASSERT_FALSE(f.Overlaps(car));
      }
    }
  }
}

// Nothing floats: the ground round the course is covered once, with no gap at the course's
// edge or between the pavement and the grass, and no second face to flicker against.
TEST(Scenery, GroundMeetsTheCourseWithoutGapsOrOverlaps) {
  for (const int index : {0, 25, 100}) {
    SCOPED_TRACE(index);
    const GroundSettings& ground = Shipped().settings(index)->ground;
    const Rect course = CourseOf(ground);
    const Scenery scenery = SceneryGenerator::Generate(ground, index);
    const Mesh& grass = PartOf(scenery, "Grass");
    const Mesh& pavement = PartOf(scenery, "Pavement");
    const float P = SceneryGenerator::kPavementWidth;
    // Rings round the course: just off its edge, either side of the pavement's rim, out in the
    // grass, and near the far edge of the grass.
    for (const float away : {0.02f, 1.3f, P - 0.02f, P + 0.02f, 25.0f, SceneryGenerator::kGrassReach + P - 1.0f}) {
      const Rect ring{course.minX - away, course.minZ - away, course.maxX + away, course.maxZ + away};
      std::vector<std::pair<float, float>> points;
      for (float x = ring.minX; x <= ring.maxX; x += 0.73f) {
        points.emplace_back(x, ring.minZ);
        points.emplace_back(x, ring.maxZ);
      }
      for (float z = ring.minZ; z <= ring.maxZ; z += 0.73f) {
        points.emplace_back(ring.minX, z);
        points.emplace_back(ring.maxX, z);
      }
      for (const auto& [x, z] : points) {
        const int layers = Covering(grass, x, z, 0) + Covering(pavement, x, z, 0);
        // Points on a shared edge touch two triangles of one quad; count faces, not triangles.
        ASSERT_GE(layers, 1) << "a gap at " << x << "," << z << " (" << away << " m off the course)";
        ASSERT_LE(layers, 2) << "faces over each other at " << x << "," << z;
        if (away < P) {
          ASSERT_EQ(Covering(grass, x, z, 0), 0) << "grass under the pavement at " << x << "," << z;
        }
      }
      // The course's own floor is never covered by the surroundings.
      EXPECT_EQ(
          Covering(grass, ground.centerX, ground.centerZ, 0) + Covering(pavement, ground.centerX, ground.centerZ, 0),
          0);
    }
  }
}

/// How many strips of the painted lines cover a ground point.
int Strips(const Mesh& lines, float x, float z) {
  // Two triangles make a strip; a point on its diagonal touches both.
  const int triangles = Covering(lines, x, z, ParkedBayLines::LineHeight());
  return (triangles + 1) / 2;
}

Vector3 InFrame(float x, float z, float yaw, Vector3 local) {
  const float r = yaw * 0.0174532925f, c = std::cos(r), s = std::sin(r);
  return {x + local.x * c + local.z * s, 0, z - local.x * s + local.z * c};
}

/// Whether the target bay's own lines cover a ground point.
bool TargetPaints(const SpotSettings& spot, Vector3 at) {
  const Vector3 local = InFrame(0, 0, -spot.yaw, {at.x - spot.position.x, 0, at.z - spot.position.z});
  const float w = spot.bayWidth * 0.5f, l = spot.bayLength * 0.5f, half = LevelMeshes::kLineWidth * 0.5f;
  const bool alongSide = std::abs(local.z) <= l + half;
  return ((spot.lines & BayLines::kLeft) && alongSide && std::abs(local.x + w) <= half) ||
         ((spot.lines & BayLines::kRight) && alongSide && std::abs(local.x - w) <= half);
}

// Every parked car stands inside a bay painted on three sides; cars beside the target stand
// on its row, and no line is painted twice (two strips would flicker into each other).
TEST(ParkedBays, EveryParkedCarStandsInAPaintedBay) {
  int withCars = 0;
  for (int i = 0; i < Shipped().count(); ++i) {
    SCOPED_TRACE(LevelFile::FileName(i));
    const LevelSettings& level = *Shipped().settings(i);
    std::vector<const BarrierSettings*> cars;
    for (const BarrierSettings& b : level.barriers) {
      if (b.kind == BarrierKind::ParkedCar) cars.push_back(&b);
    }
    const auto mesh = ParkedBayLines::Build(level);
    const std::vector<ParkedBayLines::Bay> bays = ParkedBayLines::Bays(level);
    ASSERT_EQ(bays.size(), cars.size());
    if (cars.empty()) {
      EXPECT_EQ(mesh, nullptr);
      continue;
    }
    ++withCars;
    ASSERT_NE(mesh, nullptr);
    ASSERT_TRUE(mesh->IsValid());
    for (std::size_t c = 0; c < cars.size(); ++c) {
      const BarrierSettings& car = *cars[c];
      const ParkedBayLines::Bay& bay = bays[c];
      // The car's corners lie inside its bay's lines.
      for (const float sx : {-0.5f, 0.5f}) {
        for (const float sz : {-0.5f, 0.5f}) {
          const Vector3 corner =
              InFrame(car.position.x, car.position.z, car.yaw, {sx * car.size.x, 0, sz * car.size.z});
          const Vector3 local = InFrame(0, 0, -bay.yaw, {corner.x - bay.x, 0, corner.z - bay.z});
          EXPECT_LE(std::abs(local.x), bay.width * 0.5f + 1e-3f) << "car " << c;
          EXPECT_LE(std::abs(local.z), bay.length * 0.5f + 1e-3f) << "car " << c;
        }
      }
      // Both sides and the back carry paint (the middle of each line).
      const float w = bay.width * 0.5f, l = bay.length * 0.5f;
      for (const Vector3 mid : {Vector3{-w, 0, 0}, Vector3{w, 0, 0}, Vector3{0, 0, l}}) {
        const Vector3 at = InFrame(bay.x, bay.z, bay.yaw, mid);
        const int strips = Strips(*mesh, at.x, at.z) + (TargetPaints(level.spot, at) ? 1 : 0);
        EXPECT_EQ(strips, 1) << "car " << c << ": the line at " << mid
                             << (strips ? " is painted twice" : " is missing");
      }
    }
  }
  EXPECT_GT(withCars, 0);
  // Rows of cars beside the target, each a little off its mark: their bays line up with the
  // target's, on its grid of bay widths.
  for (const int index : {60, 100, 149}) {
    const SpotSettings& spot = Shipped().settings(index)->spot;
    for (const ParkedBayLines::Bay& bay : ParkedBayLines::Bays(*Shipped().settings(index))) {
      EXPECT_EQ(bay.yaw, spot.yaw) << index;
      const Vector3 local = InFrame(0, 0, -spot.yaw, {bay.x - spot.position.x, 0, bay.z - spot.position.z});
      EXPECT_NEAR(local.z, 0, 1e-3f) << index;
      const float slots = local.x / spot.bayWidth;
      EXPECT_NEAR(slots, std::round(slots), 1e-3f) << index;
      EXPECT_NE(std::round(slots), 0) << index << ": never on the target";
    }
  }
}

// In the game the scenery is a handful of renderers with no colliders, so it costs a few draw
// calls and nothing in the physics, and every barrier keeps a renderer of its own.
TEST(Scenery, LevelCopiesCarryAFewRenderersAndNoColliders) {
  platform::TestWorld world;
  platform::Engine& engine = world.engine();
  for (const int index : {0, 60}) {
    platform::GameObject& root = engine.Instantiate(*Shipped().prefabs().Levels[index], {}, {});
    const platform::Transform* scenery = root.transform().Find("Scenery");
    ASSERT_NE(scenery, nullptr);
    int renderers = 0;
    std::vector<const platform::Transform*> open{scenery};
    while (!open.empty()) {
      const platform::Transform* at = open.back();
      open.pop_back();
      EXPECT_EQ(at->gameObject().GetComponent<platform::BoxCollider>(), nullptr) << at->gameObject().name();
      if (const auto* renderer = at->gameObject().GetComponent<platform::MeshRenderer>()) {
        ++renderers;
        EXPECT_FALSE(renderer->castShadows) << at->gameObject().name();
      }
      for (const platform::Transform* child : at->children()) open.push_back(child);
    }
    EXPECT_GE(renderers, 4);
    EXPECT_LE(renderers, 8);
    EXPECT_EQ(root.transform().Find("ParkedBayLines") != nullptr, index == 60) << "bay lines where cars are parked";
    engine.Destroy(root);
    world.RunFrame();
  }
}

}  // namespace
