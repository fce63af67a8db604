#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/MonkeyTour.h"

/// When a monkey's run hands over to its tour of every scene: at one or two seeded frames
/// in the middle of the run and once the monkey's frames are played. A tour due while one
/// is still going starts the frame after that one came home.
///
/// Like `MonkeyTour`, the plan serves both sides: the monkey asks it for the tour's presses,
/// the checks let it follow the game; both start and end the tours at the same frames.
class MonkeyTourPlan {
 public:
  /// Runs shorter than this get only the tour at the end.
  static constexpr long long kShortestRunWithMidTours = 6000;

  MonkeyTourPlan(std::uint64_t seed, long long frames);

  /// The frames the tours are due at, in order; the last is `frames`.
  static std::vector<long long> Starts(std::uint64_t seed, long long frames);

  /// The checks' side: takes in the game as frame `frame` left it.
  void Follow(long long frame, platform::Engine& engine);
  /// The monkey's side: appends a tour's presses for `frame` and returns true while a tour
  /// runs; false when the monkey plays this frame.
  bool StepsBefore(long long frame, platform::Engine& engine, std::vector<SessionStep>& out);

  /// Every tour came home.
  bool finished() const { return next_ == starts_.size() && !tour_; }
  bool failed() const { return !failure_.empty(); }
  const std::string& failure() const { return failure_; }
  int toursDone() const { return toursDone_; }

 private:
  void Finish(MonkeyTour& tour);

  std::vector<long long> starts_;
  std::size_t next_ = 0;
  std::optional<MonkeyTour> tour_;
  std::string failure_;
  int toursDone_ = 0;
};
