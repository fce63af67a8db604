/*
 * Turns one level's settings into a template from which copies of the level are made. The work is
 * split in two: Build fills a list of plain Piece records with poses, colliders, colours and
 * shared meshes, and the template's callback later walks that list to create the objects under
 * each copy's root. The callback owns what it needs through copies and shared pointers, so it can
 * run after Build has returned. The glow and the scenery don't fit a Piece and are made by the
 * callback itself.
 */
#include "level/LevelPrefabsBuilder.h"

#include <string>
#include <utility>
#include <vector>

#include "core/Quaternion.h"
#include "level/AsphaltTexture.h"
#include "level/BayGlow.h"
#include "level/ParkedBayLines.h"
#include "level/SceneryGenerator.h"
#include "level/SceneryObjects.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"

namespace {

using core::Quaternion;
using core::Vector3;

/// One object of a level, worked out in full before any copy is made.
struct Piece {
  // The name and tag are views, so they must point at text that outlives the template, such as a
  // literal; a view of a local string would dangle by the time a copy is made.
  std::string_view name;
  std::string_view tag;
  Vector3 position;
  Quaternion rotation;
  bool collider = false;
  bool trigger = false;
  Vector3 colliderCenter;
  Vector3 colliderSize{1, 1, 1};
  // Null for an object that isn't drawn, such as the spawn point; the colour, texture and shadow
  // flag then go unread.
  std::shared_ptr<const platform::Mesh> mesh;
  platform::Color color;
  std::shared_ptr<const platform::Texture> texture;
  bool castShadows = true;
};

std::string_view BarrierName(BarrierKind kind) {
  switch (kind) {
    case BarrierKind::Cone:
      return "Cone";
    case BarrierKind::Wall:
      return "Wall";
    case BarrierKind::Kerb:
      return "Kerb";
    case BarrierKind::ParkedCar:
      return "ParkedCar";
  }
  // Reached only by a value with no case above.
  return "Barrier";
}

Quaternion Yaw(float degrees) { return Quaternion::Euler(0, degrees, 0); }

/// The glow over the target bay, made under the spot.
struct Glow {
  std::shared_ptr<const platform::Mesh> outline;
  std::shared_ptr<const platform::Mesh> fill;
  Vector3 fillStart;  ///< the glow's edge at the bay's opening, in the bay's frame
  float length = 1;   ///< of the glow, from the opening to the back (m)

  void Make(platform::GameObject& spot) const {
    platform::Engine& engine = spot.engine();
    platform::GameObject& root = engine.CreateObject("BayGlow", &spot.transform());
    auto& glow = root.AddComponent<BayGlow>();
    // The fill mesh is one unit long whatever the bay, so the real length has to travel
    // separately.
    glow.fillLength = length;
    platform::GameObject& rim = engine.CreateObject("BayGlowOutline", &root.transform());
    glow.outline = &Draw(rim, outline);
    platform::GameObject& strip = engine.CreateObject("BayGlowFill", &root.transform());
    // The strip's mesh starts at its own z = 0, so with its origin on the opening edge, stretching
    // along z grows it towards the back and leaves that edge still. This also gives the fill its
    // lift, which the outline already has in its vertices.
    strip.transform().SetLocalPosition(fillStart);
    glow.fill = &Draw(strip, fill);
    glow.fill->SetEnabled(false);
  }

  static platform::MeshRenderer& Draw(platform::GameObject& object, std::shared_ptr<const platform::Mesh> mesh) {
    auto& renderer = object.AddComponent<platform::MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.castShadows = false;
    return renderer;
  }
};

}  // namespace

std::shared_ptr<const platform::ObjectTemplate> LevelPrefabsBuilder::Build(const LevelSettings& level, int index) {
  auto pieces = std::make_shared<std::vector<Piece>>();
  pieces->reserve(level.barriers.size() + 3);

  Piece spawn;
  spawn.name = kSpawnPointName;
  spawn.tag = "Untagged";
  spawn.position = level.spawn.position;
  spawn.rotation = Yaw(level.spawn.yaw);
  pieces->push_back(std::move(spawn));

  const GroundSettings& g = level.ground;
  Piece ground;
  ground.name = "Ground";
  ground.tag = "Untagged";
  ground.position = {g.centerX, 0, g.centerZ};
  ground.collider = true;
  ground.colliderSize = {g.width, kGroundColliderDepth, g.length};
  // Half the depth down puts the collider's top face at y = 0, level with the drawn slab, whatever
  // the depth.
  ground.colliderCenter = {0, -kGroundColliderDepth * 0.5f, 0};
  ground.mesh = meshes_.Ground(g);
  ground.color = g.color;
  ground.texture = AsphaltTexture::Shared();
  ground.castShadows = false;
  pieces->push_back(std::move(ground));

  for (const BarrierSettings& barrier : level.barriers) {
    Piece piece;
    piece.name = BarrierName(barrier.kind);
    piece.tag = kBarrierTag;
    piece.position = barrier.position;
    piece.rotation = Yaw(barrier.yaw);
    piece.collider = true;
    piece.colliderSize = barrier.size;
    // A barrier's position is the middle of its base, so a cone 0.8 m high gets its box centred at
    // 0.4 and reaching from 0 to 0.8.
    piece.colliderCenter = {0, barrier.size.y * 0.5f, 0};
    piece.mesh = meshes_.Barrier(barrier);
    piece.color = LevelMeshes::Tint(barrier);
    pieces->push_back(std::move(piece));
  }

  const SpotSettings& s = level.spot;
  Piece spot;
  spot.name = kSpotName;
  spot.tag = kFinishTag;
  spot.position = s.position;
  spot.rotation = Yaw(s.yaw);
  spot.collider = true;
  spot.trigger = true;
  spot.colliderSize = s.triggerSize;
  spot.colliderCenter = s.triggerCenter;
  spot.mesh = meshes_.Bay(s);
  spot.color = g.lineColor;
  spot.castShadows = false;
  pieces->push_back(std::move(spot));

  // The piece keeps its default pose, so this mesh is placed in the level's frame, not a bay's.
  if (auto lines = ParkedBayLines::Build(level)) {
    Piece bays;
    bays.name = "ParkedBayLines";
    bays.tag = "Untagged";
    bays.mesh = std::move(lines);
    bays.color = g.lineColor;
    bays.castShadows = false;
    pieces->push_back(std::move(bays));
  }

  Glow glow;
  glow.outline = meshes_.GlowOutline(s);
  glow.fill = meshes_.GlowFill(s);
  const Vector3 glowCenter = LevelMeshes::GlowCenter(s), glowSize = LevelMeshes::GlowSize(s);
  // The opening lies towards -z. A bay 5 m long has a 4.64 m glow, so the fill starts at z = -2.32
  // and ends at 2.32 when full.
  glow.fillStart = {glowCenter.x, LevelMeshes::kGlowFillLift, glowCenter.z - glowSize.z * 0.5f};
  glow.length = glowSize.z;

  std::string name = "Level " + std::to_string(index + 1);
  // Although g is a reference, capturing it by value copies the ground settings, so the callback
  // doesn't depend on the level passed to Build.
  return platform::ObjectTemplate::Make(std::move(name), [pieces, glow, g, index](platform::GameObject& root) {
    platform::Engine& engine = root.engine();
    for (const Piece& piece : *pieces) {
      platform::GameObject& object = engine.CreateObject(std::string(piece.name), &root.transform());
      object.SetTag(std::string(piece.tag));
      platform::Transform& transform = object.transform();
      transform.SetLocalPosition(piece.position);
      transform.SetLocalRotation(piece.rotation);
      if (piece.collider) {
        auto& collider = object.AddComponent<platform::BoxCollider>();
        collider.size = piece.colliderSize;
        collider.center = piece.colliderCenter;
        collider.isTrigger = piece.trigger;
      }
      if (piece.mesh) {
        auto& renderer = object.AddComponent<platform::MeshRenderer>();
        renderer.mesh = piece.mesh;
        renderer.color = piece.color;
        renderer.texture = piece.texture;
        renderer.castShadows = piece.castShadows;
      }
      if (piece.tag == kFinishTag) glow.Make(object);
    }
    // Made per copy, not kept per level: only the level being played holds its surroundings.
    AddSceneryObjects(root, SceneryGenerator::Generate(g, index));
  });
}
