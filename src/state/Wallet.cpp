#include "state/Wallet.h"

#include <algorithm>
#include <limits>

namespace {
// -amount, held at the limit for the one value whose negation does not fit.
int64_t Spent(int64_t amount) {
  return amount == std::numeric_limits<int64_t>::min() ? std::numeric_limits<int64_t>::max() : -amount;
}
}  // namespace

void Wallet::TakeStake(int64_t amount) {
  Change(Spent(amount), "stake");
  profile_.highestChip = std::max(profile_.highestChip, profile_.chip);
}

void Wallet::Credit(int64_t amount, const std::string& reason) { Change(amount, reason); }

void Wallet::Pay(int64_t amount, const std::string& reason) { Change(Spent(amount), reason); }

void Wallet::Restore(int64_t balance) {
  const int64_t target = std::max<int64_t>(balance, 0);
  int64_t delta = 0;
  // Only a damaged stored balance far below zero makes the difference overflow.
  if (__builtin_sub_overflow(target, profile_.chip, &delta)) delta = std::numeric_limits<int64_t>::max();
  Change(delta, "restore");
}

void Wallet::Change(int64_t delta, const std::string& reason) {
  const int64_t before = profile_.chip;
  profile_.chip = SaturatingAdd(before, delta);
  if (save) save();
  changed.Raise(CoinChange{reason, profile_.chip - before, profile_.chip});
}
