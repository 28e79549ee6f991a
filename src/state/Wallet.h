// The user's coins. The balance is the profile's `chip`, and this is the only
// code that changes it: every change has a reason, is saved at once through
// the one save path, and is announced to whoever shows or logs the balance
// (the seat plate, the dashboard, the game log).
#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "platform/Notice.h"
#include "state/Records.h"

struct CoinChange {
  std::string reason;  // stake, payout, bonus, wheel, quest, video (later: restore)
  int64_t delta = 0;
  int64_t balance = 0;  // after the change
};

class Wallet {
 public:
  explicit Wallet(PlayerDetail& profile) : profile_(profile) {}
  Wallet(const Wallet&) = delete;
  Wallet& operator=(const Wallet&) = delete;

  int64_t Balance() const { return profile_.chip; }
  bool CanPay(int64_t amount) const { return profile_.chip >= amount; }

  // The stake of a game: the balance falls by it, and the highest balance
  // seen is brought up to date.
  void TakeStake(int64_t amount);
  // Coins paid to the user (a game's payout, a bonus).
  void Credit(int64_t amount, const std::string& reason);
  // Coins the user spends.
  void Pay(int64_t amount, const std::string& reason);

  // Stores the profile; set once by the game state.
  std::function<void()> save;
  eng::Notice<const CoinChange&> changed;

 private:
  void Change(int64_t delta, const std::string& reason);
  PlayerDetail& profile_;
};

// a + b, held at the limits of the type instead of wrapping: coins, stakes,
// payouts and every counter the player sees go through this.
template <typename T>
T SaturatingAdd(T a, T b) {
  T out{};
  if (__builtin_add_overflow(a, b, &out))
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
  return out;
}
