/*
 * Plays one attempt at a level and turns its outcome into JSON text. RunPlaySession prepares the
 * store, moves it into an engine, brings the ads up, loads the play scene and runs frames, showing
 * each to a PlaySessionWatch, until the watch is over or the frame limit is reached. The watch
 * then builds the result that the JSON functions print.
 */
#include "app/PlaySession.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/PlaySessionWatch.h"
#include "level/GameCatalogues.h"
#include "level/InputRecorder.h"
#include "level/InputReplayer.h"
#include "platform/Engine.h"
#include "platform/ads/AdNetwork.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "progression/ProgressKeys.h"

namespace {

// `%a` loses no bits, so equal text means an equal float: 0.1f prints as 0x1.99999ap-4.
std::string HexFloat(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%a", static_cast<double>(value));
  return text;
}

}  // namespace

PlaySessionResult RunPlaySession(PlaySessionOptions options) {
  platform::EngineConfig config;
  config.randomSeed = options.seed;
  config.store = options.store ? std::move(options.store) : std::make_unique<platform::MemoryKeyValueStore>();
  config.store->SetInt(ProgressKeys::CurrentLevel.name, options.level);
  if (options.car >= 0) SelectCarForRun(*config.store, options.car);
  if (options.camera) config.store->SetInt(ProgressKeys::CurrentCamera.name, *options.camera);

  auto record = options.record;
  auto replay = options.replay;
  PlaySceneExtras extras = options.extras;
  // Filled once the ads are up, before the play scene is built.
  auto start = std::make_shared<RunStart>();
  // The callback holds `start` by shared pointer, so it sees the frames and steps filled in after
  // the lambda was made. A copy taken here would stay empty.
  config.scenes = GameScenes(GameCatalogues::Shared(), [record, replay, extras, start](platform::Engine& engine) {
    if (extras) extras(engine);
    if (record) {
      auto& recorder = engine.CreateObject("InputRecorder").AddComponent<InputRecorder>();
      recorder.recording = record;
      recorder.framesBefore = start->frames;
      recorder.stepsBefore = start->steps;
    }
    if (replay) {
      auto& replayer = engine.CreateObject("InputReplayer").AddComponent<InputReplayer>();
      replayer.recording = replay;
      replayer.framesBefore = start->frames;
    }
  });
  // Has to run before `config` moves into the engine: without a car in the options, the number
  // comes from `config.store`.
  if (record) {
    record->level = options.level;
    record->car = options.car >= 0 ? options.car : config.store->GetInt(ProgressKeys::SelectedCar.name);
    record->seed = options.seed;
    record->ads = options.ads.mode;
  }

  config.ads = options.ads.MakeNetwork();
  platform::Engine engine(std::move(config));
  *start = BringUpAdsAsTheBootSceneDoes(engine);
  (void)engine.LoadSceneAsync(kPlayScene);
  PlaySessionWatch watch;
  // A replay ends with its recording or at the limit, whichever is sooner: 4663 playback frames
  // under a limit of 10800 give 4663.
  const long long lastFrame = replay ? std::min(options.maxFrames, replay->PlaybackFrames()) : options.maxFrames;
  // Frames spent on bringing the ads up do not count: if they took 40, a limit of 100 ends the
  // loop at engine frame 140.
  while (engine.time().frameCount() - start->frames < lastFrame && !watch.over()) {
    engine.RunFrame();
    (void)watch.Observe(engine);
  }
  PlaySessionResult result = watch.Result(engine);
  result.frames = engine.time().frameCount() - start->frames;
  engine.store().Flush();
  return result;
}

void SelectCarForRun(platform::KeyValueStore& store, int car) {
  // A missing key reads as the default car, so asking for that car on a fresh store writes
  // nothing.
  if (store.GetInt(ProgressKeys::SelectedCar.name, ProgressKeys::SelectedCar.defaultValue) != car) {
    store.SetInt(ProgressKeys::SelectedCar.name, car);
  }
}

nlohmann::ordered_json ResultLine(int level, bool completed, int hits, double seconds, int coins) {
  // Hundredths of a second are all a result line says; the rest is the clock's noise.
  return {{"level", level},
          {"completed", completed},
          {"hits", hits},
          {"seconds", std::round(seconds * 100) / 100},
          {"coins", coins}};
}

std::string ResultJson(const PlaySessionResult& result) {
  return ResultLine(result.level, result.completed, result.hits, result.seconds, result.coins).dump();
}

std::string PoseJson(const PlaySessionResult& result) {
  const core::Vector3& p = result.carPosition;
  const core::Quaternion& q = result.carRotation;
  const nlohmann::ordered_json pose = {{"position", {HexFloat(p.x), HexFloat(p.y), HexFloat(p.z)}},
                                       {"rotation", {HexFloat(q.x), HexFloat(q.y), HexFloat(q.z), HexFloat(q.w)}}};
  return pose.dump();
}

std::string StoreJson(const std::vector<platform::StoreEntry>& entries) {
  // Made an object explicitly so that an empty list prints as {} and not as null.
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const platform::StoreEntry& entry : entries) {
    if (entry.isFloat) {
      object[entry.key] = static_cast<double>(entry.floatValue);
    } else {
      object[entry.key] = entry.intValue;
    }
  }
  // A key edited into the save by hand may not be UTF-8; its bad bytes print as U+FFFD
  // rather than ending the game.
  return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
