// The real table screen drawn by the front end once the hands are sorted, read
// back from the screenshot: felt, four seats, the user's eight cards face up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "hand/CardCell.h"
#include "platform/sdl/Frontend.h"
#include "scenarios/TableFixture.h"
#include "screens/SettingUI.h"
#include "sdl/PixelTools.h"
#include "state/TableEvents.h"
#include "rules/Rules.h"
#include "hand/UserOptions.h"
#include "table/AuctionRecap.h"
#include "table/LastTrickUI.h"
#include "table/ScoreUI.h"

namespace {

bool Greenish(Rgb c) {
  return c.g > c.r + 15 && c.g > c.b + 5;
}
bool NearWhite(Rgb c) {
  return c.r > 225 && c.g > 225 && c.b > 215;
}
bool Golden(Rgb c) {
  return c.r > 150 && c.g > 110 && c.b < c.g - 40;
}
bool Red(Rgb c) {
  return c.r > 150 && c.g < 70 && c.b < 70;
}

// The share of a box of pixels around `centre` that passes `test`, in percent.
template <class Test>
int Share(const Png& png, eng::Vec2 centre, int halfW, int halfH, Test test) {
  int hit = 0, n = 0;
  for (int dy = -halfH; dy <= halfH; dy += 3)
    for (int dx = -halfW; dx <= halfW; dx += 3, ++n)
      hit += test(png.At(int(centre.x) + dx, int(centre.y) + dy));
  return hit * 100 / n;
}

// A table drawn through the headless software renderer.
class TableScreenshot : public TableFixture {
 protected:
  std::unique_ptr<eng::sdl::Frontend> Frontend() { return HeadlessFrontend(world); }
};

TEST_F(TableScreenshot, SortedHandIsDrawnOnTheFelt) {
  TempDir dir;
  auto frontend = Frontend();
  ASSERT_NE(frontend, nullptr);
  const std::string shot = dir / "sorted.png";
  bool saved = false;
  world.onMoment = [&](const std::string& moment) {
    if (moment == "sorted" && !saved) saved = frontend->SaveScreenshot(shot);
  };
  StartTable(21);
  ASSERT_TRUE(RunUntil([&] { return saved; }, 30)) << "no screenshot when the hand was sorted";
  world.onMoment = nullptr;

  Png png(shot);
  ASSERT_TRUE(png.Ok());
  ASSERT_EQ(png.W(), 1280);
  ASSERT_EQ(png.H(), 720);

  // Most of the table is felt.
  int green = 0, samples = 0;
  for (int y = 0; y < 720; y += 8)
    for (int x = 0; x < 1280; x += 8, ++samples) green += Greenish(png.At(x, y));
  EXPECT_GT(green * 100 / samples, 50);

  // Each of the user's cards shows a white face where its view lies.
  ASSERT_EQ(Dist().UserCards.size(), 8u);
  for (CardCell* v : Dist().UserCards) {
    const eng::Vec2 c = eng::Input::CentreOf(v->GetNode());
    int white = 0, n = 0;
    for (int dy = -50; dy <= 50; dy += 10)
      for (int dx = -40; dx <= 40; dx += 10, ++n)
        white += NearWhite(png.At(int(c.x) + dx, int(c.y) + dy));
    EXPECT_GT(white * 100 / n, 30) << v->_card->card_name << " at " << c.x << "," << c.y;
  }

  // The four seats are drawn over the felt: each name plate is a dark panel.
  for (int k = 0; k < 4; ++k) {
    const eng::Vec2 c = eng::Input::CentreOf(Play()._players[k]->GetNode());
    int dark = 0, n = 0;
    for (int dy = 66; dy <= 100; dy += 4)
      for (int dx = -80; dx <= 80; dx += 8, ++n) {
        const Rgb p = png.At(int(c.x) + dx, int(c.y) + dy);
        dark += p.r < 70 && p.g < 80 && p.b < 70;
      }
    EXPECT_GT(dark * 100 / n, 40) << "seat " << k;
  }
}

TEST_F(TableScreenshot, TheSettingsOpenOverTheTable) {
  TempDir dir;
  auto frontend = Frontend();
  ASSERT_NE(frontend, nullptr);
  StartTable(21);
  Run(3);
  eng::Node* button = Play().GetNode()->Find("Setting");
  ASSERT_NE(button, nullptr);
  world.input.Tap(button);
  Run(1.2);
  ASSERT_NE(SettingUI::Inst, nullptr);
  const std::string shot = dir / "table_settings.png";
  ASSERT_TRUE(frontend->SaveScreenshot(shot));
  Png png(shot);
  ASSERT_TRUE(png.Ok());
  // The sound switch's green tick is drawn above the table.
  const eng::Vec2 c = eng::Input::CentreOf(SettingUI::Inst->soundButton->GetNode());
  int tick = 0, n = 0;
  for (int dy = -16; dy <= 16; dy += 4)
    for (int dx = -16; dx <= 16; dx += 4, ++n) {
      const Rgb p = png.At(int(c.x) + dx, int(c.y) + dy);
      tick += p.g > 120 && p.g > p.r + 40 && p.g > p.b + 30;
    }
  EXPECT_GT(tick * 100 / n, 10);
  if (const char* keep = std::getenv("COINCHE_SCREENSHOT_DIR"); keep && *keep)
    std::filesystem::copy_file(shot, std::string(keep) + "/table_settings.png",
                               std::filesystem::copy_options::overwrite_existing);
}

TEST_F(TableScreenshot, TheLastTrickShowsItsFourCardsAndItsWinner) {
  TempDir dir;
  auto frontend = Frontend();
  ASSERT_NE(frontend, nullptr);
  int won = 0;
  auto sub = table::Notices().trickWon.Subscribe([&](const table::TrickWon&) { ++won; });
  StartTable(21, 500, 1500, -1, true);
  ASSERT_TRUE(RunUntil([&] { return won == 1; }, 300));
  Run(1.0);  // the next trick is under way on the table beneath
  world.input.Key("L");
  world.Step(1.0 / 60);
  LastTrickUI& ui = *LastTrickUI::Inst;
  ASSERT_TRUE(ui.Showing());
  auto png = SaveShot(*frontend, dir, "last_trick");
  for (int k = 0; k < 4; ++k) {
    // Each card's face is bright where that seat's card lies.
    const eng::Vec2 at = eng::Input::CentreOf(ui.cards[k]->GetNode());
    EXPECT_GT(Share(*png, at, 24, 30, NearWhite), 25) << "seat " << k;
  }
  // The winner's name alone is written in gold on its card's tag.
  for (int k = 0; k < 4; ++k) {
    const eng::Vec2 tag = eng::Input::CentreOf(ui.names[k]->GetNode());
    const int gold = Share(*png, tag, 40, 8, Golden);
    if (k == ui.LastWinner())
      EXPECT_GT(gold, 3) << "the winner's name is not golden";
    else
      EXPECT_EQ(gold, 0) << "seat " << k << " is marked as the winner";
  }
}

TEST_F(TableScreenshot, TheTargetAndTheCoinchedContractsChip) {
  TempDir dir;
  auto frontend = Frontend();
  ASSERT_NE(frontend, nullptr);
  StartTable(21, 1000, 1500);
  Run(3.5);  // past the stake
  Dist().StopAllSequences();
  Contract& c = Dist().model.deal.contract;
  c.holder = 1;
  c.value = 110;
  c.suit = CardType::S;
  c.coincher = 0;
  Dist().ShowTrump();
  Run(0.7);
  auto png = SaveShot(*frontend, dir, "target_and_coinche");
  HUDPlayer* holder = Play()._players[1];
  EXPECT_EQ(holder->_multiplierTxt->GetText(), "\u00D72");
  const eng::Vec2 chip = eng::Input::CentreOf(holder->_multiplierChip);
  EXPECT_GT(Share(*png, chip, 18, 10, Red) + Share(*png, chip, 18, 10, NearWhite), 70)
      << "no chip drawn";
  EXPECT_GT(Share(*png, chip, 18, 10, Red), 30);
  // The target's gold letters in the score panel.
  const eng::Vec2 target = eng::Input::CentreOf(Play().TargetText->GetNode());
  EXPECT_GT(Share(*png, target, 40, 8, Golden), 5) << "no target drawn";
}

// The bidding panel with its fine steps, and the recap of the auction so far
// on its cream card at the top right.
TEST_F(TableScreenshot, TheBiddingPanelAndTheAuctionRecap) {
  TempDir dir;
  auto frontend = Frontend();
  ASSERT_NE(frontend, nullptr);
  StartTable(21, 500, 1000, 2);  // seat 3 speaks first, then the user
  ASSERT_TRUE(RunUntil([] { return UserOptions::Inst && UserOptions::Inst->_optionsObj->ActiveSelf(); }, 30));
  Run(0.5);
  UserOptions& p = *UserOptions::Inst;
  world.input.Tap(p.plusButton->GetNode());
  Run(0.2);
  auto png = SaveShot(*frontend, dir, "bidding_panel");
  AuctionRecap& recap = *AuctionRecap::Inst;
  ASSERT_TRUE(recap.Showing());
  EXPECT_FALSE(recap.SaidBy(3).empty());
  // The recap's card is cream under its lines, with dark writing on the first.
  const eng::Vec2 card = eng::Input::CentreOf(recap.view);
  EXPECT_GT(Share(*png, {card.x, card.y + 40}, 140, 10, NearWhite), 40) << "no recap card drawn";
  const eng::Vec2 line = eng::Input::CentreOf(recap.said[0]->GetNode());
  EXPECT_GT(Share(*png, {line.x - 60, line.y}, 30, 6, [](Rgb c) { return c.r + c.g + c.b < 300; }), 3)
      << "the first speaker's words are not drawn";
  // The − and + are blue buttons either side of the track.
  for (eng::Button* b : {p.minusButton, p.plusButton}) {
    const eng::Vec2 at = eng::Input::CentreOf(b->GetNode());
    EXPECT_GT(Share(*png, {at.x - 12, at.y}, 6, 12, [](Rgb c) { return c.b > c.r + 60; }), 40);
  }
}

// After a robot's coinche: the caption is dark on the cream card, and the
// contract shows with its ×2.
TEST_F(TableScreenshot, TheSurcoinchePanelReads) {
  TempDir dir;
  auto frontend = Frontend();
  ASSERT_NE(frontend, nullptr);
  StartTable(21);
  Run(3.5);
  Dist().StopAllSequences();
  Contract& c = Dist().model.deal.contract;
  c.holder = 0;
  c.value = 120;
  c.suit = CardType::L;
  c.coincher = 3;
  Dist().StartSequence(Dist().CoincheUser(), "CoincheUser");
  ASSERT_TRUE(RunUntil([] { return UserOptions::Inst && UserOptions::Inst->_coincherOptionObj->ActiveSelf(); }, 5));
  Run(0.5);
  auto png = SaveShot(*frontend, dir, "surcoinche_panel");
  UserOptions& p = *UserOptions::Inst;
  auto dark = [](Rgb c) { return c.r + c.g + c.b < 330; };
  const eng::Vec2 caption = eng::Input::CentreOf(p._coincheTxt->GetNode());
  EXPECT_GT(Share(*png, caption, 120, 10, dark), 5) << "the caption does not stand out of the card";
  const eng::Vec2 times = eng::Input::CentreOf(p.coinchedTimes->GetNode());
  EXPECT_GT(Share(*png, times, 20, 10, Red), 30) << "no x2 chip";
}

// A row's breakdown over the score card.
TEST_F(TableScreenshot, TheScoreBreakdown) {
  TempDir dir;
  auto frontend = Frontend();
  ASSERT_NE(frontend, nullptr);
  StartTable(21);
  Run(3.5);
  Dist().StopAllSequences();
  DealModel& deal = Dist().model.deal;
  deal.tricksPlayed = 8;
  deal.first = 2;
  deal.contract.holder = 0;
  deal.contract.value = 100;
  deal.contract.suit = CardType::S;
  deal.contract.coincher = 1;
  rules::DealSettlement st;
  st.usHold = true;
  st.made = true;
  st.beloteSide = 0;
  st.tricks = {142, 40};
  st.points = {242, 40};
  rules::EnterDeal(deal, st, Dist().model.score, Dist().model.rows);
  ScoreUI& score = *ScoreUI::Inst;
  score.SetScoreCard(true, true, false);
  Run(1.8);
  world.input.Tap(score._scorecellParent->Child(0));
  Run(0.1);
  auto png = SaveShot(*frontend, dir, "score_breakdown");
  ASSERT_TRUE(score.breakdown.root->ActiveInHierarchy());
  const eng::Vec2 at = eng::Input::CentreOf(score.breakdown.root);
  EXPECT_GT(Share(*png, {at.x + 250, at.y}, 10, 100, Greenish), 60) << "no breakdown panel";
  const eng::Vec2 total = eng::Input::CentreOf(score.breakdown.score[0]->GetNode());
  EXPECT_GT(Share(*png, total, 20, 8, Golden), 5) << "the deal's score is not drawn";
}

}  // namespace
