// The table now being played, as its launch seated it: the stake and the
// target, the four seats and the dealer. The launch builds it (from quick
// play, the table list or a private table, which set the target first), the
// same table reseats it for another game, and the table's scene is handed it
// when it is built: the flow and the table screen read and advance this one
// value and keep no copy. It keeps its last values between tables.
#pragma once
#include <cstdint>
#include <vector>

#include "state/Records.h"

struct TableSeating {
  TableInfo info;                        // scorePoint: the target; boot_amount: the stake
  std::vector<TablePlayerUIInfo> seats;  // seat 0 the user, then the robots in playing order
  int dealer = 0;                        // the dealer of the deal being played

  int64_t Stake() const { return info.boot_amount; }
  int32_t Target() const { return info.scorePoint; }
  // Seat k's record, null when the table has no such seat.
  const TablePlayerUIInfo* Seat(int k) const {
    return k >= 0 && k < static_cast<int>(seats.size()) && seats[k].detail ? &seats[k] : nullptr;
  }
};
