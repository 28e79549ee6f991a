// Where the coins of a game, of the daily wheel and of the lobby's rewards
// are decided. Each pays the user through the wallet (stored at once and
// logged as "coins") and a robot through its roster entry; the screens only
// show what the wallet's changed notice tells them.
#pragma once
#include <array>
#include <cstdint>
#include <string>

class GS;

namespace payouts {

// What each winner receives: twice the stake (their own back and the loser's).
int64_t Payout(int64_t stake);

// The end of a game at the table: the user's win is counted, each seat of the
// winning side is paid Payout(stake) (the user's "payout" through the
// wallet), and the table's game-over notice tells who won with the seats'
// chips after the payout. Returns the payout of one winner.
int64_t SettleGame(GS& gs, bool usWon, int64_t stake, std::array<int32_t, 2> totals);

// The wheel's prize. `spunAt`, when given, is stored as the day of the spin
// in the same flush as the credit, so a close at any moment after it has
// paid the wheel exactly once.
void PayPrize(GS& gs, int64_t prize, const std::string& spunAt);

// A reward of the lobby: the chip bonus ("bonus"), a claimed quest ("quest"),
// a watched video ("video").
void GrantReward(GS& gs, int64_t amount, const std::string& reason);

}  // namespace payouts
