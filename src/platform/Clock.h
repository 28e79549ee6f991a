// One clock for the frame loop: real time, game time (real time x time
// scale), the frame's duration in both, and the local wall clock.
#pragma once
#include <cstdint>
#include <ctime>

namespace eng {

class Clock {
 public:
  double RealTime() const { return realTime_; }
  double GameTime() const { return gameTime_; }
  double RealDelta() const { return realDelta_; }
  double GameDelta() const { return gameDelta_; }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  uint64_t Frame() const { return frame_; }

  void Advance(double realDt) {
    if (realDt < 0) realDt = 0;
    realDelta_ = realDt;
    gameDelta_ = realDt * timeScale_;
    realTime_ += realDelta_;
    gameTime_ += gameDelta_;
    ++frame_;
  }

  // Local wall clock: the start instant plus the real time elapsed, so a
  // simulated run sees its own dates move with the simulated clock.
  void SetWallStart(std::time_t start) { wallStart_ = start; }
  std::time_t WallNow() const { return wallStart_ + static_cast<std::time_t>(realTime_); }

 private:
  double realTime_ = 0, gameTime_ = 0, realDelta_ = 0, gameDelta_ = 0;
  float timeScale_ = 1.f;
  uint64_t frame_ = 0;
  std::time_t wallStart_ = std::time(nullptr);
};

}  // namespace eng
