/*
 * Keeps suspended coroutines in a list and resumes those whose waits have ended. Starting a
 * routine runs it to its first wait and records when that wait is due; each later phase resumes it
 * and records the next wait. Stopping only marks an entry, and a sweep then removes it and
 * destroys its coroutine. While routines are being resumed the sweep is held back, because the
 * loop relies on stable indices and the marked routine may be the one running.
 */
#include "platform/RoutineRunner.h"

#include <algorithm>

#include "platform/Clock.h"
#include "platform/Component.h"

namespace platform {
namespace {
constexpr double kDueTolerance = 1e-7;
}

RoutineRunner::~RoutineRunner() { DestroyAll(); }

RoutineId RoutineRunner::Start(Component& owner, Routine routine, const Clock& clock) {
  Routine::Handle handle = routine.Release();
  if (!handle) return {};
  handle.resume();
  if (handle.done()) {
    handle.destroy();
    // The empty id has value 0, which cannot clash with a stored routine because numbering starts
    // at 1.
    return {};
  }
  Entry entry{RoutineId{nextId_++}, Ref<Component>(owner), &owner, handle, RoutineWait::Kind::NextFrame, 0, 0};
  Arm(entry, clock, clock.time(), clock.realtimeSinceStartup());
  routines_.push_back(entry);
  return entry.id;
}

// Reads the wait that the routine left in its promise when it suspended, so the handle must be
// suspended and not finished. The bases are the times the wait counts from.
void RoutineRunner::Arm(Entry& entry, const Clock& clock, double gameBase, double realBase) {
  const RoutineWait& wait = entry.handle.promise().wait;
  entry.kind = wait.kind;
  entry.frame = clock.frameCount();
  switch (wait.kind) {
    case RoutineWait::Kind::GameSeconds:
      entry.due = gameBase + wait.seconds;
      break;
    case RoutineWait::Kind::RealSeconds:
      entry.due = realBase + wait.seconds;
      break;
    case RoutineWait::Kind::NextFrame:
      entry.due = 0;
      break;
  }
}

bool RoutineRunner::IsDue(const Entry& entry, const Clock& clock) const {
  switch (entry.kind) {
    case RoutineWait::Kind::GameSeconds:
      return clock.frameTime() + kDueTolerance >= entry.due;
    case RoutineWait::Kind::RealSeconds:
      return clock.realtimeSinceStartup() + kDueTolerance >= entry.due;
    case RoutineWait::Kind::NextFrame:
      // Strictly greater, so a routine that suspends in this frame is not resumed again until a
      // later one.
      return clock.frameCount() > entry.frame;
  }
  return false;
}

void RoutineRunner::Stop(RoutineId id) {
  for (Entry& entry : routines_) {
    if (entry.id == id) entry.stopped = true;
  }
  if (!resuming_) Sweep();
}

void RoutineRunner::StopAll(const Component& owner) {
  for (Entry& entry : routines_) {
    // Compares the raw address, which still matches when the owner handle has gone stale and reads
    // as null.
    if (entry.ownerKey == &owner) entry.stopped = true;
  }
  if (!resuming_) Sweep();
}

bool RoutineRunner::IsRunning(RoutineId id) const {
  return std::any_of(routines_.begin(), routines_.end(), [id](const Entry& e) { return e.id == id && !e.stopped; });
}

void RoutineRunner::ResumeDue(const Clock& clock) {
  if (resuming_) return;
  resuming_ = true;
  // Fixed before the loop, so entries appended by resumed routines are left for the next phase.
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Index access: a resumed routine may start another and grow the list.
    if (routines_[i].stopped) continue;
    if (!routines_[i].owner || routines_[i].owner->IsDestroying()) {
      routines_[i].stopped = true;
      continue;
    }
    if (!IsDue(routines_[i], clock)) continue;
    // Carry leftover time: the next wait counts from when this one was due.
    const bool timed = routines_[i].kind != RoutineWait::Kind::NextFrame;
    // A 6 s wait due at 6.00 but resumed at 6.02 passes on 6.00, so a following 2 s wait is due at
    // 8.00.
    const double gameBase =
        timed && routines_[i].kind == RoutineWait::Kind::GameSeconds ? routines_[i].due : clock.frameTime();
    const double realBase =
        timed && routines_[i].kind == RoutineWait::Kind::RealSeconds ? routines_[i].due : clock.realtimeSinceStartup();
    Routine::Handle handle = routines_[i].handle;
    handle.resume();
    if (handle.done()) {
      routines_[i].stopped = true;
    } else {
      Arm(routines_[i], clock, gameBase, realBase);
    }
  }
  // Cleared before the sweep, so a stop requested by a routine's unwinding locals is swept at
  // once.
  resuming_ = false;
  Sweep();
}

void RoutineRunner::Sweep() {
  auto finished = std::stable_partition(routines_.begin(), routines_.end(), [](const Entry& e) { return !e.stopped; });
  std::vector<Routine::Handle> dead;
  for (auto it = finished; it != routines_.end(); ++it) dead.push_back(it->handle);
  routines_.erase(finished, routines_.end());
  // Destroy after erasing: a routine's locals may stop other routines as they unwind.
  for (Routine::Handle handle : dead) handle.destroy();
}

void RoutineRunner::DestroyAll() {
  for (Entry& entry : routines_) entry.stopped = true;
  Sweep();
}

}  // namespace platform
