/*
 * Runs the ball scene headless until its autopilot reports or the frame budget is spent. The
 * autopilot is added by a hook in the scene table, so it is created by the engine's scene loading
 * and answers through two shared objects. The frame loop polls one of them to stop early.
 */
#include "app/BallAutopilotRun.h"

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <utility>

#include "app/GameScenes.h"
#include "level/GameCatalogues.h"
#include "platform/Engine.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "testscenes/BallAutopilot.h"

namespace {
constexpr double kSpareSeconds = 2;  // past the autopilot's own limit, so it says it gave up
}  // namespace

BallAutopilotResult PlayBallSceneWithAutopilot(BallAutopilotRunOptions options) {
  auto result = std::make_shared<BallAutopilotResult>();
  // Kept apart from `gameOver`, because the autopilot also finishes when it gives up.
  auto finished = std::make_shared<bool>(false);
  const double timeLimit = options.timeLimit;
  platform::EngineConfig config;
  config.scenes = GameScenes(GameCatalogues::Shared(), {}, [result, finished, timeLimit](platform::Engine& engine) {
    auto& autopilot = engine.CreateObject("BallAutopilot").AddComponent<BallAutopilot>();
    autopilot.timeLimit = timeLimit;
    autopilot.onFinished = [result, finished](const BallAutopilot& done) {
      *finished = true;
      result->gameOver = done.gameOverShown();
      result->coins = done.coins();
      result->seconds = done.seconds();
    };
  });
  config.store = options.store ? std::move(options.store) : std::make_unique<platform::MemoryKeyValueStore>();
  config.inputSource = std::make_unique<platform::ScriptedInputSource>();
  config.screen.Resize(options.screenWidth, options.screenHeight);
  platform::Engine engine(std::move(config));
  (void)engine.LoadSceneAsync(kBallScene);
  const auto frames = static_cast<long long>((timeLimit + kSpareSeconds) / platform::Engine::kHeadlessFrameSeconds);
  // The flag is read before each frame, so no frame follows the report. Without a report the
  // result keeps its defaults, which reads as no game-over window.
  for (long long frame = 0; frame < frames && !*finished; ++frame) engine.RunFrame();
  return *result;
}

// A time of 12.346 s becomes 1234.6, rounds to 1235 and is written as 12.35.
std::string BallAutopilotResultJson(const BallAutopilotResult& result) {
  // Hundredths of a second are all a result line says.
  nlohmann::ordered_json line = {{"coins", result.coins}, {"seconds", std::round(result.seconds * 100) / 100}};
  if (!result.gameOver) line["failure"] = "the game-over window did not appear in time";
  return line.dump();
}
