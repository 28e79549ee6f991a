/*
 * Turns the running record of a deal into what one seat can work out from it. Reset starts the
 * record, then Played appends cards in strict playing order, because ViewOf cuts that list into
 * tricks of four by position alone. ViewOf replays the whole record on each call, so nothing
 * carries over between views.
 */
#include "robots/Knowledge.h"

#include <bit>

#include "platform/Random.h"

namespace robots {

Cards SetOf(const std::vector<CARD*>& cards) {
  Cards s = 0;
  for (const CARD* c : cards)
    if (c && c->card_type != CardType::N) s |= Bit(IndexOf(*c));
  return s;
}

int CountOf(Cards set) { return std::popcount(set); }

void DealMemory::Reset(uint64_t dealStream) {
  stream = dealStream;
  auction.clear();
  plays.clear();
  leaders = {};
  beloteSeat = -1;
}

void DealMemory::Played(int seat, const CARD& card, int leader, bool announced) {
  // Taken before the append, so the size still counts only earlier cards: with 8 played, this card
  // opens trick 2.
  const size_t trick = plays.size() / 4;
  if (plays.size() % 4 == 0 && trick < leaders.size()) leaders[trick] = leader;
  plays.emplace_back(seat, IndexOf(card));
  if (announced && beloteSeat == -1) beloteSeat = seat;
}

uint64_t DecisionSeed(uint64_t dealStream, int seat, bool auction, int turn) {
  // Seats get separate ranges while turn stays below 64; seat 2 at turn 5 gives 133.
  return eng::DeriveSeed(dealStream, auction ? "robot-speaks" : "robot-plays",
                         static_cast<uint64_t>(seat) * 64 + static_cast<uint64_t>(turn));
}

SeatView ViewOf(const DealModel& deal, const DealMemory& memory, int seat) {
  SeatView v;
  v.seat = seat;
  v.hand = deal.hands[seat];
  v.own = SetOf(v.hand);
  v.trick = deal.trick;
  v.leader = deal.first;
  v.tricksPlayed = deal.tricksPlayed;
  const Contract& c = deal.contract;
  v.holder = c.holder;
  v.value = c.value;
  v.suit = c.suit;
  v.trump = c.Trump();
  v.variant = deal.variant;
  v.coincher = c.coincher;
  v.surcoincher = c.surcoincher;
  v.myLastBid = c.lastBid[seat];
  for (const PublicSpeech& s : memory.auction)
    if (s.seat == seat) ++v.speakingTurn;
  // Borrowed, not copied: the record must outlive the view.
  v.memory = &memory;
  v.beloteSeat = memory.beloteSeat;
  v.left.fill(8);
  // Voids: a seat that did not follow the led suit holds none of it.
  for (size_t i = 0; i < memory.plays.size(); ++i) {
    const auto [who, card] = memory.plays[i];
    v.played |= Bit(card);
    v.playedBy[who] |= Bit(card);
    --v.left[who];
    // Card 6 belongs to the trick opened by card 4; an opening card compares with itself and marks
    // no void.
    const size_t first = i - i % 4;
    const int led = SuitOf(memory.plays[first].second);
    if (SuitOf(card) != led) v.voids[who] |= static_cast<uint8_t>(1u << led);
  }
  v.seed = DecisionSeed(memory.stream, seat, !c.fixed,
                        c.fixed ? deal.tricksPlayed * 4 + static_cast<int>(deal.trick.size())
                                : v.speakingTurn);
  return v;
}

}  // namespace robots
