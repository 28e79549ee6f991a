/*
 * Plays whole deals with four robots, to reach positions no hand-written table lists. Each deal
 * shuffles the deck, draws the trump and the first leader, then runs eight tricks in which
 * RobotChooseCard picks from the shared view and the card moves from the hand to the trick. The
 * winner marked by PlayIntoTrick leads the next trick. The random sources are all seeded from the
 * deal number, which the failure trace shows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "robots/RobotMove.h"
#include "robots/RobotTable.h"

namespace {

using robots_test::CardPool;
using robots_test::IsPlayable;
using robots_test::PlayIntoTrick;

std::vector<std::string> FullDeck() {
  std::vector<std::string> names;
  for (CardType s : {CardType::L, CardType::K, CardType::S, CardType::F})
    for (int v = 7; v <= 14; ++v) names.push_back(cardrules::NameOf(s, v));
  return names;
}

std::string Describe(const std::vector<CARD*>& cards) {
  std::ostringstream out;
  for (const CARD* c : cards) out << c->card_name << ' ';
  return out.str();
}

// Four robots play whole deals. Every card they pick must be one the table's
// follow-suit rule allows, each card is played once, and the trick points
// come to the deal's 152 plus 10 for the last trick.
TEST(RobotPlayoutTest, RobotsPlayLegalCardsThroughWholeDeals) {
  constexpr int kDeals = 3000;
  for (int deal = 1; deal <= kDeals; ++deal) {
    SCOPED_TRACE("deal " + std::to_string(deal));
    // Trump and first leader come from a generator of their own, so the number of draws the robots
    // make cannot change them.
    eng::Random table(static_cast<uint64_t>(deal));
    std::mt19937 shuffler(static_cast<uint32_t>(deal));
    auto names = FullDeck();
    std::shuffle(names.begin(), names.end(), shuffler);

    CardPool pool;
    RobotView view;
    view.trump = static_cast<CardType>(table.Range(0, 3));
    for (int seat = 0; seat < 4; ++seat)
      view.hands[seat] = pool.MakeHand({names.begin() + 8 * seat, names.begin() + 8 * seat + 8}, view.trump);

    eng::Random robotsRandom(static_cast<uint64_t>(deal) * 7919u);
    RobotMove robots(robotsRandom);
    int leader = table.Range(0, 3);
    std::set<std::string> played;
    int points = 0;
    for (int trick = 0; trick < 8; ++trick) {
      view.trick.clear();
      for (int k = 0; k < 4; ++k) {
        const int seat = (leader + k) % 4;
        auto& hand = view.hands[seat];
        CARD* card = robots.RobotChooseCard(seat, view);
        ASSERT_NE(card, nullptr);
        const auto at = std::find(hand.begin(), hand.end(), card);
        // Stops the test before erase could be handed the end iterator.
        ASSERT_NE(at, hand.end()) << "seat " << seat << " picked a card it does not hold";
        // Has to be asked while the card is still in the hand and not yet in the trick, as the
        // rule judges by both.
        ASSERT_TRUE(IsPlayable(hand, view.trick, card))
            << "seat " << seat << " trump " << static_cast<int>(view.trump) << " hand " << Describe(hand)
            << "trick " << Describe(view.trick) << "picked " << card->card_name;
        hand.erase(at);
        ASSERT_TRUE(played.insert(card->card_name).second) << card->card_name << " played twice";
        PlayIntoTrick(view.trick, card, seat, view.trump);
      }
      for (const CARD* c : view.trick) {
        points += cardrules::Points(c->card_Value, c->card_type == view.trump);
        if (c->isHigh) leader = c->_deckindex;
      }
      if (trick == 7) points += 10;
    }
    EXPECT_EQ(played.size(), 32u);
    // Each plain suit counts 11 + 10 + 4 + 3 + 2 = 30 and the trump suit 62, so 3 * 30 + 62 + 10 =
    // 162.
    EXPECT_EQ(points, 162);
  }
}

}  // namespace
