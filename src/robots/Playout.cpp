#include "robots/Playout.h"

#include <bit>

#include "rules/Rules.h"

namespace robots {
namespace {

// By face offset (7, 8, 9, 10, jack, queen, king, ace).
constexpr int kPlainRank[8] = {1, 2, 3, 7, 4, 5, 6, 8};
constexpr int kTrumpRank[8] = {1, 2, 7, 5, 8, 3, 4, 6};
constexpr int kPlainPoints[8] = {0, 0, 0, 10, 2, 3, 4, 11};
constexpr int kTrumpPoints[8] = {0, 0, 14, 10, 20, 3, 4, 11};

int Lowest(Cards set) { return std::countr_zero(set); }

// The card of `set` with the smallest (or largest) rank; ties go to the first found.
int ByRank(Cards set, int trump, bool highest) {
  int best = -1, bestRank = 0;
  for (Cards s = set; s; s &= s - 1) {
    const int c = Lowest(s);
    const int r = RankOf(c, trump);
    if (best < 0 || (highest ? r > bestRank : r < bestRank)) best = c, bestRank = r;
  }
  return best;
}

// The cheapest card to give away: fewest points, then lowest rank, trumps kept.
int Cheapest(Cards set, int trump) {
  const Cards plain = set & ~TrumpCards(trump);
  const Cards from = plain ? plain : set;
  int best = -1, bestKey = 0;
  for (Cards s = from; s; s &= s - 1) {
    const int c = Lowest(s);
    const int key = PointsOf(c, trump) * 16 + RankOf(c, trump);
    if (best < 0 || key < bestKey) best = c, bestKey = key;
  }
  return best;
}

// The richest card that is not the master of its suit: points for a partner's trick.
int Richest(Cards set, int trump) {
  const Cards plain = set & ~TrumpCards(trump);
  const Cards from = plain ? plain : set;
  int best = -1, bestKey = -1;
  for (Cards s = from; s; s &= s - 1) {
    const int c = Lowest(s);
    const int key = PointsOf(c, trump) * 16 + (8 - RankOf(c, trump));
    if (key > bestKey) best = c, bestKey = key;
  }
  return best;
}

bool Beats(int card, int high, int trump) {
  if (SuitOf(card) == SuitOf(high)) return RankOf(card, trump) > RankOf(high, trump);
  return IsTrump(card, trump) && !IsTrump(high, trump);
}

// The card is the strongest of its suit still in any hand.
bool Master(int card, Cards remaining, int trump) {
  const int r = RankOf(card, trump);
  for (Cards s = remaining & SuitCards(SuitOf(card)); s; s &= s - 1)
    if (RankOf(Lowest(s), trump) > r) return false;
  return true;
}

}  // namespace

bool IsTrump(int card, int trump) {
  return trump == static_cast<int>(CardType::AT) || SuitOf(card) == trump;
}

Cards TrumpCards(int trump) {
  if (trump == static_cast<int>(CardType::AT)) return kAllCards;
  return trump >= 0 && trump < 4 ? SuitCards(trump) : 0;
}

int RankOf(int card, int trump) {
  return IsTrump(card, trump) ? kTrumpRank[card % 8] : kPlainRank[card % 8];
}

int PointsOf(int card, int trump) {
  if (trump == static_cast<int>(CardType::AT)) return cardrules::AllTrumpsPoints(ValueOf(card));
  if (trump == static_cast<int>(CardType::NT)) return cardrules::NoTrumpsPoints(ValueOf(card));
  return IsTrump(card, trump) ? kTrumpPoints[card % 8] : kPlainPoints[card % 8];
}

Cards Legal(const Layout& l, int seat) {
  const Cards hand = l.hands[seat];
  if (l.trickSize == 0) return hand;
  const int ledSuit = SuitOf(l.trick[0]);
  const Cards led = hand & SuitCards(ledSuit);
  if (l.variant == rules::Variant::Own) return led ? led : hand;
  // The official duties: over a winning trump of the led suit when it is trump;
  // void, with the partner not winning, trump (over the winning trump if possible).
  const int trump = l.trump;
  const int w = WinningPosition(l);
  const int high = l.trick[w];
  auto above = [&](Cards set) {
    Cards out = 0;
    for (Cards s = set; s; s &= s - 1) {
      const int c = Lowest(s);
      if (IsTrump(c, trump) && (!IsTrump(high, trump) || (SuitOf(c) == SuitOf(high) && RankOf(c, trump) > RankOf(high, trump))))
        out |= Bit(c);
    }
    return out;
  };
  if (led) {
    if (!IsTrump(l.trick[0], trump)) return led;
    const Cards over = above(led);
    return over ? over : led;
  }
  if (trump < 0 || trump >= 4) return hand;
  const bool partnerWins = l.trickSize >= 2 && w == l.trickSize - 2;
  const Cards trumps = hand & SuitCards(trump);
  if (partnerWins || !trumps) return hand;
  const Cards over = above(hand);
  return over ? over : trumps;
}

int WinningPosition(const Layout& l) {
  if (l.trickSize == 0) return -1;
  int w = 0;
  for (int i = 1; i < l.trickSize; ++i)
    if (Beats(l.trick[i], l.trick[w], l.trump)) w = i;
  return w;
}

void Play(Layout& l, int card) {
  const int seat = l.ToPlay();
  l.hands[seat] &= ~Bit(card);
  l.trick[l.trickSize++] = card;
  if (l.trickSize < 4) return;
  const int winner = (l.leader + WinningPosition(l)) % 4;
  int points = 0;
  for (int c : l.trick) points += PointsOf(c, l.trump);
  ++l.tricksPlayed;
  if (l.tricksPlayed == 8) points += rules::kLastTrickBonus;
  l.points[winner % 2] += points;
  ++l.tricks[winner % 2];
  l.leader = winner;
  l.trickSize = 0;
}

int QuickCard(const Layout& l) {
  const int seat = l.ToPlay();
  const Cards legal = Legal(l, seat);
  if (std::has_single_bit(legal)) return Lowest(legal);
  const int trump = l.trump;
  const Cards remaining = l.hands[0] | l.hands[1] | l.hands[2] | l.hands[3];
  if (l.trickSize == 0) {
    // Lead a master, plain ones first; else the cheapest card.
    const Cards plain = legal & ~TrumpCards(trump);
    for (Cards s = plain; s; s &= s - 1)
      if (Master(Lowest(s), remaining, trump)) return Lowest(s);
    const Cards trumps = legal & TrumpCards(trump);
    const Cards theirs = (l.hands[(seat + 1) % 4] | l.hands[(seat + 3) % 4]) & TrumpCards(trump);
    if (trumps && theirs) {
      const int top = ByRank(trumps, trump, true);
      if (Master(top, remaining, trump)) return top;
    }
    return Cheapest(legal, trump);
  }
  const int w = WinningPosition(l);
  const int high = l.trick[w];
  const bool partnerWins = (l.leader + w) % 4 == (seat + 2) % 4;
  const bool last = l.trickSize == 3;
  Cards winners = 0;
  for (Cards s = legal; s; s &= s - 1)
    if (Beats(Lowest(s), high, trump)) winners |= Bit(Lowest(s));
  if (partnerWins) {
    // The partner's card holds when nobody left to play can beat it.
    bool holds = last;
    if (!holds) {
      const int after = (seat + 1) % 4;
      const Cards hand = l.hands[after];
      const Cards follow = hand & SuitCards(SuitOf(l.trick[0]));
      const Cards options = follow ? follow : hand;
      holds = true;
      for (Cards s = options; s; s &= s - 1)
        if (Beats(Lowest(s), high, trump)) holds = false;
    }
    return holds ? Richest(legal, trump) : Cheapest(legal, trump);
  }
  if (winners) {
    // Last to play, or holding the master: take the trick as cheaply as it allows.
    if (last) return ByRank(winners, trump, false);
    const int top = ByRank(winners, trump, true);
    if (!IsTrump(top, trump) && Master(top, remaining, trump)) return top;
    return ByRank(winners, trump, false);
  }
  return Cheapest(legal, trump);
}

void PlayOut(Layout& l) {
  while (!l.Over()) Play(l, QuickCard(l));
}

int Margin(const Layout& l, const Stakes& s, int side) {
  std::array<int, 2> points = l.points;
  const int capot = rules::CapotSide(s.variant, l.tricks, l.points);
  if (capot >= 0) points[capot] += rules::CapotBonus(s.variant);
  const bool usHold = s.holder % 2 == 0;
  const rules::DealResult r =
      rules::SettleContract(s.variant, usHold, s.value, s.multiplier, points[0], points[1], capot, s.beloteSide);
  return side == 0 ? r.us - r.them : r.them - r.us;
}

}  // namespace robots
