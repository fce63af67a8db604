#pragma once

#include <vector>

#include "platform/Ref.h"
#include "platform/Routine.h"

namespace platform {

class Clock;
class Component;

/// Owns the running timed routines and resumes them when their waits are over.
class RoutineRunner {
 public:
  RoutineRunner() = default;
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;
  ~RoutineRunner();

  /// Runs the routine up to its first wait. Returns an empty id when it finished at once.
  RoutineId Start(Component& owner, Routine routine, const Clock& clock);
  void Stop(RoutineId id);
  void StopAll(const Component& owner);
  bool IsRunning(RoutineId id) const;
  std::size_t size() const { return routines_.size(); }

  /// Resumes every routine whose wait is over (routines started meanwhile wait for the
  /// next phase), then frees the finished and stopped ones.
  void ResumeDue(const Clock& clock);
  void DestroyAll();

 private:
  struct Entry {
    RoutineId id;
    Ref<Component> owner;
    const Component* ownerKey;
    Routine::Handle handle;
    RoutineWait::Kind kind;
    double due;       // game or real seconds, by kind
    long long frame;  // for NextFrame: the frame it was suspended in
    bool stopped = false;
  };
  void Arm(Entry& entry, const Clock& clock, double gameBase, double realBase);
  bool IsDue(const Entry& entry, const Clock& clock) const;
  void Sweep();

  std::vector<Entry> routines_;
  unsigned long long nextId_ = 1;
  bool resuming_ = false;
};

}  // namespace platform
