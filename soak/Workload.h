#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/KeyValueStore.h"

/// What a child of the soak plays on the save before it is killed (or ends).
enum class Workload {
  Autopilot,  ///< the autopilot through the menu: wins, and the second car after level 3
  Buyer,      ///< coins given by a write of their own, then every car they cover bought in the garage
  Settings,   ///< the settings panel's options, switches and music slider, over and over
  Monkey,     ///< the seeded monkey across every scene
};

std::string_view WorkloadName(Workload workload);
/// The workload by its name, or nothing.
std::optional<Workload> WorkloadNamed(std::string_view name);

/// The exit status of a child whose monkey stopped at one of its own checks (a fault of the
/// game the monkey's tests report; the save is checked all the same).
inline constexpr int kMonkeyCheckFailed = 3;

/// Plays `workload` on `store`; returns 0 when it played to its end. A monkey whose check
/// fails leaves its recording in `recordingsFolder` and returns kMonkeyCheckFailed.
int RunWorkload(Workload workload, std::uint64_t seed, std::unique_ptr<platform::KeyValueStore> store,
                const std::filesystem::path& recordingsFolder);
