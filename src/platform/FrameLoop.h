// The window's frame loop: events, one step of the world, a frame drawn only
// when something changed, then a sleep until the next input or the next due
// time. A window at rest draws nothing and wakes only to look at the clock.
//
// Game time keeps pace with real time across the loop's own sleeps; only a
// stall the loop did not plan (a slow disk, a suspended process) is cut short,
// so the game never jumps ahead by seconds at once.
#pragma once
#include <cstdint>
#include <optional>

#include "platform/World.h"

namespace eng {

// What the loop drives: the window in the program, a fake in the tests.
class FrameHost {
 public:
  virtual ~FrameHost() = default;
  virtual bool PumpEvents() = 0;  // moves input into the world; false once the window closed
  virtual void Render() = 0;
  virtual void WaitForEvent(double seconds) = 0;  // may return early, on input
  virtual double Now() = 0;                       // monotonic seconds
};

class FrameLoop {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60;
  static constexpr double kMaxStallSeconds = 0.1;  // unplanned time beyond this is dropped
  static constexpr double kLongestSleep = 0.5;

  FrameLoop(World& world, FrameHost& host, double timeScale = 1.0);
  // Ends the run once game time reaches this, after the "quit" moment.
  void QuitAfter(std::optional<double> gameSeconds) { quitAfter_ = gameSeconds; }

  // One turn of the loop. False when the run ends (window closed, quit, --quit-after).
  bool Turn();

  uint64_t Renders() const { return renders_; }
  uint64_t Steps() const { return steps_; }
  // Turns that wanted the next frame at once (an animation running).
  uint64_t BusyTurns() const { return busyTurns_; }

 private:
  World& world_;
  FrameHost& host_;
  double timeScale_;
  std::optional<double> quitAfter_;
  double last_;
  double planned_ = 0;  // how long the last turn meant to sleep
  uint64_t renders_ = 0, steps_ = 0, busyTurns_ = 0;
};

}  // namespace eng
