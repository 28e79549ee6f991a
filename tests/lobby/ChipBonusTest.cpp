// The chip bonus on the dashboard: the countdown, the cycle of intervals and
// payments, the coins stored as they are credited, and the restart that a
// way to play taken right after a collection must not cancel.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "scenarios/AppFixture.h"
#include "table/PlayUI.h"
#include "table/WinUI.h"

namespace {

class ChipBonus : public AppFixture {
 protected:
  bool Armed() {
    return Dash().isopen && Dash().bonusBtn->interactable && Dash().glowObj->ActiveSelf();
  }
  std::string Countdown() { return Dash().bonus_txt->GetText(); }
  // Waits until the button arms, at most `seconds`.
  bool WaitArmed(double seconds) {
    return RunUntil([this] { return DashboardUI::Inst && Armed(); }, seconds);
  }
};

TEST_F(ChipBonus, CyclesThroughFourIntervalsAndPaysEachAsItIsCollected) {
  NoVideos();
  StartLobby();
  struct Step {
    int seconds;
    int64_t pays;
    const char* shows;
  };
  // Four collections and the fifth, back at the start of the cycle.
  const Step cycle[] = {{60, 100, "01:00"},
                        {90, 150, "01:30"},
                        {120, 200, "02:00"},
                        {180, 300, "03:00"},
                        {60, 100, "01:00"}};
  // The splash took a little of the first interval already.
  const double firstStart = world.clock.GameTime() - (60 - Timer().CollectTimeSpan);
  double intervalStart = firstStart;
  for (const Step& s : cycle) {
    SCOPED_TRACE(s.seconds);
    EXPECT_FALSE(Armed());
    // One second before the end it still counts; the next tick arms it.
    Run(intervalStart + s.seconds - 1 - world.clock.GameTime() - 0.05);
    EXPECT_EQ(Countdown(), "00:01");
    EXPECT_FALSE(Armed());
    ASSERT_TRUE(WaitArmed(1.2));
    EXPECT_EQ(Countdown(), "");
    const int64_t before = Gs().myProfile.chip;
    Tap("bonus");
    // Credited and stored at once, while the number on screen is still counting.
    EXPECT_EQ(Gs().myProfile.chip, before + s.pays);
    EXPECT_EQ(StoredChip(), before + s.pays);
    Run(0.5);
    EXPECT_NE(Dash().userChip->GetText(), Gs().FormatNumber(before + s.pays));
    // A second tap in the 3 s before the restart pays nothing.
    Tap("bonus");
    EXPECT_EQ(Gs().myProfile.chip, before + s.pays);
    Run(2.4);
    EXPECT_TRUE(Timer().RestartPending());
    Run(0.2);
    EXPECT_FALSE(Timer().RestartPending());
    EXPECT_FALSE(Armed());
    EXPECT_EQ(Dash().userChip->GetText(), Gs().FormatNumber(before + s.pays));
    intervalStart = world.clock.GameTime();
    const Step& next = &s == &cycle[4] ? cycle[1] : (&s)[1];
    EXPECT_EQ(Countdown(), next.shows);
  }
}

TEST_F(ChipBonus, AWayToPlayTakenRightAfterACollectionLeavesTheRestartToTheTimer) {
  NoVideos();
  StartLobby();
  ASSERT_TRUE(WaitArmed(61));
  Tap("bonus");
  Run(0.6);  // past the touch guard, well inside the 3 s
  Tap("classic");
  ASSERT_TRUE(RunUntil([] { return PlayUI::Inst != nullptr; }, 5))
      << "quick play did not reach a table";
  EXPECT_EQ(DashboardUI::Inst, nullptr);
  Run(3.0);
  // The next interval started at the table and counts on while the game goes on.
  EXPECT_EQ(Timer()._index, 1);
  EXPECT_GT(Timer()._time, 80);
  EXPECT_LT(Timer()._time, 90);
  Run(90);
  EXPECT_EQ(Timer()._time, 0) << "the interval after the collection never ran out";
  // Back at the dashboard the bonus is waiting, armed.
  Gs().LoadNextScene("Dashboard");
  ASSERT_TRUE(RunUntil([] { return DashboardUI::Inst != nullptr; }, 2));
  world.Step(1.0 / 60);
  EXPECT_TRUE(Armed());
  const int64_t before = Gs().myProfile.chip;
  Tap("bonus");
  EXPECT_EQ(Gs().myProfile.chip, before + 150);
}

TEST_F(ChipBonus, TheCountdownShowsEverySecondAndTheWaitingButtonTakesNoTap) {
  StartLobby();
  const int left = Timer().CollectTimeSpan;
  EXPECT_EQ(Countdown(), TimerController::TimerText(left));
  Run(1.0);
  EXPECT_EQ(Countdown(), TimerController::TimerText(left - 1));
  const int64_t before = Gs().myProfile.chip;
  Tap("bonus");
  EXPECT_EQ(Gs().myProfile.chip, before);
}

// The intervals are real seconds: a table's faster pace (which scales game
// time) does not hurry them, and while the game is out of sight they hold,
// to the fraction of a second, however often the player goes and comes back.
TEST_F(ChipBonus, TheCountdownRunsOnRealSecondsAndHoldsWhileInTheBackground) {
  NoVideos();
  StartLobby();
  Run(0.5);  // between two ticks, well clear of either
  const int left = Timer().CollectTimeSpan;
  ASSERT_GT(left, 40);
  world.clock.SetTimeScale(4.f);  // as the fastest pace sets it at a table
  Run(20);
  EXPECT_EQ(Timer().CollectTimeSpan, left - 20);
  EXPECT_EQ(Countdown(), TimerController::TimerText(left - 20));
  world.clock.SetTimeScale(1.f);

  world.SetBackground(true);
  Run(300);
  EXPECT_EQ(Timer().CollectTimeSpan, left - 20) << "time in the background counted";
  EXPECT_FALSE(Armed());
  world.SetBackground(false);
  EXPECT_EQ(Countdown(), TimerController::TimerText(left - 20));
  // Ten short trips away, each half a second: only the time in sight counts.
  for (int i = 0; i < 10; ++i) {
    Run(0.5);
    world.SetBackground(true);
    Run(0.5);
    world.SetBackground(false);
  }
  EXPECT_EQ(Timer().CollectTimeSpan, left - 25);
  Run(left - 25 - 1);
  EXPECT_FALSE(Armed());
  EXPECT_TRUE(WaitArmed(1.1));
}

}  // namespace

namespace {

// The window's loop draws only when the world is dirty or something is due;
// otherwise it sleeps until the next due timer. Run the same loop on the
// dashboard with nothing but the countdown moving.
TEST_F(ChipBonus, AtRestTheDashboardAsksForAFrameOnlyWhenTheCountdownTicks) {
  StartLobby();
  Run(3.0);  // the greeting toast has gone
  world.TakeDirty();
  int drawn = 0;
  std::set<std::string> shown;  // the countdown texts a drawn frame showed
  const double until = world.clock.RealTime() + 30;
  double dt = 1.0 / 60;
  while (world.clock.RealTime() < until) {
    // As the window does: step, then draw if the world asks, else sleep until the next due timer.
    world.Step(dt);
    const bool dirty = world.TakeDirty();
    const double idle = world.IdleFor();
    if (dirty || idle <= 0) {
      ++drawn;
      shown.insert(Countdown());
      dt = 1.0 / 60;
    } else {
      dt = std::min(idle, 0.5);
    }
  }
  // Thirty seconds, thirty new countdown texts, each drawn as it comes; nothing else moves.
  EXPECT_GE(shown.size(), 29u);
  EXPECT_LE(drawn, 32);
  EXPECT_FALSE(Armed());
}

}  // namespace
