/*
 * Works out the deal order, the cards a seat may play, who takes a trick and how a deal and a game
 * are scored, keeping no state of its own between calls. What the functions share lives in the
 * cards: card_Rank, which RankForTrump sets, and the isHigh mark, which AddToTrick moves. A deal
 * runs from DealOrder through RankForTrump and SortHand to a PlayableCards and AddToTrick step for
 * each card, with CountTrick closing each trick. SettleDeal then turns the counted points into a
 * result, EnterDeal books it, and ScoredNotice reports the new totals.
 */
#include "rules/Rules.h"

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
  constexpr Pass kPasses[] = {{3, 0.5}, {2, 0.3}, {3, 0.5}};
  std::vector<Bunch> out;
  // The double modulo brings any integer into 0 to 3, negatives included: -1 gives ((-1) + 4) % 4
  // = 3.
  int seat = ((first % 4) + 4) % 4;
  for (const Pass& pass : kPasses) {
    for (int b = 0; b < 4; ++b) {
      // The pass's pause is added to the bunch gap, not put in its place: the fourth bunch of the
      // first pass waits 0.3 + 0.5 = 0.8 seconds, the three before it 0.3.
      out.push_back({seat, pass.cards, kBunchGap + (b == 3 ? pass.pause : 0.0)});
      seat = seats::Next(seat);
    }
  }
  return out;
}

std::vector<CARD*>& SortHand(std::vector<CARD*>& cards) {
  // A hole in a hand is a fault elsewhere; it must not crash the sort.
  std::erase(cards, nullptr);
  // The nulls must be gone by now, since the comparison dereferences both pointers. This pass
  // groups the suits by their enum order; the loops below then order each suit by rank.
  std::stable_sort(cards.begin(), cards.end(), [](const CARD* a, const CARD* b) {
    return static_cast<int>(a->card_type) < static_cast<int>(b->card_type);
  });
  // Swaps happen only between cards of the same suit, so the grouping above stays intact. The
  // order rests on card_Rank as it stands now: a hand sorted before RankForTrump has to be sorted
  // again for its trump suit to come out in trump order.
  for (size_t i = 0; i < cards.size(); ++i)
    for (size_t j = i + 1; j < cards.size(); ++j)
      if (cards[j]->card_type == cards[i]->card_type && cards[j]->card_Rank < cards[i]->card_Rank)
        std::swap(cards[i], cards[j]);
  return cards;
}

// Beats and SortHand read the stored rank, so this has to run once the trump is fixed and before
// either is relied on. Rank, by contrast, works from card_Value and needs no preparation.
void RankForTrump(const std::vector<std::unique_ptr<CARD>>& cards, CardType trump) {
  for (const auto& c : cards) c->CardReInit(trump);
}

bool IsSuitContract(CardType trump) {
  const int t = static_cast<int>(trump);
  return t >= 0 && t < 4;
}

int CardPoints(const CARD& card, CardType trump) { return card.getCardValue(trump); }

int Rank(const CARD& card, CardType trump) {
  return card.isTrumpsuit(trump) ? cardrules::TrumpRank(card.card_Value) : cardrules::PlainRank(card.card_Value);
}

// Only the led card matters here, so a void hand may play anything. A trick whose first entry is
// null counts as empty.
bool IsPlayable(const CARD& card, const std::vector<CARD*>& hand, const std::vector<CARD*>& trick) {
  if (trick.empty() || !trick.front()) return true;
  const CardType led = trick.front()->card_type;
  if (card.card_type == led) return true;
  return std::none_of(hand.begin(), hand.end(), [led](const CARD* c) { return c && c->card_type == led; });
}

namespace {

using Hand = std::vector<CARD*>;

bool Holds(const Hand& hand, CardType suit) {
  return std::any_of(hand.begin(), hand.end(), [suit](const CARD* c) { return c && c->card_type == suit; });
}

// The official duties, as the set of cards they leave. The partner's card is
// the one played two places before this seat's.
Hand OfficialPlayable(const Hand& hand, const Hand& trick, CardType trump) {
  Hand cards;
  for (CARD* c : hand)
    if (c) cards.push_back(c);
  if (trick.empty() || !trick.front()) return cards;
  const CardType led = trick.front()->card_type;
  // Never null here: the led card is known to exist, so even an unmarked trick yields a winner.
  // The lambda below dereferences it on that ground.
  const CARD* high = TrickWinner(trick, trump);
  auto only = [&cards](auto keep) {
    Hand out;
    for (CARD* c : cards)
      if (keep(*c)) out.push_back(c);
    return out;
  };
  // A trump is above any plain winner; against a winning trump it needs the same suit and a higher
  // rank. The suit test matters under AT, where every suit is trump but a card of another suit
  // still cannot win.
  auto above = [high, trump](const CARD& c) {
    return c.isTrumpsuit(trump) && (!high->isTrumpsuit(trump) ||
                                    (c.card_type == high->card_type && Rank(c, trump) > Rank(*high, trump)));
  };
  if (Holds(cards, led)) {
    Hand follow = only([led](const CARD& c) { return c.card_type == led; });
    if (!trick.front()->isTrumpsuit(trump)) return follow;
    // With the trump nine winning (rank 7), a hand with the trump jack and seven is left only the
    // jack (rank 8); one with the ace and seven keeps both, as neither is higher.
    Hand over = only([&](const CARD& c) { return c.card_type == led && above(c); });
    return over.empty() ? follow : over;
  }
  // Void in the led suit. Under AT and NT no other suit can take the trick.
  if (!IsSuitContract(trump)) return cards;
  const size_t n = trick.size();
  // The test compares card objects, not values. With two cards down the partner led (index 0),
  // with three the partner played second (index 1); with one card down the partner has not played
  // yet.
  const bool partnerWins = n >= 2 && trick[n - 2] == high;
  if (partnerWins || !Holds(cards, trump)) return cards;
  // If a plain card is winning, every trump passes this filter. If an opponent's trump is winning
  // and none held is higher, the fallback still obliges a lower trump rather than a discard.
  Hand over = only([&](const CARD& c) { return above(c); });
  return over.empty() ? only([trump](const CARD& c) { return c.card_type == trump; }) : over;
}

}  // namespace

std::vector<CARD*> PlayableCards(const Hand& hand, const Hand& trick, CardType trump, Variant variant) {
  if (variant == Variant::Official) return OfficialPlayable(hand, trick, trump);
  Hand out;
  for (CARD* c : hand)
    if (c && IsPlayable(*c, hand, trick)) out.push_back(c);
  return out;
}

// The card is looked up by address, so it must be the hand's own object and not a copy. Under the
// own rules a refused card of the hand can only fail to follow suit, so the two trump duties arise
// under the official rules alone.
Duty RefusedDuty(const CARD& card, const Hand& hand, const Hand& trick, CardType trump, Variant variant) {
  const Hand allowed = PlayableCards(hand, trick, trump, variant);
  if (std::find(allowed.begin(), allowed.end(), &card) != allowed.end()) return Duty::None;
  if (trick.empty() || !trick.front()) return Duty::None;
  const CardType led = trick.front()->card_type;
  if (card.card_type != led && Holds(hand, led)) return Duty::FollowSuit;
  // Not a trump where one was owed, or a trump (or, under AT, a card of the
  // led suit) too low where a higher one was owed.
  if (!card.isTrumpsuit(trump)) return Duty::Trump;
  return Duty::Overtrump;
}

CARD* AllowedChoice(CARD* want, const Hand& hand, const Hand& trick, CardType trump, Variant variant) {
  const Hand allowed = PlayableCards(hand, trick, trump, variant);
  if (allowed.empty()) return want;
  if (want && std::find(allowed.begin(), allowed.end(), want) != allowed.end()) return want;
  const CARD* high = TrickWinner(trick, trump);
  auto takes = [high, trump](const CARD* c) { return !high || Beats(*c, *high, trump); };
  // Takes note of what the refused card was meant for: a robot that wanted to trump while still
  // holding the led suit is given the lowest card of that suit that wins, if there is one.
  const bool meantToTake = want && high && takes(want);
  CARD* best = nullptr;
  // Points settle equal ranks across suits: a trump queen and a plain nine both rank 3, but the
  // queen is worth 3 and the nine 0, so the nine goes first. The comparison is strict, so a full
  // tie keeps the earlier card in the hand.
  auto lower = [trump](const CARD* a, const CARD* b) {
    const int ra = Rank(*a, trump), rb = Rank(*b, trump);
    return ra != rb ? ra < rb : CardPoints(*a, trump) < CardPoints(*b, trump);
  };
  if (meantToTake)
    for (CARD* c : allowed)
      if (takes(c) && (!best || lower(c, best))) best = c;
  // Reached when the choice was not a winning card, was null, or when no allowed card can take the
  // trick.
  if (!best)
    for (CARD* c : allowed)
      if (!best || lower(c, best)) best = c;
  return best;
}

std::string DutyToast(Duty duty) {
  switch (duty) {
    case Duty::FollowSuit: return "You must follow the suit that was led.";
    case Duty::Trump: return "You must trump";
    case Duty::Overtrump: return "You must play a higher trump";
    default: return {};
  }
}

// Two different suits are decided by trump alone, so a discard never wins, and under AT or NT only
// the led suit can. Within a suit the stored card_Rank decides, which must already match this
// trump.
bool Beats(const CARD& card, const CARD& high, CardType trump) {
  if (card.card_type == high.card_type) return card.card_Rank > high.card_Rank;
  return card.isTrumpsuit(trump) && !high.isTrumpsuit(trump);
}

void AddToTrick(std::vector<CARD*>& trick, CARD* card, CardType trump) {
  if (!card) return;
  const CARD* high = WinningCard(trick);
  // The old mark is cleared before the new one is set, so at most one card of the trick carries
  // it. The new card's mark is written even when it loses, which wipes any value left on it.
  const bool wins = !high || Beats(*card, *high, trump);
  if (wins)
    for (CARD* c : trick)
      if (c) c->isHigh = false;
  card->isHigh = wins;
  trick.push_back(card);
}

const CARD* WinningCard(const std::vector<CARD*>& trick) {
  for (const CARD* c : trick)
    if (c && c->isHigh) return c;
  return nullptr;
}

const CARD* TrickWinner(const std::vector<CARD*>& trick, CardType trump) {
  if (const CARD* marked = WinningCard(trick)) return marked;
  const CARD* high = nullptr;
  for (const CARD* c : trick)
    if (c && (!high || Beats(*c, *high, trump))) high = c;
  return high;
}

// Reads the trump through the contract, which gives N until it is fixed. The trick's cards stay
// where they are, and the points are only returned, not added to the score card.
TrickResult CountTrick(DealModel& deal, bool last) {
  TrickResult r;
  const CardType trump = deal.contract.Trump();
  // Unmarked (a fault elsewhere): the winner is worked out from the cards.
  const CARD* high = TrickWinner(deal.trick, trump);
  for (const CARD* c : deal.trick)
    if (c) r.points += c->getCardValue(trump);
  // With no card to win, the winner stays -1 and the deal's counts and leader are left as they
  // were.
  if (!high) return r;
  if (last) r.points += kLastTrickBonus;
  r.winner = high->_deckindex;
  const int side = seats::Side(r.winner);
  ++deal.tricksWon[side];
  ++deal.tricksPlayed;
  deal.first = r.winner;
  return r;
}

// Before any trick or point is counted both sides stand at 0, and the answer is -1 rather than a
// capot for either.
int CapotSide(Variant variant, const std::array<int32_t, 2>& tricksWon, const std::array<int32_t, 2>& dealPoints) {
  const std::array<int32_t, 2>& count = variant == Variant::Official ? tricksWon : dealPoints;
  if (count[1] == 0 && count[0] > 0) return 0;
  if (count[0] == 0 && count[1] > 0) return 1;
  return -1;
}

int CapotBonus(Variant variant) {
  return variant == Variant::Official ? kOfficialCapotPoints - kDealPoints : kCapotBonus;
}

// Queen and king must both still be in one hand, so this has to be asked before either leaves it.
// Values 12 and 13 are the queen and the king.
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

// A surcoinche counts only on top of a coinche; without one the multiplier stays 1.
int ContractMultiplier(bool coinched, bool surcoinched) {
  int m = 1;
  if (coinched) {
    m *= 2;
    if (surcoinched) m *= 2;
  }
  return m;
}

DealResult SettleContract(Variant variant, bool usHold, int contract, int multiplier, int usPoints, int themPoints,
                          int capotSide, int beloteSide) {
  DealResult r;
  // These references write straight into the result, so the rest can speak of holder and other
  // without asking again which side is Us.
  int& holder = usHold ? r.us : r.them;
  int& other = usHold ? r.them : r.us;
  const int holderSide = usHold ? 0 : 1;
  const int p = usHold ? usPoints : themPoints;
  other = usHold ? themPoints : usPoints;
  // With a contract of 100, 85 points and the belote, the official rules see 105 and the contract
  // is made; the own rules see 85 and it fails.
  if (variant == Variant::Official)
    r.made = contract >= kCapotContract ? capotSide == holderSide
                                        : p + (beloteSide == holderSide ? kBeloteBonus : 0) >= contract;
  else
    r.made = p >= contract;
  // A contract of 120 made with 130 points gives the holder 250, and the other side keeps its 32.
  // The belote's 20 is added afterwards, whatever the outcome.
  if (r.made) {
    // The multiplier only weighs on a failed contract.
    holder = p + contract;
  } else {
    // A failed 120 that was coinched gives the other side 2 * 120 + 162 = 402. If that side made
    // the capot, it keeps the points it was handed above instead.
    if (capotSide != 1 - holderSide) other = multiplier * contract + kDealPoints;
    holder = 0;
  }
  if (beloteSide == 0) r.us += kBeloteBonus;
  if (beloteSide == 1) r.them += kBeloteBonus;
  return r;
}

table::ContractFixed FixedNotice(const Contract& c) {
  table::ContractFixed fixed;
  fixed.holder = c.holder;
  fixed.value = c.value;
  fixed.suit = cardrules::SuitCode(c.suit);
  fixed.coinche = c.coincher;
  fixed.surcoinche = c.surcoincher;
  return fixed;
}

// The totals are read from the score card, so EnterDeal has to run first or they would lack this
// deal.
table::DealScored ScoredNotice(const DealModel& deal, const DealSettlement& s, const ScoreCard& score) {
  table::DealScored scored;
  scored.holder = deal.contract.holder;
  scored.made = s.made;
  scored.capot = s.capot;
  scored.belote = s.beloteSide >= 0 ? deal.beloteHolder : -1;
  scored.tricks = {s.tricks[0], s.tricks[1]};
  scored.points = {s.points[0], s.points[1]};
  scored.totals = {score.usTotalPoint, score.themTotalPoint};
  return scored;
}

DealSettlement SettleDeal(const DealModel& deal, std::array<int, 2> roundPoints) {
  const Contract& c = deal.contract;
  DealSettlement s;
  s.usHold = seats::Us(c.holder);
  s.beloteSide = deal.beloteHolder >= 0 ? seats::Side(deal.beloteHolder) : -1;
  const int capotSide = CapotSide(deal.variant, deal.tricksWon, roundPoints);
  s.capot = capotSide >= 0;
  const int m = ContractMultiplier(c.Coinched(), c.Surcoinched());
  const DealResult r =
      SettleContract(deal.variant, s.usHold, c.value, m, roundPoints[0], roundPoints[1], capotSide, s.beloteSide);
  s.made = r.made;
  s.points = {r.us, r.them};
  // A copy for display: the belote is added to it below, while s.points already has it from
  // SettleContract, so the 20 is not counted twice in the totals.
  s.tricks = roundPoints;
  // The points column shows the belote with the tricks.
  if (s.beloteSide >= 0) s.tricks[s.beloteSide] += kBeloteBonus;
  return s;
}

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
  // The capot side can be read off the last trick: under the official rules it won every trick,
  // and under the own rules the side left with 0 points cannot have won a last trick that carries
  // the 10 bonus.
  row.capotSide = s.capot ? lastSide : -1;
  row.beloteSide = s.beloteSide;
  rows.push_back(row);
  score.usRoundPoint = 0;
  score.themRoundPoint = 0;
  score.TMPusRoundPoint = 0;
  score.TMPthemRoundPoint = 0;
}

bool GameOver(int us, int them, int target) { return us >= target || them >= target; }

// Meaningful once GameOver is true, as false also comes back when neither side has reached the
// target. With both past it the higher total wins, and equal totals go to Us.
bool UsWin(int us, int them, int target) {
  if (us < target) return false;
  if (them < target) return true;
  return us >= them;
}

std::string SuitName(CardType type) {
  switch (type) {
    case CardType::K: return "Spades";
    case CardType::F: return "Clubs";
    case CardType::L: return "Hearts";
    case CardType::AT: return "All trumps";
    case CardType::NT: return "No trumps";
    default: return "Diamonds";
  }
}

std::string TrumpToast(CardType type) {
  switch (type) {
    case CardType::F: return "CLUBS is Trump!";
    case CardType::K: return "SPADES is Trump!";
    case CardType::S: return "DIAMONDS is Trump!";
    case CardType::AT: return "ALL TRUMPS!";
    case CardType::NT: return "NO TRUMPS!";
    default: return "HEARTS is Trump!";
  }
}

// The All trumps and No trumps captions return early and skip the length limit. For a suit, "120
// Hearts" is exactly 10 characters and stays whole, while "120 Diamonds" has 12 and goes through
// FilterTxt.
std::string ContractCaption(const ScoreRow& row) {
  if (row.suit == CardType::AT || row.suit == CardType::NT) {
    // Two words would shorten to "All tru.": these short forms read better.
    std::string contract = std::to_string(row.value) + (row.suit == CardType::AT ? " All tr." : " No tr.");
    if (row.surcoinched)
      contract += " Sur.";
    else if (row.coinched)
      contract += " Coi.";
    return contract;
  }
  std::string contract = std::to_string(row.value) + " " + SuitName(row.suit);
  if (row.surcoinched)
    contract += " Surcoinche";
  else if (row.coinched)
    contract += " Coinche";
  if (contract.size() > 10) contract = coinche::FilterTxt(contract, 3);
  return contract;
}

}  // namespace rules
