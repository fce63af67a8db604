#include "soak/KillSoak.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>
#include <vector>

#include "core/SplitMix64.h"
#include "level/GameCatalogues.h"
#include "platform/Log.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "platform/store/StoreOpener.h"
#include "soak/JournalingStore.h"
#include "soak/SaveCheck.h"
#include "soak/Workload.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

/// A child that runs longer than this is stuck.
constexpr auto kRoundLimit = std::chrono::seconds(120);

std::uint64_t RoundSeed(std::uint64_t seed, int round) {
  // splitmix64: nearby rounds get unrelated seeds.
  return core::SplitMix64::Mix(seed + core::SplitMix64::kGamma * static_cast<std::uint64_t>(round + 1));
}

platform::StoreOptions SaveOptions(const fs::path& folder) {
  platform::StoreOptions options;
  options.applicationId = "parking";
  options.saveDirectory = folder;
  return options;
}

/// When a round's child is killed.
struct KillPlan {
  enum class Kind {
    AfterLines,         ///< by the soak, after a number of journal lines
    AfterMicroseconds,  ///< by the soak, a number of microseconds after the fork
    InsideTransaction,  ///< by the child itself, after a number of rows written, before their commit
    Never,
  };
  Kind kind = Kind::Never;
  long long count = 0;             ///< lines, microseconds or rows
  long long spinMicroseconds = 0;  ///< after the lines, before the kill
};

/// How far a workload's child went the last time it was let be, to spread the kills over
/// it; zero until one has run to its end.
struct WorkloadSize {
  long long lines = 0;
  long long microseconds = 0;
  long long rows = 0;  ///< values written by units of several keys (purchases), where the store stops a transaction
};

KillPlan PlanKill(std::mt19937_64& random, const WorkloadSize& size) {
  KillPlan plan;
  if (size.lines == 0) return plan;  // first learn how long it runs
  const auto below = [&](long long limit) { return static_cast<long long>(random() % std::max(1LL, limit)); };
  const auto pick = random() % 10;
  if (pick < 2) {
    plan.kind = KillPlan::Kind::AfterMicroseconds;
    plan.count = below(size.microseconds);
  } else if (pick < 4 && size.rows > 0) {
    // A kill from outside seldom lands in the few microseconds SQLite takes to write.
    plan.kind = KillPlan::Kind::InsideTransaction;
    plan.count = 1 + below(size.rows);
  } else if (pick < 9) {
    plan.kind = KillPlan::Kind::AfterLines;
    // Lines alternate "begin", "done": mostly at a begin, when the child is on its way
    // into SQLite, now and then at a done, when it is on its way out.
    plan.count = 1 + below(size.lines);
    if (random() % 4 != 0) plan.count |= 1;
    if (random() % 2 == 0) plan.spinMicroseconds = below(40);
  }
  return plan;
}

void SpinFor(long long microseconds) {
  const auto until = Clock::now() + std::chrono::microseconds(microseconds);
  while (Clock::now() < until) {
  }
}

struct ChildRun {
  std::string journal;
  long long lines = 0;
  bool killed = false;
  bool timedOut = false;
  int status = 0;
  long long microseconds = 0;
};

/// Beside the save, so its files never look like a save moved aside.
fs::path RecordingsFolder(const fs::path& saveFolder) { return saveFolder.string() + "-recordings"; }

[[noreturn]] void RunChild(int fd, const fs::path& folder, Workload workload, std::uint64_t seed,
                           const KillPlan& plan) {
  // Hundreds of children: only their warnings and errors are worth reading.
  platform::Log::SetSink([](platform::LogLevel level, std::string_view line) {
    if (level != platform::LogLevel::Info) platform::Log::ToStandardError(level, line);
  });
  if (const int quiet = open("/dev/null", O_WRONLY); quiet >= 0) dup2(quiet, STDOUT_FILENO);
  std::unique_ptr<platform::KeyValueStore> save = platform::OpenStore(SaveOptions(folder));
  if (plan.kind == KillPlan::Kind::InsideTransaction) {
    if (auto* file = dynamic_cast<platform::SqliteKeyValueStore*>(save.get())) {
      file->SetRowWrittenHook([rows = 0LL, last = plan.count](std::string_view) mutable {
        if (++rows == last) raise(SIGKILL);
        return true;
      });
    }
  }
  auto store = std::make_unique<JournalingStore>(std::move(save), fd);
  const int code = RunWorkload(workload, seed, std::move(store), RecordingsFolder(folder));
  // No atexit handlers or test teardown of the parent in here.
  std::fflush(nullptr);
  _exit(code);
}

/// Reads the child's journal as it comes and kills the child as planned.
ChildRun WatchChild(pid_t child, int fd, const KillPlan& plan, Clock::time_point start) {
  ChildRun run;
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  const auto kill = [&] {
    if (!run.killed) ::kill(child, SIGKILL);
    run.killed = true;
  };
  std::array<char, 4096> buffer;
  for (;;) {
    const Clock::time_point now = Clock::now();
    if (now - start > kRoundLimit) {
      run.timedOut = true;
      kill();
    }
    timespec wait{0, 100'000'000};
    if (!run.killed && plan.kind == KillPlan::Kind::AfterMicroseconds) {
      const auto left = start + std::chrono::microseconds(plan.count) - now;
      if (left <= Clock::duration::zero()) {
        kill();
      } else {
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        if (ns < 100'000'000) wait = {0, static_cast<long>(ns)};
      }
    }
    // Waiting for a line to kill at, the reader spins: waking from a wait takes longer
    // than the child's write, and the kill would always land after it.
    const bool spin = !run.killed && plan.kind == KillPlan::Kind::AfterLines;
    if (!spin) {
      pollfd readable{fd, POLLIN, 0};
      const int ready = ppoll(&readable, 1, &wait, nullptr);
      if (ready <= 0) continue;
    }
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) break;  // every writer is gone
    for (ssize_t i = 0; i < n; ++i) {
      run.journal += buffer[static_cast<std::size_t>(i)];
      if (buffer[static_cast<std::size_t>(i)] != '\n') continue;
      ++run.lines;
      if (!run.killed && plan.kind == KillPlan::Kind::AfterLines && run.lines == plan.count) {
        SpinFor(plan.spinMicroseconds);
        kill();
      }
    }
  }
  while (waitpid(child, &run.status, 0) < 0 && errno == EINTR) {
  }
  run.microseconds = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
  return run;
}

/// Opens the save as the next start of the game would and reads it; the failure, or empty.
std::string OpenCleanly(const fs::path& folder, SaveState& state) {
  std::vector<std::string> complaints;
  platform::Log::Sink previous = platform::Log::SetSink([&](platform::LogLevel level, std::string_view line) {
    if (level != platform::LogLevel::Info) complaints.emplace_back(line);
  });
  std::unique_ptr<platform::KeyValueStore> store = platform::OpenStore(SaveOptions(folder));
  const bool persistent = store->IsPersistent();
  state = StateOf(store->Entries());
  store.reset();
  platform::Log::SetSink(std::move(previous));
  if (!complaints.empty()) return "opening the save logged: " + complaints.front();
  if (!persistent) return "the save opened in memory only";
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
      return "the save was moved aside as " + entry.path().filename().string();
    }
  }
  return {};
}

std::string Hex(std::uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
  return text;
}

}  // namespace

KillSoakSummary RunKillSoak(const KillSoakOptions& options) {
  KillSoakSummary summary;
  std::error_code ec;
  fs::remove_all(options.saveDirectory, ec);
  fs::create_directories(options.saveDirectory, ec);
  const fs::path recordings = RecordingsFolder(options.saveDirectory);
  fs::remove_all(recordings, ec);
  fs::create_directories(recordings, ec);
  // Loaded once here, so every child starts with the catalogues in memory.
  (void)GameCatalogues::Shared();

  std::vector<Workload> workloads = options.workloads;
  if (workloads.empty()) workloads = {Workload::Autopilot, Workload::Buyer, Workload::Settings, Workload::Monkey};
  std::array<WorkloadSize, 4> sizes{};

  SaveState before;
  for (int round = 0; round < options.rounds; ++round) {
    const std::uint64_t seed = RoundSeed(options.seed, round);
    std::mt19937_64 random(seed);
    const Workload workload = workloads[random() % workloads.size()];
    WorkloadSize& size = sizes[static_cast<std::size_t>(workload)];
    const KillPlan plan = PlanKill(random, size);
    const auto fail = [&](const std::string& what) {
      summary.failure = "round " + std::to_string(round) + " (seed " + Hex(seed) + ", workload " +
                        std::string(WorkloadName(workload)) + "): " + what;
      return summary;
    };

    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return fail("no pipe for the journal");
    std::fflush(nullptr);
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child < 0) return fail("cannot fork");
    if (child == 0) {
      close(pipeEnds[0]);
      RunChild(pipeEnds[1], options.saveDirectory, workload, random(), plan);
    }
    close(pipeEnds[1]);
    const ChildRun run = WatchChild(child, pipeEnds[0], plan, start);
    close(pipeEnds[0]);
    ++summary.rounds;

    if (run.timedOut) return fail("the child ran past its time limit");
    const bool diedOfTheKill = (run.killed || plan.kind == KillPlan::Kind::InsideTransaction) &&
                               WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGKILL;
    // A monkey stopped by a check of its own found a fault in the game: the save is checked
    // first, then the soak fails with the monkey's recording kept.
    std::string monkeyFailure;
    if (!diedOfTheKill) {
      if (WIFSIGNALED(run.status)) return fail("the child died of signal " + std::to_string(WTERMSIG(run.status)));
      if (workload == Workload::Monkey && WEXITSTATUS(run.status) == kMonkeyCheckFailed) {
        monkeyFailure =
            "the monkey failed a check (its line is above; its recording is in " + recordings.string() + ")";
      } else if (WEXITSTATUS(run.status) != 0) {
        return fail("the workload exited with " + std::to_string(WEXITSTATUS(run.status)));
      }
    } else {
      // A killed monkey's recording is cut short and of no use.
      fs::remove_all(recordings, ec);
      fs::create_directories(recordings, ec);
    }

    JournalRead read = ParseJournal(run.journal);
    if (!read.error.empty()) return fail(read.error);
    const Journal& journal = read.journal;
    if (!diedOfTheKill) {
      // The last whole run's: runs of one workload differ a lot, and the longest would leave
      // most kills planned past the end of the shorter ones.
      size.lines = run.lines;
      size.microseconds = run.microseconds;
      long long rows = 0;
      for (const JournalUnit& unit : journal.done) {
        if (unit.writes.size() > 1) rows += static_cast<long long>(unit.writes.size());
      }
      if (rows > 0) size.rows = rows;
    }
    if (!diedOfTheKill) {
      ++summary.ranToEnd;
      if (journal.inFlight)
        return fail("the child ended with unit " + std::to_string(journal.inFlight->number) + " not done");
    } else if (journal.inFlight) {
      ++summary.killsMidWrite;
    } else {
      ++summary.killsBetweenWrites;
    }

    if (options.verbose) {
      static constexpr const char* kKinds[] = {"after lines", "after us", "inside the transaction at row", "never"};
      std::fprintf(stderr, "round %d %s: kill %s %lld (+%lld us): %lld lines in %lld us, %s\n", round,
                   std::string(WorkloadName(workload)).c_str(), kKinds[static_cast<int>(plan.kind)], plan.count,
                   plan.spinMicroseconds, run.lines, run.microseconds,
                   !diedOfTheKill     ? "ran to end"
                   : journal.inFlight ? "killed mid-write"
                                      : "killed between writes");
    }
    SaveState file;
    if (std::string failure = OpenCleanly(options.saveDirectory, file); !failure.empty()) return fail(failure);
    if (std::string failure = CheckPurchases(before, journal, file, summary.purchasesSeen); !failure.empty()) {
      return fail(failure);
    }
    if (std::string failure = CheckWrites(before, journal, file); !failure.empty()) return fail(failure);
    summary.unitsChecked += static_cast<long long>(journal.done.size()) + (journal.inFlight ? 1 : 0);
    before = std::move(file);
    if (!monkeyFailure.empty()) return fail(monkeyFailure);
  }
  fs::remove_all(recordings, ec);
  return summary;
}

std::string SummaryLine(const KillSoakSummary& summary, double seconds) {
  char line[256];
  std::snprintf(line, sizeof line,
                "kill soak: %d rounds in %.1f s (%.1f/s), kills %d mid-write / %d between writes / %d ran to end, "
                "%lld units checked, %d purchases seen",
                summary.rounds, seconds, seconds > 0 ? summary.rounds / seconds : 0.0, summary.killsMidWrite,
                summary.killsBetweenWrites, summary.ranToEnd, summary.unitsChecked, summary.purchasesSeen);
  return line;
}
