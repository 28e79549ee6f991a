#include "platform/FrameLoop.h"

#include <algorithm>

namespace eng {

FrameLoop::FrameLoop(World& world, FrameHost& host, double timeScale)
    : world_(world), host_(host), timeScale_(timeScale > 0 ? timeScale : 1.0), last_(host.Now()) {}

bool FrameLoop::Turn() {
  if (world_.QuitRequested() || !host_.PumpEvents()) return false;
  const double start = host_.Now();
  // A sleep the loop chose is time that passed for the game too.
  const double dt = std::clamp(start - last_, 0.0, planned_ + kMaxStallSeconds);
  last_ = start;
  world_.Step(dt * timeScale_);
  ++steps_;
  if (quitAfter_ && world_.clock.GameTime() >= *quitAfter_) {
    world_.Moment("quit");
    return false;
  }
  if (world_.QuitRequested()) return false;

  const bool dirty = world_.TakeDirty();
  const double idle = world_.IdleFor();
  if (idle <= 0) ++busyTurns_;
  if (dirty || idle <= 0) {
    host_.Render();
    ++renders_;
    // Keep to about one frame a display refresh even when presenting does not
    // wait; when nothing falls due sooner (a slow animation's next step), sleep
    // until it does rather than wake in between to find nothing to do.
    const double spent = host_.Now() - start;
    double wait = kFrameSeconds;
    if (idle > 0) wait = std::max(wait, std::min(idle / timeScale_, kLongestSleep));
    planned_ = std::max(0.0, wait - spent);
    if (planned_ > 0) host_.WaitForEvent(planned_);
  } else {
    // Nothing moves: sleep until input arrives, the next timer is due or the run's end.
    planned_ = std::min(idle / timeScale_, kLongestSleep);
    const double pace = timeScale_ * world_.clock.TimeScale();  // game seconds a real second
    if (quitAfter_ && pace > 0)
      planned_ = std::min(planned_, std::max(0.0, (*quitAfter_ - world_.clock.GameTime()) / pace));
    host_.WaitForEvent(planned_);
  }
  return true;
}

}  // namespace eng
