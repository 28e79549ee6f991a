// The table's rules on their own, with small hands and tricks and no table:
// the deal order, what may be played, who wins a trick and what it is worth,
// the belote, and how deals and games are settled.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "rules/Rules.h"
#include "platform/Random.h"

namespace {

// L hearts, K spades, S diamonds, F clubs; 11 jack, 12 queen, 13 king, 14 ace.
class Cards {
 public:
  // Builds one card and hands out a plain pointer while this object keeps ownership. The trump
  // given here goes into CardReInit, so a hand and a trick meant for the same deal must be made
  // with the same trump, or their ranks would not compare.
  CARD* operator()(const std::string& name, CardType trump = CardType::N) {
    cards_.push_back(std::make_unique<CARD>());
    cards_.back()->setCardDetail(name);
    cards_.back()->CardReInit(trump);
    return cards_.back().get();
  }
  // Keeps the order of the names and does not sort, unlike a dealt hand. The tests rely on this:
  // they compare lists in order, and take hand[0] as the first card named.
  std::vector<CARD*> List(const std::vector<std::string>& names, CardType trump = CardType::N) {
    std::vector<CARD*> out;
    for (const auto& n : names) out.push_back((*this)(n, trump));
    return out;
  }

 private:
  // Each card has its own allocation, so pointers already handed out stay good when this vector
  // grows. They die with this object, which is why the tests declare it before the hands and
  // tricks that point into it.
  std::vector<std::unique_ptr<CARD>> cards_;
};

// Plays the named cards in turn from the leader's seat, wrapping after seat 3: with leader 1, four
// cards come from seats 1, 2, 3 and 0. Each card carries its seat in _deckindex, and going through
// AddToTrick keeps the winning mark up to date, which pushing the cards straight into the vector
// would not do.
std::vector<CARD*> Trick(Cards& make, const std::vector<std::string>& names, int leader, CardType trump) {
  std::vector<CARD*> trick;
  int seat = leader;
  for (const auto& n : names) {
    CARD* c = make(n, trump);
    c->_deckindex = seat;
    rules::AddToTrick(trick, c, trump);
    seat = (seat + 1) % 4;
  }
  return trick;
}

// Twelve packets make three passes over four seats, so i / 4 is the pass and i % 4 the place
// within it. From seat 3 the packets go to 3, 0, 1, 2 and round again, and every seat ends with 3
// + 2 + 3 = 8 cards.
TEST(DealOrderRule, ThreeTwoThreeFromTheFirstSeatWithLongerPausesAfterEachPass) {
  const auto order = rules::DealOrder(3);
  ASSERT_EQ(order.size(), 12u);
  int cards = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(order[i].seat, static_cast<int>((3 + i) % 4)) << i;
    EXPECT_EQ(order[i].cards, i / 4 == 1 ? 2 : 3) << i;
    // Only the fourth packet of a pass, i = 3, 7 or 11, has a longer pause: 0.8 after the first
    // and last passes, 0.6 after the pass of twos. The other packets wait 0.3.
    const double pause = i % 4 == 3 ? (i / 4 == 1 ? 0.6 : 0.8) : 0.3;
    EXPECT_NEAR(order[i].pause, pause, 1e-9) << i;
    cards += order[i].cards;
  }
  EXPECT_EQ(cards, 32);
}

// The playable names must stand in the order of the hand, because the test collects them by
// walking the hand and compares the two lists in order.
struct PlayCase {
  const char* why;
  std::vector<std::string> hand;
  std::vector<std::string> trick;  // as led
  std::vector<std::string> playable;
};

// This form of IsPlayable takes no trump and the trick is a bare list without seats or a winning
// mark, so the answer can rest only on the suit of the first card. In the last case clubs are led
// and a heart follows, and the club 8 is still the one playable card.
TEST(PlayRule, FollowTheLedSuitWhenYouCanOtherwiseAnything) {
  const PlayCase cases[] = {
      {"leading: anything", {"L_7", "K_9", "F_14"}, {}, {"L_7", "K_9", "F_14"}},
      {"holding the led suit: only it", {"L_7", "K_9", "K_11", "F_14"}, {"K_14"}, {"K_9", "K_11"}},
      {"void in the led suit: anything, no duty to trump", {"L_7", "S_9", "F_14"}, {"K_14", "K_7"},
       {"L_7", "S_9", "F_14"}},
      {"the led suit decides, not the winning card", {"L_7", "F_8"}, {"F_10", "L_11"}, {"F_8"}},
  };
  for (const auto& c : cases) {
    Cards make;
    const auto hand = make.List(c.hand);
    const auto trick = make.List(c.trick);
    std::vector<std::string> playable;
    for (const CARD* card : hand)
      if (rules::IsPlayable(*card, hand, trick)) playable.push_back(card->card_name);
    EXPECT_EQ(playable, c.playable) << c.why;
  }
}

// Comparing names instead of pointers lets a failed check print which cards differ. Order still
// counts.
std::vector<std::string> Names(const std::vector<CARD*>& cards) {
  std::vector<std::string> out;
  for (const CARD* c : cards) out.push_back(c->card_name);
  return out;
}

// The cases are built with seat 1 leading, so the player sits just after the last card of the
// trick. With one card down the partner has not played yet; with two the partner led; with three
// the partner played the middle card.
struct DutyCase {
  const char* why;
  CardType trump;
  std::vector<std::string> trick;  // as played, the player's partner two places back
  std::vector<std::string> hand;
  std::vector<std::string> playable;
};

// Hearts are trump unless the case says otherwise.
TEST(OfficialPlayRule, FollowTrumpAndOvertrumpUnlessThePartnerIsWinning) {
  const CardType L = CardType::L;
  const DutyCase cases[] = {
      {"leading: anything", L, {}, {"L_7", "K_9", "F_14"}, {"L_7", "K_9", "F_14"}},
      {"follow the led suit", L, {"K_14"}, {"L_7", "K_9", "K_11", "F_14"}, {"K_9", "K_11"}},
      {"following a plain suit already trumped: any card of it", L, {"K_14", "L_7"}, {"K_7", "K_8", "L_11"},
       {"K_7", "K_8"}},
      {"trump led: above the best trump", L, {"L_14"}, {"L_7", "L_10", "L_9", "K_7"}, {"L_9"}},
      {"trump led, none above: any trump", L, {"L_9"}, {"L_7", "L_14", "K_7"}, {"L_7", "L_14"}},
      {"trump led, no trump: anything", L, {"L_9"}, {"K_7", "S_8"}, {"K_7", "S_8"}},
      {"void, the partner winning: anything", L, {"K_14", "K_7"}, {"L_7", "F_8"}, {"L_7", "F_8"}},
      {"void, the partner's trump winning: anything, even under it", L, {"K_7", "L_11", "K_14"}, {"L_7", "S_8"},
       {"L_7", "S_8"}},
      {"void, an opponent's plain card winning: any trump", L, {"K_14"}, {"L_7", "L_11", "F_8"}, {"L_7", "L_11"}},
      {"void, an opponent's trump winning: above it", L, {"K_7", "L_10"}, {"L_7", "L_14", "F_8"}, {"L_14"}},
      {"void, an opponent's trump winning, none above: under it", L, {"K_7", "L_9"}, {"L_7", "L_14", "F_8"},
       {"L_7", "L_14"}},
      {"void, without a trump: discard", L, {"K_7", "L_9"}, {"S_7", "F_8"}, {"S_7", "F_8"}},
      {"the partner was beaten: the duty is back", L, {"K_7", "K_14", "L_7"}, {"L_8", "L_14", "S_7"},
       {"L_8", "L_14"}},
      {"king of clubs led, void, the ten of trump spades: the ten", CardType::K, {"F_13"}, {"K_10", "L_12"},
       {"K_10"}},
      {"all trumps: above the best of the led suit", CardType::AT, {"K_14"}, {"K_7", "K_9", "K_11", "L_11"},
       {"K_9", "K_11"}},
      {"all trumps, none above: any of the led suit", CardType::AT, {"K_11"}, {"K_7", "K_9", "L_11"},
       {"K_7", "K_9"}},
      {"all trumps, void: anything", CardType::AT, {"K_11", "K_7"}, {"L_7", "S_11"}, {"L_7", "S_11"}},
      {"no trumps: any of the led suit", CardType::NT, {"K_10"}, {"K_7", "K_14", "L_11"}, {"K_7", "K_14"}},
      {"no trumps, void: anything", CardType::NT, {"K_10", "L_7"}, {"L_11", "F_8"}, {"L_11", "F_8"}},
  };
  // Trace of the case where the partner was beaten: seats 1, 2 and 3 play K_7, K_14 and L_7, and
  // seat 0 is to play. Partner 2 held the trick with the ace until the trump 7 took it, so seat 0,
  // void in spades, must trump. Both L_8 and L_14 rank above the 7, so both are allowed and S_7 is
  // not.
  for (const auto& c : cases) {
    Cards make;
    const auto trick = Trick(make, c.trick, 1, c.trump);
    const auto hand = make.List(c.hand, c.trump);
    EXPECT_EQ(Names(rules::PlayableCards(hand, trick, c.trump, rules::Variant::Official)), c.playable) << c.why;
  }
}

// Checks the reason for a refusal, where the test before checks only which cards are allowed. The
// same hand and trick can give different answers by variant: void in clubs and holding K_10,
// playing L_12 breaks the duty to trump under the official rules and no duty under the game's own.
TEST(OfficialPlayRule, TheToastNamesTheDutyThatRefusedTheCard) {
  struct Case {
    const char* why;
    CardType trump;
    std::vector<std::string> trick;
    std::vector<std::string> hand;  // the card tried is the first
    rules::Variant variant;
    rules::Duty duty;
  };
  using rules::Duty;
  using rules::Variant;
  const Case cases[] = {
      {"a discard while holding the led suit", CardType::L, {"K_14"}, {"S_7", "K_7"}, Variant::Official,
       Duty::FollowSuit},
      {"a discard while holding a trump", CardType::K, {"F_13"}, {"L_12", "K_10"}, Variant::Official, Duty::Trump},
      {"a trump under the opponent's, holding one above", CardType::L, {"K_7", "L_10"}, {"L_7", "L_14"},
       Variant::Official, Duty::Overtrump},
      {"a low trump on a trump lead", CardType::L, {"L_14"}, {"L_10", "L_9"}, Variant::Official, Duty::Overtrump},
      {"a low card of the led suit under all trumps", CardType::AT, {"K_14"}, {"K_7", "K_9"}, Variant::Official,
       Duty::Overtrump},
      {"an allowed card", CardType::L, {"K_14"}, {"L_7", "L_11"}, Variant::Official, Duty::None},
      {"the game's own rules only ask to follow", CardType::L, {"K_14"}, {"L_7", "K_7"}, Variant::Own,
       Duty::FollowSuit},
      {"the game's own rules never ask to trump", CardType::K, {"F_13"}, {"L_12", "K_10"}, Variant::Own, Duty::None},
  };
  for (const auto& c : cases) {
    Cards make;
    const auto trick = Trick(make, c.trick, 1, c.trump);
    const auto hand = make.List(c.hand, c.trump);
    // The whole hand goes in along with the card, since a duty exists only if some other card
    // could meet it: L_7 under the opponent's L_10 is refused only because L_14 is also held.
    EXPECT_EQ(rules::RefusedDuty(*hand[0], hand, trick, c.trump, c.variant), c.duty) << c.why;
  }
  // These are the exact words shown to the player, so a change of wording has to be made here too.
  EXPECT_EQ(rules::DutyToast(Duty::FollowSuit), "You must follow the suit that was led.");
  EXPECT_EQ(rules::DutyToast(Duty::Trump), "You must trump");
  EXPECT_EQ(rules::DutyToast(Duty::Overtrump), "You must play a higher trump");
  EXPECT_EQ(rules::DutyToast(Duty::None), "");
}

// Under the game's own rules the playable cards are exactly the cards the
// follow-suit rule allows, over many dealt hands and tricks.
TEST(OwnPlayRule, PlayableCardsAreTheFollowSuitRule) {
  std::vector<std::string> deck;
  for (CardType s : {CardType::L, CardType::K, CardType::S, CardType::F})
    for (int v = 7; v <= 14; ++v) deck.push_back(cardrules::NameOf(s, v));
  // The fixed seed gives the same 500 rounds on every run, so the round number printed on a
  // failure is enough to find the deal again.
  eng::Random random(7);
  for (int round = 0; round < 500; ++round) {
    // A Fisher-Yates shuffle from the top down. The deck is not put back in order between rounds;
    // each round shuffles what the last one left.
    for (size_t i = deck.size() - 1; i > 0; --i) std::swap(deck[i], deck[random.Range(0, static_cast<int>(i))]);
    const auto trump = static_cast<CardType>(random.Range(0, 3));
    // At most three cards, because a player never faces a full trick; zero covers leading.
    const int tricked = random.Range(0, 3);
    Cards make;
    const auto trick = Trick(make, {deck.begin(), deck.begin() + tricked}, 0, trump);
    // The hand starts at index 4, past the three places the trick may use, so no card can be in
    // both. It takes one to eight cards and so ends at index 12 at the latest, well within the 32.
    const auto hand = make.List({deck.begin() + 4, deck.begin() + 4 + random.Range(1, 8)}, trump);
    std::vector<CARD*> expected;
    for (CARD* c : hand)
      if (rules::IsPlayable(*c, hand, trick)) expected.push_back(c);
    // Here the pointers themselves are compared, so PlayableCards must return the hand's own
    // cards, in hand order.
    EXPECT_EQ(rules::PlayableCards(hand, trick, trump, rules::Variant::Own), expected) << round;
  }
}

// The winner is a seat, not a place in the list: card i is played by seat (1 + i) % 4. When the
// fourth card, F_11, overtrumps, the winner is therefore 0.
struct WinCase {
  const char* why;
  CardType trump;
  std::vector<std::string> cards;
  int winner;  // the leader is seat 1
};

// Each case starts from a new deal, so the winning side's count must go from 0 to exactly 1.
// CountTrick returns the winner and also updates the deal, and both are checked.
TEST(TrickRule, LedSuitByRankAnyTrumpAboveAThirdSuitNever) {
  const WinCase cases[] = {
      {"highest of the led suit", CardType::K, {"L_10", "L_13", "L_14", "L_7"}, 3},
      {"ten above king in a plain suit", CardType::K, {"S_13", "S_10", "S_11", "S_7"}, 2},
      {"a trump takes it", CardType::F, {"L_14", "F_7", "L_10", "L_9"}, 2},
      {"a higher trump overtrumps", CardType::F, {"L_10", "F_7", "L_14", "F_11"}, 0},
      {"trump nine above trump ace", CardType::L, {"L_14", "L_9", "L_10", "L_7"}, 2},
      {"a third suit never wins", CardType::K, {"S_7", "L_14", "F_14", "S_8"}, 0},
      {"all trumps: the jack, then the nine, of the led suit", CardType::AT, {"L_14", "L_9", "K_11", "L_10"}, 2},
      {"all trumps: another suit's jack never wins", CardType::AT, {"S_7", "F_11", "K_11", "L_11"}, 1},
      {"no trumps: the ace above the ten, no suit trumps", CardType::NT, {"F_10", "F_14", "L_11", "F_9"}, 2},
      {"no trumps: a plain nine under the jack", CardType::NT, {"K_9", "K_11", "L_14", "K_8"}, 2},
  };
  for (const auto& c : cases) {
    Cards make;
    DealModel deal;
    deal.contract.suit = c.trump;
    // Until the contract is fixed it is only a standing bid and there is no trump, so the suit set
    // above needs this flag to count.
    deal.contract.fixed = true;
    deal.trick = Trick(make, c.cards, 1, c.trump);
    const rules::TrickResult r = rules::CountTrick(deal, false);
    EXPECT_EQ(r.winner, c.winner) << c.why;
    EXPECT_EQ(deal.first, c.winner) << c.why << ": the winner leads next";
    // Partners sit opposite, so the seat's parity is its side: 0 and 2 are side 0, 1 and 3 are
    // side 1.
    EXPECT_EQ(deal.tricksWon[c.winner % 2], 1) << c.why;
  }
}

TEST(TrickRule, PointsAndTheLastTricksTen) {
  Cards make;
  DealModel deal;
  deal.contract.suit = CardType::F;
  deal.contract.fixed = true;
  deal.tricksWon = {7, 0};
  // Seven tricks are already counted, so the one below is the eighth and takes side 0 from 7 to 8.
  deal.tricksPlayed = 7;
  // Jack of trump 20, nine of trump 14, plain ace 11, plain ten 10.
  deal.trick = Trick(make, {"F_11", "F_9", "L_14", "L_10"}, 0, CardType::F);
  // The caller says whether this is the last trick; the flag brings in the bonus. The cards give
  // 20 + 14 + 11 + 10 = 55, and the last ten makes 65.
  const rules::TrickResult r = rules::CountTrick(deal, true);
  EXPECT_EQ(r.winner, 0);
  EXPECT_EQ(r.points, 55 + rules::kLastTrickBonus);
  EXPECT_EQ(deal.tricksWon, (std::array<int32_t, 2>{8, 0}));
  EXPECT_EQ(deal.tricksPlayed, 8);
}

// The result is the side with the capot, 0 for Us and 1 for Them, or -1 for none. Tricks of 7 and
// 1 with points of 162 and 0 tell the variants apart: the own rules look at the loser's points and
// give 0, the official rules want all eight tricks and give -1.
TEST(CapotRule, OwnRulesCountPointsOfficialRulesCountTricks) {
  using rules::Variant;
  struct Case {
    const char* why;
    Variant variant;
    std::array<int32_t, 2> tricks, points;
    int side;
  };
  const Case cases[] = {
      {"own: every trick", Variant::Own, {8, 0}, {162, 0}, 0},
      {"own: Them's one trick was worth nothing", Variant::Own, {7, 1}, {162, 0}, 0},
      {"own: Them scored", Variant::Own, {7, 1}, {150, 12}, -1},
      {"own: for Them too", Variant::Own, {1, 7}, {0, 162}, 1},
      {"official: every trick", Variant::Official, {8, 0}, {162, 0}, 0},
      {"official: a trick worth nothing is no capot", Variant::Official, {7, 1}, {162, 0}, -1},
      {"official: for Them", Variant::Official, {0, 8}, {0, 162}, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(rules::CapotSide(c.variant, c.tricks, c.points), c.side) << c.why;
  // 252 for an own capot, 250 for an official one.
  EXPECT_EQ(rules::kDealPoints + rules::CapotBonus(Variant::Own), 252);
  // With 162 points in a deal, the bonus is 90 under the own rules and 88 under the official ones.
  EXPECT_EQ(rules::kDealPoints + rules::CapotBonus(Variant::Official), 250);
}

TEST(TrickRule, AnUnmarkedTrickStillHasItsWinner) {
  Cards make;
  DealModel deal;
  deal.contract.suit = CardType::K;
  deal.contract.fixed = true;
  // The cards are pushed in directly, skipping AddToTrick, so none is marked as winning and
  // CountTrick has to find the winner from the cards. The trump 7 beats the ace of the led hearts,
  // and the ace of diamonds is a third suit.
  for (const char* n : {"L_7", "K_7", "L_14", "S_14"}) deal.trick.push_back(make(n, CardType::K));
  // The winner is reported as a seat, so each card still needs one even without a mark.
  for (int i = 0; i < 4; ++i) deal.trick[i]->_deckindex = i;
  EXPECT_EQ(rules::CountTrick(deal, false).winner, 1);
}

TEST(BeloteRule, QueenAndKingOfTrumpInOneHand) {
  Cards make;
  std::array<std::vector<CARD*>, 4> hands;
  // Spades are split on purpose, the king in hand 0 and the queen in hand 2, while hand 3 holds
  // both diamonds. Hand 1 stays empty and must simply not match.
  hands[0] = make.List({"L_12", "K_13"});
  hands[2] = make.List({"K_12", "F_13"});
  hands[3] = make.List({"S_12", "S_13"});
  EXPECT_EQ(rules::FindBeloteHolder(hands, CardType::S), 3);
  EXPECT_EQ(rules::FindBeloteHolder(hands, CardType::K), -1) << "queen and king in two hands";
  EXPECT_EQ(rules::FindBeloteHolder(hands, CardType::N), -1);
  // The same queen of diamonds is a belote card only while diamonds are trump.
  EXPECT_TRUE(rules::IsBeloteCard(*hands[3][0], CardType::S));
  EXPECT_FALSE(rules::IsBeloteCard(*hands[3][0], CardType::L));
}

struct GameCase {
  int us, them, target;
  bool over, usWin;
};

// Reaching the target is enough, and the higher total wins once both are past it: 1001 to 1002
// goes to Them. An equal score of 1000 each goes to Us.
TEST(GameRule, ATotalOnTheTargetEndsTheGame) {
  const GameCase cases[] = {
      {1000, 0, 1000, true, true},      {999, 999, 1000, false, false}, {0, 1000, 1000, true, false},
      {1000, 1000, 1000, true, true},   {1001, 1002, 1000, true, false}, {512, 430, 500, true, true},
      {500, 499, 500, true, true},      {499, 500, 500, true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rules::GameOver(c.us, c.them, c.target), c.over) << c.us << ":" << c.them;
    // The winner is asked for only once the game is over; usWin in the unfinished case is a filler
    // and is not read.
    if (c.over) {
      EXPECT_EQ(rules::UsWin(c.us, c.them, c.target), c.usWin) << c.us << ":" << c.them;
    }
  }
}

TEST(ScoreRule, ContractCaptionsFitTenCharacters) {
  struct Case {
    int value;
    CardType suit;
    bool coinched, surcoinched;
    const char* caption;
  };
  // "110 Diamonds" would take twelve characters, so the suit is cut to "Dia.", while "80 Clubs"
  // fits whole. A coinched contract uses the short suit even for a low value, and with both flags
  // set only "Sur." is shown.
  const Case cases[] = {
      {100, CardType::L, false, false, "100 Hearts"},  // exactly ten: kept whole
      {80, CardType::F, false, false, "80 Clubs"},
      {110, CardType::S, false, false, "110 Dia."},
      {80, CardType::L, true, false, "80 Hea. Coi."},
      {110, CardType::K, true, true, "110 Spa. Sur."},
  };
  for (const auto& c : cases) {
    ScoreRow row;
    row.value = c.value;
    row.suit = c.suit;
    row.coinched = c.coinched;
    row.surcoinched = c.surcoinched;
    EXPECT_EQ(rules::ContractCaption(row), c.caption);
  }
}

// Them held 80 and took one trick, a 7, an 8 and a 9 of the led suit and the
// trump 7: worth nothing. Under the game's own rules Us have the capot and keep
// their 252; under the official rules it is no capot and the contract's usual
// failed score.
TEST(ScoreRule, AHolderWhoseOnlyTrickWasWorthNothing) {
  DealModel deal;
  deal.contract.holder = 1;
  deal.contract.value = 80;
  deal.tricksWon = {7, 1};
  // The second argument is each side's trick points with any capot bonus already in: 162 + 90 =
  // 252 for the own rules, plain 162 for the official call below. Under the own rules the failed
  // 80 is not added on top.
  const rules::DealSettlement own = rules::SettleDeal(deal, {252, 0});
  EXPECT_TRUE(own.capot);
  EXPECT_FALSE(own.made);
  EXPECT_EQ(own.points, (std::array<int, 2>{252, 0}));

  deal.variant = rules::Variant::Official;
  const rules::DealSettlement official = rules::SettleDeal(deal, {162, 0});
  EXPECT_FALSE(official.capot);
  // No coincher is set, so the contract counts once: 80 + 162 = 242.
  EXPECT_EQ(official.points, (std::array<int, 2>{80 + 162, 0}));
}

TEST(ScoreRule, SettleDealCarriesTheBeloteIntoThePointsColumn) {
  DealModel deal;
  deal.contract.holder = 1;
  deal.contract.value = 80;
  // Seat 0 is a real coincher, so a coinche cannot be told by testing the seat number for
  // non-zero; the row's coinched flag below depends on this.
  deal.contract.coincher = 0;
  deal.tricksWon = {3, 5};
  deal.beloteHolder = 2;
  const rules::DealSettlement s = rules::SettleDeal(deal, {92, 70});
  EXPECT_FALSE(s.usHold);
  EXPECT_FALSE(s.made);
  EXPECT_FALSE(s.capot);
  EXPECT_EQ(s.beloteSide, 0);
  // The belote of seat 2 belongs to side 0 and adds 20 to its tricks, 92 + 20 = 112. Them have 70,
  // short of their 80, so the contract fails.
  EXPECT_EQ(s.tricks, (std::array<int, 2>{112, 70}));
  // Coinched and failed: twice the contract plus 162 to the other side, and its belote.
  EXPECT_EQ(s.points, (std::array<int, 2>{2 * 80 + 162 + 20, 0}));

  ScoreCard card;
  // Starting from 100 shows that EnterDeal adds the deal's 160 + 162 + 20 = 342 to the running
  // total, giving 442, and does not overwrite it.
  card.usTotalPoint = 100;
  std::vector<ScoreRow> rows;
  rules::EnterDeal(deal, s, card, rows);
  EXPECT_EQ(card.usTotalPoint, 100 + 342);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(rows[0].coinched);
  EXPECT_EQ(rows[0].points, s.points);
}

}  // namespace
