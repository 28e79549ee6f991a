// How a finished deal is scored, apart from the table that shows it.
#pragma once

namespace coinche {

// Card points of a whole deal (152) and the last trick's 10.
inline constexpr int kDealPoints = 162;
inline constexpr int kLastTrickBonus = 10;
inline constexpr int kCapotBonus = 90;
inline constexpr int kBeloteBonus = 20;

// What a failed contract gives away: x2 coinched, x4 surcoinched.
int ContractMultiplier(bool coinched, bool surcoinched);

struct DealResult {
  bool made = false;
  int us = 0;    // what the deal adds to each side's total
  int them = 0;
};

// usPoints/themPoints: each side's trick points, last trick and capot bonus
// included. holderTookNoTrick: the other side took every trick (and keeps
// its 252 when the contract fails). beloteSide: 0 Us, 1 Them, -1 nobody;
// its 20 never help to make the contract and are kept when it fails.
DealResult SettleContract(bool usHold, int contract, int multiplier, int usPoints, int themPoints,
                          bool holderTookNoTrick, int beloteSide);

}  // namespace coinche
