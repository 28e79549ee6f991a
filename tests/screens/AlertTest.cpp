// The leave-table question on the table screen: what it asks, how it opens
// and closes, and what its two answers do.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "../scenarios/TableFixture.h"
#include "screens/AlertUI.h"
#include "screens/Preloader.h"
#include "state/GameLog.h"

namespace {

constexpr double kFrame = 1.0 / 60;

class LeaveAlert : public TableFixture {
 protected:
  void OpenAlert() {
    eng::Node* back = world.Root()->Find("Play/Back");
    ASSERT_NE(back, nullptr);
    world.input.Tap(back);
    ASSERT_NE(AlertUI::Inst, nullptr) << "no alert after pressing back";
    alert_ = AlertUI::Inst;
  }

  // The strings of the buttons the player can see.
  std::set<std::string> Shown() const {
    std::set<std::string> out;
    for (size_t i = 0; i < alert_->ButtonObjs.size(); ++i)
      if (alert_->ButtonObjs[i] && alert_->ButtonObjs[i]->GetNode()->ActiveInHierarchy())
        out.insert(AlertUI::kSlotStrings[i]);
    return out;
  }

  // A visible button by the caption the player reads on it.
  eng::Node* ButtonCaptioned(const std::string& caption) const {
    for (eng::Button* b : alert_->ButtonObjs) {
      if (!b || !b->GetNode()->ActiveInHierarchy()) continue;
      eng::Node* c = b->GetNode()->Find("Caption");
      if (c && c->Get<eng::Text>() && c->Get<eng::Text>()->GetText() == caption)
        return b->GetNode();
    }
    return nullptr;
  }

  void Press(const std::string& caption) {
    eng::Node* b = ButtonCaptioned(caption);
    ASSERT_NE(b, nullptr) << "no visible \"" << caption << "\" button";
    world.input.Tap(b);
  }

  float PanelScale() const { return alert_->_rect->localScale.x; }

  AlertUI* alert_ = nullptr;
};

// Seconds after the table starts: stakes, dealing, and the auction waiting on the user.
class LeaveAlertPhase : public LeaveAlert, public ::testing::WithParamInterface<double> {};

TEST_P(LeaveAlertPhase, BackAsksTheSameQuestionAndNoLeavesTheGameRunning) {
  StartTable(31, 500, 1000, 3);
  Run(GetParam());
  const int64_t chip = Gs().myProfile.chip;
  OpenAlert();
  EXPECT_EQ(alert_->Title->GetText(), "Alert");
  EXPECT_EQ(alert_->Msg->GetText(), "If you leave the table, You lose your boot amount.");
  EXPECT_EQ(Shown(), (std::set<std::string>{"leave", "no"}));

  // Opening: 0.2 s of nothing, then the background fades in and the panel grows.
  Run(0.2 - kFrame);
  EXPECT_EQ(PanelScale(), 0.f);
  EXPECT_EQ(alert_->_blurBG->alpha, 0.f);
  Run(0.5 + 2 * kFrame);
  EXPECT_FLOAT_EQ(PanelScale(), 1.f);
  EXPECT_FLOAT_EQ(alert_->_blurBG->alpha, 1.f);

  Press("no");
  Run(0.3 - 2 * kFrame);
  EXPECT_NE(AlertUI::Inst, nullptr) << "gone before the panel shrank";
  EXPECT_LT(PanelScale(), 1.f);
  Run(3 * kFrame);
  EXPECT_EQ(AlertUI::Inst, nullptr);
  EXPECT_EQ(world.Root()->FindDeep("AlertUI"), nullptr);

  // The table carried on: the deal ends with full hands, and the stake was taken only once.
  ASSERT_TRUE(RunUntil(
      [this] {
        for (auto& hand : Dist().model.deal.hands)
          if (hand.size() != 8) return false;
        return Dist().DeckRef->localScale.x == 0.f;
      },
      12));
  EXPECT_EQ(Gs().myProfile.chip, GetParam() < 1 ? chip - 500 : chip);
  EXPECT_FALSE(world.QuitRequested());
}

INSTANTIATE_TEST_SUITE_P(Phases, LeaveAlertPhase, ::testing::Values(0.5, 1.5, 4.5, 12.0));

// The back key does at the table what the back button does, and on the
// question what "no" does, with the same timings; the log shows both screens.
TEST_F(LeaveAlert, EscapeAsksAndEscapeAgainAnswersNo) {
  namespace fs = std::filesystem;
  const fs::path log = fs::path(testing::TempDir()) / ("leave-log-" + std::to_string(::getpid()) + ".jsonl");
  fs::remove(log);
  gamelog::Open(log.string());
  StartTable(31, 500, 1000, 3);
  Run(4.5);
  const int64_t chip = Gs().myProfile.chip;
  world.input.BackKey();
  world.input.BackKey();  // a second press in the same frame asks nothing more
  ASSERT_NE(AlertUI::Inst, nullptr) << "Escape at the table asked nothing";
  alert_ = AlertUI::Inst;
  EXPECT_EQ(alert_->Msg->GetText(), "If you leave the table, You lose your boot amount.");
  EXPECT_EQ(Shown(), (std::set<std::string>{"leave", "no"}));
  Run(kFrame);
  EXPECT_EQ(world.screens.Names(), (std::vector<std::string>{"PlayUI", "LeaveAlert"}));

  Run(0.2 - 2 * kFrame);
  EXPECT_EQ(PanelScale(), 0.f);
  Run(0.5 + 2 * kFrame);
  EXPECT_FLOAT_EQ(PanelScale(), 1.f);

  world.input.BackKey();
  Run(0.3 - 2 * kFrame);
  ASSERT_NE(AlertUI::Inst, nullptr) << "gone before the panel shrank";
  EXPECT_LT(PanelScale(), 1.f);
  world.input.BackKey();  // while it closes: neither a second "no" nor a new question
  Run(3 * kFrame);
  EXPECT_EQ(AlertUI::Inst, nullptr);
  EXPECT_EQ(world.screens.Names(), (std::vector<std::string>{"PlayUI"}));
  Run(2);
  EXPECT_EQ(Gs().myProfile.chip, chip);
  EXPECT_FALSE(world.QuitRequested());
  gamelog::Close();

  std::ifstream in(log);
  std::vector<std::string> seen;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(R"({"ev":"table")", 0) == 0)
      seen.push_back("table");
    else if (line.rfind(R"({"ev":"screen")", 0) == 0 || line.rfind(R"({"ev":"scene")", 0) == 0)
      seen.push_back(line);
  }
  fs::remove(log);
  EXPECT_EQ(seen, (std::vector<std::string>{R"({"ev":"scene","name":"Play"})", R"({"ev":"screen","push":"PlayUI"})",
                                            "table", R"({"ev":"screen","push":"LeaveAlert"})",
                                            R"({"ev":"screen","pop":"LeaveAlert"})"}));
}

// Opened once the launch's own busy indicator has switched itself off.
class LeaveAlertLater : public LeaveAlert {
 protected:
  void SetUp() override {
    StartTable(32, 500, 1000, 0);
    Run(16);
    ASSERT_NE(Preloader::Inst, nullptr);
    ASSERT_FALSE(Preloader::Inst->On());
    OpenAlert();
    Run(0.8);
  }
};

TEST_F(LeaveAlertLater, LeaveShowsTheBusyIndicatorThenGoesToTheDashboard) {
  Press("leave");
  const double pressed = world.clock.RealTime();
  EXPECT_TRUE(Preloader::Inst->On());

  // The other answer no longer counts once the player is leaving.
  Press("no");
  Run(0.35);
  EXPECT_FLOAT_EQ(PanelScale(), 1.f) << "the alert closed while leaving";

  // Without a lobby, reaching the dashboard ends the run.
  ASSERT_TRUE(RunUntil([this] { return world.QuitRequested(); }, 2));
  const double waited = world.clock.RealTime() - pressed;
  EXPECT_GE(waited, 0.6 - 1e-6);
  EXPECT_LE(waited, 0.8 + kFrame + 1e-6);
  EXPECT_EQ(world.ExitCode(), 0);
  EXPECT_EQ(Gs().myProfile.chip, 50000 - 500) << "the stake is not given back";
}

TEST_F(LeaveAlertLater, EscapeWhileLeavingIsIgnored) {
  Press("leave");
  world.input.BackKey();
  Run(0.35);
  EXPECT_FLOAT_EQ(PanelScale(), 1.f) << "the alert closed while leaving";
  EXPECT_EQ(world.screens.TopName(), "LeaveAlert");
  ASSERT_TRUE(RunUntil([this] { return world.QuitRequested(); }, 2));
}

TEST_F(LeaveAlertLater, LeaveWhileClosingIsIgnored) {
  Press("no");
  Press("leave");
  EXPECT_FALSE(Preloader::Inst->On()) << "a busy indicator for a departure that cannot happen";
  Run(0.5);
  EXPECT_EQ(AlertUI::Inst, nullptr);
  EXPECT_FALSE(Preloader::Inst->On());
  Run(1);
  EXPECT_FALSE(world.QuitRequested());
}

}  // namespace
