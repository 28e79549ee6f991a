// Cards and tricks for the robot tests, built the way the table builds them:
// hands sorted as the deal sorts them, trump cards re-ranked once the trump is
// fixed, and the winning card of a trick marked by the table's rule.
#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "cards/Card.h"
#include "rules/Rules.h"

namespace robots_test {

class CardPool {
 public:
  CardPool() = default;
  CardPool(const CardPool&) = delete;
  CardPool& operator=(const CardPool&) = delete;
  ~CardPool() = default;

  CARD* Make(const std::string& name, CardType trump) {
    auto& c = cards_.emplace_back(std::make_unique<CARD>());
    c->setCardDetail(name);
    if (c->card_type == trump) c->card_Rank = cardrules::TrumpRank(c->card_Value);
    return c.get();
  }

  // The cards in deal order: by suit hearts, spades, diamonds, clubs, then
  // plain rank, whatever the trump.
  std::vector<CARD*> MakeHand(const std::vector<std::string>& names, CardType trump) {
    std::vector<CARD*> hand;
    for (const auto& n : names) hand.push_back(Make(n, trump));
    SortLikeTheDeal(hand);
    return hand;
  }

  static void SortLikeTheDeal(std::vector<CARD*>& hand) {
    std::stable_sort(hand.begin(), hand.end(), [](const CARD* a, const CARD* b) {
      if (a->card_type != b->card_type) return a->card_type < b->card_type;
      return cardrules::PlainRank(a->card_Value) < cardrules::PlainRank(b->card_Value);
    });
  }

 private:
  std::vector<std::unique_ptr<CARD>> cards_;
};

// Appends a card played by `seat` and moves the winning mark as the table does.
inline void PlayIntoTrick(std::vector<CARD*>& trick, CARD* h, int seat, CardType trump) {
  h->_deckindex = seat;
  rules::AddToTrick(trick, h, trump);
}

// The table's playing rule: follow the led suit when possible, else anything.
inline bool IsPlayable(const std::vector<CARD*>& hand, const std::vector<CARD*>& trick, const CARD* card) {
  return rules::IsPlayable(*card, hand, trick);
}

}  // namespace robots_test
