// The four seats in playing order, shared by the table, the payouts and the
// robots: seat 0 is the user, 1 right, 2 the partner, 3 left; Us = 0 and 2,
// Them = 1 and 3.
#pragma once

namespace seats {
inline int Side(int seat) { return seat % 2; }  // 0 Us, 1 Them
inline bool Us(int seat) { return seat == 0 || seat == 2; }
inline bool Them(int seat) { return seat == 1 || seat == 3; }
inline int Next(int seat) { return (seat + 1) % 4; }
}  // namespace seats
