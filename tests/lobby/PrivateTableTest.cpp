// The private table: the slider offers what the balance pays and reopens on
// the last stake, the target chosen survives the visit, and a balance below
// the smallest stake gets the not-enough-coins alert.
#include <gtest/gtest.h>

#include <string>

#include "lobby/PrivateTable.h"
#include "platform/Store.h"
#include "scenarios/LobbyFixture.h"
#include "screens/AlertUI.h"

namespace {

class PrivateTable : public LobbyFixture {
 protected:
  PrivateUI* Open() {
    coinche::OpenPrivateTable(Canvas());
    Run(0.8);  // faded in
    return PrivateUI::Inst;
  }
  std::string Shown() const { return PrivateUI::Inst->betValueTxt->GetText(); }
  // Drags the knob as far as it goes to the right.
  void DragToTheEnd() {
    eng::Node* track = PrivateUI::Inst->betSlider->GetNode();
    world.input.Drag(track, {900, 0}, 10);
    Run(0.1);
  }
};

struct Case {
  int64_t balance, lastStake;
  const char* opensAt;
  const char* most;  // the right end of the slider
};

class PrivateSlider : public PrivateTable, public ::testing::WithParamInterface<Case> {};

TEST_P(PrivateSlider, OffersUpToTheBalanceAndReopensOnTheLastStake) {
  const Case c = GetParam();
  SetBalance(c.balance);
  Gs()._tableInfo.boot_amount = c.lastStake;
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(Shown(), c.opensAt);
  EXPECT_EQ(PrivateUI::Inst->maxTxt->GetText(), c.most);
  DragToTheEnd();
  EXPECT_EQ(Shown(), c.most);
  // What the right end launches is what the balance pays.
  Tap(PrivateUI::Inst->playButton->GetNode());
  Run(1.5);
  ASSERT_EQ(world.SceneName(), "Play");
  EXPECT_LE(Gs()._tableInfo.boot_amount, c.balance);
  EXPECT_EQ(Gs().FormatNumber(Gs()._tableInfo.boot_amount), c.most);
}

INSTANTIATE_TEST_SUITE_P(
    Balances, PrivateSlider,
    ::testing::Values(Case{7500, 0, "500", "7,500"}, Case{7499, 0, "500", "5,000"},
                      Case{50000, 25000, "25,000", "50,000"},
                      Case{12000, 25000, "10,000", "10,000"}, Case{50000, 2500, "3,000", "50,000"},
                      Case{1000000, 500000, "500", "200,000"}, Case{500, 0, "500", "500"}));

TEST_F(PrivateTable, BelowTheSmallestStakeTheAlertOpensInstead) {
  SetBalance(499);
  coinche::OpenPrivateTable(Canvas());
  Run(0.8);
  EXPECT_EQ(PrivateUI::Inst, nullptr);
  ASSERT_NE(AlertUI::Inst, nullptr);
  EXPECT_EQ(AlertUI::Inst->Title->GetText(), "Alert");
  EXPECT_EQ(AlertUI::Inst->Msg->GetText().rfind(
                "You do not have enough coins to create Private Table!", 0),
            0u);
  EXPECT_TRUE(AlertUI::Inst->ButtonObjs[4]->GetNode()->ActiveInHierarchy());
}

TEST_F(PrivateTable, TheTargetChosenSurvivesTheVisitAndReachesTheTable) {
  SetBalance(50000);
  ASSERT_NE(Open(), nullptr);
  EXPECT_TRUE(PrivateUI::Inst->_teamPoints[0]->ActiveSelf());
  Tap(world.Root()->FindDeep("Target2"));
  store.SetInt("probe", 1);
  world.input.BackKey();
  Run(0.6);
  ASSERT_EQ(PrivateUI::Inst, nullptr) << "Escape did not close the screen";
  EXPECT_EQ(store.Flushed().count("probe"), 1u) << "the store was not flushed when the screen went";

  ASSERT_NE(Open(), nullptr);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(PrivateUI::Inst->_teamPoints[i]->ActiveSelf(), i == 2) << i;
  Tap(world.Root()->FindDeep("More"));
  EXPECT_EQ(Shown(), "1,000");
  Tap(PrivateUI::Inst->playButton->GetNode());
  Run(1.5);
  ASSERT_EQ(world.SceneName(), "Play");
  EXPECT_EQ(Gs()._tableInfo.scorePoint, 1500);
  EXPECT_EQ(Gs()._tableInfo.boot_amount, 1000);
}

TEST_F(PrivateTable, ADoubleTapOnPlayLaunchesOnce) {
  struct Count : IQuestTracker {
    void UpdateQuest(QuestType t, int v) override { n += t == QuestType::_PlayGame ? v : 0; }
    int n = 0;
  } quests;
  Gs().hooks.quests = &quests;
  SetBalance(50000);
  ASSERT_NE(Open(), nullptr);
  eng::Button* play = PrivateUI::Inst->playButton;
  Tap(play->GetNode());
  play->Click();  // the same frame, past the busy indicator's dimmer
  Run(0.1);
  play->Click();
  Run(1.5);
  EXPECT_EQ(world.SceneName(), "Play");
  EXPECT_EQ(quests.n, 1);
}

}  // namespace
