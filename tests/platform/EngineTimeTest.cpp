// Time in sequences and delayed calls: game time follows the time scale,
// real time does not, and every wait lasts at least one frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/World.h"

namespace eng {
namespace {

constexpr double kFrame = 0.125;  // exact in binary, and so are its multiples

enum class WaitKind { Real, Game, Frame };

struct Waiter : Behaviour {
  WaitKind kind = WaitKind::Real;
  double seconds = 0;
  int repeats = 1;
  int passed = 0;
  std::vector<double> resumedAt;  // real time
  // Not started from Start: the tests set kind, seconds and repeats first and then pass Run() to
  // StartSequence, so they know the moment the first wait begins.
  Task Run() {
    for (int i = 0; i < repeats; ++i) {
      switch (kind) {
        case WaitKind::Real:
          co_await WaitReal{seconds};
          break;
        case WaitKind::Game:
          co_await WaitGame{seconds};
          break;
        case WaitKind::Frame:
          co_await NextFrame{};
          break;
      }
      ++passed;
      resumedAt.push_back(GetWorld().clock.RealTime());
    }
  }
};

TEST(EngineTime, GameWaitsFollowTheTimeScaleAndRealWaitsDoNot) {
  struct Case {
    float scale;
    WaitKind kind;
    double seconds;
  };
  const Case cases[] = {
      {1.f, WaitKind::Game, 1},  {0.5f, WaitKind::Game, 1}, {2.f, WaitKind::Game, 1},
      {0.5f, WaitKind::Real, 1}, {2.f, WaitKind::Real, 1},  {0.25f, WaitKind::Game, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "scale " << c.scale << (c.kind == WaitKind::Game ? " game " : " real ")
                 << c.seconds);
    World w;
    w.clock.SetTimeScale(c.scale);
    auto* b = w.CreateNode("n")->Add<Waiter>();
    b->kind = c.kind;
    b->seconds = c.seconds;
    double started = w.clock.RealTime();
    b->StartSequence(b->Run());
    // The limit of 10 turns a wait that never ends into a failed check below instead of an endless
    // loop.
    w.RunUntil([&] { return b->passed > 0; }, 10, kFrame);
    ASSERT_EQ(b->passed, 1);
    // One game second at scale 0.5 takes 1 / 0.5 = 2 real seconds, and half a game second at scale
    // 0.25 takes 2 as well. The results are multiples of the frame length, so the end falls on a
    // frame boundary and can be compared exactly.
    double realSeconds = c.kind == WaitKind::Game ? c.seconds / c.scale : c.seconds;
    EXPECT_DOUBLE_EQ(b->resumedAt[0] - started, realSeconds);
  }
}

TEST(EngineTime, GameWaitNeverEndsWhileTimeStandsStill) {
  World w;
  w.clock.SetTimeScale(0);
  auto* game = w.CreateNode("game")->Add<Waiter>();
  game->kind = WaitKind::Game;
  game->seconds = 0.5;
  auto* real = w.CreateNode("real")->Add<Waiter>();
  real->kind = WaitKind::Real;
  real->seconds = 0.5;
  game->StartSequence(game->Run());
  real->StartSequence(real->Run());
  // The real clock moves 5 seconds while the game clock stands still, so only the real wait can
  // come due.
  w.RunFor(5, kFrame);
  EXPECT_EQ(game->passed, 0);
  EXPECT_EQ(real->passed, 1);
  w.clock.SetTimeScale(1);
  // Half a second at scale 1 is the full length of the game wait, so it has to end by the last of
  // these four frames.
  w.RunFor(0.5, kFrame);
  EXPECT_EQ(game->passed, 1);
}

TEST(EngineTime, EveryWaitLastsAtLeastOneFrame) {
  struct Case {
    const char* name;
    WaitKind kind;
    double seconds;
    float scale;
  };
  // With the scale at 0 a zero game wait is due at once, though the clock does not move. Three
  // waits of an eighth of a frame add up to less than one frame and still take three, so no
  // leftover time is carried on.
  const Case cases[] = {
      {"real zero", WaitKind::Real, 0, 1},
      {"game zero", WaitKind::Game, 0, 1},
      {"negative", WaitKind::Real, -1, 1},
      {"next frame", WaitKind::Frame, 0, 1},
      {"game zero, time stopped", WaitKind::Game, 0, 0},
      {"shorter than a frame", WaitKind::Real, kFrame / 8, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    w.clock.SetTimeScale(c.scale);
    auto* b = w.CreateNode("n")->Add<Waiter>();
    b->kind = c.kind;
    b->seconds = c.seconds;
    b->repeats = 3;
    b->StartSequence(b->Run());
    EXPECT_EQ(b->passed, 0) << "a started sequence stops at its first wait";
    for (int frame = 1; frame <= 3; ++frame) {
      w.Step(kFrame);
      EXPECT_EQ(b->passed, frame) << "one wait per frame, however short";
    }
  }
}

// A sub-sequence that ends resumes its parent in the same frame, and the
// parent's next wait still takes a frame of its own.
struct Chained : Behaviour {
  std::vector<std::string> log;
  Task Child() {
    co_await NextFrame{};
    log.push_back("child:" + std::to_string(GetWorld().clock.Frame()));
  }
  Task Parent() {
    co_await Child();
    log.push_back("parent:" + std::to_string(GetWorld().clock.Frame()));
    // Zero seconds still moves to the next frame, hence after:2 where the other two log 1.
    co_await WaitReal{0};
    log.push_back("after:" + std::to_string(GetWorld().clock.Frame()));
  }
};

TEST(EngineTime, SubSequenceEndingHandsBackToItsParentInTheSameFrame) {
  World w;
  auto* b = w.CreateNode("n")->Add<Chained>();
  b->StartSequence(b->Parent());
  w.RunFor(5 * kFrame, kFrame);
  EXPECT_EQ(b->log, (std::vector<std::string>{"child:1", "parent:1", "after:2"}));
  // The finished sequence is dropped from the count.
  EXPECT_EQ(b->SequenceCount(), 0u);
}

struct Caller : Behaviour {
  std::vector<std::pair<std::string, double>> calls;  // name, real time
  void Record(const std::string& name) { calls.push_back({name, GetWorld().clock.RealTime()}); }
  // Times come in the order the calls ran; the list is empty when the name never ran.
  std::vector<double> TimesOf(const std::string& name) const {
    std::vector<double> out;
    for (auto& [n, t] : calls)
      if (n == name) out.push_back(t);
    return out;
  }
};

TEST(EngineTime, InvokeRunsOnceAfterItsDelayInItsOwnTime) {
  struct Case {
    bool realTime;
    float scale;
    double delay;
  };
  // Real delays ignore the scale: 1 second at scale 4 is still 1, while 1 game second at scale 2
  // is over after 0.5 real seconds.
  const Case cases[] = {
      {false, 1, 0.5}, {false, 0.5, 0.5}, {false, 2, 1}, {true, 0.5, 0.5}, {true, 4, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.realTime ? "real" : "game") << " scale " << c.scale);
    World w;
    w.clock.SetTimeScale(c.scale);
    auto* b = w.CreateNode("n")->Add<Caller>();
    b->Invoke(
        "once", c.delay, [b] { b->Record("once"); }, c.realTime);
    EXPECT_TRUE(b->IsInvoking("once"));
    w.RunFor(4, kFrame);
    auto times = b->TimesOf("once");
    ASSERT_EQ(times.size(), 1u);
    // No start time is subtracted, so this relies on the real clock of a new world starting at
    // zero.
    EXPECT_DOUBLE_EQ(times[0], c.realTime ? c.delay : c.delay / c.scale);
    EXPECT_FALSE(b->IsInvoking("once"));
  }
}

TEST(EngineTime, CancelInvokeByNameStopsOnlyThatName) {
  World w;
  auto* b = w.CreateNode("n")->Add<Caller>();
  b->Invoke("hint", 0.5, [b] { b->Record("hint"); });
  // Two calls are made under one name, with different delays; one cancel by name has to stop both.
  b->Invoke("hint", 0.75, [b] { b->Record("hint"); });
  b->Invoke("deal", 0.5, [b] { b->Record("deal"); });
  b->InvokeRepeating("pulse", 0, 0.25, [b] { b->Record("pulse"); });
  w.RunFor(0.25, kFrame);
  b->CancelInvoke("hint");
  b->CancelInvoke("pulse");
  EXPECT_FALSE(b->IsInvoking("hint"));
  EXPECT_TRUE(b->IsInvoking("deal"));
  // The count is read and not assumed, as the test only cares that it stops growing.
  size_t pulses = b->TimesOf("pulse").size();
  w.RunFor(2, kFrame);
  EXPECT_TRUE(b->TimesOf("hint").empty());
  EXPECT_EQ(b->TimesOf("deal").size(), 1u);
  EXPECT_EQ(b->TimesOf("pulse").size(), pulses);

  b->Invoke("later", 0.25, [b] { b->Record("later"); });
  // Without a name, this cancels whatever is still waiting, here the call just made.
  b->CancelInvoke();
  w.RunFor(1, kFrame);
  EXPECT_TRUE(b->TimesOf("later").empty());
}

TEST(EngineTime, InvokeRepeatingFiresAtTheDelayThenEveryRate) {
  struct Case {
    double delay, rate;
    float scale;
  };
  const Case cases[] = {{0.5, 0.25, 1}, {0.25, 0.375, 1}, {0.25, 0.5, 0.5}, {1, 0.5, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "delay " << c.delay << " rate " << c.rate << " scale " << c.scale);
    World w;
    w.clock.SetTimeScale(c.scale);
    auto* b = w.CreateNode("n")->Add<Caller>();
    double startGame = w.clock.GameTime();
    std::vector<double> gameTimes;
    b->InvokeRepeating("r", c.delay, c.rate, [&] { gameTimes.push_back(w.clock.GameTime()); });
    w.RunFor(3, kFrame);
    double endGame = w.clock.GameTime();
    ASSERT_FALSE(gameTimes.empty());
    // Every due time within the run, and no other.
    std::vector<double> expected;
    // With delay 0.25, rate 0.375 and scale 1, three seconds hold 0.25, 0.625 and so on up to
    // 2.875, eight calls. At scale 0.5 the same run holds only 1.5 game seconds, so 0.25, 0.75 and
    // 1.25. The small margin keeps a due time at the very end from being lost to rounding.
    for (double t = startGame + c.delay; t <= endGame + 1e-9; t += c.rate) expected.push_back(t);
    ASSERT_EQ(gameTimes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_DOUBLE_EQ(gameTimes[i], expected[i]) << i;
    }
  }
}

TEST(EngineTime, RepeatingCallCanCancelItselfFromItsOwnCall) {
  World w;
  auto* b = w.CreateNode("n")->Add<Caller>();
  int calls = 0;
  b->InvokeRepeating("r", 0.25, 0.25, [&] {
    // The cancel comes from inside the callback that is being cancelled. Left alone, the call
    // would run twelve times in 3 seconds.
    if (++calls == 3) b->CancelInvoke("r");
  });
  w.RunFor(3, kFrame);
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(b->IsInvoking("r"));
}

// A frame looks only at the behaviours known to hold a delayed call or a
// sequence: one that takes its first (or takes another after the last ran
// out) long after the tree was built must still be looked at.
TEST(EngineTime, CallsAndSequencesTakenLateStillRun) {
  World w;
  // Sixty-four behaviours before them, so that the first of them opens the
  // second word of the frame's bit list.
  for (int i = 0; i < 64; ++i) w.CreateNode("Filler")->Add<Waiter>();
  auto* quiet = w.CreateNode("Quiet")->Add<Waiter>();
  auto* busy = w.CreateNode("Busy")->Add<Waiter>();
  auto* later = w.CreateNode("Later")->Add<Waiter>();
  // Spent during the steps below, so that busy's next call is taken with nothing left waiting.
  busy->Invoke("first", kFrame, [] {});
  for (int i = 0; i < 4; ++i) w.Step(kFrame);  // built, started, and the first call spent
  int calls = 0;
  quiet->Invoke("late", kFrame, [&] { ++calls; });
  busy->Invoke("again", kFrame, [&] { ++calls; });
  later->seconds = kFrame;
  later->StartSequence(later->Run());
  // Each of the three is due after one frame; two more steps leave room.
  for (int i = 0; i < 3; ++i) w.Step(kFrame);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(later->passed, 1);
}

}  // namespace
}  // namespace eng
