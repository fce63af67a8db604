#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>
#include <vector>

#include "app/DesktopRunner.h"
#include "core/Quaternion.h"
#include "level/GameCatalogues.h"
#include "level/LevelPrefabsBuilder.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "vehicle/SimpleCarController.h"

namespace {

/// Level 1 cleared of its cones, its bay and the arrow over it, its screens and the player's car, the catalogue's cars
/// parked nose to tail down the middle, and the camera held still beside them.
void StageTheRow(platform::Engine& engine) {
  for (platform::Canvas* canvas : engine.FindObjectsOfType<platform::Canvas>()) {
    canvas->gameObject().SetActive(false);
  }
  for (platform::Rigidbody* body : engine.FindObjectsOfType<platform::Rigidbody>()) {
    if (body->gameObject().GetComponent<SimpleCarController>()) body->gameObject().SetActive(false);
  }
  for (platform::GameObject* barrier : engine.FindGameObjectsWithTag(LevelPrefabsBuilder::kBarrierTag)) {
    barrier->SetActive(false);
  }
  // A car standing in the bay would start parking.
  for (std::string_view name : {LevelPrefabsBuilder::kSpotName, std::string_view("ArrowIndicator")}) {
    if (platform::GameObject* object = engine.Find(name)) object->SetActive(false);
  }
  const auto& templates = GameCatalogues::Shared().cars().templates;
  float z = -3;
  for (const auto& car : templates) {
    auto& placed = engine.Instantiate(*car, {0, 0, z}, core::Quaternion::identity());
    if (auto* body = placed.GetComponent<platform::Rigidbody>()) body->SetKinematic(true);
    z += 6;
  }
}

void HoldTheCamera(platform::Engine& engine) {
  for (platform::Camera* camera : engine.FindObjectsOfType<platform::Camera>()) {
    if (camera->targetTexture) continue;
    for (platform::Transform* at = &camera->transform(); at; at = at->parent()) {
      for (platform::Component* component : at->gameObject().GetComponents<platform::Component>()) {
        if (component != camera) component->SetEnabled(false);
      }
    }
    // From far off with a narrow lens: close to a side view, every outline alike in scale.
    const core::Vector3 eye{28, 7, 12.5f}, target{0, 0.8f, 12.5f};
    camera->fieldOfView = 42;
    camera->transform().SetPositionAndRotation(eye, core::Quaternion::LookRotation(target - eye));
  }
}

// The six cars of the catalogue side by side, drawn off screen into the temporary folder
// (parking-six-cars.png) for a person to look at and for the README.
TEST(SixCarsScreenshot, TheCataloguesCarsStandInARow) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "parking-six-cars.png";
  std::filesystem::remove(file);
  DesktopRunOptions options;
  options.level = 0;
  options.frames = 30;
  options.screenshotFile = file;
  options.offscreen = true;
  options.vsync = false;
  options.frameRateCap = 0;
  options.saveDir = std::filesystem::temp_directory_path() / "parking-six-cars-save";
  long long frame = 0;
  options.afterFrame = [&frame](platform::Engine& engine) {
    if (++frame == 3) StageTheRow(engine);
    if (frame >= 3) HoldTheCamera(engine);
    return true;
  };
  const int status = RunWindowed(std::move(options));
  if (status == 3) GTEST_SKIP() << "no window or OpenGL on this machine";
  ASSERT_EQ(status, 0);
  EXPECT_TRUE(std::filesystem::exists(file));
}

}  // namespace
