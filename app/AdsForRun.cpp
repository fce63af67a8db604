#include "app/AdsForRun.h"

#include "ads/AdCoordinatorObject.h"
#include "ads/AdSettings.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ads/AdNetworkSettings.h"
#include "platform/ads/standin/StandInAdNetwork.h"
#include "platform/render/Renderer.h"
#include "shell/BootScene.h"
#include "shell/MobileQuality.h"

std::unique_ptr<platform::AdNetwork> AdsForRun::MakeNetwork() const {
  platform::AdNetworkSettings settings =
      platform::AdNetworkSettings::ForMode(mode).value_or(platform::AdNetworkSettings{});
  // Set after the mode's own settings, so the run's values win.
  settings.seed = seed;
  settings.consentFile = consentFile;
  settings.viewer.simulated = simulatedViewer;
  return std::make_unique<platform::StandInAdNetwork>(std::move(settings));
}

std::filesystem::path ConsentFileBeside(const std::filesystem::path& saveFile) {
  return saveFile.parent_path() / "ad-consent.json";
}

RunStart BringUpAdsAsTheBootSceneDoes(platform::Engine& engine) {
  // The boot scene's order and waits: the ads, 6 s, the device settings, 2 s. Nobody sees
  // these frames (no window shows them), so they go undrawn: drawing 480 of them would only
  // keep a software rasteriser busy before the first frame that counts.
  std::unique_ptr<platform::Renderer> drawing = engine.SetRenderer(nullptr);
  CreateAdCoordinatorObject(engine, ShippedAdSettings()).SetActive(true);
  engine.RunFrames(kBootAdsFrames);
  engine.CreateObject("DeviceQuality").AddComponent<MobileQuality>();
  engine.RunFrames(kBootFrames - kBootAdsFrames);
  (void)engine.SetRenderer(std::move(drawing));
  return {engine.time().frameCount(), engine.time().fixedStepCount()};
}
