// A headless run ends when it stops making progress, however long it has run:
// a game of any length keeps producing events, a stuck one produces none.
#pragma once
#include <cstdint>

namespace coinche::app {

class StallDetector {
 public:
  static constexpr double kQuietSeconds = 3600;  // of game time

  // `events`: how many game events the run has produced so far.
  // True once that count has not moved for kQuietSeconds.
  bool Stalled(uint64_t events, double gameTime) {
    if (events != events_) {
      events_ = events;
      since_ = gameTime;
    }
    return gameTime - since_ >= kQuietSeconds;
  }
  // The game time at which a run with no further event counts as stalled.
  double Deadline() const { return since_ + kQuietSeconds; }

 private:
  uint64_t events_ = 0;
  double since_ = 0;
};

}  // namespace coinche::app
