#pragma once

#include <vector>

#include "core/Vector3.h"
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Random.h"

namespace platform {
class Camera;
class GameObject;
class MeshRenderer;
}  // namespace platform

/// Sparks or confetti: small pieces thrown out from a point, falling and fading, in bursts
/// that repeat while the object is active. The firework over the parking spot and the
/// confetti in front of the camera when a level is won are two of these.
class ParticleBurst : public platform::Component {
 public:
  int count = 24;                         ///< pieces per burst
  float speed = 6;                        ///< launch speed (m/s)
  float upward = 0.5f;                    ///< 0: out in every direction; 1: straight up
  float gravity = 6;                      ///< pull on the pieces (m/s²)
  float drag = 1.2f;                      ///< how fast they slow in the air (1/s)
  float lifetime = 1.4f;                  ///< how long a piece shows (s)
  float interval = 1.6f;                  ///< from one burst to the next (s)
  float size = 0.24f;                     ///< edge of a piece (m)
  core::Vector3 burstOffset{0, 2.5f, 0};  ///< where bursts start, from the object (m)
  std::vector<platform::Color> colors{{1, 0.85f, 0.2f, 1}, {1, 0.35f, 0.3f, 1}, {0.4f, 0.8f, 1, 1}};
  /// When above 0, the object keeps itself this far in front of the screen's camera (m).
  float inFrontOfCamera = 0;

  /// Pieces showing now.
  int liveCount() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;

 private:
  struct Piece {
    platform::GameObject* object = nullptr;
    platform::MeshRenderer* renderer = nullptr;
    core::Vector3 velocity;
    platform::Color color;
    float age = 0;
  };

  void Burst();
  void Place(Piece& piece, const core::Vector3& localPosition);
  const platform::Camera* ScreenCamera() const;

  std::vector<Piece> pieces_;
  float sinceBurst_ = 0;
  // Its own numbers: a firework must not change what the game's draws (the coin reward).
  platform::Random random_{0xf12e3012ULL};
};
