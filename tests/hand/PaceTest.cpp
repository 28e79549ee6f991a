// The game speed: read from the store (anything unknown plays at Normal), it
// scales the table's game time — a robot's pause, the deal — and leaves the
// user's double-tap window at its real length.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "../scenarios/TableFixture.h"
#include "hand/CardCell.h"
#include "platform/Store.h"
#include "state/TableEvents.h"

namespace {

constexpr double kFrame = 1.0 / 60;

struct StoredCase {
  const char* name;
  std::variant<std::monostate, int, std::string> stored;
  GameSpeed speed;
};
void PrintTo(const StoredCase& c, std::ostream* os) {
  *os << c.name;
}

class StoredSpeed : public TableFixture, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredSpeed, IsReadAtStartAndPacesTheTable) {
  const auto& v = GetParam().stored;
  if (const int* i = std::get_if<int>(&v)) store.SetInt(keys::kSpeed, *i);
  if (const std::string* s = std::get_if<std::string>(&v)) store.SetString(keys::kSpeed, *s);
  store.Flush();
  StartTable(5);
  EXPECT_EQ(Gs().gameSpeed, GetParam().speed);
  EXPECT_FLOAT_EQ(world.clock.TimeScale(), speed::Pace(GetParam().speed));
}

INSTANTIATE_TEST_SUITE_P(
    Values, StoredSpeed,
    ::testing::Values(StoredCase{"Missing", std::monostate{}, GameSpeed::Normal},
                      StoredCase{"Normal", 0, GameSpeed::Normal},
                      StoredCase{"Fast", 1, GameSpeed::Fast},
                      StoredCase{"Fastest", 2, GameSpeed::Fastest},
                      StoredCase{"Unknown", 3, GameSpeed::Normal},
                      StoredCase{"Negative", -1, GameSpeed::Normal},
                      StoredCase{"AString", std::string("2"), GameSpeed::Normal}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableFixture, TheLobbyKeepsTheRealPaceAndAChangeAtTheTableActsAtOnce) {
  store.SetInt(keys::kSpeed, 2);
  store.Flush();
  StartTable(5);
  EXPECT_FLOAT_EQ(world.clock.TimeScale(), 4.f);
  Gs().SetGameSpeed(GameSpeed::Fast);
  EXPECT_FLOAT_EQ(world.clock.TimeScale(), 2.f);
  Gs().PaceTable(false);  // as the table goes
  EXPECT_FLOAT_EQ(world.clock.TimeScale(), 1.f);
}

// Real seconds from the table's start until the hands are dealt and sorted.
double SecondsToTheDeal(GameSpeed s) {
  struct Table : TableFixture {
    void TestBody() override {}
    double Run(GameSpeed s) {
      store.SetInt(keys::kSpeed, static_cast<int>(s));
      store.Flush();
      bool dealt = false;
      auto sub = table::Notices().dealt.Subscribe([&](const table::DealDealt&) { dealt = true; });
      StartTable(9);
      const double start = world.clock.RealTime();
      if (!RunUntil([&] { return dealt; }, 60)) return -1;
      return world.clock.RealTime() - start;
    }
  } t;
  return t.Run(s);
}

TEST(Pace, TheDealTakesHalfTheTimeAtFastAndAQuarterAtFastest) {
  const double normal = SecondsToTheDeal(GameSpeed::Normal);
  ASSERT_GT(normal, 0) << "the deal was never dealt";
  // Each of the deal's waits ends on the first frame past it: a few frames' slack in all.
  EXPECT_NEAR(SecondsToTheDeal(GameSpeed::Fast), normal / 2, 6 * kFrame);
  EXPECT_NEAR(SecondsToTheDeal(GameSpeed::Fastest), normal / 4, 6 * kFrame);
}

// A robot's pause before its card: 0.5 to 0.8 s at Normal, scaled by the pace.
class RobotPause : public TableFixture, public ::testing::WithParamInterface<GameSpeed> {};

TEST_P(RobotPause, ScalesWithTheSpeed) {
  store.SetInt(keys::kSpeed, static_cast<int>(GetParam()));
  store.Flush();
  StartTable(11);
  ASSERT_TRUE(RunUntil([this] { return Dist().model.deal.hands[1].size() == 8; }, 60));
  Dist().StopAllSequences();
  Dist().CancelInvoke();
  auto& hand = Dist().model.deal.hands[1];
  ASSERT_FALSE(hand.empty());
  hand.resize(1);
  Dist().model.deal.contract.fixed = true;
  const size_t before = hand.size();
  Dist().StartSequence(Dist().PlayTurn(1));
  const double start = world.clock.RealTime();
  ASSERT_TRUE(RunUntil([&] { return hand.size() < before; }, 5)) << "the robot never played";
  const double pause = world.clock.RealTime() - start;
  const double pace = speed::Pace(GetParam());
  EXPECT_GE(pause, 0.5 / pace - kFrame);
  EXPECT_LE(pause, 0.8 / pace + 2 * kFrame);
  Dist().model.deal.trick.clear();
  Dist()._4DeckCardlist.clear();
}

INSTANTIATE_TEST_SUITE_P(Speeds, RobotPause,
                         ::testing::Values(GameSpeed::Normal, GameSpeed::Fast, GameSpeed::Fastest),
                         [](const auto& info) { return std::string(speed::Name(info.param)); });

}  // namespace
