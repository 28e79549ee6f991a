// How a robot speaks in the auction, and the bidding limits the user's
// autoplayer shares: the strength a bid needs at each standing bid, the
// threshold above which a robot coinches a contract of the user's side, and
// the highest bid a robot makes. Pure rules over the auction and one hand;
// the draws come from the random source given.
#pragma once
#include <array>
#include <vector>

#include "cards/Card.h"
#include "platform/Random.h"

namespace robotbid {

// A robot never bids above this: past it two robots of one side holding
// strong earlier bids would outbid each other without end.
inline constexpr int kRobotTopBid = 160;
// The robots coinche a contract of the user's side at or above a threshold
// drawn anew at every robot turn from this range.
inline constexpr int kCoincheFrom = 130;
inline constexpr int kCoincheTo = 159;
// An earlier bid this strong keeps the robot bidding.
inline constexpr int kKeepsBidding = 46;

// The hand strength (the best suit's trump points) needed to bid over
// `standing`; false above 130.
bool isBid(int standing, int strength);

// The auction as a robot sees it.
struct AuctionView {
  int holder = -1;    // seat of the standing bid, -1 none
  int standing = 70;  // the standing bid, 70 none
  std::array<CardProperty1, 4> lastBid{};
};

struct Speech {
  enum class Kind { Pass, Bid, Coinche } kind = Kind::Pass;
  int value = 0;                   // Bid: the new standing bid
  CardType suit = CardType::N;     // Bid: the trump
  CardProperty1 rating;            // Bid: the seat's new last bid
  int coincher = -1;               // Coinche: seat 1 or 3
};

// What robot `seat` (1 to 3) says with `hand`. Draws, in order: the coinche
// threshold; then either the coincher (0-9, up to 5 is seat 3) or, when its
// partner holds the bid, whether it supports it (0-9, 7 or more bids).
Speech RobotSpeak(int seat, const std::vector<CARD*>& hand, const AuctionView& auction, eng::Random& random);

}  // namespace robotbid
