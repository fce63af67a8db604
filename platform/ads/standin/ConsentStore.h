#pragma once

#include <filesystem>
#include <mutex>
#include <optional>

namespace platform {

/// Where the stand-in consent service keeps the player's answer across runs: a small JSON
/// file of its own ({"consented": true}), never the game's keys. Written whole to a temporary
/// file of this process's own, synced, and renamed over the old one (the folder synced after),
/// so a crash or a power cut leaves the old answer or the new one. A damaged file is ignored
/// with one log line: the player is asked again. An empty path keeps the answer in memory for
/// this run.
class ConsentStore {
 public:
  explicit ConsentStore(std::filesystem::path file) : file_(std::move(file)) {}

  /// The stored answer (true: consent), or none.
  std::optional<bool> answer();
  void Keep(bool consented);
  void Forget();

 private:
  void LoadOnce();
  void Write();

  std::mutex mutex_;  // the worker reads it to work out the status
  const std::filesystem::path file_;
  bool loaded_ = false;
  std::optional<bool> answer_;
};

}  // namespace platform
