/*
 * Picks a robot's card by fixed rules and rates a hand for the auction. RobotChooseCard cleans the
 * hand, then hands over to the lead rules on an empty trick or to the follow rules otherwise, with
 * a fallback if neither answers. Those rules are built from small searches that return the first
 * match in hand order, so the order of the hand affects the choice. Random numbers are used only
 * in DrawSuit, when a suit must be picked. The rating half shares just UniqueCards with the rest
 * and draws nothing.
 */
#include "robots/RobotMove.h"

#include <algorithm>

namespace {

constexpr int kSuits = 4;

// Guards the array index in DrawSuit against suit values outside 0 to 3.
bool IsSuit(CardType t) { return static_cast<int>(t) >= 0 && static_cast<int>(t) < kSuits; }

// Ties go to the later card, so a set scanned in hand order keeps the last.
bool LowerOrTie(const CARD* a, const CARD* lowest) { return !lowest || a->card_Rank <= lowest->card_Rank; }

}  // namespace

// ---------------------------------------------------------------------------
// Card choice

CARD* RobotMove::RobotChooseCard(int id, const RobotView& view) {
  if (id < 0 || id > 3) return nullptr;
  // From here on the rules dereference cards without null checks, which is only valid because this
  // drops the null entries.
  const Hand hand = UniqueCards(view.hands[id]);
  if (hand.empty()) return nullptr;

  CARD* card = nullptr;
  const CARD* led = view.trick.empty() ? nullptr : view.trick.front();
  if (!led) {
    card = FirstTurnChoose(id, hand, view);
  } else {
    const CARD* high = getWinningCard(view.trick, view.trump);
    // Counts from 1: with two cards on the table this robot plays third, so turn is 3.
    const int turn = static_cast<int>(view.trick.size()) + 1;
    card = NormalTurnChoose(id, turn, hand, *led, high ? *high : *led, view);
  }
  if (card) return card;
  // No rule answered (a trick that is already full): still a card the table accepts.
  if (led) {
    if (CARD* follow = throwCardList(hand, led->card_type)) return follow;
  }
  return hand.front();
}

CARD* RobotMove::FirstTurnChoose(int id, const Hand& hand, const RobotView& view) const {
  if (hand.empty()) return nullptr;
  if (hasTopCard(hand)) return FirstChooseCard(id, hand, view);

  // No top card: open the suit of the lowest card, but keep trumps back
  // while there is anything else.
  const CardType trump = view.trump;
  // Only the suit comes from the lowest card. The card played is the first of that suit in hand
  // order, which may be a different one.
  CardType suit = getConditionalCard(hand, true, trump)->card_type;
  if (suit == trump && !isOnlyTrump(hand, trump)) suit = getConditionalCard(hand, false, trump)->card_type;
  return throwCardList(hand, suit);
}

// Collects the plain top cards in rising rank and tries them from the strongest down. Holding
// ranks 6 and 7 without an 8, it tests the 7 first and leads it if no opponent has a 7 or 8 of
// that suit, then tests the 6 the same way. If none passes, or the only top cards are trumps, it
// leads the lowest plain card, or the lowest trump from a hand of trumps.
CARD* RobotMove::FirstChooseCard(int id, const Hand& hand, const RobotView& view) const {
  if (hand.empty()) return nullptr;
  const CardType trump = view.trump;
  Hand candidates;
  for (CARD* c : hand)
    if (c->card_type != trump && isTopCard(*c)) candidates.push_back(c);
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const CARD* a, const CARD* b) { return a->card_Rank < b->card_Rank; });

  // A plain ace cannot be beaten in its suit.
  if (!candidates.empty() && candidates.back()->card_Rank == 8) return candidates.back();
  for (auto it = candidates.rbegin(); it != candidates.rend(); ++it)
    if (CheckHighCardGone(id, (*it)->card_type, (*it)->card_Rank, view)) return *it;
  return getConditionalCard(hand, isOnlyTrump(hand, trump), trump);
}

// The first question is whether the hand can follow the led suit, and the later branches rely on
// that having been ruled out. `highCard` must be the very object lying in the trick, since the
// partner and seat checks compare addresses.
CARD* RobotMove::NormalTurnChoose(int id, int turn, const Hand& hand, const CARD& firstCard,
                                  const CARD& highCard, const RobotView& view) {
  if (hand.empty()) return nullptr;
  const CardType trump = view.trump;
  const CardType led = firstCard.card_type;
  const bool holdsLed = isCardExist(hand, led);
  const bool top = hasTopCard(hand);
  const bool allTrump = isOnlyTrump(hand, trump);

  if (turn == 2) {
    // `top` looks at the whole hand, so a strong card in another suit also lets the robot go over
    // here.
    if (holdsLed) return GetNormalCard(top && isHighCardAvail(highCard, hand), hand, &highCard, led);
    if (led == trump || allTrump) return getConditionalCard(hand, true, trump);
    // A strong hand that cannot follow plays a trump if it has one, otherwise a card of a random
    // held suit.
    if (top) return throwCardList(hand, getCardType(hand, trump));
    return getConditionalCard(hand, false, trump);
  }
  if (turn != 3 && turn != 4) return nullptr;

  const bool partner = isPartnerWins(turn, view.trick, highCard);
  if (holdsLed) {
    // The suit test matters once a plain lead has been trumped: without it, a higher trump in hand
    // would make GetNormalCard return that trump although the hand can still follow.
    const bool over = highCard.card_type == led && isHighCardAvail(highCard, hand) &&
                      (top || partner || turn == 4);
    return GetNormalCard(over, hand, &highCard, led);
  }
  if (led == trump) return getConditionalCard(hand, true, trump);

  if (highCard.card_type == trump) {
    // The trick has been trumped.
    if (!isCardExist(hand, trump)) return getConditionalCard(hand, true, trump);
    // Overtrumping takes both a top card somewhere in the hand and a trump above the winning one.
    const bool over = top && isHighCardAvail(highCard, hand);
    CARD* choice = over ? NextHighCard(highCard, hand) : throwCardList(hand, trump);
    // A hand of trumps has nothing to discard, so it plays one even when it cannot win. Past this
    // point a plain card is sure to exist.
    if (allTrump) return choice;
    if (!over || partner) return throwCardList(hand, getPlainCardType(hand, trump));
    return choice;
  }

  // The led suit is winning. The first choice is drawn before the overrides
  // so the sequence of draws is the same whichever step decides.
  CARD* choice = throwCardList(hand, getCardType(hand, trump));
  if (!allTrump && partner) return throwCardList(hand, getPlainCardType(hand, trump));
  // Seat 3, last to play with a weak hand, lets an opponent's winning card
  // pass and keeps its trumps.
  if (id == 3 && turn == 4 && !top && !allTrump) {
    const auto at = std::find(view.trick.begin(), view.trick.end(), &highCard);
    const int winner = SeatAt(id, view.trick, static_cast<int>(at - view.trick.begin()));
    const auto opp = getOpponents(id);
    if (at != view.trick.end() && (winner == opp[0] || winner == opp[1]))
      return getConditionalCard(hand, false, trump);
  }
  return choice;
}

// The opponents' hands come straight from the view, not through UniqueCards, hence the null check.
bool RobotMove::CheckHighCardGone(int id, CardType type, int cardRank, const RobotView& view) {
  for (int seat : getOpponents(id))
    for (const CARD* c : view.hands[seat])
      if (c && c->card_type == type && c->card_Rank >= cardRank) return false;
  return true;
}

// The second pass runs when all cards are wanted or when the first found no plain card. Ranks are
// compared across suits.
CARD* RobotMove::getConditionalCard(const Hand& hand, bool isAll, CardType trump) {
  CARD* lowest = nullptr;
  if (!isAll)
    for (CARD* c : hand)
      if (c->card_type != trump && LowerOrTie(c, lowest)) lowest = c;
  if (!lowest)
    for (CARD* c : hand)
      if (LowerOrTie(c, lowest)) lowest = c;
  return lowest;
}

// Returns null if the hand has no card of `throwCardType`, so NormalTurnChoose calls it only after
// checking that the led suit is held.
CARD* RobotMove::GetNormalCard(bool isHigh, const Hand& hand, const CARD* highCard, CardType throwCardType) {
  if (isHigh && highCard)
    if (CARD* above = NextHighCard(*highCard, hand)) return above;
  return throwCardList(hand, throwCardType);
}

CARD* RobotMove::throwCardList(const Hand& hand, CardType type) {
  for (CARD* c : hand)
    if (c->card_type == type) return c;
  return nullptr;
}

// This is the nearest higher card only if the hand lists the suit by rising rank: over a 4, ranks
// 2, 5, 7 give the 5, but 7, 5, 2 would give the 7.
CARD* RobotMove::NextHighCard(const CARD& obj, const Hand& hand) {
  for (CARD* c : hand)
    if (c->card_type == obj.card_type && c->card_Rank > obj.card_Rank) return c;
  return nullptr;
}

bool RobotMove::isHighCardAvail(const CARD& obj, const Hand& hand) { return NextHighCard(obj, hand) != nullptr; }

bool RobotMove::isCardExist(const Hand& hand, CardType type) { return throwCardList(hand, type) != nullptr; }

bool RobotMove::isOnlyTrump(const Hand& hand, CardType trump) {
  return std::all_of(hand.begin(), hand.end(), [trump](const CARD* c) { return c->card_type == trump; });
}

bool RobotMove::hasTopCard(const Hand& hand) {
  return std::any_of(hand.begin(), hand.end(), [](const CARD* c) { return isTopCard(*c); });
}

// Uses up no random number when the requested suit is held.
CardType RobotMove::getCardType(const Hand& hand, std::optional<CardType> type) {
  if (type && isCardExist(hand, *type)) return *type;
  return DrawSuit(hand, std::nullopt);
}

// The early return is needed because DrawSuit would exclude every card of an all-trump hand and
// answer N, for which no card could be found.
CardType RobotMove::getPlainCardType(const Hand& hand, CardType trump) {
  if (isOnlyTrump(hand, trump)) return hand.empty() ? CardType::N : hand.front()->card_type;
  return DrawSuit(hand, trump);
}

// Redraws until a held suit comes up, so each allowed suit is equally likely however many cards it
// has. With only suits 0 and 3 held, a draw of 1 or 2 is thrown away and repeated.
CardType RobotMove::DrawSuit(const Hand& hand, std::optional<CardType> excluded) {
  std::array<bool, kSuits> allowed{};
  const CARD* firstAllowed = nullptr;
  for (const CARD* c : hand) {
    if (!IsSuit(c->card_type) || (excluded && c->card_type == *excluded)) continue;
    allowed[static_cast<int>(c->card_type)] = true;
    if (!firstAllowed) firstAllowed = c;
  }
  if (!firstAllowed) return CardType::N;
  for (int i = 0; i < kMaxSuitDraws; ++i) {
    const int s = random_.Range(0, kSuits - 1);
    if (allowed[s]) return static_cast<CardType>(s);
  }
  return firstAllowed->card_type;
}

std::array<int, 2> RobotMove::getOpponents(int id) { return {(id + 1) % 4, (id + 3) % 4}; }

const CARD* RobotMove::getWinningCard(const std::vector<CARD*>& trick, CardType trump) {
  for (const CARD* c : trick)
    if (c && c->isHigh) return c;
  const CARD* w = nullptr;
  // Between different suits only a trump takes over: after a led rank 3, an off-suit rank 8
  // changes nothing, while any trump wins.
  for (const CARD* h : trick) {
    if (!h) continue;
    if (!w || (h->card_type == w->card_type ? h->card_Rank > w->card_Rank
                                            : h->card_type == trump && w->card_type != trump))
      w = h;
  }
  return w;
}

// The partner sits two places back, hence positions 0 and 1. Any other turn gets a position past
// the end and therefore false.
bool RobotMove::isPartnerWins(int turn, const std::vector<CARD*>& trick, const CARD& highCard) {
  const size_t pos = turn == 3 ? 0 : turn == 4 ? 1 : trick.size();
  return pos < trick.size() && trick[pos] == &highCard;
}

// The extra + 4 is for negative remainders: for seat 0 after three cards, position 0 gives -3 % 4
// = -3, then 1, the seat that led.
int RobotMove::SeatAt(int id, const std::vector<CARD*>& trick, int pos) {
  return ((id - static_cast<int>(trick.size()) + pos) % 4 + 4) % 4;
}

// The first copy is kept, and the pointers are the caller's own, so a card chosen from the result
// is still an object of the original hand.
RobotMove::Hand RobotMove::UniqueCards(const Hand& hand) {
  Hand out;
  out.reserve(hand.size());
  for (CARD* c : hand) {
    if (!c) continue;
    const bool seen = std::any_of(out.begin(), out.end(), [c](const CARD* o) {
      return o == c || o->card_name == c->card_name;
    });
    if (!seen) out.push_back(c);
  }
  return out;
}

// ---------------------------------------------------------------------------
// Bid evaluation

std::vector<CardProperty1> RobotMove::getCardsList(const Hand& hand) {
  const Hand cards = UniqueCards(hand);
  std::vector<CardProperty1> list;
  list.reserve(kSuits);
  Hand suitCards;
  for (int s = 0; s < kSuits; ++s) {
    const auto suit = static_cast<CardType>(s);
    suitCards.clear();
    for (CARD* c : cards)
      if (c->card_type == suit) suitCards.push_back(c);
    // Suits the hand lacks are entered with 0, so the list has four entries even for an empty
    // hand. RobotSpeak relies on this when it takes the front without a check.
    list.emplace_back(suit, SumOfSuitAsTrump(suitCards));
  }
  std::stable_sort(list.begin(), list.end(),
                   [](const CardProperty1& a, const CardProperty1& b) { return a._suitValue > b._suitValue; });
  return list;
}

int RobotMove::SumOfSuitAsTrump(const Hand& cards) {
  int sum = 0;
  for (const CARD* c : cards)
    if (c) sum += c->getTrumpCardValue();
  return sum;
}

int RobotMove::SumOfSuitAsTrump(const Hand& hand, CardType suit) {
  int sum = 0;
  for (const CARD* c : UniqueCards(hand))
    if (c->card_type == suit) sum += c->getTrumpCardValue();
  return sum;
}
