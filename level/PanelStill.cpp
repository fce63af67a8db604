#include "level/PanelStill.h"

#include <algorithm>
#include <cmath>

#include "core/Quaternion.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Screen.h"
#include "platform/device/DeviceServices.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"

void PanelStill::Awake() {
  platform::GameObject& holder = engine().CreateObject("StillCamera", &transform());
  auto& camera = holder.AddComponent<platform::Camera>();
  camera.SetEnabled(false);
  capture_ = &camera;
  // Made with the level, so the renderer makes its target at load and not in the frame
  // the panel shows.
  const platform::Screen& screen = engine().screen();
  camera.targetTexture = still_ = MakeStill(screen.width, screen.height);
}

void PanelStill::PanelShown() {
  if (shown_) return;  // the fail after a declined revive keeps the still the offer stood on
  platform::Camera* seen = ScreenCamera();
  if (!seen) return;  // nothing on the screen to hold
  Take(*seen);
  Show();
}

void PanelStill::PanelHidden() {
  if (!shown_) return;
  for (const platform::GameObject* panel : panels) {
    if (panel && panel->activeInHierarchy()) return;
  }
  Drop();
}

void PanelStill::OnDisable() { Drop(); }

void PanelStill::LateUpdate() {
  // The still is drawn by the first frame drawn after it was taken; the texture keeps it.
  platform::Camera* camera = capture_.get();
  if (!camera || !camera->enabled() || engine().renderer().stats().frames <= drawnBeforeTaking_) return;
  camera->SetEnabled(false);
  camera->transform().SetParent(&transform(), false);
}

PanelStill::Shape PanelStill::ShapeFor(int screenWidth, int screenHeight) const {
  // A device short of memory draws every texture smaller (1 half, 2 quarter); the still too.
  const int textureLimit = std::clamp(engine().device().globalTextureLimit(), 0, 2);
  const float scale = std::clamp(resolution, 0.1f, 1.0f) / static_cast<float>(1 << textureLimit);
  return {std::max(static_cast<int>(std::lround(static_cast<float>(screenWidth) * scale)), 1),
          std::max(static_cast<int>(std::lround(static_cast<float>(screenHeight) * scale)), 1)};
}

bool PanelStill::FitsScreen(const platform::RenderTexture& still, int screenWidth, int screenHeight) const {
  const Shape shape = ShapeFor(screenWidth, screenHeight);
  return still.width() == shape.width && still.height() == shape.height;
}

std::shared_ptr<platform::RenderTexture> PanelStill::MakeStill(int screenWidth, int screenHeight) const {
  const Shape shape = ShapeFor(screenWidth, screenHeight);
  return std::make_shared<platform::RenderTexture>(shape.width, shape.height, "PanelStill");
}

platform::Camera* PanelStill::ScreenCamera() const {
  // The one drawn last on the screen is the one the player sees.
  platform::Camera* top = nullptr;
  for (platform::Camera* camera : engine().renderWorld().CamerasInDrawOrder()) {
    if (!camera->targetTexture) top = camera;
  }
  return top;
}

void PanelStill::Take(platform::Camera& seen) {
  platform::Camera* camera = capture_.get();
  if (!camera) return;
  const platform::Screen& screen = engine().screen();
  if (!still_ || !FitsScreen(*still_, screen.width, screen.height)) {
    // A turned or resized screen needs a new shape; the old texture goes with its last user.
    still_ = MakeStill(screen.width, screen.height);
  }
  camera->fieldOfView = seen.fieldOfView;
  camera->nearClipPlane = seen.nearClipPlane;
  camera->farClipPlane = seen.farClipPlane;
  camera->backgroundColor = seen.backgroundColor;
  camera->cullingMask = seen.cullingMask;
  camera->backgroundTexture = nullptr;
  camera->targetTexture = still_;
  // Riding on the seen camera, it draws from wherever that camera is drawn from this frame.
  camera->transform().SetParent(&seen.transform(), false);
  camera->transform().SetLocalPosition({0, 0, 0});
  camera->transform().SetLocalRotation(core::Quaternion::identity());
  camera->SetEnabled(true);
  drawnBeforeTaking_ = engine().renderer().stats().frames;
}

void PanelStill::Show() {
  shown_ = true;
  covered_.clear();
  for (platform::Camera* camera : engine().renderWorld().cameras()) {
    if (camera->targetTexture) continue;
    covered_.push_back({camera, camera->cullingMask, camera->backgroundTexture});
    camera->backgroundTexture = still_;
    camera->cullingMask = effectsMask;
  }
}

void PanelStill::Drop() {
  if (!shown_) return;
  shown_ = false;
  for (const Covered& was : covered_) {
    if (platform::Camera* camera = was.camera.get()) {
      camera->cullingMask = was.cullingMask;
      camera->backgroundTexture = was.background;
    }
  }
  covered_.clear();
}
