// The robots' level at a real table: read from the store ("robots", anything
// unknown plays Classic), taken once when the table starts and named in the
// table's notice; and the Hint, which gilds and raises the expert's card for
// the user without changing anything the game draws.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "hand/CardCell.h"
#include "rules/Rules.h"
#include "platform/Store.h"
#include "robots/Levels.h"
#include "scenarios/TableFixture.h"
#include "state/TableEvents.h"
#include "table/HintUI.h"

namespace {

struct StoredCase {
  const char* name;
  std::variant<std::monostate, int, std::string> stored;
  RobotLevel level;
  const char* logged;  // the table notice's robots, "" for none
};
void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }

class StoredRobots : public TableFixture, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredRobots, AreReadAtStartAndTakenByTheTable) {
  const auto& v = GetParam().stored;
  if (const int* i = std::get_if<int>(&v)) store.SetInt(keys::kRobots, *i);
  if (const std::string* s = std::get_if<std::string>(&v)) store.SetString(keys::kRobots, *s);
  store.Flush();
  std::string logged = "unset";
  auto sub = table::Notices().tableStarted.Subscribe([&](const table::TableStarted& t) { logged = t.robots; });
  StartTable(5);
  EXPECT_EQ(Gs().robotLevel, GetParam().level);
  EXPECT_EQ(Dist().Robots(), GetParam().level);
  EXPECT_EQ(logged, GetParam().logged);
  // A change in the settings waits for the next table.
  Gs().robotLevel = robotlevel::Next(GetParam().level);
  Run(3);
  EXPECT_EQ(Dist().Robots(), GetParam().level);
}

INSTANTIATE_TEST_SUITE_P(
    Values, StoredRobots,
    ::testing::Values(StoredCase{"Missing", std::monostate{}, RobotLevel::Classic, ""},
                      StoredCase{"Classic", 0, RobotLevel::Classic, ""},
                      StoredCase{"Fair", 1, RobotLevel::Fair, "fair"},
                      StoredCase{"Expert", 2, RobotLevel::Expert, "expert"},
                      StoredCase{"Unknown", 3, RobotLevel::Classic, ""},
                      StoredCase{"Negative", -1, RobotLevel::Classic, ""},
                      StoredCase{"AString", std::string("2"), RobotLevel::Classic, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The next number of a stream, drawn from a copy so the stream itself goes on untouched.
int Peek(const eng::Random& r) {
  eng::Random copy = r;
  return copy.Range(0, 1 << 30);
}

TEST_F(TableFixture, AHintGildsTheExpertsCardAndChangesNothingTheGameDraws) {
  store.SetInt(keys::kRobots, 2);
  store.Flush();
  StartTable(21, 500, 1000, -1, true);
  ASSERT_NE(HintUI::Inst, nullptr);
  EXPECT_FALSE(HintUI::Inst->Offered()) << "offered before the user's turn to play";
  int hints = 0;
  bool asked = false;
  RunUntil(
      [&] {
        const bool turn = Dist().AwaitingCard();
        if (!turn) asked = false;
        if (!turn || asked) return false;
        asked = true;
        world.Step(1.0 / 60);  // the button wakes up on the frame after the turn starts
        EXPECT_TRUE(HintUI::Inst->Offered());
        const int rules = Peek(world.random), autoplay = Peek(world.Stream("autoplay")),
                  effects = Peek(world.Stream("effects"));
        const CARD* want = Dist().HintCard();
        if (hints == 0)
          world.input.Tap(HintUI::Inst->button->GetNode());  // once through the button itself
        else
          HintUI::Inst->ShowHint();
        world.Step(1.0 / 60);
        EXPECT_EQ(Peek(world.random), rules);
        EXPECT_EQ(Peek(world.Stream("autoplay")), autoplay);
        EXPECT_EQ(Peek(world.Stream("effects")), effects);
        EXPECT_NE(want, nullptr);
        if (!want) return true;
        EXPECT_TRUE(rules::IsPlayable(*want, Dist().model.deal.hands[0], Dist().model.deal.trick));
        bool raised = false;
        for (CardCell* v : Dist().UserCards)
          if (v && v->_card == want) raised = v->isCardUp;
        EXPECT_TRUE(raised) << want->card_name;
        return ++hints >= 12;
      },
      900);
  EXPECT_GE(hints, 12);
}

}  // namespace
