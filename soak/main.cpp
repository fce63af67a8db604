// kill_soak: plays the game in child processes on one save and kills them at random
// moments, checking the save after each kill. Usage:
//   kill_soak [--rounds N] [--seed S] [--save-dir DIR] [--workload NAME]... [--verbose]
// NAME is autopilot, buyer, settings or monkey (default: all of them, one picked each round).
// Exits 1 naming the round, its seed and the check that failed.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "soak/KillSoak.h"

namespace {

bool ReadCount(const char* text, unsigned long long& value) {
  char* end = nullptr;
  errno = 0;
  value = std::strtoull(text, &end, 0);
  return errno == 0 && end != text && *end == '\0';
}

int Usage() {
  std::fprintf(stderr, "usage: kill_soak [--rounds N] [--seed S] [--save-dir DIR] [--workload NAME]... [--verbose]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  KillSoakOptions options;
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("kill_soak-" + std::to_string(getpid()));
  options.saveDirectory = scratch;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    unsigned long long value = 0;
    if (arg == "--rounds" && hasValue && ReadCount(argv[i + 1], value) && value > 0 && value < 1'000'000) {
      options.rounds = static_cast<int>(value);
      ++i;
    } else if (arg == "--seed" && hasValue && ReadCount(argv[i + 1], value)) {
      options.seed = value;
      ++i;
    } else if (arg == "--save-dir" && hasValue) {
      options.saveDirectory = argv[++i];
    } else if (arg == "--verbose") {
      options.verbose = true;
    } else if (arg == "--workload" && hasValue && WorkloadNamed(argv[i + 1])) {
      options.workloads.push_back(*WorkloadNamed(argv[++i]));
    } else {
      return Usage();
    }
  }
  const auto start = std::chrono::steady_clock::now();
  const KillSoakSummary summary = RunKillSoak(options);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s\n", SummaryLine(summary, seconds).c_str());
  if (!summary.failure.empty()) {
    std::printf("kill soak: FAILED at %s (seed 0x%llx)\n", summary.failure.c_str(),
                static_cast<unsigned long long>(options.seed));
    return 1;
  }
  // A folder of our own making goes once it has served; a failed soak keeps its save to look at.
  if (options.saveDirectory == scratch) {
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
  }
  return 0;
}
