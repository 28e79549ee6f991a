#include "state/Wallet.h"

#include <algorithm>
#include <limits>

void Wallet::TakeStake(int64_t amount) {
  Change(amount == std::numeric_limits<int64_t>::min() ? std::numeric_limits<int64_t>::max() : -amount, "stake");
  profile_.highestChip = std::max(profile_.highestChip, profile_.chip);
}

void Wallet::Credit(int64_t amount, const std::string& reason) { Change(amount, reason); }

void Wallet::Pay(int64_t amount, const std::string& reason) {
  Change(amount == std::numeric_limits<int64_t>::min() ? std::numeric_limits<int64_t>::max() : -amount, reason);
}

void Wallet::Change(int64_t delta, const std::string& reason) {
  const int64_t before = profile_.chip;
  profile_.chip = SaturatingAdd(before, delta);
  if (save) save();
  changed.Raise(CoinChange{reason, profile_.chip - before, profile_.chip});
}
