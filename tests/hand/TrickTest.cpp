// Trick play and the end of a deal: playable cards, the winning card, the
// pause before a full trick is collected, trick and deal scoring, and
// invariants over whole seeded deals played by the autoplayer.
#include <gtest/gtest.h>

#include <ostream>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "../scenarios/TableFixture.h"
#include "hand/CardCell.h"
#include "hand/Views.h"
#include "rules/Rules.h"
#include "platform/Json.h"
#include "state/GameLog.h"
#include "state/Utilities.h"
#include "table/ScoreUI.h"

namespace {

// The tints a card picture is compared with: white for a playable or plain card, grey for one that
// may not be played, pale yellow for the card winning the trick.
const eng::Color kWhite = coinche::HexToColor("FFFFFFFF");
const eng::Color kGrey = coinche::HexToColor("BABABAFF");
const eng::Color kPaleYellow = coinche::HexToColor("FFFFAAFF");

// A table whose deal has been stopped, so a test can lay out its own hands and tricks.
class StillTable : public TableFixture {
 protected:
  // Seed 11 only brings the table up. The running sequences and pending invokes are stopped first,
  // so none of them goes on dealing or playing while a test arranges cards by hand.
  void SetUp() override {
    StartTable(11);
    Dist().StopAllSequences();
    Dist().CancelInvoke();
    ASSERT_NE(ScoreUI::Inst, nullptr);
    // The nodes are destroyed before the list is emptied because the list is the way to reach
    // them. Views and model hands are both cleared, so the two start equally empty.
    for (CardCell* v : Dist().UserCards) world.Destroy(v->GetNode());
    Dist().UserCards.clear();
    for (auto& hand : Dist().model.deal.hands) hand.clear();
  }

  void TearDown() override {
    // The views go before the cards they show.
    Dist().UserCards.clear();
    // The trick and the view list hold plain pointers into the cards this fixture owns, so both
    // are emptied while those cards still exist.
    Dist()._4DeckCardlist.clear();
    Dist().model.deal.trick.clear();
    // A Ref turns false once its node is gone, so views already removed by a collected trick are
    // skipped here.
    for (auto& n : views_)
      if (n) world.Destroy(n.Get());
    // One more frame runs after the destroy calls while cards_ is still alive. The cards
    // themselves are freed only with the fixture.
    world.Step(1.0 / 60);
  }

  // Makes a card from a name such as "S_12", set up for the trump of the moment. Each card is
  // allocated on its own, so the returned pointer stays good when cards_ grows; the fixture keeps
  // ownership.
  CARD* Card(const std::string& name) {
    cards_.push_back(std::make_unique<CARD>());
    cards_.back()->setCardDetail(name);
    cards_.back()->CardReInit(Dist().model.deal.contract.suit);
    return cards_.back().get();
  }

  // Cards may be made before or after this call: those that exist are set up again here, and later
  // ones read the new trump in Card().
  void SetTrump(CardType t) {
    Dist().model.deal.contract.suit = t;
    Dist().model.deal.contract.fixed = true;
    for (auto& c : cards_) c->CardReInit(t);
  }

  // Makes the on-screen view of a card under the given parent. The checks are EXPECT because an
  // ASSERT cannot be used in a function that returns a value, hence the explicit null return. The
  // node is recorded for TearDown, and the view only borrows the card.
  CardCell* View(CARD* card, eng::Node* parent) {
    eng::Node* n = world.Instantiate(Dist().CardPrefeb, parent);
    EXPECT_NE(n, nullptr);
    CardCell* v = n ? n->Get<CardCell>() : nullptr;
    EXPECT_NE(v, nullptr);
    if (!v) return nullptr;
    views_.emplace_back(n);
    v->_card = card;
    return v;
  }

  // Adds the card to seat 0's hand in the model and to the user's views together, keeping the two
  // lists the same length and order. Several tests call it just so that the user still holds a
  // card, which makes the trick on the table not the last one.
  CardCell* HandCard(const std::string& name) {
    CARD* c = Card(name);
    Dist().model.deal.hands[0].push_back(c);
    CardCell* v = View(c, Dist().UserCardParent);
    Dist().UserCards.push_back(v);
    return v;
  }

  // Plays a card onto the table as the controller does, with its view.
  void Lay(CARD* c, int seat) {
    // The seat is set before the card joins the trick. Trick and view list grow together, so index
    // k means the same card in both, and the highlight is refreshed last, when the new card is in
    // each of them.
    c->_deckindex = seat;
    rules::AddToTrick(Dist().model.deal.trick, c, Dist().model.deal.contract.Trump());
    Dist()._4DeckCardlist.push_back(View(c, Dist().DeckcardParent));
    Dist().SetHighCardShadow();
  }

  // The picture of the label flying over the table, "" when none flies.
  std::string FlyingLabel() {
    // Labels already marked for destruction are passed over, as they can still be among the
    // children until the frame ends. The first remaining label with a picture gives the answer.
    for (auto& c : Dist().LabelParent->Children())
      if (auto* l = c->GetInChildren<TurnLabel>(); l && !c->PendingDestroy() && l->_lbl && l->_lbl->picture)
        return l->_lbl->picture->name;
    return "";
  }

  // Owns the cards; hands, trick and views only point at them. It is declared before views_, so it
  // is destroyed after it.
  std::vector<std::unique_ptr<CARD>> cards_;
  std::vector<eng::Ref<eng::Node>> views_;
};

// ---- Which of the user's cards may be played ----

struct PlayableCase {
  // One hand and the card led against it; playable names the subset of the hand that must stay
  // enabled, and the remaining cards must be greyed.
  const char* name;
  const char* led;  // "" when the user leads
  std::vector<std::string> hand;
  std::set<std::string> playable;
};
void PrintTo(const PlayableCase& c, std::ostream* os) { *os << c.name; }

class PlayableCards : public StillTable, public ::testing::WithParamInterface<PlayableCase> {};

// Clubs are trump throughout, so the cases also show that trump gives no extra right or duty: a
// hand able to follow may not trump, and a hand that cannot follow may play anything.
TEST_P(PlayableCards, FollowTheLedSuitWhenPossible) {
  const PlayableCase& p = GetParam();
  SetTrump(CardType::F);
  for (const auto& n : p.hand) HandCard(n);
  // An empty led string means no card is laid and the user leads. Otherwise the card comes from
  // seat 3, the seat just before the user's.
  if (*p.led) Lay(Card(p.led), 3);

  // With false, the hand is judged against the trick as it lies, so this must come after the led
  // card. The later call with true has to lift the restriction although that card is still on the
  // table.
  Dist().UpdateUserCards(false);
  for (CardCell* v : Dist().UserCards) {
    const bool want = p.playable.count(v->_card->card_name) > 0;
    EXPECT_EQ(v->card_Btn->interactable, want) << v->_card->card_name;
    EXPECT_EQ(v->card_Img->color, want ? kWhite : kGrey) << v->_card->card_name;
  }

  // After a throw the hand is reset: every card playable and white again.
  Dist().UpdateUserCards(true);
  for (CardCell* v : Dist().UserCards) {
    EXPECT_TRUE(v->card_Btn->interactable) << v->_card->card_name;
    EXPECT_EQ(v->card_Img->color, kWhite) << v->_card->card_name;
  }
}

// With K_10 led, a hand holding K_8 and K_13 may play only those two, and the trump F_11 is
// refused. Without any K, all four cards are offered, plain suits and trumps alike.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayableCards,
    ::testing::Values(
        PlayableCase{"Lead", "", {"L_7", "K_9", "S_11", "F_14"}, {"L_7", "K_9", "S_11", "F_14"}},
        PlayableCase{"FollowSpades", "K_10", {"L_7", "K_8", "K_13", "S_9", "F_11"}, {"K_8", "K_13"}},
        PlayableCase{"VoidInSpades", "K_10", {"L_7", "S_9", "F_11", "F_14"}, {"L_7", "S_9", "F_11", "F_14"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The winning card ----

struct WinnerCase {
  // Entry i of winnerAfterEach is the winner once i + 1 cards lie on the table, so both lists must
  // have the same length.
  const char* name;
  CardType trump;
  std::vector<std::string> played;
  std::vector<int> winnerAfterEach;  // index into played
};
void PrintTo(const WinnerCase& c, std::ostream* os) { *os << c.name; }

class WinningCard : public StillTable, public ::testing::WithParamInterface<WinnerCase> {};

// After each card, every card laid so far is checked, not just the new one. This catches a former
// winner that keeps its mark as well as a new winner that fails to get one.
TEST_P(WinningCard, MovesOnlyToACardThatBeatsIt) {
  const WinnerCase& p = GetParam();
  SetTrump(p.trump);
  std::vector<CARD*> played;
  for (size_t i = 0; i < p.played.size(); ++i) {
    played.push_back(Card(p.played[i]));
    Lay(played.back(), static_cast<int>(i));
    for (size_t k = 0; k <= i; ++k)
      EXPECT_EQ(played[k]->isHigh, static_cast<int>(k) == p.winnerAfterEach[i])
          << "after " << p.played[i] << ", card " << p.played[k];
  }
  // The trick must keep the order of play. The colour check below relies on it, since it pairs
  // view k with played card k.
  ASSERT_EQ(Dist().model.deal.trick, played);
  for (size_t k = 0; k < played.size(); ++k)
    EXPECT_EQ(Dist()._4DeckCardlist[k]->card_Img->color,
              static_cast<int>(k) == p.winnerAfterEach.back() ? kPaleYellow : kWhite)
        << p.played[k];
}

// In ThirdSuitNeverWins, S is led and K is trump: L_14 is neither, so S_7 still wins, until S_8
// beats it within the suit. The nine beats the ace only as a trump, and in a plain suit the ten
// beats the king and the jack stays below both.
INSTANTIATE_TEST_SUITE_P(
    Cases, WinningCard,
    ::testing::Values(
        // Hearts led under clubs: the 7 of clubs trumps, the ace of hearts cannot, the jack overtrumps.
        WinnerCase{"TrumpThenOvertrump", CardType::F, {"L_10", "F_7", "L_14", "F_11"}, {0, 1, 1, 3}},
        WinnerCase{"TrumpNineOverTrumpAce", CardType::L, {"L_14", "L_9"}, {0, 1}},
        WinnerCase{"ThirdSuitNeverWins", CardType::K, {"S_7", "L_14", "S_8"}, {0, 0, 2}},
        WinnerCase{"LowerTrumpStaysBelow", CardType::K, {"L_14", "K_11", "K_9"}, {0, 1, 1}},
        WinnerCase{"PlainTenOverKing", CardType::K, {"S_13", "S_10", "S_11"}, {0, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The full trick ----

TEST_F(StillTable, FullTrickWaitsWithNoGlowBeforeItIsCollected) {
  // A trick of 11 points is collected as a sequence, with the state looked at during the pause and
  // again after it.
  SetTrump(CardType::K);
  HandCard("L_7");  // the user still holds a card: not the last trick
  const char* trick[4] = {"S_7", "S_14", "S_8", "S_9"};
  // The seats run 2, 3, 0, 1, so the ace, second in the list, belongs to seat 3.
  for (int i = 0; i < 4; ++i) Lay(Card(trick[i]), (2 + i) % 4);  // seat 3 wins with the ace
  Dist().model.deal.first = 2;
  Dist().model.deal.contract.fixed = true;
  // Every glow is switched on beforehand; otherwise finding them off later would prove nothing.
  for (auto* p : Play()._players) p->_playerGlowObj->SetActive(true);

  Dist().StartSequence(Dist().CollectTrick());
  Run(0.1);
  for (auto* p : Play()._players) {
    EXPECT_FALSE(p->_playerGlowObj->ActiveSelf());
  }
  // The winning card is marked with its player's name while the trick waits.
  ASSERT_TRUE(Dist().WinnerMark->ActiveSelf());
  // The mark must lie near the table slot of seat 3, the winner. The half-unit tolerance allows it
  // a small offset from the card.
  EXPECT_NEAR(Dist().WinnerMark->WorldPosition().x, Dist().deckCardRef[3].position.x, 0.5f);
  EXPECT_NEAR(Dist().WinnerMark->WorldPosition().y, Dist().deckCardRef[3].position.y, 0.5f);
  EXPECT_TRUE(Dist().WinnerTag->ActiveSelf());
  EXPECT_EQ(Dist().WinnerName->GetText(), Play()._players[3]->_playerName->GetText());
  // The runs add up: at about 0.95 s the trick must still be uncounted, and at about 1.55 s it
  // must be counted and its mark gone.
  Run(0.85);
  EXPECT_EQ(Dist().model.deal.first, 2) << "collected before the pause was over";
  Run(0.6);
  EXPECT_EQ(Dist().model.deal.first, 3) << "the winner leads the next trick";
  EXPECT_FALSE(Dist().WinnerMark->ActiveSelf()) << "the mark outlived the trick";
  EXPECT_FALSE(Dist().WinnerTag->ActiveSelf());
  // Only the ace counts here: 0 + 11 + 0 + 0 for seats 1 and 3. The card left in the user's hand
  // keeps the last trick's 10 out of it.
  EXPECT_EQ(DistributUI::Inst->model.score.themRoundPoint, 11);
}

// Once counted, a trick's cards stay 0.5 s on their way to the winner; the
// last trick's stay 1.5 s before the contract is judged.
struct TrickStayCase {
  // tricksPlayed is the number of tricks before the one on the table, so 7 makes it the eighth and
  // last. The stay is in seconds from the moment the trick is counted.
  const char* name;
  int tricksPlayed;
  double stay;
};
void PrintTo(const TrickStayCase& c, std::ostream* os) { *os << c.name; }

class TrickStay : public StillTable, public ::testing::WithParamInterface<TrickStayCase> {};

// The clock for the stay starts when the lead passes to the winner, not when the sequence starts,
// so the pause before the count does not blur the measurement.
TEST_P(TrickStay, CardsGoOnlyAfterTheirStay) {
  const TrickStayCase& c = GetParam();
  SetTrump(CardType::K);
  const bool last = c.tricksPlayed == 7;
  // The user's hand must agree with the trick count: it is empty for the last trick and holds a
  // card for any other.
  if (!last) HandCard("L_7");
  const char* trick[4] = {"S_7", "S_14", "S_8", "S_9"};
  for (int i = 0; i < 4; ++i) Lay(Card(trick[i]), (2 + i) % 4);  // seat 3 wins with the ace
  DealModel& deal = Dist().model.deal;
  deal.first = 2;
  deal.tricksPlayed = c.tricksPlayed;
  // The last trick leads on to judging the deal, which needs a holder and a value. An earlier
  // trick leaves them unused.
  deal.contract.holder = 1;
  deal.contract.value = 80;
  // These references outlive the controller's own list and turn false when the nodes are
  // destroyed, so they show when the cards really go.
  std::vector<eng::Ref<eng::Node>> views;
  for (CardCell* v : Dist()._4DeckCardlist) views.emplace_back(v->GetNode());
  const size_t rows = Dist().model.rows.size();

  world.random.ForceNextUniform({1.0f});  // the shortest pause before the count
  Dist().StartSequence(Dist().CollectTrick());
  // The lead starts at seat 2 and the winner is seat 3, so the change of first marks the count.
  ASSERT_TRUE(RunUntil([&] { return deal.first == 3; }, 2)) << "the trick was not counted";
  // The cards are looked at 0.1 s before and 0.1 s after the end of their stay: for a stay of 0.5
  // s, still there at 0.4 s and gone by 0.6 s.
  Run(c.stay - 0.1);
  for (auto& v : views) EXPECT_TRUE(v) << "the cards went before their stay was over";
  EXPECT_EQ(Dist().model.rows.size(), rows) << "the deal was judged with its last trick on the table";
  Run(0.2);
  for (auto& v : views) EXPECT_FALSE(v) << "the cards outstayed their " << c.stay << " s";
  // A new score row appears only after the last trick, and only once its cards have left.
  EXPECT_EQ(Dist().model.rows.size(), rows + (last ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(Cases, TrickStay,
                         ::testing::Values(TrickStayCase{"AnyTrick", 3, 0.5}, TrickStayCase{"LastTrick", 7, 1.5}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The belote: its words and its label ----

TEST_F(StillTable, BeloteAtTheFirstCardRebeloteAndItsLabelAtTheSecond) {
  // The queen (12) and king (13) of trump are thrown from seat 1, one at a time. The holder is set
  // by hand because the deal that would have found it was stopped.
  SetTrump(CardType::S);
  DealModel& deal = Dist().model.deal;
  deal.beloteHolder = 1;
  // The bubble is looked up again at each use, so the checks read its state at that moment.
  const auto bubble = [this] { return Play()._players[1]->_playerTooltip; };

  // With a single card in its hand, the robot has no choice about what it throws.
  deal.hands[1] = {Card("S_12")};
  Dist().RobotThrowCard(1);
  EXPECT_EQ(bubble()->msg->GetText(), "Belote");
  EXPECT_TRUE(bubble()->Shown());
  EXPECT_EQ(FlyingLabel(), "") << "the label flew at the first card";
  Run(1.6);
  EXPECT_FALSE(bubble()->Shown()) << "the word stays";

  deal.hands[1] = {Card("S_13")};
  Dist().RobotThrowCard(1);
  EXPECT_EQ(bubble()->msg->GetText(), "Rebelote");
  EXPECT_EQ(FlyingLabel(), "belote");
  // Drawn after the trick and the hand, so no played card ever covers it.
  const int ribbon = Dist().LabelParent->SiblingIndex();
  EXPECT_GT(ribbon, Dist().DeckcardParent->SiblingIndex());
  EXPECT_GT(ribbon, Dist().UserCardParent->SiblingIndex());
  // Both cards of the pair have been counted, one for each throw.
  EXPECT_EQ(deal.belotePlayed, 2);

  // The same cards from another seat say nothing.
  deal.beloteHolder = 3;
  deal.hands[1] = {Card("S_12")};
  // The text is emptied first, or the "Rebelote" left from the second throw would hide whether
  // this one spoke.
  bubble()->msg->SetText("");
  Dist().RobotThrowCard(1);
  EXPECT_EQ(bubble()->msg->GetText(), "");
}

// ---- Counting a trick: the last trick's 10, and the capot ----

struct CountCase {
  // In each pair, index 0 is the side of seats 0 and 2 and index 1 the side of seats 1 and 3. last
  // says whether the user's hand is empty when the trick is counted.
  const char* name;
  rules::Variant variant;
  std::array<int, 2> tricksBefore;
  std::array<int, 2> pointsBefore;
  bool last;
  std::array<int, 2> pointsAfter;
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class TrickCount : public StillTable, public ::testing::WithParamInterface<CountCase> {};

// Calls the counting step directly, without the pause of CollectTrick, so the points can be read
// right after it.
TEST_P(TrickCount, AddsTheTrickToTheWinnersSide) {
  const CountCase& p = GetParam();
  SetTrump(CardType::K);
  if (!p.last) HandCard("F_7");
  Dist().model.deal.tricksWon = p.tricksBefore;
  Dist().model.deal.variant = p.variant;
  // Kept equal to the sum of both sides' tricks, so that the last-trick cases come in with 7
  // played and this trick as the eighth.
  Dist().model.deal.tricksPlayed = p.tricksBefore[0] + p.tricksBefore[1];
  ScoreCard& sc = DistributUI::Inst->model.score;
  sc.usRoundPoint = p.pointsBefore[0];
  sc.themRoundPoint = p.pointsBefore[1];
  const char* trick[4] = {"L_14", "L_7", "L_8", "L_9"};  // 11 points to seat 0
  for (int i = 0; i < 4; ++i) Lay(Card(trick[i]), i);

  Dist().DestroyFourDeckCardWithAnimation();
  EXPECT_EQ(sc.usRoundPoint, p.pointsAfter[0]);
  EXPECT_EQ(sc.themRoundPoint, p.pointsAfter[1]);
  EXPECT_EQ(Dist().model.deal.first, 0);
  // The capot label flies only for a capot.
  const bool capot = p.pointsAfter[0] - p.pointsBefore[0] > 100;
  EXPECT_EQ(FlyingLabel(), capot ? "capot" : "") << p.name;
}

// The usual last trick gives 60 + 11 + 10 = 81. The capot under Own gives 141 + 11 + 10 + 90 =
// 252; under Official the total is set at 250. Official without a capot gives 141 + 11 + 10 = 162.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrickCount,
    ::testing::Values(CountCase{"PlainTrick", rules::Variant::Own, {2, 3}, {40, 50}, false, {51, 50}},
                      CountCase{"LastTrickAddsTen", rules::Variant::Own, {3, 4}, {60, 80}, true, {81, 80}},
                      CountCase{"CapotAddsNinety", rules::Variant::Own, {7, 0}, {141, 0}, true, {252, 0}},
                      // Them's only trick was worth nothing: their deal points are 0, Us have the capot.
                      CountCase{"ZeroPointTrickIsACapot", rules::Variant::Own, {6, 1}, {141, 0}, true, {252, 0}},
                      CountCase{"OfficialCapotIs250", rules::Variant::Official, {7, 0}, {141, 0}, true, {250, 0}},
                      // Official: any trick to the other side, even worth nothing, leaves no capot.
                      CountCase{"OfficialZeroPointTrickIsNoCapot", rules::Variant::Official, {6, 1}, {141, 0}, true,
                                {162, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Judging the contract ----

struct SettleCase {
  // us and them are the points from tricks, without the belote's 20. For capotSide and beloteSide,
  // 0 is Us, 1 is Them and -1 is nobody.
  const char* name;
  rules::Variant variant;
  bool usHold;
  int contract, multiplier, us, them;
  int capotSide;
  int beloteSide;
  bool made;
  int usScore, themScore;
};
void PrintTo(const SettleCase& c, std::ostream* os) { *os << c.name; }

class Settle : public ::testing::TestWithParam<SettleCase> {};
constexpr rules::Variant Own = rules::Variant::Own;
constexpr rules::Variant Official = rules::Variant::Official;

// The settlement is a pure function of its arguments, so no table is started for these cases.
TEST_P(Settle, ScoresTheDeal) {
  const SettleCase& p = GetParam();
  const auto r = rules::SettleContract(p.variant, p.usHold, p.contract, p.multiplier, p.us, p.them, p.capotSide,
                                       p.beloteSide);
  EXPECT_EQ(r.made, p.made);
  EXPECT_EQ(r.us, p.usScore);
  EXPECT_EQ(r.them, p.themScore);
}

// A made contract adds its value to the holder's points: 110 + 100 = 210. A failed one gives the
// other side 162 plus the value times the multiplier: 162 + 100 * 2 = 362. The belote's 20 stays
// with its side either way. Under Official it also helps the holder reach the contract: 82 + 20 =
// 102 makes 100 but falls short of 110.
INSTANTIATE_TEST_SUITE_P(
    Cases, Settle,
    ::testing::Values(
        SettleCase{"Made", Own, true, 100, 1, 110, 52, -1, -1, true, 210, 52},
        SettleCase{"MadeExactly", Own, false, 80, 1, 82, 80, -1, -1, true, 82, 160},
        SettleCase{"Failed", Own, true, 100, 1, 90, 72, -1, -1, false, 0, 262},
        SettleCase{"FailedCoinched", Own, true, 100, 2, 90, 72, -1, -1, false, 0, 362},
        SettleCase{"FailedSurcoinched", Own, true, 100, 4, 90, 72, -1, -1, false, 0, 562},
        SettleCase{"MadeCoinchedIsNotDoubled", Own, true, 90, 2, 120, 42, -1, -1, true, 210, 42},
        // A capot against the holder keeps its 252.
        SettleCase{"HolderTookNothing", Own, false, 80, 1, 252, 0, 0, -1, false, 252, 0},
        SettleCase{"BeloteHelpsNoContract", Own, true, 100, 1, 92, 70, -1, 0, false, 20, 262},
        SettleCase{"BeloteOfTheDefenders", Own, true, 100, 1, 92, 70, -1, 1, false, 0, 282},
        SettleCase{"BeloteOnAMadeContract", Own, false, 80, 1, 62, 100, -1, 1, true, 62, 200},
        SettleCase{"BeloteAgainstAMadeContract", Own, true, 80, 1, 100, 62, -1, 1, true, 180, 82},
        // Official: the holder's belote counts toward making the contract, and stays either way.
        SettleCase{"OfficialBeloteMakesIt", Official, true, 100, 1, 82, 80, -1, 0, true, 202, 80},
        SettleCase{"OfficialBeloteShortOfIt", Official, true, 110, 1, 82, 80, -1, 0, false, 20, 272},
        SettleCase{"OfficialDefendersBeloteDoesNotHelpTheHolder", Official, true, 100, 1, 92, 70, -1, 1, false, 0,
                   282},
        // Official: a holder's only trick worth nothing is no capot: the usual failed score.
        SettleCase{"OfficialHolderTookOnlyAZeroTrick", Official, false, 80, 1, 162, 0, -1, -1, false, 242, 0},
        SettleCase{"OfficialCapotAgainstTheHolder", Official, false, 80, 1, 250, 0, 0, -1, false, 250, 0},
        // The capot contract: scored as 250, made only by taking every trick.
        SettleCase{"OfficialCapotContractMade", Official, true, 250, 1, 250, 0, 0, -1, true, 500, 0},
        SettleCase{"OfficialCapotContractMissedByOneTrick", Official, true, 250, 2, 162, 0, -1, -1, false, 0, 662}),
    [](const auto& info) { return std::string(info.param.name); });

// This factor is what the Settle cases pass as multiplier, where it raises the price of a failed
// contract only.
TEST(ContractMultiplier, CoincheDoublesSurcoincheDoublesAgain) {
  EXPECT_EQ(rules::ContractMultiplier(false, false), 1);
  EXPECT_EQ(rules::ContractMultiplier(true, false), 2);
  EXPECT_EQ(rules::ContractMultiplier(true, true), 4);
}

// ---- The outcome in the middle of the table ----

struct OutcomeCase {
  // holder and beloteSeat are seats, not sides: 0 and 2 are Us, 1 and 3 are Them, and -1 means no
  // belote. points leaves the belote out, while pointsColumn includes it.
  const char* name;
  int holder, contract;
  std::array<int, 2> points;
  int beloteSeat;
  const char* text;
  const char* pointsColumn;
  const char* scoreColumn;
};
void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }

class Outcome : public StillTable, public ::testing::WithParamInterface<OutcomeCase> {};

// Sets up a finished deal in the model and judges it directly. No cards need to be played, since
// the result comes from the counted points and the contract.
TEST_P(Outcome, ShowsTheResultAndEntersItOnTheCard) {
  const OutcomeCase& p = GetParam();
  SetTrump(CardType::L);
  DistributUI& d = Dist();
  d.model.deal.contract.holder = p.holder;
  d.model.deal.contract.value = p.contract;
  // Nobody coinched, so the contract counts once.
  d.model.deal.contract.coincher = d.model.deal.contract.surcoincher = -1;
  // Four tricks each rule out a capot, and together they make the 8 of a finished deal.
  d.model.deal.tricksWon = {4, 4};
  d.model.deal.tricksPlayed = 8;
  d.model.deal.beloteHolder = p.beloteSeat;
  ScoreCard& sc = DistributUI::Inst->model.score;
  sc.usRoundPoint = p.points[0];
  sc.themRoundPoint = p.points[1];

  d.DestroyCards();
  EXPECT_EQ(d._centerText->GetText(), p.text);
  // Judging also releases the contract, so the next deal starts without one.
  EXPECT_FALSE(d.model.deal.contract.fixed);
  eng::Node* rows = ScoreUI::Inst->_scorecellParent;
  ASSERT_EQ(rows->ChildCount(), 1);
  auto* cell = rows->Child(0)->Get<ScoreCell>();
  EXPECT_EQ(cell->_pointsTxt->GetText(), p.pointsColumn);
  EXPECT_EQ(cell->_scoreTxt->GetText(), p.scoreColumn);
}

// ThemMadeWithBelote: 100 + 20 gives the 120 in the points column, and the contract's 80 brings
// the score to 200. ThemFailedUsBelote: Us get 162 + 120 + 20 = 302, while the points column shows
// 72 + 20 = 92.
INSTANTIATE_TEST_SUITE_P(
    Cases, Outcome,
    ::testing::Values(
        OutcomeCase{"UsMade", 0, 100, {110, 52}, -1, "Contract fulfilled!\nYou Scored <color=blue>210</color> pts",
                    "110 : 52", "210 : 52"},
        OutcomeCase{"UsFailed", 2, 100, {90, 72}, -1,
                    "You failed the contract!\nThey scored <color=black>262</color> pts", "90 : 72", "0 : 262"},
        OutcomeCase{"ThemMadeWithBelote", 1, 80, {62, 100}, 3,
                    "Contract fulfilled!\nThey scored <color=blue>200</color> pts\nYou scored "
                    "<color=black>62</color> pts",
                    "62 : 120", "62 : 200"},
        OutcomeCase{"ThemFailedUsBelote", 3, 120, {72, 90}, 2,
                    "They failed the contract!\nYou scored <color=black>302</color> pts", "92 : 90", "302 : 0"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Whole deals ----

struct Throw {
  int seat;
  std::string card;
};

int Points(const std::string& card, CardType trump) {
  return cardrules::Points(cardrules::ValueOfName(card), cardrules::SuitOfName(card) == trump);
}

// The result can be compared only between cards of one suit, because trumps and plain cards are
// ranked on separate scales. Winner() keeps to this.
int Rank(const std::string& card, CardType trump) {
  const int v = cardrules::ValueOfName(card);
  return cardrules::SuitOfName(card) == trump ? cardrules::TrumpRank(v) : cardrules::PlainRank(v);
}

// Index of the winning card of a trick, worked out from scratch.
int Winner(const std::vector<Throw>& t, CardType trump) {
  // Walks through the trick keeping the best card so far. Within its suit, a higher rank takes
  // over; from another suit, only a trump does. With F as trump, L_10, F_7, L_14, F_11 moves the
  // winner from 0 to 1, leaves it there, then moves it to 3.
  int w = 0;
  for (int i = 1; i < static_cast<int>(t.size()); ++i) {
    const CardType s = cardrules::SuitOfName(t[i].card), ws = cardrules::SuitOfName(t[w].card);
    if (s == ws ? Rank(t[i].card, trump) > Rank(t[w].card, trump) : s == trump) w = i;
  }
  return w;
}

// Anything but a single known suit letter gives N, which the whole-deal test reads as no contract
// yet.
CardType SuitOfLetter(const std::string& s) {
  for (CardType t : {CardType::L, CardType::K, CardType::S, CardType::F})
    if (s.size() == 1 && s[0] == cardrules::SuitLetter(t)) return t;
  return CardType::N;
}

class WholeDeals : public TableFixture, public ::testing::WithParamInterface<uint64_t> {
 protected:
  // Also runs when an ASSERT leaves the test early, so the log is closed and its file removed in
  // that case too.
  void TearDown() override {
    gamelog::Close();
    std::filesystem::remove(path_);
  }
  // The process id keeps test processes running side by side from writing to the same file.
  std::string path_ = (std::filesystem::temp_directory_path() /
                       ("coinche_trick_" + std::to_string(::getpid()) + ".jsonl"))
                          .string();
};

TEST_P(WholeDeals, EveryCardOnceFollowSuitAndTheDealAddsUp) {
  constexpr int kDeals = 3;
  std::filesystem::remove(path_);
  // Opened before the table starts, so that the first deal is logged from its beginning.
  gamelog::Open(path_);
  StartTable(GetParam(), 500, 100000, -1, true);
  ASSERT_TRUE(RunUntil(
      [] { return ScoreUI::Inst && ScoreUI::Inst->_scorecellParent->ChildCount() >= kDeals; }, 60 * 60))
      << "the table did not get through its deals";
  // Closed before it is read back, so the reader does not meet a log that is still being written.
  gamelog::Close();

  std::ifstream in(path_);
  std::string line;
  CardType trump = CardType::N;
  std::vector<Throw> plays;
  std::vector<eng::Json> tricks;
  std::array<int, 2> totals{0, 0};
  int deals = 0;
  // Plays and tricks are gathered line by line, and a deal is checked as a whole when its deal_end
  // line arrives.
  while (std::getline(in, line)) {
    auto j = eng::ParseJson(line);
    ASSERT_TRUE(j.has_value()) << line;
    const std::string ev = (*j)["ev"];
    if (ev == "contract") trump = SuitOfLetter((*j)["suit"].get<std::string>());
    if (ev == "play") plays.push_back({(*j)["seat"].get<int>(), (*j)["card"].get<std::string>()});
    if (ev == "trick") tricks.push_back(*j);
    if (ev != "deal_end") continue;

    SCOPED_TRACE("deal " + std::to_string(deals));
    ++deals;
    ASSERT_NE(trump, CardType::N) << "no contract before the play";
    // These two counts are ASSERTs because the code below indexes by them: trick t is taken from
    // plays 4t to 4t + 3, and its result from tricks[t].
    ASSERT_EQ(plays.size(), 32u);
    ASSERT_EQ(tricks.size(), 8u);
    std::set<std::string> names;
    std::array<int, 4> perSeat{};
    for (auto& p : plays) {
      names.insert(p.card);
      ++perSeat[p.seat];
    }
    EXPECT_EQ(names.size(), 32u) << "a card was played twice";
    EXPECT_EQ(perSeat, (std::array<int, 4>{8, 8, 8, 8}));

    int sum = 0;
    std::array<int, 2> won{};
    // By the end of a deal every card has been played, so what a seat played is also the hand it
    // held. The belote check further down relies on this.
    std::map<int, std::set<std::string>> played;
    for (auto& p : plays) played[p.seat].insert(p.card);
    for (int t = 0; t < 8; ++t) {
      std::vector<Throw> trick(plays.begin() + 4 * t, plays.begin() + 4 * t + 4);
      for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(trick[i].seat, (trick[i - 1].seat + 1) % 4) << "trick " << t;
      }
      if (t > 0) {
        EXPECT_EQ(trick[0].seat, tricks[t - 1]["winner"].get<int>()) << "the winner leads";
      }
      // Winner() gives a position within the trick, and this turns it into the seat that played
      // there.
      const int w = trick[Winner(trick, trump)].seat;
      EXPECT_EQ(tricks[t]["winner"].get<int>(), w) << "trick " << t;
      // The last trick, t == 7, carries 10 points beyond its cards.
      int pts = t == 7 ? 10 : 0;
      for (auto& p : trick) pts += Points(p.card, trump);
      EXPECT_EQ(tricks[t]["points"].get<int>(), pts) << "trick " << t;
      sum += tricks[t]["points"].get<int>();
      ++won[w % 2];

      // The user's hand now is what the user plays from this trick on.
      const CardType led = cardrules::SuitOfName(trick[0].card);
      // Starts at 1 because a leader has nothing to follow. Only the user, seat 0, is held to the
      // rule here.
      for (int i = 1; i < 4; ++i) {
        if (trick[i].seat != 0) continue;
        bool holdsLed = false;
        // The search begins with the current trick, so it covers the card just played as well as
        // those the user still held after it.
        for (size_t u = 4 * t; u < plays.size(); ++u)
          holdsLed = holdsLed || (plays[u].seat == 0 && cardrules::SuitOfName(plays[u].card) == led);
        if (holdsLed) {
          EXPECT_EQ(cardrules::SuitOfName(trick[i].card), led) << "the user did not follow suit";
        }
      }
    }
    // The cards are worth 152 and the last trick adds 10. This holds for a capot too, since its
    // bonus is not part of the trick lines.
    EXPECT_EQ(sum, 162);

    const bool capot = won[0] == 0 || won[1] == 0;
    EXPECT_EQ((*j)["capot"].get<bool>(), capot);
    // The belote belongs to a seat that held both the queen and the king of trump; -1 means they
    // were split.
    int belote = -1;
    for (int s = 0; s < 4; ++s)
      if (played[s].count(cardrules::NameOf(trump, 12)) && played[s].count(cardrules::NameOf(trump, 13)))
        belote = s;
    EXPECT_EQ((*j)["belote"].get<int>(), belote);
    const auto& tk = (*j)["tricks"];
    // The logged side points include the belote's 20, so it is taken off before comparing with
    // 162, or with 252 for a capot.
    EXPECT_EQ(tk[0].get<int>() + tk[1].get<int>() - (belote >= 0 ? 20 : 0), capot ? 252 : 162);
    for (int s = 0; s < 2; ++s) {
      // The test adds up the points of each deal itself and compares the running sum with the
      // totals in the log, so a deal entered twice or lost would show.
      totals[s] += (*j)["points"][s].get<int>();
      EXPECT_EQ((*j)["totals"][s].get<int>(), totals[s]);
    }
    plays.clear();
    tricks.clear();
    // Trump goes back to N so that a next deal without a contract line fails its check instead of
    // borrowing this one's suit.
    trump = CardType::N;
  }
  // Without this, a log with no deal_end line would pass with nothing checked.
  EXPECT_GE(deals, kDeals);
}

INSTANTIATE_TEST_SUITE_P(Seeds, WholeDeals, ::testing::Values(3u, 17u, 2024u, 90210u));

// In real play, at every turn of the user, the cards offered are exactly the
// ones that follow the led suit (or all of them when the user cannot), and a
// greyed card can be neither tapped nor handed in.
TEST_F(TableFixture, OfferedCardsFollowTheLedSuitAndAGreyedCardIsNeverPlayed) {
  StartTable(41, 500, 100000, -1, true);
  int turnsWithGreyedCards = 0, turns = 0;
  // The condition below is evaluated again and again while the user is awaited. Remembering the
  // last state makes the checks run once per turn, on the change from not awaiting to awaiting.
  bool wasAwaiting = false;
  const bool ran = RunUntil(
      [&] {
        const bool awaiting = Dist().AwaitingCard();
        if (awaiting && !wasAwaiting) {
          ++turns;
          const auto& trick = Dist().model.deal.trick;
          const auto& hand = Dist().model.deal.hands[0];
          const bool leading = trick.empty();
          // When the user leads there is no led suit, and leading alone allows every card.
          const CardType led = leading ? CardType::N : trick.front()->card_type;
          bool holdsLed = false;
          for (const CARD* c : hand) holdsLed = holdsLed || c->card_type == led;
          CardCell* greyed = nullptr;
          // The views must match the model's hand in number, or a missing view would escape the
          // loop below.
          EXPECT_EQ(Dist().UserCards.size(), hand.size());
          for (CardCell* v : Dist().UserCards) {
            const bool allowed = leading || !holdsLed || v->_card->card_type == led;
            EXPECT_EQ(v->card_Btn->interactable, allowed) << v->_card->card_name;
            if (!allowed) greyed = v;
          }
          if (greyed) {
            ++turnsWithGreyedCards;
            const size_t before = hand.size();
            // Hands the card straight to the controller, past the disabled button. A refusal must
            // leave the hand as it was and the turn still open, so the game then goes on normally.
            Dist().UserThrowCard(greyed);  // as if the view let it through
            EXPECT_EQ(Dist().model.deal.hands[0].size(), before) << "a card that does not follow was played";
            EXPECT_TRUE(Dist().AwaitingCard());
          }
        }
        wasAwaiting = awaiting;
        return ScoreUI::Inst && ScoreUI::Inst->_scorecellParent->ChildCount() >= 2;
      },
      60 * 60);
  ASSERT_TRUE(ran);
  // Two deals of eight tricks give the user 16 turns, so a refused card must not have cost or
  // added a turn.
  EXPECT_EQ(turns, 16);
  EXPECT_GT(turnsWithGreyedCards, 0) << "no turn put the rule to the test";
}

}  // namespace
