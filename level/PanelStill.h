#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/physics/Layers.h"

namespace platform {
class Camera;
class GameObject;
class RenderTexture;
}  // namespace platform

/// The moment a level ended, held still behind the panels that stand over it (won, failed,
/// the revive offer). The first of them to show takes the still: the screen's camera, as
/// the player saw it, drawn once into a texture of the screen's shape in the frame the panel shows,
/// while the level and the car are still there (they are removed at the end of that
/// frame). While any of them shows, the screen's cameras draw the still in place of the
/// sky and of the live course, and only the effects (the confetti) over it; the panels'
/// own backdrop dims both. The on-screen controls are UI and never in it.
///
/// One texture serves every still of a play scene (a revive offer can come back); it is
/// made with the scene, so its target is ready before the panel shows, and goes with it. Known limit: a camera enabled
/// while a still shows draws the live course.
class PanelStill : public platform::Component {
 public:
  /// The panels that stand over the still; editor-set. Each tells the still through a
  /// `StandsOverStill` on it.
  std::vector<platform::GameObject*> panels;
  /// What the screen's cameras go on drawing over the still.
  std::uint32_t effectsMask = platform::Layers::Mask(platform::Layers::kTransparentFX);
  /// The still's size, of the screen's (a half costs a quarter of the memory, but shows
  /// stair-stepped edges through the dim).
  float resolution = 1.0f;

  /// Called as a panel shows: takes the still unless one is already shown.
  void PanelShown();
  /// Called as a panel hides: the still goes when no panel is left over it.
  void PanelHidden();

  bool IsShown() const { return shown_; }
  /// The texture the stills are drawn into, made with the level at the screen's shape.
  const std::shared_ptr<platform::RenderTexture>& still() const { return still_; }
  /// The camera that draws the still (live only in the frame it is taken).
  const platform::Camera* captureCamera() const { return capture_.get(); }

 protected:
  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  /// A screen camera drawing the still, with what it drew before.
  struct Covered {
    platform::Ref<platform::Camera> camera;
    std::uint32_t cullingMask = 0;
    std::shared_ptr<platform::RenderTexture> background;
  };

  struct Shape {
    int width = 1;
    int height = 1;
  };
  Shape ShapeFor(int screenWidth, int screenHeight) const;
  bool FitsScreen(const platform::RenderTexture& still, int screenWidth, int screenHeight) const;
  std::shared_ptr<platform::RenderTexture> MakeStill(int screenWidth, int screenHeight) const;
  void Take(platform::Camera& seen);
  void Show();
  void Drop();
  platform::Camera* ScreenCamera() const;

  std::shared_ptr<platform::RenderTexture> still_;
  platform::Ref<platform::Camera> capture_;
  long long drawnBeforeTaking_ = 0;  // frames the renderer had drawn when the still was taken
  bool shown_ = false;
  std::vector<Covered> covered_;
};
