/*
 * Draws the tours' due frames from the seed, then keeps at most one tour going, with an index to
 * the next due one. Follow and StepsBefore each start a due tour, drive it and pass it to Finish,
 * which drops a tour that came home or copies its failure. After a failure the plan starts nothing
 * more.
 */
#include "app/MonkeyTourPlan.h"

#include <algorithm>

#include "app/MonkeyRandom.h"

namespace {
constexpr std::uint64_t kPlanStream = 0x70a7'7a11'0000'0001ULL;  // apart from the monkey's own presses
}

MonkeyTourPlan::MonkeyTourPlan(std::uint64_t seed, long long frames) : starts_(Starts(seed, frames)) {}

std::vector<long long> MonkeyTourPlan::Starts(std::uint64_t seed, long long frames) {
  std::vector<long long> starts;
  if (frames >= kShortestRunWithMidTours) {
    MonkeyRandom random(seed ^ kPlanStream);
    const long long count = random.Between(1, 2);
    for (long long i = 0; i < count; ++i) starts.push_back(random.Between(frames / 5, frames * 4 / 5));
    std::sort(starts.begin(), starts.end());
  }
  starts.push_back(frames);
  return starts;
}

void MonkeyTourPlan::Finish(MonkeyTour& tour) {
  if (tour.failed()) {
    failure_ = tour.failure();
  } else if (tour.done()) {
    tour_.reset();
    ++toursDone_;
  }
}

void MonkeyTourPlan::Follow(long long frame, platform::Engine& engine) {
  if (failed()) return;
  if (tour_) {
    tour_->Follow(frame, engine);
    Finish(*tour_);
    if (tour_) return;
  }
  // Looks one frame ahead, as the tour's presses come before its first frame: for a tour due at
  // 6000, Follow(5999) and StepsBefore(6000) both start it at 6000.
  if (next_ < starts_.size() && frame + 1 >= starts_[next_]) {
    tour_.emplace(frame + 1);
    ++next_;
    tour_->Follow(frame, engine);
    Finish(*tour_);
  }
}

bool MonkeyTourPlan::StepsBefore(long long frame, platform::Engine& engine, std::vector<SessionStep>& out) {
  if (failed()) return true;
  if (tour_) {
    tour_->StepsBefore(frame, engine, out);
    Finish(*tour_);
    if (tour_ || failed()) return true;
  }
  if (next_ < starts_.size() && frame >= starts_[next_]) {
    tour_.emplace(frame);
    ++next_;
    tour_->StepsBefore(frame, engine, out);
    Finish(*tour_);
    return true;
  }
  return false;
}
