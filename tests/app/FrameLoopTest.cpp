// The window's frame loop on a simulated display clock: a window at rest
// draws nothing, game time keeps pace with real time across the loop's own
// sleeps, and only a stall it did not plan is cut short.
#include <gtest/gtest.h>

#include "hand/UserOptions.h"
#include "platform/FrameLoop.h"
#include "scenarios/TableFixture.h"

namespace {

// A display whose clock moves only when the loop sleeps (and by `stall` when told).
class FakeHost final : public eng::FrameHost {
 public:
  bool PumpEvents() override { return true; }
  void Render() override { ++renders; }
  void WaitForEvent(double seconds) override {
    now += seconds;
    lastSleep = seconds;
  }
  double Now() override { return now; }
  // What the world's clock should have reached: the last sleep counts from the next turn.
  double Stepped() const { return now - lastSleep; }
  double now = 1000, lastSleep = 0;
  int renders = 0;
};

struct Ticker : eng::Behaviour {
  double firedAt = -1;  // real time on the world's clock
};

TEST(FrameLoop, GameTimeKeepsPaceAcrossPlannedSleepsAndDropsUnplannedStalls) {
  eng::World w;
  FakeHost host;
  eng::FrameLoop loop(w, host);
  auto* t = w.CreateNode("ticker")->Add<Ticker>();
  t->Invoke("fire", 3.0, [&] { t->firedAt = w.clock.RealTime(); });
  const double hostStart = host.now, worldStart = w.clock.RealTime();
  for (int i = 0; i < 100 && t->firedAt < 0; ++i) ASSERT_TRUE(loop.Turn());
  // Asleep for most of the wait, yet the call comes on time and the clocks agree.
  EXPECT_NEAR(t->firedAt - worldStart, 3.0, 1e-6);
  EXPECT_NEAR(w.clock.RealTime() - worldStart, host.Stepped() - hostStart, 1e-9);
  EXPECT_LT(loop.Steps(), 20u);

  // A stall nobody planned (the process stopped for 5 s) moves the game by a bounded step.
  ASSERT_TRUE(loop.Turn());
  const double before = w.clock.RealTime();
  host.now += 5;
  ASSERT_TRUE(loop.Turn());
  EXPECT_LE(w.clock.RealTime() - before,
            eng::FrameLoop::kMaxStallSeconds + eng::FrameLoop::kLongestSleep + 1e-9);
}

TEST(FrameLoop, TheTimeScaleMultipliesTheClocksOwnScale) {
  eng::World w;
  FakeHost host;
  eng::FrameLoop loop(w, host, 2.0);  // --time-scale 2
  w.clock.SetTimeScale(4.f);          // a table at four times the pace
  auto* t = w.CreateNode("ticker")->Add<Ticker>();
  const double hostStart = host.now;
  double firedAt = -1;
  t->Invoke("fire", 8.0, [&] { firedAt = host.now; });  // 8 game seconds
  for (int i = 0; i < 200 && firedAt < 0; ++i) ASSERT_TRUE(loop.Turn());
  ASSERT_GE(firedAt, 0) << "never fired";
  EXPECT_NEAR(firedAt - hostStart, 1.0, 0.05);
}

TEST(FrameLoop, QuitAfterEndsTheRunAtThatGameTime) {
  eng::World w;
  FakeHost host;
  eng::FrameLoop loop(w, host);
  loop.QuitAfter(2.0);
  int moments = 0;
  w.onMoment = [&](const std::string& m) { moments += m == "quit"; };
  int turns = 0;
  while (loop.Turn()) ASSERT_LT(++turns, 100);
  EXPECT_EQ(moments, 1);
  // Woken for it, not at the next look at the clock.
  EXPECT_NEAR(w.clock.GameTime(), 2.0, 1e-9);
}

// An animation that moves 20 times a second: a frame for each step, and a
// sleep from one to the next with no turn in between.
TEST(FrameLoop, ASlowAnimationWakesTheLoopOnlyForItsSteps) {
  eng::World w;
  FakeHost host;
  eng::FrameLoop loop(w, host);
  struct Stepper : eng::Behaviour {
    int steps = 0;
    void Start() override { StartSequence(Run()); }
    eng::Task Run() {
      for (;;) {
        ++steps;
        co_await eng::WaitReal{0.05};
      }
    }
  };
  auto* s = w.CreateNode("pulse")->Add<Stepper>();
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(loop.Turn());  // under way
  const int renders = host.renders, stepsBefore = s->steps;
  const uint64_t turns = loop.Steps();
  const double hostStart = host.now;
  while (host.now - hostStart < 2) ASSERT_TRUE(loop.Turn());
  EXPECT_NEAR(s->steps - stepsBefore, 40, 1);
  EXPECT_NEAR(host.renders - renders, 40, 1);
  EXPECT_LE(loop.Steps() - turns, 41u) << "a turn that finds nothing due is a wasted wake-up";
}

class IdleTableTest : public TableFixture {};

// The user's turn to bid: nothing moves until the user acts.
TEST_F(IdleTableTest, TableWaitingForTheUsersBidDrawsNothingForAMinute) {
  StartTable(7, 500, 1000, 3);  // the dealer is seat 3, so the user speaks first
  FakeHost host;
  eng::FrameLoop loop(world, host);
  auto panelUp = [] {
    UserOptions* p = UserOptions::Inst;
    return p && p->_optionsObj && p->_optionsObj->ActiveInHierarchy();
  };
  for (int i = 0; i < 20000 && !panelUp(); ++i) ASSERT_TRUE(loop.Turn());
  ASSERT_TRUE(panelUp());
  // Let the panel finish rising into place.
  for (int i = 0; i < 600 && world.IdleFor() <= 0; ++i) ASSERT_TRUE(loop.Turn());
  ASSERT_TRUE(loop.Turn());

  const int renders = host.renders;
  const uint64_t busy = loop.BusyTurns(), steps = loop.Steps();
  const double hostStart = host.now, stepStart = host.Stepped(),
               worldStart = world.clock.RealTime();
  while (host.now - hostStart < 60) ASSERT_TRUE(loop.Turn());
  EXPECT_EQ(host.renders - renders, 0);
  EXPECT_EQ(loop.BusyTurns() - busy, 0u);
  // Awake only to look at the clock, a couple of times a second at most.
  EXPECT_LE(loop.Steps() - steps, static_cast<uint64_t>(60 / eng::FrameLoop::kLongestSleep) + 2);
  EXPECT_NEAR(world.clock.RealTime() - worldStart, host.Stepped() - stepStart, 1e-6);
  EXPECT_TRUE(panelUp());
}

}  // namespace
