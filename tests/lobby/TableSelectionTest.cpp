// The table list as the player meets it: what each balance may launch, the
// not-enough-coins alert, the target chosen reaching the table, a double tap,
// and the row's width rule.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "lobby/TableSelection.h"
#include "scenarios/LobbyFixture.h"
#include "screens/AlertUI.h"

namespace {

// Counts the games started, as the quests see them.
struct CountingQuests : IQuestTracker {
  void UpdateQuest(QuestType type, int value) override {
    if (type == QuestType::_PlayGame) started += value;
  }
  int started = 0;
};

class TableList : public LobbyFixture {
 protected:
  PlayTableUI* Open() {
    coinche::OpenTableSelection(Canvas());
    Run(0.7);  // faded in
    return PlayTableUI::Inst;
  }
  eng::Node* TableButton(int index) { return PlayTableUI::Inst->tableButtons[index]->GetNode(); }
  // Drags the row, as a finger would, until the table's button can be touched.
  void BringIntoReach(int index) {
    eng::Node* row = PlayTableUI::Inst->row->GetNode();
    for (int i = 0; i < 20 && !Reachable(TableButton(index)); ++i) {
      const float dir = eng::Input::CentreOf(TableButton(index)).x > 640 ? -1.f : 1.f;
      world.input.Drag(row, {dir * 260, 0}, 8);
      Run(1.0);
    }
    ASSERT_TRUE(Reachable(TableButton(index))) << "table " << index << " never came into reach";
  }
  CountingQuests quests;
};

struct Case {
  int64_t balance;
  int table;
  bool launches;
};

class TableListBalance : public TableList, public ::testing::WithParamInterface<Case> {};

TEST_P(TableListBalance, LaunchesWhatTheBalancePaysAndOtherwiseSendsToFreeCoins) {
  const Case c = GetParam();
  SetBalance(c.balance);
  Gs().hooks.quests = &quests;
  ASSERT_NE(Open(), nullptr);
  const int64_t stake = PlayTableUI::Inst->bootList[c.table];
  BringIntoReach(c.table);
  Tap(TableButton(c.table));
  Run(1.5);
  if (c.launches) {
    EXPECT_EQ(world.SceneName(), "Play");
    EXPECT_EQ(Gs()._tableInfo.boot_amount, stake);
    EXPECT_EQ(quests.started, 1);
    return;
  }
  EXPECT_EQ(world.SceneName(), "Lobby");
  EXPECT_EQ(quests.started, 0);
  EXPECT_EQ(Gs().wallet.Balance(), c.balance);
  EXPECT_EQ(PlayTableUI::Inst, nullptr) << "the list stays open behind the alert";
  ASSERT_NE(AlertUI::Inst, nullptr);
  EXPECT_EQ(AlertUI::Inst->Title->GetText(), "Alert");
  EXPECT_EQ(AlertUI::Inst->Msg->GetText().rfind("You do not have enough coins to PLAY!", 0), 0u);
  EXPECT_TRUE(AlertUI::Inst->ButtonObjs[4]->GetNode()->ActiveInHierarchy())
      << "no free-coins choice";
  EXPECT_EQ(world.screens.TopName(), "NoCoinsAlert");
}

INSTANTIATE_TEST_SUITE_P(Stakes, TableListBalance,
                         ::testing::Values(Case{10000, 4, true}, Case{9999, 4, false},
                                           Case{500, 0, true}, Case{499, 0, false},
                                           Case{500000, 7, true}, Case{499999, 7, false},
                                           Case{50000, 5, true}, Case{50000, 6, false}));

TEST_F(TableList, TheChosenTargetIsTheTablesAndEveryOpeningStartsOnTheFirst) {
  SetBalance(50000);
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(PlayTableUI::Inst->endPoint, PlayTableUI::Inst->endPoints[0]);
  Tap(world.Root()->FindDeep("Target2"));
  EXPECT_EQ(PlayTableUI::Inst->endPoint, 1500);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(PlayTableUI::Inst->finalPoint[i]->GetNode()->ActiveSelf(), i == 2) << "tick " << i;
  EXPECT_EQ(PlayTableUI::Inst->finalPoints[2]->GetText(), "1500");

  // Closed and opened again: back on the first target.
  world.input.BackKey();
  Run(0.7);
  ASSERT_EQ(PlayTableUI::Inst, nullptr) << "Escape did not close the list";
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(PlayTableUI::Inst->endPoint, 500);
  Tap(world.Root()->FindDeep("Target3"));
  BringIntoReach(1);
  Tap(TableButton(1));
  Run(1.5);
  ASSERT_EQ(world.SceneName(), "Play");
  EXPECT_EQ(Gs()._tableInfo.scorePoint, 2000);
  EXPECT_EQ(Gs()._tableInfo.boot_amount, 1000);
}

TEST_F(TableList, ADoubleTapLaunchesOnce) {
  SetBalance(3000);
  Gs().hooks.quests = &quests;
  ASSERT_NE(Open(), nullptr);
  // The list opens on the 2,500 table with its neighbours in reach.
  for (int i : {1, 2, 3}) ASSERT_TRUE(Reachable(TableButton(i))) << "table " << i;
  auto press = [&](int i) { PlayTableUI::Inst->tableButtons[i]->Click(); };
  Tap(TableButton(2));
  // The busy indicator's dimmer keeps later fingers off; presses that do not
  // go through it (a click queued in the same frame, a script) must not count either.
  EXPECT_FALSE(Reachable(TableButton(2)));
  press(2);  // the same frame
  Run(0.1);
  press(2);  // a few frames later, while the table loads
  press(1);  // another table
  press(3);  // one the balance cannot pay: no alert may open over the launch
  coinche::OpenTableSelection(Canvas());  // a second list while one is up
  world.Step(kFrame);
  EXPECT_EQ(AlertUI::Inst, nullptr);
  EXPECT_NE(PlayTableUI::Inst, nullptr) << "the list closed while its table was loading";
  Run(1.5);
  EXPECT_EQ(world.SceneName(), "Play");
  EXPECT_EQ(quests.started, 1);
  EXPECT_EQ(Gs()._tableInfo.boot_amount, 2500);
}

TEST_F(TableList, OneListAtATime) {
  ASSERT_NE(Open(), nullptr);
  coinche::OpenTableSelection(Canvas());
  Run(0.1);
  int lists = 0;
  for (auto& c : Canvas()->Children()) lists += c->Get<PlayTableUI>() != nullptr;
  EXPECT_EQ(lists, 1);
  EXPECT_EQ(world.screens.Names().size(), 1u);
}

TEST(PlayBtnCellWidth, FullAtTheCentreFallingBy170AUnitAndNeverBelowTheMinimum) {
  struct W {
    float d, width;
  };
  const W cases[] = {
      {0, 250},     {0.5f, 165}, {0.25f, 208}, {0.75f, 122},  // 122.5: ties go to even
      {0.76f, 121}, {0.8f, 120}, {1, 120},     {1.5f, 120},  {3, 120}, {200, 120}, {1e6f, 120}};
  for (const W& c : cases) EXPECT_EQ(PlayBtnCell::WidthAt(c.d), c.width) << "d = " << c.d;
}

TEST_F(TableList, TheRowDrawsTheCentreTableWidestAndNoneBelowTheMinimum) {
  SetBalance(50000);
  ASSERT_NE(Open(), nullptr);
  // It opens on the dearest table the balance pays, at the centre and full width.
  EXPECT_FLOAT_EQ(TableButton(5)->Parent()->Parent()->size.x, 250);
  eng::Node* row = PlayTableUI::Inst->row->GetNode();
  // Flung hard both ways, past the ends and back.
  for (float dx : {-900.f, -900.f, 1800.f, 400.f}) {
    world.input.Drag(row, {dx, 0}, 4);
    for (int f = 0; f < 90; ++f) {
      world.Step(kFrame);
      for (int i = 0; i < 8; ++i) {
        eng::Node* cell = TableButton(i)->Parent()->Parent();
        ASSERT_GE(cell->size.x, PlayBtnCell::kMinWidth) << "table " << i;
        ASSERT_LE(cell->size.x, 250) << "table " << i;
      }
    }
  }
  // At rest each width is the rule's for where the button stands.
  for (int i = 0; i < 8; ++i) {
    eng::Node* cell = TableButton(i)->Parent()->Parent();
    const float x = row->WorldMatrix().Inverse().Apply(eng::Input::CentreOf(cell)).x;
    EXPECT_EQ(cell->size.x, PlayBtnCell::WidthAt(std::fabs(x) / PlayBtnCell::kDistanceUnit))
        << "table " << i;
  }
}

}  // namespace
