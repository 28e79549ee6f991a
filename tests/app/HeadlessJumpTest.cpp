// Headless runs skip the frames in which nothing is due. The game they play
// must be the one that stepping every frame plays: the same log, byte for
// byte, reached on the same frame at the same simulated time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "scenarios/HeadlessWorld.h"
#include "app/Boot.h"
#include "state/GameLog.h"
#include "table/WinUI.h"

namespace {

struct Played {
  std::string log;
  uint64_t frame = 0, steps = 0;
  double realTime = 0;
};

Played Play(uint64_t seed, bool skip) {
  const auto path =
      std::filesystem::temp_directory_path() /
      ("coinche_jump_" + std::to_string(::getpid()) + "_" + std::to_string(skip) + ".jsonl");
  std::filesystem::remove(path);
  gamelog::Open(path.string());
  Played out;
  {
    HeadlessWorld t;
    t.world.Seed(seed);
    RunOptions opt;
    opt.tableStart = true;
    opt.autoplay = true;
    opt.headless = true;
    opt.stake = 500;
    opt.target = 500;
    coinche::Boot(t.world, t.services, opt);
    constexpr double kStep = 1.0 / 60;
    auto over = [] { return WinUI::Inst && WinUI::Inst->opened; };
    while (!over() && t.world.clock.RealTime() < 3600) {
      if (skip) t.world.SkipIdleFrames(kStep, 1e300);
      t.world.Step(kStep);
      ++out.steps;
    }
    out.frame = t.world.clock.Frame();
    out.realTime = t.world.clock.RealTime();
  }
  gamelog::Close();
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  out.log = ss.str();
  std::filesystem::remove(path);
  return out;
}

TEST(HeadlessJump, SkippingIdleFramesPlaysTheSameGameAsSteppingEveryFrame) {
  for (uint64_t seed : {3u, 7u}) {
    SCOPED_TRACE(seed);
    const Played stepped = Play(seed, false), skipped = Play(seed, true);
    ASSERT_NE(stepped.log.find("\"game_end\""), std::string::npos);
    EXPECT_EQ(skipped.log, stepped.log);
    EXPECT_EQ(skipped.frame, stepped.frame);
    EXPECT_EQ(skipped.realTime, stepped.realTime);  // the same sums, not merely close
    EXPECT_LT(skipped.steps, stepped.steps);
  }
}

}  // namespace
