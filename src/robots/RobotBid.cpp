#include "robots/RobotBid.h"

#include "robots/RobotMove.h"

namespace robotbid {

bool isBid(int standing, int strength) {
  switch (standing) {
    case 70: return strength >= 30;
    case 80: return strength >= 34;
    case 90: return strength >= 38;
    case 100: return strength >= 42;
    case 110: return strength >= 46;
    case 120: return strength >= 50;
    case 130: return strength >= 55;
    default: return false;
  }
}

Speech RobotSpeak(int seat, const std::vector<CARD*>& hand, const AuctionView& a, eng::Random& random) {
  Speech s;
  const int threshold = random.Range(kCoincheFrom, kCoincheTo);
  const bool usHold = a.holder == 0 || a.holder == 2;
  if (a.standing >= threshold && usHold) {
    s.kind = Speech::Kind::Coinche;
    s.coincher = random.Range(0, 9) <= 5 ? 3 : 1;
    return s;
  }
  // A contract of the robots' own side at or above the threshold is never
  // coinched by that side: the robot decides as at any other turn.
  const CardProperty1 best = RobotMove::getCardsList(hand).front();
  const int mine = seat >= 0 && seat < 4 ? a.lastBid[seat]._suitValue : 0;
  bool bid = isBid(a.standing, best._suitValue) || mine >= kKeepsBidding;
  const bool partnerHolds = a.holder == (seat + 2) % 4;
  if (partnerHolds && random.Range(0, 9) >= 7) bid = true;
  const int value = a.standing + 10;
  if (bid && value > kRobotTopBid) bid = false;
  if (bid) {
    s.kind = Speech::Kind::Bid;
    s.value = value;
    s.suit = best._type;
    s.rating = best;
  }
  return s;
}

}  // namespace robotbid
