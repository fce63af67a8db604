#include "app/MonkeyChecks.h"

#include "level/GameCatalogues.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/KeyValueStore.h"
#include "progression/ProgressKeys.h"

namespace {

// The flaky ad network fails in every way a real one does: it may not start, it loads
// nothing or an error, an ad fails to open, the consent form fails. The game reports each
// as an error line and plays on. These are those lines (their starts), nothing else: the
// "Unexpected error" of a load with neither ad nor error is a fault.
constexpr std::array<std::string_view, 12> kExpectedErrors{
    "The ad network failed to initialise.",
    "Banner view failed to load an ad with error : ",
    "Interstitial ad failed to load an ad with error : ",
    "Interstitial ad failed to open full screen content with error : ",
    "Rewarded ad failed to load an ad with error : ",
    "Rewarded ad failed to open full screen content with error : ",
    // A player asking for an ad that has not come yet (the revive, the skip).
    "Interstitial ad is not ready yet.",
    "Rewarded ad is not ready yet.",
    "Failed to update consent information with error: ",
    "Failed to load consent form with error: ",
    "Failed to show consent form with error: ",
    // The developer's ad inspector (F12) refused while a full-screen ad covers the screen.
    "Ad Inspector failed to open with error: ",
};

}  // namespace

MonkeyChecks::MonkeyChecks(std::uint64_t seed, long long frames) : tours_(seed, frames) {
  previousSink_ = platform::Log::SetSink([this](platform::LogLevel level, std::string_view line) {
    const std::lock_guard lock(linesMutex_);
    lines_.emplace_back(level, std::string(line));
  });
}

MonkeyChecks::~MonkeyChecks() { (void)platform::Log::SetSink(std::move(previousSink_)); }

bool MonkeyChecks::IsExpectedError(std::string_view line) {
  for (std::string_view expected : kExpectedErrors) {
    if (line.substr(0, expected.size()) == expected) return true;
  }
  return false;
}

void MonkeyChecks::Fail(long long frame, const char* check, std::string detail) {
  if (failed()) return;
  failedAt_ = frame;
  check_ = check;
  detail_ = std::move(detail);
}

void MonkeyChecks::AfterFrame(long long frame, platform::Engine& engine) {
  CountVisit(engine);
  CheckLog(frame);
  CheckStore(frame, engine);
  // The monkey never confirms the quit: a game that ends itself reaches no scene again.
  if (engine.quitRequested()) Fail(frame, "reachable", "the game asked to quit");
  tours_.Follow(frame, engine);
  if (tours_.failed()) Fail(frame, "reachable", tours_.failure());
}

void MonkeyChecks::CheckLog(long long frame) {
  std::vector<std::pair<platform::LogLevel, std::string>> lines;
  {
    const std::lock_guard lock(linesMutex_);
    lines.swap(lines_);
  }
  for (const auto& [level, line] : lines) {
    if (level == platform::LogLevel::Warning) ++warnings_;
    if (level == platform::LogLevel::Error && !IsExpectedError(line)) Fail(frame, "errors", "'" + line + "'");
  }
}

void MonkeyChecks::CheckStore(long long frame, platform::Engine& engine) {
  const platform::KeyValueStore& store = engine.store();
  const int coins = store.GetInt(ProgressKeys::Coins.name, ProgressKeys::Coins.defaultValue);
  if (coins < 0) Fail(frame, "coins", "\"coins\" is " + std::to_string(coins));

  const std::size_t cars = GameCatalogues::Shared().cars().templates.size();
  owned_.resize(cars, false);
  for (std::size_t car = 0; car < cars; ++car) {
    const std::string key = ProgressKeys::CarPurchased(static_cast<int>(car));
    const bool owned = store.GetInt(key, ProgressKeys::CarPurchasedDefault) == ProgressKeys::kOwned;
    if (owned_[car] && !owned) {
      Fail(frame, "cars", "\"" + key + "\" was owned and is now " + std::to_string(store.GetInt(key, 0)));
    }
    owned_[car] = owned_[car] || owned;
  }

  const int level = store.GetInt(ProgressKeys::MaxUnlockedLevels.name, ProgressKeys::MaxUnlockedLevels.defaultValue);
  if (levelSeen_ && level < highestLevel_) {
    Fail(frame, "levels",
         "\"maxunlockedLevels\" went down from " + std::to_string(highestLevel_) + " to " + std::to_string(level));
  }
  if (!levelSeen_ || level > highestLevel_) highestLevel_ = level;
  levelSeen_ = true;
}

void MonkeyChecks::CountVisit(platform::Engine& engine) {
  const platform::Scene& active = engine.activeScene();
  // A scene loaded again (a level replayed) has new objects: the marker from the last load is gone.
  if (active.buildIndex() == scene_ && sceneMarker_) return;
  sceneMarker_ = nullptr;
  for (const auto& object : engine.objects()) {
    if (&object->scene() == &active && !object->IsDestroying()) {
      sceneMarker_ = object.get();
      break;
    }
  }
  scene_ = active.buildIndex();
  if (scene_ >= 0 && scene_ < kSceneCount) ++visits_[static_cast<std::size_t>(scene_)];
}
