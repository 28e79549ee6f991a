/*
 * Puts robots in hand-built positions and checks the exact card they play. Each table row gives
 * the seats' cards and the suit draws to force; the parameterised test builds a RobotView from it,
 * queues the draws, calls RobotChooseCard and then probes the generator, so the right card reached
 * with the wrong number of draws still fails. Draws have to be queued before the choice is asked
 * for. The tests after the table cover odd views and call the suit-drawing helpers directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "robots/RobotMove.h"
#include "robots/RobotTable.h"

namespace {

using robots_test::CardPool;
using robots_test::PlayIntoTrick;

// Two generators started from this seed give the same next number until one of them draws, which
// is how an unplanned draw is noticed.
constexpr uint64_t kSeed = 20240611;
// Wide on purpose: over a range as small as the four suits, two different generator states would
// often agree by chance.
constexpr int kProbeHi = 1 << 30;

// L hearts, K spades, S diamonds, F clubs; 11 jack, 12 queen, 13 king, 14 ace.
struct ChoiceCase {
  // Printed when a case fails, and also the source of the test's name.
  const char* why;
  // The seat that chooses. Its partner is (id + 2) % 4; the other two seats are opponents.
  int id;
  CardType trump;
  // Order matters: several rules take the first or the later of the cards that qualify, so sorting
  // a hand can change the expected card.
  std::vector<std::string> hand;
  std::vector<std::string> trick;  // in playing order, ending with the seat before `id`
  // Filled in only for rows where the robot leads, to settle whether an opponent could beat its
  // high card.
  std::vector<std::pair<int, std::vector<std::string>>> others;  // other seats' hands
  // A draw of 0, 1, 2 or 3 means L, K, S or F. With S as trump and K_8, S_7, F_12 in hand, the
  // draws 2, 0, 3 give the trump suit, a suit not held and then clubs, so F_12 is played.
  std::vector<int> draws;          // suit draws the choice must use, all of them
  std::string expected;
};

// Lets GoogleTest show the sentence instead of the raw bytes of the struct. It is found through
// the namespace of ChoiceCase and has to stay in it.
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.why; }

// The static inside is built on the first call, so the suite registration below can use it
// whatever the order in which globals are initialised.
const std::vector<ChoiceCase>& Cases() {
  using CT = CardType;
  // Strength does not follow the numbers. In a plain suit the ten beats the king and the ace beats
  // both; among trumps the nine beats the ten and the jack beats everything. A king is therefore
  // safe to lead only if no opponent holds the ten or ace of its suit: seat 1 leads K_13 while its
  // partner, seat 3, holds K_14 and K_10, but falls back to S_7 once seat 2 holds K_14. A row with
  // an empty draw list also states that the choice must not draw at all.
  static const std::vector<ChoiceCase> cases = {
      // ---- Leading ----
      {"plain ace is led even though it sorts first in hand order", 1, CT::F,
       {"L_14", "K_13", "K_10", "F_7"}, {}, {{0, {"K_14"}}, {2, {"L_7"}}}, {}, "L_14"},
      {"two plain aces: the one later in hand order", 1, CT::K, {"L_14", "S_14", "F_8"}, {}, {}, {}, "S_14"},
      {"lone king is safe: opponents hold no ten or ace; partner's ace does not count", 1, CT::L,
       {"L_8", "K_13", "S_7", "F_9"}, {}, {{0, {"K_12", "K_9"}}, {2, {"K_11"}}, {3, {"K_14", "K_10"}}}, {},
       "K_13"},
      {"seat 1, opponent seat 2 holds the ace: lowest non-trump instead", 1, CT::L,
       {"L_8", "K_13", "S_7", "F_9"}, {}, {{0, {"K_12"}}, {2, {"K_14"}}}, {}, "S_7"},
      {"seat 2 faces seats 1 and 3: seat 1's ten blocks the king", 2, CT::L, {"L_8", "K_13", "S_7", "F_9"}, {},
       {{1, {"K_10"}}, {0, {"K_14"}}}, {}, "S_7"},
      {"seat 2: its partner (seat 0) holding ten and ace does not block", 2, CT::L,
       {"L_8", "K_13", "S_7", "F_9"}, {}, {{0, {"K_14", "K_10"}}, {1, {"K_7"}}, {3, {"K_12"}}}, {}, "K_13"},
      {"two safe candidates: the higher rank is led", 1, CT::L, {"K_10", "S_13", "F_8"}, {},
       {{0, {"K_9"}}, {2, {"S_12"}}}, {}, "K_10"},
      {"candidates tried from the highest: ten blocked by the ace, king safe", 1, CT::L,
       {"K_10", "S_13", "F_8"}, {}, {{0, {"K_14"}}, {2, {"S_12"}}}, {}, "S_13"},
      {"only a trump top card: lowest non-trump, a tie goes to the later card", 3, CT::L,
       {"L_11", "K_7", "S_7", "F_8"}, {}, {}, {}, "S_7"},
      {"its top card unsafe, its lowest card a trump: the lowest non-trump, not the trump", 1, CT::L,
       {"L_7", "K_13", "S_9"}, {}, {{0, {"K_14"}}}, {}, "S_9"},
      {"no top card and all trump: the first trump", 2, CT::L, {"L_8", "L_12", "L_13"}, {}, {}, {}, "L_8"},
      {"all trump queen, king, jack: the queen (lowest trump rank)", 1, CT::S, {"S_11", "S_12", "S_13"}, {}, {},
       {}, "S_12"},
      {"no top card, lowest card is trump: the lowest non-trump suit is opened", 1, CT::L,
       {"L_7", "K_8", "S_9"}, {}, {}, {}, "K_8"},
      {"no top card, lowest non-trump tie: the later card's suit", 2, CT::L, {"L_7", "K_8", "S_8", "F_12"}, {},
       {}, {}, "S_8"},

      // ---- Second player ----
      {"2nd follows with a top card: the next card above, not the ace", 2, CT::F,
       {"L_8", "L_13", "L_14", "K_7"}, {"L_12"}, {}, {}, "L_13"},
      {"2nd follows without a top card: first of the led suit though it could win", 2, CT::F,
       {"L_8", "L_11", "K_12", "S_7"}, {"L_9"}, {}, {}, "L_8"},
      {"2nd follows, top card elsewhere but nothing beats: first of the led suit", 2, CT::F,
       {"L_7", "L_10", "K_14"}, {"L_14"}, {}, {}, "L_7"},
      {"2nd, trump led: next trump above in hand order (the nine before the king)", 2, CT::K,
       {"L_7", "K_9", "K_13"}, {"K_12"}, {}, {}, "K_9"},
      {"2nd void, trump led: lowest card", 1, CT::K, {"L_10", "S_8", "F_11"}, {"K_7"}, {}, {}, "S_8"},
      {"2nd void, all trump: lowest card", 1, CT::K, {"K_11", "K_12"}, {"L_7"}, {}, {}, "K_12"},
      {"2nd void with a top card: trumps with the first trump", 3, CT::K, {"K_8", "K_11", "S_14", "F_7"},
       {"L_10"}, {}, {}, "K_8"},
      {"2nd void with a top card, no trump: a random held suit, misses redrawn", 3, CT::K,
       {"S_7", "S_14", "F_8"}, {"L_10"}, {}, {1, 0, 3}, "F_8"},
      {"2nd void, no top card: lowest non-trump though a trump is lower", 1, CT::K, {"K_7", "S_8", "F_9"},
       {"L_10"}, {}, {}, "S_8"},

      // ---- Third and fourth player, holding the led suit ----
      {"3rd, partner winning, no top card: overtakes the partner", 3, CT::F, {"L_7", "L_12", "K_8", "S_9"},
       {"L_11", "L_8"}, {}, {}, "L_12"},
      {"3rd, opponent winning, no top card: first of the led suit", 3, CT::F, {"L_7", "L_12", "K_8", "S_9"},
       {"L_8", "L_11"}, {}, {}, "L_7"},
      {"3rd with a top card: next above in hand order (the ten before the ace)", 2, CT::F,
       {"L_10", "L_14", "S_7"}, {"L_8", "L_13"}, {}, {}, "L_10"},
      {"4th, no top card, opponent winning: the last player overtakes", 1, CT::F, {"L_9", "L_12", "K_8"},
       {"L_8", "L_7", "L_11"}, {}, {}, "L_12"},
      {"4th, trick trumped: must follow the led suit", 1, CT::K, {"L_7", "K_9", "K_11"},
       {"L_12", "K_10", "L_14"}, {}, {}, "L_7"},

      // ---- Third and fourth player, void ----
      {"3rd void, trump led: lowest card", 2, CT::S, {"L_14", "K_8", "F_10"}, {"S_7", "S_11"}, {}, {}, "K_8"},
      {"4th, partner trumped, no trump in hand: lowest card", 1, CT::S, {"K_13", "F_8", "F_14"},
       {"L_7", "S_8", "L_14"}, {}, {}, "F_8"},
      {"3rd, opponent trumped: over-trumps with the next trump in hand order", 3, CT::S,
       {"K_14", "S_9", "S_11"}, {"L_7", "S_10"}, {}, {}, "S_9"},
      {"3rd all trump, cannot over-trump: the first trump", 2, CT::S, {"S_7", "S_12"}, {"L_8", "S_13"}, {}, {},
       "S_7"},
      {"4th all trump, partner trumped: over-trumps all the same", 2, CT::S, {"S_8", "S_11"},
       {"L_9", "S_12", "L_10"}, {}, {}, "S_11"},
      {"3rd, opponent trumped, cannot over-trump: random plain suit, trump and misses redrawn", 1, CT::S,
       {"K_8", "S_7", "F_12"}, {"L_9", "S_10"}, {}, {2, 0, 3}, "F_12"},
      {"4th, partner trumped, could over-trump: discards a plain card", 1, CT::S, {"K_7", "K_13", "S_14"},
       {"L_9", "S_10", "L_12"}, {}, {1}, "K_7"},
      {"4th, opponent trumped, could over-trump: over-trumps", 1, CT::S, {"K_7", "K_13", "S_14"},
       {"L_9", "L_12", "S_10"}, {}, {}, "S_14"},
      {"3rd, trumped with the jack: nothing beats it, a plain card is thrown", 2, CT::S, {"K_14", "S_9"},
       {"L_9", "S_11"}, {}, {1}, "K_14"},
      {"3rd, led suit winning for an opponent: ruffs with the first trump", 2, CT::F, {"K_7", "F_8", "F_11"},
       {"L_10", "L_14"}, {}, {}, "F_8"},
      {"4th, partner winning: a random plain suit, never a trump", 2, CT::F, {"K_7", "S_8", "F_9", "F_11"},
       {"L_7", "L_14", "L_9"}, {}, {3, 2}, "S_8"},
      {"3rd, partner winning, no trump: the first draw is made, the plain draw decides", 2, CT::F,
       {"K_7", "S_8"}, {"L_14", "L_7"}, {}, {1, 2}, "S_8"},
      {"4th all trump, partner winning: the first trump", 2, CT::F, {"F_7", "F_11"}, {"L_7", "L_14", "L_9"}, {},
       {}, "F_7"},

      // ---- Seat 3 playing last ----
      {"seat 3 4th, no top card, opponent winning: keeps its trumps", 3, CT::F, {"K_8", "S_12", "F_7"},
       {"L_10", "L_7", "L_8"}, {}, {}, "K_8"},
      {"seat 1 in the same spot ruffs", 1, CT::F, {"K_8", "S_12", "F_7"}, {"L_10", "L_7", "L_8"}, {}, {},
       "F_7"},
      {"seat 2 in the same spot ruffs", 2, CT::F, {"K_8", "S_12", "F_7"}, {"L_10", "L_7", "L_8"}, {}, {}, "F_7"},
      {"seat 3 4th with a top card ruffs", 3, CT::F, {"K_14", "S_12", "F_7"}, {"L_10", "L_7", "L_8"}, {}, {},
       "F_7"},
      {"seat 3 playing 3rd ruffs", 3, CT::F, {"K_8", "S_12", "F_7"}, {"L_7", "L_10"}, {}, {}, "F_7"},
      {"seat 3 4th, no trump: the draw is made, the lowest non-trump is played", 3, CT::F, {"K_8", "S_12"},
       {"L_10", "L_7", "L_8"}, {}, {2}, "K_8"},
      {"seat 3 4th, partner winning: the plain discard comes first", 3, CT::F, {"K_8", "S_12", "F_7"},
       {"L_7", "L_10", "L_8"}, {}, {2}, "S_12"},
  };
  return cases;
}

class RobotCardChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(RobotCardChoiceTest, PlaysTheRuleCard) {
  const ChoiceCase& c = GetParam();
  {
    // The set drops repeats while total counts each listing, so the two differ as soon as a card
    // stands in two places or twice in one.
    std::set<std::string> names(c.hand.begin(), c.hand.end());
    size_t total = c.hand.size() + c.trick.size();
    names.insert(c.trick.begin(), c.trick.end());
    for (const auto& [seat, cards] : c.others) {
      names.insert(cards.begin(), cards.end());
      total += cards.size();
    }
    ASSERT_EQ(names.size(), total) << "a card appears twice in the case";
  }

  CardPool pool;
  RobotView view;
  view.trump = c.trump;
  view.hands[c.id] = pool.MakeHand(c.hand, c.trump);
  for (const auto& [seat, cards] : c.others) view.hands[seat] = pool.MakeHand(cards, c.trump);
  // Steps back from the chooser to the seat that led; the 4 keeps the remainder from going
  // negative. For seat 1 playing fourth, (1 - 3 + 4) % 4 = 2, so the cards come from seats 2, 3
  // and 0.
  const int first = (c.id - static_cast<int>(c.trick.size()) + 4) % 4;
  for (size_t i = 0; i < c.trick.size(); ++i)
    PlayIntoTrick(view.trick, pool.Make(c.trick[i], c.trump), (first + static_cast<int>(i)) % 4, c.trump);

  eng::Random random(kSeed);
  // The queue is served in order, so a row lists its misses before the suit that is finally taken.
  for (int d : c.draws) random.ForceNext({d});
  RobotMove robots(random);
  const CARD* card = robots.RobotChooseCard(c.id, view);

  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->card_name, c.expected);
  const auto& hand = view.hands[c.id];
  // Compares addresses: a copy of the right card would pass the name check above but fail here.
  EXPECT_NE(std::find(hand.begin(), hand.end(), card), hand.end()) << "not an object of the hand";
  // Every forced draw was used and the generator itself was not touched.
  eng::Random untouched(kSeed);
  // A forced draw still queued would come out here in place of the generator's number, and an
  // extra draw would have moved the generator on.
  EXPECT_EQ(random.Range(0, kProbeHi), untouched.Range(0, kProbeHi)) << "draws used differ from the case's";
}

INSTANTIATE_TEST_SUITE_P(Table, RobotCardChoiceTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<ChoiceCase>& info) {
                           // Test names must be unique and made of letters, digits and
                           // underscores. The index, counted from 0, keeps them unique even if two
                           // texts agree up to the cut at 60 characters. A row inserted in the
                           // middle renumbers the ones after it.
                           std::string name = std::to_string(info.index) + "_";
                           // The cast is needed because isalnum is undefined for a negative char.
                           for (const char* p = info.param.why; *p && name.size() < 60; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// ---- Unusual inputs the table should not produce, answered soundly ----

TEST(RobotChooseCardTest, NothingToPlay) {
  eng::Random random(kSeed);
  RobotMove robots(random);
  RobotView view;
  view.trump = CardType::L;
  EXPECT_EQ(robots.RobotChooseCard(1, view), nullptr);
  CardPool pool;
  view.hands[1] = pool.MakeHand({"K_7"}, view.trump);
  // Seats run from 0 to 3, so 4 and -1 lie just past either end. Null is expected even though a
  // hand has been dealt by now.
  EXPECT_EQ(robots.RobotChooseCard(4, view), nullptr);
  EXPECT_EQ(robots.RobotChooseCard(-1, view), nullptr);
}

TEST(RobotChooseCardTest, WorksOutTheWinnerWhenNoCardIsMarked) {
  // Partner seat 3 ruffed with the club 7. Read right, the partner wins and
  // seat 1 discards; reading the led heart as winning would ruff over him.
  CardPool pool;
  RobotView view;
  view.trump = CardType::F;
  view.hands[1] = pool.MakeHand({"K_7", "K_13", "F_10"}, view.trump);
  int seat = 2;
  for (const char* n : {"L_8", "F_7", "L_14"}) PlayIntoTrick(view.trick, pool.Make(n, view.trump), seat++ % 4, view.trump);
  // With the marks wiped, the winner has to come from the cards themselves: F_7 is the only trump
  // in the trick.
  for (CARD* c : view.trick) c->isHigh = false;

  eng::Random random(kSeed);
  // Draw 1 picks spades for the discard. A ruff would show up as F_10, the only trump in this
  // hand.
  random.ForceNext({1});
  RobotMove robots(random);
  const CARD* card = robots.RobotChooseCard(1, view);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->card_name, "K_7");
}

// Four cards are down and seat 1, which led, is asked again. Spades were led, so K_7 is due
// although L_7 stands first in the hand with the same number.
TEST(RobotChooseCardTest, FullTrickStillFollowsTheLedSuit) {
  CardPool pool;
  RobotView view;
  view.trump = CardType::F;
  view.hands[1] = pool.MakeHand({"L_7", "K_7"}, view.trump);
  int seat = 1;
  for (const char* n : {"K_8", "K_9", "K_10", "K_12"})
    PlayIntoTrick(view.trick, pool.Make(n, view.trump), seat++ % 4, view.trump);
  eng::Random random(kSeed);
  RobotMove robots(random);
  const CARD* card = robots.RobotChooseCard(1, view);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->card_name, "K_7");
}

TEST(RobotChooseCardTest, CardListedTwiceIsOneCard) {
  // Spade 7 and diamond 7 tie for lowest, and the later one sets the suit led.
  // A second entry of the spade 7 at the end must not make it the later one.
  CardPool pool;
  RobotView view;
  view.trump = CardType::L;
  view.hands[1] = pool.MakeHand({"K_7", "S_7", "F_8"}, view.trump);
  // The same pointer goes in again, not a second card object with the same name.
  view.hands[1].push_back(view.hands[1][0]);
  eng::Random random(kSeed);
  RobotMove robots(random);
  const CARD* card = robots.RobotChooseCard(1, view);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->card_name, "S_7");
}

// With no plain card to offer, the search falls back on trump strength, where the queen is below
// both the nine and the jack. So S_12 is returned and not S_9, despite its smaller number. An
// empty hand gives null.
TEST(RobotMoveHelpersTest, LowestNonTrumpOfAnAllTrumpHandIsItsLowestCard) {
  CardPool pool;
  const auto hand = pool.MakeHand({"S_9", "S_12", "S_11"}, CardType::S);
  const CARD* low = RobotMove::getConditionalCard(hand, false, CardType::S);
  ASSERT_NE(low, nullptr);
  EXPECT_EQ(low->card_name, "S_12");
  EXPECT_EQ(RobotMove::getConditionalCard({}, false, CardType::S), nullptr);
}

// An empty hand gives N from both helpers. A hand of nothing but trumps gives the trump suit
// itself from getPlainCardType, so the caller still has a suit it can play. None of these answers
// may use up a random number, since that would shift the draws that come later.
TEST(RobotMoveHelpersTest, SuitDrawsWithNothingToDrawDoNotDraw) {
  CardPool pool;
  eng::Random random(kSeed);
  RobotMove robots(random);
  EXPECT_EQ(robots.getCardType({}, std::nullopt), CardType::N);
  EXPECT_EQ(robots.getPlainCardType({}, CardType::L), CardType::N);
  const auto trumps = pool.MakeHand({"L_7", "L_11"}, CardType::L);
  EXPECT_EQ(robots.getPlainCardType(trumps, CardType::L), CardType::L);
  eng::Random untouched(kSeed);
  EXPECT_EQ(random.Range(0, kProbeHi), untouched.Range(0, kProbeHi));
}

TEST(RobotMoveHelpersTest, SuitDrawGivesUpAfterTheCap) {
  CardPool pool;
  const auto hand = pool.MakeHand({"K_7", "F_8"}, CardType::S);
  eng::Random random(kSeed);
  // Hearts and diamonds in turn, exactly as many misses as the cap allows. With fewer tries a 0 or
  // 2 would be left for the last check; with more, the 3 would be reached and clubs returned.
  for (int i = 0; i < RobotMove::kMaxSuitDraws; ++i) random.ForceNext({i % 2 == 0 ? 0 : 2});  // never held
  random.ForceNext({3});  // would be held, but comes after the cap
  RobotMove robots(random);
  EXPECT_EQ(robots.getCardType(hand, std::nullopt), CardType::K);  // first held suit in hand order
  // The 3 is still queued, so falling back to spades took no further draw.
  EXPECT_EQ(random.Range(0, 3), 3);
}

TEST(RobotMoveHelpersTest, RandomSuitsAreTheHeldOnesEquallyOften) {
  CardPool pool;
  const auto hand = pool.MakeHand({"L_7", "L_8", "L_9", "F_10"}, CardType::K);
  eng::Random random(kSeed);
  RobotMove robots(random);
  std::map<CardType, int> seen;
  constexpr int kDraws = 4000;
  for (int i = 0; i < kDraws; ++i) ++seen[robots.getCardType(hand, std::nullopt)];
  ASSERT_EQ(seen.size(), 2u);
  // Allows 200 either side of 2000. For an even split the standard deviation is about 32, so this
  // is generous, yet drawing by card would put hearts near 3000 and fail.
  EXPECT_NEAR(seen[CardType::L], kDraws / 2, kDraws / 20);  // a suit, not a card, is drawn
  EXPECT_NEAR(seen[CardType::F], kDraws / 2, kDraws / 20);

  seen.clear();
  // With hearts as trump, clubs are the only plain suit in the hand, so all 4000 results have to
  // be clubs.
  for (int i = 0; i < kDraws; ++i) ++seen[robots.getPlainCardType(hand, CardType::L)];
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[CardType::F], kDraws);
}

}  // namespace
