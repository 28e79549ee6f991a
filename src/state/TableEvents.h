// What happens at the table, as notices with plain payloads. The table's
// controller raises them as the model changes; the game-log writer, the
// quests and analytics subscribe. They live for the whole run.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Notice.h"

namespace table {

struct SeatInfo {
  int32_t id = 0;
  std::string name;
  int64_t chip = 0;
};
struct TableStarted {
  int64_t boot = 0;
  int32_t target = 0;
  int32_t dealer = 0;
  std::vector<SeatInfo> seats;
  std::string rules;  // "official"; empty for the game's own (the default, not logged)
  std::string robots;  // the robots' level: empty for the game's own (Classic)
};
struct DealDealt {
  int32_t round = 0, dealer = 0, first = 0;
  std::vector<std::string> deck;                 // front of the shuffled deck first
  std::array<std::vector<std::string>, 4> hands; // in sorted hand order
  std::string rules;  // "own" or "official" only when the deal's rules are not the table's
  // A duel's deal: its duplicate pair (from 1) and the seats of the first level.
  int32_t duelPair = 0;
  std::vector<int32_t> duelSeats;
};
struct Speech {
  int32_t seat = 0;
  std::string action;  // pass, bid, coinche, surcoinche, passcoinche
  int32_t value = 0;   // bid only
  std::string suit;    // bid only: "L", "K", "S", "F", "AT" or "NT"
};
struct ContractFixed {
  int32_t holder = -1, value = 0;
  std::string suit;
  int32_t coinche = -1, surcoinche = -1;
};
struct CardPlayed {
  int32_t seat = 0;
  std::string card;
};
struct TrickWon {
  int32_t winner = 0, points = 0;
};
struct DealScored {
  int32_t holder = -1;
  bool made = false, capot = false;
  int32_t belote = -1;
  std::array<int32_t, 2> tricks{}, points{}, totals{};
};
struct GameOver {
  bool usWon = false;
  std::array<int32_t, 2> totals{};
  std::vector<int64_t> chips;  // the four seats after the payout
  int64_t profileChip = 0;
};

struct Events {
  eng::Notice<const TableStarted&> tableStarted;  // the table screen starts, before any stake
  eng::Notice<const DealDealt&> dealt;            // the hands are sorted
  eng::Notice<const Speech&> spoke;
  eng::Notice<> thrownIn;
  eng::Notice<const ContractFixed&> contractFixed;
  eng::Notice<const CardPlayed&> cardPlayed;      // a card leaves a hand
  eng::Notice<const TrickWon&> trickWon;
  eng::Notice<const DealScored&> dealScored;      // entered on the score card
  eng::Notice<const GameOver&> gameOver;          // the end-of-game panel has paid out
};

// The run's table notices.
Events& Notices();

}  // namespace table
