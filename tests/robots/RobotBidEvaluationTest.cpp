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
    for (const auto& n : c.hand) hand.push_back(pool.Make(n, CardType::N));
    const std::vector<CARD*> before = hand;
    const auto list = RobotMove::getCardsList(hand);
    ASSERT_EQ(list.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(list[i]._type, c.expected[i].first) << "entry " << i;
      EXPECT_EQ(list[i]._suitValue, c.expected[i].second) << "entry " << i;
    }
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
  EXPECT_EQ(RobotMove::SumOfSuitAsTrump(hand, CardType::F), 14);
}

TEST(RobotBidEvaluationTest, SumOfSuitAsTrumpAddsTheListAsGiven) {
  CardPool pool;
  const auto mixed = pool.MakeHand({"L_11", "K_9", "S_12", "F_7"}, CardType::N);
  EXPECT_EQ(RobotMove::SumOfSuitAsTrump(mixed), 37);
  EXPECT_EQ(RobotMove::SumOfSuitAsTrump({}), 0);
}

TEST(RobotBidTest, StrengthNeededAtEachStandingContract) {
  struct Case {
    int standing, strength;
    bool bids;
  };
  const Case cases[] = {
      {70, 29, false},  {70, 30, true},   {80, 33, false},  {80, 34, true},   {90, 37, false},  {90, 38, true},
      {100, 41, false}, {100, 42, true},  {110, 45, false}, {110, 46, true},  {120, 49, false}, {120, 50, true},
      {130, 54, false}, {130, 55, true},  {130, 62, true},  {140, 62, false}, {150, 62, false}, {160, 62, false},
      {85, 62, false},  {60, 62, false},  {70, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(robotbid::isBid(c.standing, c.strength), c.bids) << "standing " << c.standing << ", strength " << c.strength;
}

}  // namespace
