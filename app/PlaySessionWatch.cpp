/*
 * Condenses the level controller's state into a session result, one frame at a time. Observe
 * copies pose, level and hits during play, fixes the outcome once, then counts down a few more
 * frames. Result adds the clock and store figures as they are when it is called.
 */
#include "app/PlaySessionWatch.h"

#include "app/GameScenes.h"
#include "level/GameManager.h"
#include "platform/Engine.h"
#include "progression/ProgressKeys.h"

namespace {

// The level-complete panel pays its reward the frame after it shows.
constexpr int kFramesAfterTheEnd = 5;

}  // namespace

bool PlaySessionWatch::Observe(platform::Engine& engine) {
  if (over()) return false;
  GameManager* level = GameManager::instance.get();
  // Until the play scene is up there is nothing to read, yet the session goes on.
  if (!level || engine.activeScene().buildIndex() != kPlayScene) return true;
  if (startedAt_ < 0) startedAt_ = engine.time().frameTime();
  if (platform::GameObject* car = level->Player()) {
    result_.carPosition = car->transform().position();
    result_.carRotation = car->transform().rotation();
  }
  result_.level = level->CurrentLevel();
  result_.hits = level->currentHitIndex;
  // With the outcome on frame 100 the counter is set to 5, reaches 0 on frame 105, and Observe
  // then returns false. Only a negative counter lets an outcome in, so it is taken once.
  if (framesAfterEnd_ > 0) {
    --framesAfterEnd_;
  } else if (framesAfterEnd_ < 0 && (level->IsGameCompleted() || level->IsGameFailed())) {
    result_.completed = level->IsGameCompleted();
    result_.failed = level->IsGameFailed();
    result_.seconds = engine.time().frameTime() - startedAt_;
    framesAfterEnd_ = kFramesAfterTheEnd;
  }
  return !over();
}

PlaySessionResult PlaySessionWatch::Result(platform::Engine& engine) const {
  PlaySessionResult result = result_;
  // Without an outcome the time runs up to now; if play never began it stays 0.
  if (!result.completed && !result.failed && startedAt_ >= 0) result.seconds = engine.time().frameTime() - startedAt_;
  result.frames = engine.time().frameCount();
  result.coins = engine.store().GetInt(ProgressKeys::Coins.name);
  result.savedKeys = engine.store().Entries();
  return result;
}
