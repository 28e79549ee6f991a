// The daily wheel on the real splash: shown on a calendar day's first start
// only, spun once, the sector under the pointer paid and stored with the day
// in one flush, the daily quests started afresh, then "skip" to the dashboard.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "lobby/DailyBonusUI.h"
#include "lobby/LoginUI.h"
#include "quests/QuestManager.h"
#include "scenarios/AppFixture.h"
#include "state/Dates.h"

namespace {

class DailyWheel : public AppFixture {
 protected:
  // The last spin `daysAgo` days before the start (a negative value: never stored).
  void LastSpun(int daysAgo, int hoursAgo = 0) {
    if (daysAgo < 0) return;
    const std::time_t then = world.clock.WallNow() - daysAgo * 86400 - hoursAgo * 3600;
    store.SetString(keys::kLaunchDate, dates::FormatDateTime(dates::LocalTime(then)));
    store.Flush();
  }
  // Daily and milestone quests with progress, as a player has them by evening.
  void StoreBusyQuests() {
    QuestManager q;
    q.MakeQuests();
    for (Quest& d : q.DailyQuests) d.AchievedValue = d.TargetValue;
    q.DailyQuests[1].isCompleted = true;
    for (Quest& m : q.AchivementQuests) m.AchievedValue = 7;
    store.SetString(keys::kQuest, ToJson(QuestData{q.DailyQuests, q.AchivementQuests}));
    store.Flush();
  }
  void Boot(uint64_t seed = 1) {
    world.Seed(seed);
    RunOptions opt;
    opt.headless = true;
    coinche::Boot(world, services, opt);
  }
  // Boots and runs until the splash has decided: the wheel shown, or the dashboard.
  bool BootToWheel(uint64_t seed = 1) {
    Boot(seed);
    return RunUntil(
               [] {
                 return (DailyBonusUI::Inst && DailyBonusUI::Inst->show > 0) || DashboardUI::Inst;
               },
               10) &&
           DailyBonusUI::Inst && DailyBonusUI::Inst->show == 1;
  }
  SpinWheel& Wheel() { return *SpinWheel::Inst; }
  void TapSpin() { world.input.Tap(Wheel().spinBTN->GetNode()); }
  std::string FlushedString(const std::string& key) const {
    auto it = store.Flushed().find(key);
    return it == store.Flushed().end() ? "" : std::get<std::string>(it->second);
  }
  int64_t FlushedChip() const {
    auto p = PlayerDetailFromJson(FlushedString(keys::kMyProfile));
    return p ? p->chip : -1;
  }
  std::string Today() const {
    return dates::FormatDateTime(dates::LocalTime(world.clock.WallNow())).substr(0, 10);
  }
  // On the screen, and what a finger there would touch.
  bool Reachable(eng::Node* n) {
    const eng::Vec2 at = eng::Input::CentreOf(n);
    if (at.x < 0 || at.y < 0 || at.x > 1280 || at.y > 720) return false;
    eng::Node* hit = world.input.HitTest(at);
    return hit && (hit == n || n->IsAncestorOf(hit));
  }
};

struct Due {
  int daysAgo, hoursAgo;  // the last spin; a negative day: none stored (a first install)
  bool shows;
};
void PrintTo(const Due& d, std::ostream* os) {
  *os << d.daysAgo << " days " << d.hoursAgo
      << " hours ago: " << (d.shows ? "shows" : "does not show");
}
class DailyWheelDue : public DailyWheel, public ::testing::WithParamInterface<Due> {};

TEST_P(DailyWheelDue, ShowsOnTheFirstStartOfACalendarDayOnly) {
  world.clock.SetWallStart(std::time_t{1798207200});  // 25 Dec 2026, 14:00 UTC
  LastSpun(GetParam().daysAgo, GetParam().hoursAgo);
  EXPECT_EQ(BootToWheel(), GetParam().shows);
}
// A first install records the day and owes nothing; so does an earlier spin today.
INSTANTIATE_TEST_SUITE_P(Days, DailyWheelDue,
                         ::testing::Values(Due{1, 0, true}, Due{3, 0, true}, Due{0, 2, false},
                                           Due{-1, 0, false}));

TEST_F(DailyWheel, TheCurveStartsAtRestAndEndsExactlyAtOne) {
  EXPECT_EQ(SpinWheel::animationCurve(0), 0.f);
  EXPECT_EQ(SpinWheel::animationCurve(1), 1.f);
  EXPECT_EQ(SpinWheel::animationCurve(1.03f), 1.f);  // the last frame may step past the end
  float last = 0;
  for (int i = 1; i <= 100; ++i) {
    const float v = SpinWheel::animationCurve(i / 100.f);
    EXPECT_GE(v, last);
    last = v;
  }
}

TEST_F(DailyWheel, TheSectorUnderThePointerIsTheOneItsAngleNames) {
  struct Case {
    float z;
    int sector;
  };
  for (const Case c :
       {Case{340, 0}, Case{22.9f, 0}, Case{23, 1}, Case{337.9f, 7}, Case{0, 0}, Case{359.99f, 0},
        Case{67.9f, 1}, Case{68, 2}, Case{315, 7}, Case{292.9f, 6}})
    EXPECT_EQ(SpinWheel::SectorAt(c.z), c.sector) << c.z << " degrees";

  // On the drawn wheel, the amount under the pointer at each resting angle is the one paid there.
  LastSpun(1);
  ASSERT_TRUE(BootToWheel());
  eng::Node* pointer = Wheel().GetNode()->Find("Pointer");
  ASSERT_NE(pointer, nullptr);
  for (int k = 0; k < SpinWheel::kPrizes; ++k) {
    Wheel().wheel->localEuler.z = 45.f * k;
    eng::Text* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (int i = 0; i < SpinWheel::kPrizes; ++i) {
      eng::Node* label = Wheel().wheel->Find("Prize" + std::to_string(i));
      const eng::Vec3 d = label->WorldPosition() - pointer->WorldPosition();
      const float dist = std::hypot(d.x, d.y);
      if (dist < best) best = dist, nearest = label->Get<eng::Text>();
    }
    EXPECT_EQ(nearest->GetText(), Gs().FormatNumber(Wheel().prize[SpinWheel::SectorAt(45.f * k)]))
        << "at " << 45 * k << " degrees";
  }
}

class DailyWheelSpin : public DailyWheel,
                       public ::testing::WithParamInterface<std::tuple<double, uint64_t>> {};

TEST_P(DailyWheelSpin, ASpinLastsAQuarterSecondPerTurnAndPaysTheSectorItStopsOn) {
  const auto [frame, seed] = GetParam();
  LastSpun(2);
  StoreBalance(50000);
  ASSERT_TRUE(BootToWheel(seed));
  int wheelCredits = 0;
  auto sub = Gs().wallet.changed.Subscribe(
      [&](const CoinChange& c) { wheelCredits += c.reason == "wheel"; });
  TapSpin();
  world.Step(frame);
  ASSERT_TRUE(Wheel().Spinning());
  const int turns = Wheel().randomTime;
  const double start = world.clock.RealTime();
  while (Wheel().Spinning() && world.clock.RealTime() - start < 10) {
    TapSpin();  // taps during the spin do nothing, and neither does a call from elsewhere
    Wheel().OnSpinBtnClick();
    world.Step(frame);
  }
  const double took = world.clock.RealTime() - start;
  EXPECT_NEAR(took, turns / 4.0, frame + 1e-6) << turns << " turns at " << 1 / frame << " fps";
  const float z = Wheel().wheel->localEuler.z;
  EXPECT_EQ(std::fmod(z, 45.f), 0.f) << "the wheel stops on a sector's middle, at " << z;
  EXPECT_EQ(Wheel().index, SpinWheel::SectorAt(z));
  const int paid = Wheel().prize[static_cast<size_t>(Wheel().index)];
  EXPECT_EQ(Gs().myProfile.chip, 50000 + paid);
  EXPECT_EQ(FlushedChip(), 50000 + paid);
  TapSpin();  // and after it
  Run(1);
  EXPECT_EQ(wheelCredits, 1);
  EXPECT_EQ(Gs().myProfile.chip, 50000 + paid);
}
INSTANTIATE_TEST_SUITE_P(FrameRates, DailyWheelSpin,
                         ::testing::Combine(::testing::Values(1.0 / 24, 1.0 / 60, 1.0 / 144),
                                            ::testing::Values(uint64_t{1}, uint64_t{2},
                                                              uint64_t{3})));

TEST_F(DailyWheel, AClosingAtAnyFrameHasPaidTheWheelOnceAndRecordedTheDayWithIt) {
  LastSpun(1);
  StoreBalance(20000);
  ASSERT_TRUE(BootToWheel());
  const std::string before = FlushedString(keys::kLaunchDate);
  TapSpin();
  bool paid = false;
  int64_t prize = 0;
  for (int i = 0; i < 60 * 12 && !DashboardUI::Inst; ++i) {
    world.Step(1.0 / 60);
    if (DailyBonusUI::Inst && DailyBonusUI::Inst->show >= 2 &&
        DailyBonusUI::Inst->options->alpha > 0 &&
        !world.tweens.IsTweening(DailyBonusUI::Inst->options->GetNode()) && i % 30 == 0)
      world.input.Tap(DailyBonusUI::Inst->skipButton->GetNode());
    // What a closing now would leave: the old day and the old balance, or today and the prize.
    const bool recorded = FlushedString(keys::kLaunchDate) != before;
    if (SpinWheel::Inst) prize = SpinWheel::Inst->prizeValue;  // the splash goes with the skip
    if (recorded) {
      paid = true;
      EXPECT_EQ(FlushedString(keys::kLaunchDate).substr(0, 10), Today());
      EXPECT_EQ(FlushedChip(), 20000 + prize) << "frame " << i;
    } else {
      EXPECT_EQ(FlushedChip(), 20000) << "frame " << i;
    }
  }
  EXPECT_TRUE(paid);
  ASSERT_NE(DashboardUI::Inst, nullptr) << "skip leads on to the dashboard";
}

TEST_F(DailyWheel, TheDailyQuestsStartAfreshWhenTheWheelShowsBeforeAnySpin) {
  LastSpun(1);
  StoreBusyQuests();
  ASSERT_TRUE(BootToWheel());
  ASSERT_FALSE(Wheel().Spun());
  for (const Quest& q : QuestManager::Inst->DailyQuests) {
    EXPECT_EQ(q.AchievedValue, 0) << q.Name;
    EXPECT_FALSE(q.isCompleted) << q.Name;
  }
  for (const Quest& q : QuestManager::Inst->AchivementQuests)
    EXPECT_EQ(q.AchievedValue, 7) << q.Name;
  auto stored = QuestDataFromJson(FlushedString(keys::kQuest));
  ASSERT_TRUE(stored);
  for (const Quest& q : stored->DailyQuest) EXPECT_EQ(q.AchievedValue, 0) << q.Name;
}

TEST_F(DailyWheel, SkipAndEscapeLeadOnOnlyInTheClosingFormAfterTheSpin) {
  LastSpun(1);
  ASSERT_TRUE(BootToWheel());
  DailyBonusUI& panel = *DailyBonusUI::Inst;
  Run(3);
  EXPECT_FALSE(Reachable(panel.skipButton->GetNode())) << "skip before the spin";
  world.input.BackKey();  // Escape cannot skip the spin either
  Run(1.5);
  ASSERT_EQ(DashboardUI::Inst, nullptr);
  TapSpin();
  ASSERT_TRUE(RunUntil([&] { return panel.show == 2; }, 12));
  EXPECT_EQ(Wheel().prizeImg->picture, Wheel().prizes[1]);
  EXPECT_FALSE(Wheel().spinBTN->interactable);
  Run(2.5);
  EXPECT_EQ(panel._titleImg->picture, panel.daily_bonus_offer_text[1]);
  ASSERT_TRUE(Reachable(panel.skipButton->GetNode()));
  world.input.BackKey();  // as Skip does
  ASSERT_TRUE(RunUntil([] { return DashboardUI::Inst != nullptr; }, 3));
}

}  // namespace
