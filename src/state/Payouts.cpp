/*
 * Pays out a finished game, a wheel spin or a reward: the user's coins go through the wallet, the
 * other seats' straight into their chip count. The game-over notice is raised last, so its chips
 * include the payout.
 */
#include "state/Payouts.h"

#include <limits>

#include "cards/Seats.h"
#include "platform/Store.h"
#include "state/GS.h"
#include "state/TableEvents.h"

namespace payouts {

int64_t Payout(int64_t stake) {
  // Tested before doubling, which could overflow: a stake of 500 pays 1000, one above half the
  // maximum pays the maximum.
  if (stake > std::numeric_limits<int64_t>::max() / 2) return std::numeric_limits<int64_t>::max();
  return 2 * stake;
}

int64_t SettleGame(GS& gs, bool usWon, int64_t stake, std::array<int32_t, 2> totals) {
  const int64_t payout = Payout(stake);
  if (usWon) gs.myProfile.gameWon = SaturatingAdd(gs.myProfile.gameWon, int32_t{1});
  const int seats = static_cast<int>(gs._playersUIInfo.size());
  // Starts at 1 because seat 0, the user, is paid through the wallet below.
  for (int k = 1; k < 4 && k < seats; ++k)
    if (seats::Us(k) == usWon && gs._playersUIInfo[k].detail) {
      int64_t& chip = gs._playersUIInfo[k].detail->chip;
      chip = SaturatingAdd(chip, payout);
    }
  if (usWon) gs.wallet.Credit(payout, "payout");

  table::GameOver over;
  over.usWon = usWon;
  over.totals = totals;
  for (int k = 0; k < seats; ++k) over.chips.push_back(gs.SeatChip(k));
  over.profileChip = gs.wallet.Balance();
  table::Notices().gameOver.Raise(over);
  return payout;
}

void PayPrize(GS& gs, int64_t prize, const std::string& spunAt) {
  if (!spunAt.empty()) gs.Store().SetString(keys::kLaunchDate, spunAt);
  gs.wallet.Credit(prize, "wheel");
}

void GrantReward(GS& gs, int64_t amount, const std::string& reason) { gs.wallet.Credit(amount, reason); }

}  // namespace payouts
