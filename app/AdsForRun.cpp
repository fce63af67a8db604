#include "app/AdsForRun.h"

#include "ads/AdCoordinatorObject.h"
#include "ads/AdSettings.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ads/AdNetworkSettings.h"
#include "platform/ads/standin/StandInAdNetwork.h"

std::unique_ptr<platform::AdNetwork> AdsForRun::MakeNetwork() const {
  platform::AdNetworkSettings settings =
      platform::AdNetworkSettings::ForMode(mode).value_or(platform::AdNetworkSettings{});
  settings.seed = seed;
  settings.consentFile = consentFile;
  settings.viewer.simulated = simulatedViewer;
  return std::make_unique<platform::StandInAdNetwork>(std::move(settings));
}

std::filesystem::path ConsentFileBeside(const std::filesystem::path& saveFile) {
  return saveFile.parent_path() / "ad-consent.json";
}

void BringUpAds(platform::Engine& engine) {
  // Read once per process: every run of a validation pass uses the same shipped file.
  static const AdSettings settings = AdSettingsFile::LoadShipped().settings;
  CreateAdCoordinatorObject(engine, settings).SetActive(true);
}

RunStart BringUpAdsAsTheBootSceneDoes(platform::Engine& engine) {
  BringUpAds(engine);
  engine.RunFrames(kBootFrames);
  return {engine.time().frameCount(), engine.time().fixedStepCount()};
}
