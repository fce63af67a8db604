/*
 * Plays levels unattended by wrapping a play session around an autopilot and boiling the outcome
 * down to one result. The session builds and runs the engine, while two components added through
 * its extras hook, the sight check and the autopilot, report back through callbacks into shared
 * objects that outlast it. The session's own counts decide whether the level was won; the
 * autopilot's report supplies the reason and the time when it was not. Validation repeats such a
 * run for each catalogue level and judges the results.
 */
#include "app/AutopilotRun.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <utility>

#include "app/PlaySession.h"
#include "level/Autopilot.h"
#include "level/GameCatalogues.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace {

/// Beyond the autopilot's own limit: loading, and the parking bar filling (s).
constexpr double kSpareSeconds = 10;

/// What the autopilot said when it finished, kept past the end of its engine.
struct Verdict {
  bool finished = false;
  std::string failure;
  double seconds = 0;  // from its first drive to when it finished
};

/// Turns the game's info lines off for a run and back as they were afterwards.
class QuietLog {
 public:
  // The earlier state is captured before anything changes, so the destructor can restore it even
  // if the log was already off.
  explicit QuietLog(bool quiet) : was_(platform::Log::Enabled()) {
    if (quiet) platform::Log::SetEnabled(false);
  }
  ~QuietLog() { platform::Log::SetEnabled(was_); }
  // A copy would restore the log a second time, at the end of its own lifetime.
  QuietLog(const QuietLog&) = delete;
  QuietLog& operator=(const QuietLog&) = delete;

 private:
  bool was_;
};

}  // namespace

// With the default limit of 120 s the session may run (120 + 10) / frame length frames, about 7800
// at 1/60 s each.
AutopilotResult PlayLevelWithAutopilot(int level, AutopilotRunOptions options) {
  QuietLog quiet(options.quiet);
  // Shared because the callback that fills it belongs to the session, which is moved away below,
  // while this function reads it afterwards.
  auto verdict = std::make_shared<Verdict>();
  PlaySessionOptions session;
  session.level = level;
  session.car = options.car;
  session.camera = options.camera;
  session.store = std::move(options.store);
  session.maxFrames =
      static_cast<long long>((options.timeLimit + kSpareSeconds) / platform::Engine::kHeadlessFrameSeconds);
  // The callback needs somewhere to write even when the caller did not ask for the sight; a
  // private object then takes it.
  std::shared_ptr<CameraSight> sight = options.sight ? options.sight : std::make_shared<CameraSight>();
  session.extras = [verdict, sight, timeLimit = options.timeLimit](platform::Engine& engine) {
    engine.CreateObject("CameraSightCheck").AddComponent<CameraSightCheck>().onChecked =
        [sight](const CameraSight& seen) { *sight = seen; };
    Autopilot& autopilot = engine.CreateObject("Autopilot").AddComponent<Autopilot>();
    autopilot.timeLimit = timeLimit;
    autopilot.onFinished = [verdict](const Autopilot& finished) {
      verdict->finished = true;
      verdict->failure = finished.failure();
      verdict->seconds = finished.seconds();
    };
  };
  const PlaySessionResult played = RunPlaySession(std::move(session));

  AutopilotResult result;
  result.level = level;
  result.completed = played.completed;
  result.hits = played.hits;
  result.gameSeconds = played.seconds;
  result.coinsAfter = played.coins;
  if (!result.completed) {
    // The level goes on after the autopilot gives up; its time is the time it drove.
    if (verdict->finished) result.gameSeconds = verdict->seconds;
    // An unfinished autopilot also has an empty failure text, so that case has to be tested first.
    result.failure = !verdict->finished         ? "the autopilot did not finish"
                     : verdict->failure.empty() ? "the level was not completed"
                                                : verdict->failure;
  }
  return result;
}

namespace {

bool ChaseViewBehindABarrier(const CameraSight& sight) { return sight.chaseView && sight.blocked; }

}  // namespace

bool PassesValidation(const AutopilotResult& result, const CameraSight& sight) {
  return result.completed && result.hits <= 1 && !ChaseViewBehindABarrier(sight);
}

int ValidateLevels(std::ostream& out, int car, std::optional<int> camera) {
  const int count = GameCatalogues::Shared().levels().count();
  int passed = 0;
  int blocked = 0;
  int seen = 0;
  for (int level = 0; level < count; ++level) {
    // Options are rebuilt for each level: they are moved into the run, and the null store gives
    // every level a fresh save.
    AutopilotRunOptions options;
    options.car = car;
    options.camera = camera;
    auto sight = std::make_shared<CameraSight>();
    options.sight = sight;
    const AutopilotResult result = PlayLevelWithAutopilot(level, std::move(options));
    // Camera -1 means no sight was taken, so such a level stays out of both camera counts.
    if (result.completed && sight->camera >= 0) {
      ++seen;
      if (sight->blocked) ++blocked;
    }
    if (PassesValidation(result, *sight)) {
      ++passed;
      continue;
    }
    // The tests follow the order in PassesValidation, so the last text is reached only for a
    // blocked chase view.
    const std::string reason = !result.completed ? result.failure
                               : result.hits > 1 ? "completed, but with more than one barrier hit"
                                                 : "the chase camera ended behind barrier '" + sight->blocker + "'";
    out << "level " << level << ": " << reason << " (hits " << result.hits << ")\n";
  }
  // Every rig, chase or not, says how often a barrier stood between it and the parked car.
  out << "camera: " << blocked << " of " << seen << " parked cars seen through a barrier\n";
  out << "levels: " << passed << " passed, " << count - passed << " failed\n";
  out.flush();
  return passed == count ? 0 : 1;
}

std::string AutopilotResultJson(const AutopilotResult& result) {
  nlohmann::ordered_json line =
      ResultLine(result.level, result.completed, result.hits, result.gameSeconds, result.coinsAfter);
  if (!result.completed) line["failure"] = result.failure;
  // Bytes that are not valid UTF-8 are replaced; the library's default would throw.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
