/*
 * Decides the deal's order, the legal cards, the trick winners and the scores, as free functions
 * working on the model passed in. Cards are marked and ranked in place, so the order of calls
 * counts: RankForTrump comes before ranks are compared, and AddToTrick keeps the isHigh mark that
 * CountTrick reads. CountTrick's tallies then feed SettleDeal, and EnterDeal writes that
 * settlement to the score card. Side 0 is us and side 1 is them throughout.
 */
#include "hand/Rules.h"

#include <algorithm>
#include <limits>

#include "state/Utilities.h"

namespace rules {

std::vector<Bunch> DealOrder(int first) {
  struct Pass {
    int cards;
    double pause;
  };
  // The gap between two bunches, and the pause that ends each pass.
  constexpr double kBunchGap = 0.3;
  // Three passes give each seat 3 + 2 + 3 = 8 cards. The fourth bunch of a pass adds the pass's
  // pause to the gap, so the first pass ends with 0.3 + 0.5 = 0.8 seconds.
  constexpr Pass kPasses[] = {{3, 0.5}, {2, 0.3}, {3, 0.5}};
  std::vector<Bunch> out;
  // Brings any int into 0 to 3, negatives included: -1 becomes 3 and 5 becomes 1.
  int seat = ((first % 4) + 4) % 4;
  for (const Pass& pass : kPasses) {
    for (int b = 0; b < 4; ++b) {
      out.push_back({seat, pass.cards, kBunchGap + (b == 3 ? pass.pause : 0.0)});
      seat = seats::Next(seat);
    }
  }
  return out;
}

std::vector<CARD*>& SortHand(std::vector<CARD*>& cards) {
  // A hole in a hand is a fault elsewhere; it must not crash the sort.
  std::erase(cards, nullptr);
  std::stable_sort(cards.begin(), cards.end(), [](const CARD* a, const CARD* b) {
    return static_cast<int>(a->card_type) < static_cast<int>(b->card_type);
  });
  // Suits are already contiguous, so swapping only within a suit keeps the groups whole and puts
  // the lowest rank first: 5, 3, 4 becomes 3, 5, 4 and then 3, 4, 5.
  for (size_t i = 0; i < cards.size(); ++i)
    for (size_t j = i + 1; j < cards.size(); ++j)
      if (cards[j]->card_type == cards[i]->card_type && cards[j]->card_Rank < cards[i]->card_Rank)
        std::swap(cards[i], cards[j]);
  return cards;
}

void RankForTrump(const std::vector<std::unique_ptr<CARD>>& cards, CardType trump) {
  for (const auto& c : cards) c->CardReInit(trump);
}

// Looks only at the led suit; trump and ranks play no part. A card of another suit passes only
// when the hand holds none of the led one.
bool IsPlayable(const CARD& card, const std::vector<CARD*>& hand, const std::vector<CARD*>& trick) {
  if (trick.empty() || !trick.front()) return true;
  const CardType led = trick.front()->card_type;
  if (card.card_type == led) return true;
  return std::none_of(hand.begin(), hand.end(), [led](const CARD* c) { return c && c->card_type == led; });
}

// The order of arguments matters: between two different plain suits neither card beats the other,
// so `high` must be the card that was winning before.
bool Beats(const CARD& card, const CARD& high, CardType trump) {
  if (card.card_type == high.card_type) return card.card_Rank > high.card_Rank;
  return card.card_type == trump && high.card_type != trump;
}

void AddToTrick(std::vector<CARD*>& trick, CARD* card, CardType trump) {
  if (!card) return;
  const CARD* high = WinningCard(trick);
  const bool wins = !high || Beats(*card, *high, trump);
  if (wins)
    for (CARD* c : trick)
      if (c) c->isHigh = false;
  // Written for a losing card too, which clears a mark left from an earlier trick and keeps at
  // most one high card.
  card->isHigh = wins;
  trick.push_back(card);
}

const CARD* WinningCard(const std::vector<CARD*>& trick) {
  for (const CARD* c : trick)
    if (c && c->isHigh) return c;
  return nullptr;
}

// Call once per full trick, since each call raises the tallies. The trick itself is left for the
// caller to clear.
TrickResult CountTrick(DealModel& deal, bool last) {
  TrickResult r;
  const CardType trump = deal.contract.Trump();
  const CARD* high = WinningCard(deal.trick);
  if (!high) {
    // Unmarked (a fault elsewhere): the winner is worked out from the cards.
    for (const CARD* c : deal.trick)
      if (c && (!high || Beats(*c, *high, trump))) high = c;
  }
  for (const CARD* c : deal.trick)
    if (c) r.points += c->getCardValue(trump);
  // No winner even now means the trick holds no cards, so the tallies and the leader stay as they
  // were.
  if (!high) return r;
  if (last) r.points += kLastTrickBonus;
  r.winner = high->_deckindex;
  const int side = seats::Side(r.winner);
  ++deal.tricksWon[side];
  ++deal.tricksPlayed;
  r.capot = last && deal.tricksWon[1 - side] == 0;
  deal.first = r.winner;
  return r;
}

int FindBeloteHolder(const std::array<std::vector<CARD*>, 4>& hands, CardType trump) {
  if (trump == CardType::N) return -1;
  for (int k = 0; k < 4; ++k) {
    bool queen = false, king = false;
    for (const CARD* c : hands[k]) {
      if (!c || c->card_type != trump) continue;
      queen = queen || c->card_Value == 12;
      king = king || c->card_Value == 13;
    }
    if (queen && king) return k;
  }
  return -1;
}

bool IsBeloteCard(const CARD& c, CardType trump) {
  return trump != CardType::N && c.card_type == trump && (c.card_Value == 12 || c.card_Value == 13);
}

// Gives 1, 2 or 4; a surcoinche without a coinche counts for nothing.
int ContractMultiplier(bool coinched, bool surcoinched) {
  int m = 1;
  if (coinched) {
    m *= 2;
    if (surcoinched) m *= 2;
  }
  return m;
}

// For a contract of 100, a holder with 110 points scores 210 and the other side keeps its own
// points. With 90 points after a coinche, and at least one trick taken, the holder scores 0 and
// the other side 2 * 100 + kDealPoints.
DealResult SettleContract(bool usHold, int contract, int multiplier, int usPoints, int themPoints,
                          bool holderTookNoTrick, int beloteSide) {
  DealResult r;
  int& holder = usHold ? r.us : r.them;
  int& other = usHold ? r.them : r.us;
  const int p = usHold ? usPoints : themPoints;
  other = usHold ? themPoints : usPoints;
  r.made = p >= contract;
  if (r.made) {
    // The multiplier only weighs on a failed contract.
    holder = p + contract;
  } else {
    if (!holderTookNoTrick) other = multiplier * contract + kDealPoints;
    holder = 0;
  }
  // Added after the contract is judged, so the bonus cannot help to make it, and a failed holder
  // still keeps its belote.
  if (beloteSide == 0) r.us += kBeloteBonus;
  if (beloteSide == 1) r.them += kBeloteBonus;
  return r;
}

DealSettlement SettleDeal(const DealModel& deal, std::array<int, 2> roundPoints) {
  const Contract& c = deal.contract;
  DealSettlement s;
  s.usHold = seats::Us(c.holder);
  const int holderSide = s.usHold ? 0 : 1;
  s.beloteSide = deal.beloteHolder >= 0 ? seats::Side(deal.beloteHolder) : -1;
  // Also true when no trick was played at all; EnterDeal then records no capot side.
  s.capot = deal.tricksWon[0] == 0 || deal.tricksWon[1] == 0;
  const int m = ContractMultiplier(c.Coinched(), c.Surcoinched());
  const DealResult r = SettleContract(s.usHold, c.value, m, roundPoints[0], roundPoints[1],
                                      deal.tricksWon[holderSide] == 0, s.beloteSide);
  s.made = r.made;
  s.points = {r.us, r.them};
  s.tricks = roundPoints;
  // The points column shows the belote with the tricks.
  if (s.beloteSide >= 0) s.tricks[s.beloteSide] += kBeloteBonus;
  return s;
}

// Run once per deal, before `first` and `tricksPlayed` are reset for the next one, because the row
// reads both.
void EnterDeal(const DealModel& deal, const DealSettlement& s, ScoreCard& score, std::vector<ScoreRow>& rows) {
  score.usTotalPoint += s.points[0];
  score.themTotalPoint += s.points[1];
  ScoreRow row;
  row.usHold = s.usHold;
  row.value = deal.contract.value;
  row.suit = deal.contract.suit;
  row.coinched = deal.contract.Coinched();
  row.surcoinched = deal.contract.Surcoinched();
  row.tricks = s.tricks;
  row.points = s.points;
  row.made = s.made;
  // The last trick's winner leads no more: `first` is still that seat.
  const int lastSide = deal.tricksPlayed > 0 ? seats::Side(deal.first) : -1;
  row.lastTrickSide = lastSide;
  // A side that won every trick also won the last, so the last trick's side is the capot side.
  row.capotSide = s.capot ? lastSide : -1;
  row.beloteSide = s.beloteSide;
  rows.push_back(row);
  score.usRoundPoint = 0;
  score.themRoundPoint = 0;
  score.TMPusRoundPoint = 0;
  score.TMPthemRoundPoint = 0;
}

bool GameOver(int us, int them, int target) { return us >= target || them >= target; }

// When both sides reach the target in the same deal the higher total wins, and a tie goes to us.
// False also covers a game nobody has won yet, so ask GameOver first.
bool UsWin(int us, int them, int target) {
  if (us < target) return false;
  if (them < target) return true;
  return us >= them;
}

// Doubling a stake above half the maximum would overflow a signed integer, so the result is capped
// instead.
int64_t Payout(int64_t stake) {
  if (stake > std::numeric_limits<int64_t>::max() / 2) return std::numeric_limits<int64_t>::max();
  return 2 * stake;
}

std::string SuitName(CardType type) {
  switch (type) {
    case CardType::K: return "Spades";
    case CardType::F: return "Clubs";
    case CardType::L: return "Hearts";
    default: return "Diamonds";
  }
}

std::string TrumpToast(CardType type) {
  switch (type) {
    case CardType::F: return "CLUBS is Trump!";
    case CardType::K: return "SPADES is Trump!";
    case CardType::S: return "DIAMONDS is Trump!";
    default: return "HEARTS is Trump!";
  }
}

std::string ContractCaption(const ScoreRow& row) {
  std::string contract = std::to_string(row.value) + " " + SuitName(row.suit);
  if (row.surcoinched)
    contract += " Surcoinche";
  else if (row.coinched)
    contract += " Coinche";
  // "100 Hearts" is exactly 10 characters and stays whole; "100 Hearts Coinche" goes through
  // FilterTxt.
  if (contract.size() > 10) contract = coinche::FilterTxt(contract, 3);
  return contract;
}

}  // namespace rules
