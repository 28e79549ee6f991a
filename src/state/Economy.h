// The economy's fixed tables: the chip bonus's waits and amounts, and the
// stakes the table list and quick play offer.
#pragma once
#include <array>

struct EconomyTables {
  std::array<int, 4> magicTime{60, 90, 120, 180};          // seconds before each chip bonus
  std::array<int, 4> respectiveCoins{100, 150, 200, 300};  // what each of them pays
  std::array<int, 13> _BetValues{500,   1000,  2000,  3000,   5000,   7500,  10000,
                                 25000, 50000, 75000, 100000, 150000, 200000};
};
