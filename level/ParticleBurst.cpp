/*
 * Throws small boxes out from a point in repeated bursts and moves each one by hand every frame.
 * The boxes are a pool of child objects: a burst creates those it lacks and relaunches the rest,
 * and a spent one is only deactivated, so a piece's active flag marks it as in flight. Update
 * launches before it moves, so new pieces take their first step in the same frame. LateUpdate can
 * then carry the whole object, pieces included, along with the camera.
 */
#include "level/ParticleBurst.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/Mathf.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/RenderWorld.h"

namespace {

// Built on the first call, then shared by the pieces of all bursts; their size comes from the
// local scale.
std::shared_ptr<const platform::Mesh> PieceMesh() {
  static const auto mesh = std::make_shared<const platform::Mesh>(platform::MeshShapes::Box({1, 1, 1}));
  return mesh;
}

}  // namespace

int ParticleBurst::liveCount() const {
  return static_cast<int>(
      std::count_if(pieces_.begin(), pieces_.end(), [](const Piece& p) { return p.object && p.object->activeSelf(); }));
}

void ParticleBurst::OnEnable() {
  // The first burst goes off the moment the effect is shown.
  sinceBurst_ = interval;
}

void ParticleBurst::OnDisable() {
  for (Piece& piece : pieces_) {
    if (piece.object) piece.object->SetActive(false);
  }
}

void ParticleBurst::Burst() {
  // The pool only grows. Relaunching starts at index 0, so an interval shorter than the lifetime
  // restarts pieces still in flight.
  if (static_cast<int>(pieces_.size()) < count) {
    pieces_.resize(static_cast<std::size_t>(count));
  }
  platform::Random& random = random_;
  for (int i = 0; i < count; ++i) {
    Piece& piece = pieces_[static_cast<std::size_t>(i)];
    if (!piece.object) {
      piece.object = &engine().CreateObject("Spark");
      piece.object->transform().SetParent(&transform(), false);
      piece.object->SetLayer(gameObject().layer());  // the effect's layer: a camera can draw it alone
      piece.renderer = &piece.object->AddComponent<platform::MeshRenderer>();
      piece.renderer->mesh = PieceMesh();
      piece.renderer->castShadows = false;
    }
    // An even spread over the sphere, leaned upwards.
    const float z = random.Value() * 2 - 1;
    const float around = random.Value() * 2 * core::Mathf::PI;
    // Radius of the sphere's slice at height z: for z = 0.6 it is 0.8. The max keeps rounding from
    // giving sqrt a negative.
    const float ring = std::sqrt(std::max(0.0f, 1 - z * z));
    core::Vector3 direction{ring * std::cos(around), z, ring * std::sin(around)};
    direction = core::Vector3::Lerp(direction, {0, 1, 0}, upward).normalized();
    piece.velocity = direction * speed * (0.6f + 0.4f * random.Value());
    piece.color = colors.empty() ? platform::Color::white() : colors[static_cast<std::size_t>(i) % colors.size()];
    piece.age = 0;
    piece.object->transform().SetLocalRotation(
        core::Quaternion::Euler(random.Value() * 360, random.Value() * 360, random.Value() * 360));
    piece.object->transform().SetLocalScale({size, size, size});
    Place(piece, burstOffset);
    piece.object->SetActive(true);
  }
}

// With a lifetime of 1.4, fade is 1 up to age 0.7 and 0.5 at 1.05. The floor on lifetime avoids
// dividing by zero.
void ParticleBurst::Place(Piece& piece, const core::Vector3& localPosition) {
  piece.object->transform().SetLocalPosition(localPosition);
  // Full colour for the first half of its life, then fading out.
  const float fade = core::Mathf::Clamp01(2 * (1 - piece.age / std::max(lifetime, 1e-3f)));
  piece.renderer->color = {piece.color.r, piece.color.g, piece.color.b, piece.color.a * fade};
}

void ParticleBurst::Update() {
  const float dt = engine().time().deltaTime();
  sinceBurst_ += dt;
  if (sinceBurst_ >= interval) {
    // Time past the interval is dropped, so a long frame sets off one burst, not several.
    sinceBurst_ = 0;
    Burst();
  }
  // Exponential decay slows pieces equally whatever the frame rate.
  const float slowing = std::exp(-drag * dt);
  for (Piece& piece : pieces_) {
    if (!piece.object || !piece.object->activeSelf()) continue;
    piece.age += dt;
    if (piece.age >= lifetime) {
      piece.object->SetActive(false);
      continue;
    }
    // Velocity is in the parent's space, so gravity pulls along the object's own down.
    piece.velocity = piece.velocity * slowing + core::Vector3{0, -gravity * dt, 0};
    Place(piece, piece.object->transform().localPosition() + piece.velocity * dt);
  }
}

const platform::Camera* ParticleBurst::ScreenCamera() const {
  const platform::Camera* top = nullptr;
  for (const platform::Camera* camera : engine().renderWorld().cameras()) {
    // Cameras drawing into a texture are not on screen.
    if (camera->targetTexture) continue;
    if (!top || camera->depth > top->depth) top = camera;
  }
  return top;
}

void ParticleBurst::LateUpdate() {
  if (inFrontOfCamera <= 0) return;
  // After the cameras have moved this frame, so the confetti does not lag behind them.
  if (const platform::Camera* camera = ScreenCamera()) {
    const platform::Transform& eye = camera->transform();
    transform().SetPosition(eye.position() + eye.forward() * inFrontOfCamera);
    transform().SetRotation(eye.rotation());
  }
}
