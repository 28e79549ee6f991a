// The score card: the "##" count on the table, the rows of finished deals,
// opening and closing, and what closing it after a deal sets going.
#include <gtest/gtest.h>

#include <array>
#include <ostream>

#include <string>
#include <vector>

#include "../scenarios/TableFixture.h"
#include "rules/Rules.h"
#include "services/AdmobManagar.h"
#include "state/Hooks.h"
#include "table/ScoreUI.h"
#include "table/WinUI.h"

namespace {

// Drives a real table whose dealing has been stopped, enters finished deals by hand and checks
// what the score card shows and sets going. A deal goes into the model first, then onto the card,
// and then DealOver runs on simulated time, opening the card and waiting for it to close. Closing
// leads to the next deal or, once a side has reached the target, to the result. Banner and
// interstitial calls are caught by a counter hooked into the game state, so tests can check their
// number and order.
class CountingAds : public IAdvertisingManager {
 public:
  void ShowBanner(AdPosition) override {}
  void destroyBanner() override {}
  void ShowInterstial() override { ++interstitials; }
  void HideShowBanner(bool show) override { banner.push_back(show); }
  int interstitials = 0;
  std::vector<bool> banner;  // every show (true) or hide (false), in order
};

// A table whose deal is stopped, with the score card built and an ad counter.
class ScoreTable : public TableFixture {
 protected:
  // The running deal is stopped so that it adds no rows or points of its own; what the tests see
  // then comes from the deals they enter. The ad counter is hooked in last, so calls made while
  // the table starts are not counted.
  void SetUp() override {
    StartTable(5);
    Dist().StopAllSequences();
    Dist().CancelInvoke();
    ASSERT_NE(ScoreUI::Inst, nullptr);
    Gs().hooks.advertising = &ads;
  }
  // The counter is a member of the fixture and is destroyed before the TableFixture base, so the
  // hook must stop pointing at it here.
  void TearDown() override {
    if (GS::Inst) GS::Inst->hooks.advertising = AdmobManagar::Inst;
  }
  ScoreUI& Score() { return *ScoreUI::Inst; }
  ScoreCard& Card() { return DistributUI::Inst->model.score; }

  // Closing the card after the last deal declares the result, and the
  // end-of-game panel opens.
  void CloseAndExpectTheResult() {
    // Needs the card open with a total on the target. The message is due within 0.1 s of the tap,
    // and the panel within 2.2 s.
    world.input.Tap(Score().closeButton->GetNode());
    Run(0.1);
    EXPECT_EQ(Dist()._centerText->GetText(), "Result Declaring ..");
    Run(2.1);
    ASSERT_NE(WinUI::Inst, nullptr);
    EXPECT_TRUE(WinUI::Inst->opened);
  }

  // Ends a deal as the controller does once it has judged the contract, and
  // lets the game go on from there as its flow does.
  void EndDeal(int us, int them, bool usHeld = true, bool made = true) {
    // Tricks and points get the same pair, so a row shows equal figures in both columns.
    // SetScoreCard is handed flags and no figures, so the deal has to be in the model before it is
    // called. DealOver only starts here; a test must Run for its effects to show.
    rules::DealSettlement s;
    s.usHold = usHeld;
    s.made = made;
    s.tricks = {us, them};
    s.points = {us, them};
    rules::EnterDeal(Dist().model.deal, s, Card(), Dist().model.rows);
    Score().SetScoreCard(usHeld, made, true);
    Dist().StartSequence(Dist().DealOver(), "DealOver");
  }

  CountingAds ads;
};

TEST(FormatHashHash, RoundsAndLeavesZeroEmpty) {
  // The value is rounded before the zero check: 0.4 becomes 0 and gives an empty text, while 0.6
  // becomes "1".
  const std::vector<std::pair<float, std::string>> cases = {
      {0.f, ""}, {0.4f, ""}, {0.6f, "1"}, {1.f, "1"}, {37.6f, "38"}, {162.f, "162"}};
  for (const auto& [v, text] : cases) {
    EXPECT_EQ(FormatHashHash(v), text) << v;
  }
}

TEST_F(ScoreTable, CountUpFromZeroShowsNothingUntilOne) {
  eng::Text* t = Score()._usRoundPoint;
  t->SetText("0");
  Score().RoundPointUpdate(true, 0, 2);
  // Steps one frame at a time for 1.5 s and keeps a text only when it differs from the last one
  // kept, so a skipped or repeated count would show. The starting "0" must give way to the empty
  // text at once.
  std::vector<std::string> seen;
  for (int i = 0; i < 90; ++i) {
    world.Step(1.0 / 60);
    if (seen.empty() || seen.back() != t->GetText()) seen.push_back(t->GetText());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"", "1", "2"}));
  EXPECT_EQ(Score()._themRoundPoint->GetText(), "0") << "the other side's count was touched";
}

struct RowCase {
  const char* name;
  bool usHeld;
  int contract;
  CardType trump;
  // Seat numbers, with -1 for nobody; 0 is a real seat, as the Coinched case uses it.
  int coincher, surcoincher;
  bool made;
  const char* attack;
  const char* contractText;
  const char* result;
};
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class ScoreRows : public ScoreTable, public ::testing::WithParamInterface<RowCase> {};

TEST_P(ScoreRows, RowShowsTheDeal) {
  const RowCase& p = GetParam();
  // The contract goes in before EndDeal, because the row takes its contract text from the deal as
  // it is entered.
  Dist().model.deal.contract.value = p.contract;
  Dist().model.deal.contract.suit = p.trump;
  Dist().model.deal.contract.coincher = p.coincher;
  Dist().model.deal.contract.surcoincher = p.surcoincher;
  EndDeal(120, 42, p.usHeld, p.made);

  ASSERT_EQ(Score()._scorecellParent->ChildCount(), 1);
  auto* cell = Score()._scorecellParent->Child(0)->Get<ScoreCell>();
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->_attackTxt->GetText(), p.attack);
  EXPECT_EQ(cell->_contractTxt->GetText(), p.contractText);
  EXPECT_EQ(cell->_pointsTxt->GetText(), "120 : 42");
  EXPECT_EQ(cell->_resultTxt->GetText(), p.result);
  EXPECT_EQ(cell->_scoreTxt->GetText(), "120 : 42");
  // Done is outlined green, Failed red.
  const eng::Color o = cell->_resultTxt->outlineColor;
  EXPECT_EQ(o, cell->_resultOutline);
  if (p.made)
    EXPECT_GT(o.g, o.r);
  else
    EXPECT_GT(o.r, o.g);
}

// A plain contract spells its suit out, as in "80 Hearts". Once coinched or surcoinched, the suit
// is cut to three letters to make room for "Coi." or "Sur.", and a surcoinche replaces the coinche
// mark instead of joining it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScoreRows,
    ::testing::Values(RowCase{"Plain", true, 80, CardType::L, -1, -1, true, "Us", "80 Hearts", "Done"},
                      RowCase{"Coinched", false, 80, CardType::L, 0, -1, false, "Them", "80 Hea. Coi.", "Failed"},
                      RowCase{"LongSuit", true, 100, CardType::S, 3, -1, true, "Us", "100 Dia. Coi.", "Done"},
                      RowCase{"Surcoinched", true, 110, CardType::K, 1, 0, false, "Us", "110 Spa. Sur.", "Failed"},
                      RowCase{"ClubsFits", false, 150, CardType::F, -1, -1, true, "Them", "150 Clubs", "Done"}),
    [](const auto& info) { return std::string(info.param.name); });

// Us get 210 + 0 = 210 and them 52 + 262 = 314. The checks follow without a Run, so the totals and
// the zeroed round counts must be on the table as soon as the deal is entered.
TEST_F(ScoreTable, TotalsAddUpAndTheTableShowsThem) {
  EndDeal(210, 52);
  EndDeal(0, 262, true, false);
  EXPECT_EQ(Card().usTotalPoint, 210);
  EXPECT_EQ(Card().themTotalPoint, 314);
  EXPECT_EQ(Card().usRoundPoint, 0);
  EXPECT_EQ(Card().TMPthemRoundPoint, 0);
  EXPECT_EQ(Score()._usTotal->GetText(), "210");
  EXPECT_EQ(Score()._themTotal->GetText(), "314");
  EXPECT_EQ(Score()._usRoundPoint->GetText(), "0");
  EXPECT_EQ(Score()._themRoundPoint->GetText(), "0");
}

TEST_F(ScoreTable, EmptyCardShowsItsMessageAndTheBannerMakesWay) {
  world.input.Tap(Score().openButton->GetNode());
  Run(0.6);
  EXPECT_TRUE(Score().isScoreOpen);
  EXPECT_TRUE(Score()._alertMsg->ActiveSelf());
  EXPECT_EQ(ads.banner, std::vector<bool>{false}) << "the banner stayed over the open card";
  world.input.Tap(Score().closeButton->GetNode());
  Run(0.6);
  EXPECT_FALSE(Score()._fullscorecanvas->GetNode()->ActiveSelf());
  EXPECT_EQ(ads.banner, (std::vector<bool>{false, true})) << "the banner did not come back";
  // No deal has ended yet, so this close must only hide the card. The same button after a deal
  // starts the next one.
  EXPECT_EQ(Card().roundNumber, 0) << "closing during play started a deal";

  EndDeal(100, 62);
  Run(1.6);
  EXPECT_TRUE(Score().isScoreOpen) << "the card opens by itself after a deal";
  EXPECT_FALSE(Score()._alertMsg->ActiveSelf());
}

TEST_F(ScoreTable, CardLeftOpenIsNotReopenedAndTheNextDealWaitsForTheClose) {
  world.input.Tap(Score().openButton->GetNode());
  Run(0.6);
  ASSERT_TRUE(Score().isScoreOpen);
  const int dealer = Gs()._Dealer;

  // Must come before EndDeal: with the card open, the draw for an interstitial is made as the deal
  // is entered. With that draw forced to miss, a count above zero can only come from the card
  // being opened a second time.
  world.Stream("effects").ForceNext({9});  // no interstitial on this deal
  EndDeal(100, 62);
  Run(5);
  EXPECT_EQ(ads.interstitials, 0) << "the open card was opened again";
  EXPECT_EQ(Card().roundNumber, 0) << "the next deal did not wait";
  EXPECT_TRUE(Score().isScoreOpen);

  world.input.Tap(Score().closeButton->GetNode());
  Run(0.1);
  EXPECT_EQ(Dist()._centerText->GetText(), "New Round Starting ..");
  Run(2.1);
  EXPECT_EQ(Card().roundNumber, 1);
  // The deal passes to the next seat and wraps round, so after seat 3 comes seat 0.
  EXPECT_EQ(Gs()._Dealer, (dealer + 1) % 4);
}

TEST_F(ScoreTable, EscapeClosesTheCardAsCloseDoesAndTheNextDealFollows) {
  const int dealer = Gs()._Dealer;
  world.random.ForceNext({9});
  EndDeal(100, 62);
  Run(1.6);
  ASSERT_TRUE(Score().isScoreOpen);
  EXPECT_EQ(world.screens.TopName(), "ScoreCard");
  const size_t clips = sound.played.size();

  world.input.BackKey();
  // Checked before any frame runs: the key itself must close the card, play one sound and bring
  // the banner back. The canvas gets 0.6 s to go inactive, and the next deal starts within 2.2 s,
  // as after a tap on Close.
  EXPECT_FALSE(Score().isScoreOpen);
  EXPECT_EQ(sound.played.size(), clips + 1) << "no button sound, unlike Close";
  EXPECT_EQ(ads.banner.back(), true) << "the banner did not come back";
  Run(0.1);
  EXPECT_EQ(world.screens.Names(), (std::vector<std::string>{"PlayUI"}));
  EXPECT_EQ(Dist()._centerText->GetText(), "New Round Starting ..");
  Run(0.5);
  EXPECT_FALSE(Score()._fullscorecanvas->GetNode()->ActiveSelf());
  Run(1.6);
  EXPECT_EQ(Card().roundNumber, 1);
  EXPECT_EQ(Gs()._Dealer, (dealer + 1) % 4);
}

TEST_F(ScoreTable, ReachingTheTargetDeclaresTheResult) {
  Card().usTotalPoint = 800;
  Card().themTotalPoint = 900;
  EndDeal(190, 110);  // 990 : 1010 against a target of 1000
  Run(1.6);
  ASSERT_TRUE(Score().isScoreOpen);
  EXPECT_EQ(ads.interstitials, 1);
  CloseAndExpectTheResult();
  // Still 0 because the result takes the place of a next deal.
  EXPECT_EQ(Card().roundNumber, 0);
}

TEST_F(ScoreTable, ATotalExactlyOnTheTargetEndsTheGame) {
  Card().usTotalPoint = 800;
  Card().themTotalPoint = 700;
  EndDeal(200, 0);  // 1000 : 700 against a target of 1000
  Run(1.6);
  CloseAndExpectTheResult();
  // The instance is tested again because a failed ASSERT inside CloseAndExpectTheResult returns
  // from that helper only, and this line would still run.
  EXPECT_TRUE(WinUI::Inst && WinUI::Inst->usWon);
}

// Deals entered while the user holds the card open bring an interstitial
// five times in ten, drawn for real.
TEST_F(ScoreTable, AnOpenCardBringsAnInterstitialHalfTheTime) {
  world.input.Tap(Score().openButton->GetNode());
  Run(0.6);
  ASSERT_TRUE(Score().isScoreOpen);
  // Taken after the tap, so an interstitial brought by opening the card does not count towards the
  // share.
  const int before = ads.interstitials;
  constexpr int kDeals = 300;
  // Enters deals directly instead of through EndDeal, so no DealOver sequence starts and the card
  // stays open. Over 300 even draws the standard deviation is about 8.7, so the limits of 120 and
  // 180 lie some 3.5 deviations from the expected 150.
  for (int i = 0; i < kDeals; ++i) {
    rules::DealSettlement s;
    s.usHold = true;
    s.made = true;
    rules::EnterDeal(Dist().model.deal, s, Card(), Dist().model.rows);
    Score().SetScoreCard(true, true, true);
  }
  const double share = static_cast<double>(ads.interstitials - before) / kDeals;
  EXPECT_GT(share, 0.4);
  EXPECT_LT(share, 0.6);
}

TEST_F(ScoreTable, EveryDealIsListedAndTheCardScrollsToOlderOnes) {
  constexpr int kDeals = 12;
  for (int i = 0; i < kDeals; ++i) EndDeal(100 + i, 62 - i);
  eng::Node* rows = Score()._scorecellParent;
  ASSERT_EQ(rows->ChildCount(), kDeals) << "a finished deal is missing";
  // Rows scrolled out of view stay as inactive children, so the child count gives all deals and
  // the active ones give the window.
  auto shown = [rows] {
    std::vector<std::string> out;
    for (int i = 0; i < rows->ChildCount(); ++i)
      if (rows->Child(i)->ActiveSelf()) out.push_back(rows->Child(i)->Get<ScoreCell>()->_pointsTxt->GetText());
    return out;
  };
  // The newest deals are in view, in order, as many as fit.
  auto inView = shown();
  ASSERT_EQ(inView.size(), static_cast<size_t>(ScoreUI::kVisibleRows));
  // Deals run from "100 : 62" to "111 : 51". Nine rows fit, so the window starts at index 12 - 9 =
  // 3, which is "103 : 59".
  EXPECT_EQ(inView.front(), "103 : 59");
  EXPECT_EQ(inView.back(), "111 : 51");
  ASSERT_TRUE(Score()._scrollBar->GetNode()->ActiveSelf());

  // A touch at the top of the bar brings the first deals back.
  Run(1.6);
  ASSERT_TRUE(Score().isScoreOpen);
  eng::Node* bar = Score()._scrollBar->GetNode();
  const eng::Rect r = bar->LocalRect();
  // One unit inside the upper edge, so the touch lands on the bar and not on its border. The point
  // is turned from the bar's own coordinates into world ones for the pointer.
  const eng::Vec2 top = bar->WorldMatrix().Apply({0, r.y + 1});
  world.input.PointerDown(0, top);
  world.input.PointerUp(0, top);
  inView = shown();
  ASSERT_EQ(inView.size(), static_cast<size_t>(ScoreUI::kVisibleRows));
  EXPECT_EQ(inView.front(), "100 : 62");
  EXPECT_EQ(Score().FirstShownRow(), 0);

  // With few deals there is nothing to scroll.
  Score().ScrollTo(5);
  // Starting at row 5 would leave only seven rows to show, so the position is held at 12 - 9 = 3,
  // the last one that fills the window.
  EXPECT_EQ(Score().FirstShownRow(), kDeals - ScoreUI::kVisibleRows);
}

// A whole game under the autoplayer, with the user also opening and closing
// the card by hand during the second deal's tricks: that close leaves the
// card's screen, gives Escape back to the table, and sets no deal going, so
// the second deal's end still waits for its own card to be closed.
TEST_F(TableFixture, ClosingTheCardByHandDuringPlayStartsNothing) {
  StartTable(8, 500, 100000, -1, true);
  TableModel& m = Dist().model;
  ScoreUI& score = *ScoreUI::Inst;
  ASSERT_TRUE(RunUntil([&] { return m.rows.size() == 1 && m.score.roundNumber == 1; }, 600));
  ASSERT_TRUE(RunUntil([&] { return m.deal.contract.fixed && m.deal.tricksPlayed >= 1; }, 600));

  world.input.Tap(score.openButton->GetNode());
  Run(0.6);
  ASSERT_TRUE(score.isScoreOpen);
  EXPECT_EQ(world.screens.TopName(), "ScoreCard");
  world.input.Tap(score.closeButton->GetNode());
  Run(0.1);
  EXPECT_FALSE(score.isScoreOpen);
  EXPECT_EQ(world.screens.Names(), std::vector<std::string>{"PlayUI"}) << "the closed card kept its screen";
  world.input.BackKey();
  Run(0.8);  // the question grows into place
  EXPECT_EQ(world.screens.TopName(), "LeaveAlert") << "Escape did not reach the table";
  world.input.BackKey();  // "no": the game goes on
  Run(0.6);
  EXPECT_EQ(world.screens.Names(), std::vector<std::string>{"PlayUI"});

  // The second deal ends; its card opens by itself and the third deal waits for it.
  ASSERT_TRUE(RunUntil([&] { return m.rows.size() == 2; }, 600));
  ASSERT_TRUE(RunUntil([&] { return score.isScoreOpen; }, 3));
  EXPECT_NE(Dist()._centerText->GetText(), "New Round Starting ..") << "the next deal did not wait for the card";
  EXPECT_EQ(m.score.roundNumber, 1);
  ASSERT_TRUE(RunUntil([&] { return m.score.roundNumber == 2; }, 10)) << "closing the card started nothing";
}

// A tap on a row opens how that deal was scored; a second tap, a tap on the
// breakdown or Escape puts it away, and only then does Escape close the card.
struct BreakdownCase {
  const char* name;
  bool usHeld, made;
  int value;
  CardType suit;
  bool coinched, surcoinched;
  int lastTrickSeat, beloteSeat;  // -1 none
  bool capot;
  std::array<int, 2> tricks, points;
  // Card points, last trick, belote, capot and the points column, Us then Them.
  std::array<std::array<std::string, 2>, 5> lines;
  std::string contract, multiplier;
};
void PrintTo(const BreakdownCase& c, std::ostream* os) { *os << c.name; }

class ScoreBreakdown : public ScoreTable, public ::testing::WithParamInterface<BreakdownCase> {};

TEST_P(ScoreBreakdown, ATapOnARowShowsHowTheDealWasScored) {
  const BreakdownCase& c = GetParam();
  EndDeal(100, 62);  // an earlier deal, so the row tapped is not the only one
  DealModel& deal = Dist().model.deal;
  deal.tricksPlayed = 8;
  deal.first = c.lastTrickSeat;
  deal.contract.value = c.value;
  deal.contract.suit = c.suit;
  deal.contract.holder = c.usHeld ? 0 : 1;
  deal.contract.coincher = c.coinched ? (c.usHeld ? 1 : 0) : -1;
  deal.contract.surcoincher = c.surcoinched ? 0 : -1;
  rules::DealSettlement st;
  st.usHold = c.usHeld;
  st.made = c.made;
  st.capot = c.capot;
  st.beloteSide = c.beloteSeat >= 0 ? c.beloteSeat % 2 : -1;
  st.tricks = c.tricks;
  st.points = c.points;
  rules::EnterDeal(deal, st, Card(), Dist().model.rows);
  Score().SetScoreCard(c.usHeld, c.made, false);
  Run(1.6);
  ASSERT_TRUE(Score().isScoreOpen);
  const ScoreBreakdownView& v = Score().breakdown;
  EXPECT_FALSE(v.root->ActiveInHierarchy());

  eng::Node* row = Score()._scorecellParent->Child(1);
  world.input.Tap(row);
  world.Step(1.0 / 60);
  ASSERT_TRUE(v.root->ActiveInHierarchy()) << "the tap on the row opened nothing";
  EXPECT_EQ(Score().BreakdownShown(), 1);
  EXPECT_EQ(v.title->GetText(), "Deal 2");
  for (int i = 0; i < 5; ++i)
    for (int side = 0; side < 2; ++side)
      EXPECT_EQ(v.sides[i][side]->GetText(), c.lines[i][side]) << "line " << i << ", side " << side;
  EXPECT_EQ(v.contract->Plain(), c.contract);
  EXPECT_EQ(v.multiplier->GetText(), c.multiplier);
  EXPECT_EQ(v.score[0]->GetText(), std::to_string(c.points[0]));
  EXPECT_EQ(v.score[1]->GetText(), std::to_string(c.points[1]));

  // A tap on the breakdown puts it away; the first row opens its own.
  world.input.Tap(v.title->GetNode());
  world.Step(1.0 / 60);
  EXPECT_FALSE(v.root->ActiveInHierarchy());
  world.input.Tap(Score()._scorecellParent->Child(0));
  world.Step(1.0 / 60);
  EXPECT_EQ(Score().BreakdownShown(), 0);
  EXPECT_EQ(v.title->GetText(), "Deal 1");
  EXPECT_EQ(v.score[0]->GetText(), "100");

  // Escape takes the breakdown away first, the card next.
  world.input.BackKey();
  world.Step(1.0 / 60);
  EXPECT_FALSE(v.root->ActiveInHierarchy());
  EXPECT_TRUE(Score().isScoreOpen) << "Escape closed the card under the breakdown";
  world.input.BackKey();
  world.Step(1.0 / 60);
  EXPECT_FALSE(Score().isScoreOpen);
}

// Us: seats 0 and 2; Them: 1 and 3. "–" for a bonus the side did not have.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScoreBreakdown,
    ::testing::Values(
        BreakdownCase{"MadeByUs", true, true, 100, CardType::L, false, false, 2, -1, false,
                      {130, 32}, {230, 32},
                      {{{"120", "32"}, {"10", "\u2013"}, {"\u2013", "\u2013"}, {"\u2013", "\u2013"}, {"130", "32"}}},
                      "100 Hearts by Us: made", "\u00d71"},
        BreakdownCase{"CoinchedFailedWithOurBelote", false, false, 80, CardType::F, true, false, 3, 2, false,
                      {122, 60}, {342, 0},
                      {{{"102", "50"}, {"\u2013", "10"}, {"20", "\u2013"}, {"\u2013", "\u2013"}, {"122", "60"}}},
                      "80 Clubs by Them: failed", "\u00d72 (coinched)"},
        BreakdownCase{"SurcoinchedCapot", true, true, 90, CardType::K, true, true, 0, -1, true, {252, 0},
                      {342, 0},
                      {{{"152", "0"}, {"10", "\u2013"}, {"\u2013", "\u2013"}, {"90", "\u2013"}, {"252", "0"}}},
                      "90 Spades by Us: made", "\u00d74 (surcoinched)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
