#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "soak/Workload.h"

/// How a soak runs.
struct KillSoakOptions {
  std::filesystem::path saveDirectory;  ///< emptied first; every round plays on the save in it
  int rounds = 100;
  std::uint64_t seed = 0x50a4ULL;
  std::vector<Workload> workloads;  ///< to choose from each round; empty: every one
  bool verbose = false;             ///< one line per round on stderr: the plan and how it went
};

/// What a soak saw.
struct KillSoakSummary {
  int rounds = 0;
  int killsMidWrite = 0;  ///< killed with a unit begun and not done
  int killsBetweenWrites = 0;
  int ranToEnd = 0;
  long long unitsChecked = 0;  ///< journal units compared with the file, the one in flight included
  int purchasesSeen = 0;
  std::string failure;  ///< "round R (seed S, workload W): what failed"; empty when every check held
};

/// Plays the workloads in child processes on one save, SIGKILLs each child at a seeded
/// random moment (after a number of journal lines, or of microseconds, or never), and
/// after each checks the save: it opens without complaint, holds every write that
/// completed and all or none of the one in flight, and shows no purchase half done. Stops
/// at the first failure.
KillSoakSummary RunKillSoak(const KillSoakOptions& options);

/// The summary in one line.
std::string SummaryLine(const KillSoakSummary& summary, double seconds);
