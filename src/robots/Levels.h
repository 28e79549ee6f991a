// The fair and expert robots: each decides from one seat's view (Knowledge.h)
// and nothing else. Fair plays the game's own robot rules, reading what is
// known where those rules read an opponent's hand; Expert samples layouts of
// the unseen cards that agree with everything known and plays each out
// (Playout.h), for its cards and for its bids. The game's own robots
// (Classic) stay in RobotMove and RobotBid.
#pragma once
#include <array>
#include <vector>

#include "platform/Random.h"
#include "robots/Knowledge.h"
#include "robots/RobotBid.h"

namespace robots {

// The cards the seat may play now: the one place the robots ask the rules.
std::vector<CARD*> AllowedCards(const SeatView& v);

// ---- Fair ----

// The game's card rules from seat v.seat, with each opponent's hand taken to
// be every unseen card of a suit that opponent has not shown void in.
CARD* FairCard(const SeatView& v, eng::Random& random);

// ---- Expert ----

// Layouts sampled for each decision: fixed, so a seed always gives the same choice.
inline constexpr int kCardLayouts = 40;
inline constexpr int kBidLayouts = 28;
// A bid must promise this much more than passing; a coinche must gain this much.
inline constexpr int kBidMargin = 8;
inline constexpr int kCoincheGain = 12;

// The four hands of one layout agreeing with what v knows: voids, the belote,
// the cards left in each hand, and (as far as it can) the suits bid. v's own
// hand is its own.
std::array<Cards, 4> SampleLayout(const SeatView& v, eng::Random& random);

// The card Expert plays: the allowed card with the best mean margin over the
// sampled layouts played out. Draws only from its own stream (v.seed).
CARD* ExpertCard(const SeatView& v);
// What Expert says at its speaking turn (coincher: itself). Never bids above 160.
robotbid::Speech ExpertSpeak(const SeatView& v);

}  // namespace robots
