/*
 * Checks how a robot values its hand and what it says in the auction. getCardsList rates each suit
 * by what its cards are worth as trump, isBid tells whether a strength is enough to go over a
 * standing contract, and RobotSpeak turns a hand, the auction so far and a random source into a
 * bid, a coinche or a pass. A CardPool owns the cards and has to outlive the pointers taken from
 * it. Draws are queued or come from fixed seeds, so the numbers repeat from run to run.
 */
#include <gtest/gtest.h>

#include "robots/RobotBid.h"

#include <string>
#include <utility>
#include <vector>

#include "robots/RobotMove.h"
#include "robots/RobotTable.h"

namespace {

using robots_test::CardPool;

// L hearts, K spades, S diamonds, F clubs; 11 jack, 12 queen, 13 king, 14 ace.
struct RatingCase {
  const char* why;
  std::vector<std::string> hand;  // as listed, not sorted
  std::vector<std::pair<CardType, int>> expected;
};

TEST(RobotBidEvaluationTest, RatesEverySuitBestFirst) {
  using CT = CardType;
  // Worth as trump: jack 20, nine 14, ace 11, ten 10, king 4, queen 3, eight and seven 0. The six
  // spades add up to 20 + 14 + 11 + 10 + 4 + 3 = 62, and as the remaining seven and eight add
  // nothing, no suit can rate higher.
  const RatingCase cases[] = {
      {"empty hand: four zeros in suit order", {}, {{CT::L, 0}, {CT::K, 0}, {CT::S, 0}, {CT::F, 0}}},
      {"jack and nine of hearts; the zero suits keep their order", {"L_11", "L_9"},
       {{CT::L, 34}, {CT::K, 0}, {CT::S, 0}, {CT::F, 0}}},
      {"the whole top of spades rates 62", {"K_12", "K_13", "K_10", "K_14", "K_9", "K_11", "L_7"},
       {{CT::K, 62}, {CT::L, 0}, {CT::S, 0}, {CT::F, 0}}},
      {"sevens and eights rate nothing", {"F_7", "F_8", "S_7", "S_8", "L_8"},
       {{CT::L, 0}, {CT::K, 0}, {CT::S, 0}, {CT::F, 0}}},
      {"a tie keeps hearts, spades, diamonds, clubs order whatever the hand order", {"F_11", "L_7", "S_11"},
       {{CT::S, 20}, {CT::F, 20}, {CT::L, 0}, {CT::K, 0}}},
      {"a tie between the first and last suits", {"F_9", "F_13", "L_14", "L_13", "L_12"},
       {{CT::L, 18}, {CT::F, 18}, {CT::K, 0}, {CT::S, 0}}},
      {"every suit different", {"L_14", "K_11", "K_7", "S_9", "S_10", "F_12", "F_8", "L_13"},
       {{CT::S, 24}, {CT::K, 20}, {CT::L, 15}, {CT::F, 3}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    CardPool pool;
    std::vector<CARD*> hand;
    // Make is used here and not MakeHand, which sorts: the cards must reach getCardsList in the
    // listed order. With CardType::N no card is re-ranked as trump.
    for (const auto& n : c.hand) hand.push_back(pool.Make(n, CardType::N));
    const std::vector<CARD*> before = hand;
    const auto list = RobotMove::getCardsList(hand);
    ASSERT_EQ(list.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(list[i]._type, c.expected[i].first) << "entry " << i;
      EXPECT_EQ(list[i]._suitValue, c.expected[i].second) << "entry " << i;
    }
    // Compares pointers in order, so it fails if rating the hand sorted the caller's vector or
    // swapped a card for another object.
    EXPECT_EQ(hand, before);
  }
}

TEST(RobotBidEvaluationTest, RatingUsesTrumpPointsWhateverTheRanks) {
  // A hand re-ranked for a diamond trump rates its hearts jack at 20, not at
  // its plain worth of 2.
  CardPool pool;
  const auto hand = pool.MakeHand({"L_11", "S_9", "S_7"}, CardType::S);
  const auto list = RobotMove::getCardsList(hand);
  EXPECT_EQ(list[0]._type, CardType::L);
  EXPECT_EQ(list[0]._suitValue, 20);
  EXPECT_EQ(list[1]._type, CardType::S);
  EXPECT_EQ(list[1]._suitValue, 14);
}

TEST(RobotBidEvaluationTest, CardListedTwiceCountsOnce) {
  CardPool pool;
  auto hand = pool.MakeHand({"K_11", "F_9"}, CardType::N);
  hand.push_back(hand[1]);  // the club nine twice: 28 would put clubs first
  const auto list = RobotMove::getCardsList(hand);
  EXPECT_EQ(list[0]._type, CardType::K);
  EXPECT_EQ(list[0]._suitValue, 20);
  EXPECT_EQ(list[1]._type, CardType::F);
  EXPECT_EQ(list[1]._suitValue, 14);
  // The sum for a single suit drops the repeated card as well.
  EXPECT_EQ(RobotMove::SumOfSuitAsTrump(hand, CardType::F), 14);
}

TEST(RobotBidEvaluationTest, SumOfSuitAsTrumpAddsTheListAsGiven) {
  CardPool pool;
  // With no suit given, cards of different suits are added at their trump worth: 20 for the jack,
  // 14 for the nine, 3 for the queen and 0 for the seven make 37.
  const auto mixed = pool.MakeHand({"L_11", "K_9", "S_12", "F_7"}, CardType::N);
  EXPECT_EQ(RobotMove::SumOfSuitAsTrump(mixed), 37);
  EXPECT_EQ(RobotMove::SumOfSuitAsTrump({}), 0);
}

TEST(RobotBidTest, StrengthNeededAtEachStandingContract) {
  struct Case {
    int standing, strength;
    bool bids;
  };
  // Pairs straddle each limit: the strength needed is 30 over 70 and rises by 4 a step to 50 over
  // 120, then to 55 over 130. From 140 up even 62, the most a suit can rate, is refused, and so
  // are standings off the ladder of tens that starts at 70.
  const Case cases[] = {
      {70, 29, false},  {70, 30, true},   {80, 33, false},  {80, 34, true},   {90, 37, false},  {90, 38, true},
      {100, 41, false}, {100, 42, true},  {110, 45, false}, {110, 46, true},  {120, 49, false}, {120, 50, true},
      {130, 54, false}, {130, 55, true},  {130, 62, true},  {140, 62, false}, {150, 62, false}, {160, 62, false},
      {85, 62, false},  {60, 62, false},  {70, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(robotbid::isBid(c.standing, c.strength), c.bids) << "standing " << c.standing << ", strength " << c.strength;
}

// ---- A robot's speaking turn ----

struct SpeakCase {
  const char* why;
  int seat;
  std::vector<std::string> hand;
  // Seat holding the contract, -1 when nobody has bid; standing is then 70, one step under the
  // opening bid of 80.
  int holder, standing;
  int earlierStrength;     // the seat's last bid, 0 none
  std::vector<int> draws;  // threshold, then the coincher or partner draw
  robotbid::Speech::Kind kind;
  int value;               // Bid: the new bid; Coinche: the coincher
  CardType suit;
};

TEST(RobotSpeakTest, CoinchesBidsOrPasses) {
  using K = robotbid::Speech::Kind;
  const std::vector<std::string> spades30 = {"K_11", "K_10", "L_7", "L_8", "S_7", "S_8", "F_7", "F_8"};
  const std::vector<std::string> nothing = {"L_7", "L_8", "K_7", "K_8", "S_7", "S_8", "F_7", "F_8"};
  // A coinche needs the standing contract to reach the drawn threshold: 140 against 140 coinches,
  // 140 against 141 does not. The second draw then names the coincher, where 0 and 5 give seat 3
  // and 6 gives seat 1, or decides on supporting the partner, where 7 bids and 6 passes.
  const SpeakCase cases[] = {
      {"opens with 30 in spades", 1, spades30, -1, 70, 0, {150}, K::Bid, 80, CardType::K},
      {"29 is not enough to open", 1, {"L_9", "L_14", "L_13", "K_7", "K_8", "S_12", "S_13", "F_12"}, -1, 70, 0,
       {150}, K::Pass, 0, CardType::N},
      {"coinches the user's contract at the threshold", 1, nothing, 0, 140, 0, {140, 6}, K::Coinche, 1,
       CardType::N},
      {"coinches the partner's contract too, drawn seat 3", 3, nothing, 2, 140, 0, {130, 5}, K::Coinche, 3,
       CardType::N},
      {"seat 2's contract is coinched from seat 1's turn", 1, nothing, 2, 150, 0, {131, 0}, K::Coinche, 3,
       CardType::N},
      {"below the threshold the user's side is not coinched", 1, nothing, 0, 140, 0, {141}, K::Pass, 0,
       CardType::N},
      {"its own side's contract is never coinched", 3, nothing, 1, 150, 0, {130, 0}, K::Pass, 0, CardType::N},
      {"a strong earlier bid keeps it bidding", 1, nothing, 0, 100, 46, {150}, K::Bid, 110, CardType::L},
      {"supports the partner on a 7 or more", 3, nothing, 1, 90, 0, {150, 7}, K::Bid, 100, CardType::L},
      {"does not support it on a 6", 3, nothing, 1, 90, 0, {150, 6}, K::Pass, 0, CardType::N},
      {"never bids above 160", 1, {"K_11", "K_9", "K_14", "K_10", "K_13", "K_12", "L_7", "F_7"}, 3, 160, 62,
       {150, 9}, K::Pass, 0, CardType::N},
  };
  for (const auto& c : cases) {
    CardPool pool;
    const auto hand = pool.MakeHand(c.hand, CardType::N);
    robotbid::AuctionView view;
    view.holder = c.holder;
    view.standing = c.standing;
    // The earlier bid is recorded in hearts. In the case with strength 46 that beats the 42 needed
    // over 100, so hearts at 110 is expected.
    view.lastBid[c.seat] = CardProperty1(CardType::L, c.earlierStrength);
    eng::Random random(1);
    for (int d : c.draws) random.ForceNext({d});
    const robotbid::Speech s = robotbid::RobotSpeak(c.seat, hand, view, random);
    EXPECT_EQ(s.kind, c.kind) << c.why;
    if (c.kind == K::Bid) {
      EXPECT_EQ(s.value, c.value) << c.why;
      EXPECT_EQ(s.suit, c.suit) << c.why;
    }
    if (c.kind == K::Coinche) {
      EXPECT_EQ(s.coincher, c.value) << c.why;
    }
  }
}

// Whatever threshold is drawn, a 160 of the user's side is coinched: the
// highest threshold is 159. Real draws, many seeds.
TEST(RobotSpeakTest, AHundredSixtyOfTheUsersSideIsAlwaysCoinched) {
  CardPool pool;
  const auto hand = pool.MakeHand({"L_7", "L_8", "K_7", "K_8", "S_7", "S_8", "F_7", "F_8"}, CardType::N);
  int coincher[4] = {};
  for (uint64_t seed = 1; seed <= 400; ++seed) {
    eng::Random random(seed);
    robotbid::AuctionView view;
    // Seats 0 and 2 take turns as holder, and seat 2 speaks on every third seed. Seed 6 has seat 2
    // answering its partner's contract and seed 3 its own, and both must still be coinched.
    view.holder = seed % 2 == 0 ? 0 : 2;
    view.standing = 160;
    const auto s = robotbid::RobotSpeak(seed % 3 == 0 ? 2 : 1, hand, view, random);
    ASSERT_EQ(s.kind, robotbid::Speech::Kind::Coinche) << "seed " << seed;
    ++coincher[s.coincher];
  }
  // Six draws in ten name seat 3.
  EXPECT_EQ(coincher[0] + coincher[2], 0);
  // 400 draws at 0.6 scatter by about 0.025, so the margin of 0.08 is more than three times that.
  EXPECT_NEAR(coincher[3] / 400.0, 0.6, 0.08);
  // 130 is below every threshold but the lowest: coinched about once in thirty.
  int at130 = 0;
  for (uint64_t seed = 1; seed <= 3000; ++seed) {
    eng::Random random(seed);
    robotbid::AuctionView view;
    view.holder = 0;
    view.standing = 130;
    at130 += robotbid::RobotSpeak(1, hand, view, random).kind == robotbid::Speech::Kind::Coinche;
  }
  // One in thirty of 3000 is 100 coinches; the margin accepts 55 to 145.
  EXPECT_NEAR(at130 / 3000.0, 1.0 / 30, 0.015);
}

}  // namespace
