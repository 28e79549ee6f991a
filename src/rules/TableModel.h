// The table's state as plain data: the deal's 32 cards, the four hands, the
// auction and its contract, the trick on the table, the belote, and the
// score card of the game. Owned by the table's controller (DistributUI);
// the rules (Rules.h) read and write it, the views only show it.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cards/Card.h"
#include "cards/Seats.h"

// The rule set a deal is played by (rules/Rules.h): Own, the default, or Official.
namespace rules {
enum class Variant : int32_t;
}

// The auction of one deal and, once it closes, the contract.
struct Contract {
  int32_t holder = -1;       // the seat of the standing bid, -1 before any
  int32_t value = 70;        // the standing bid (70: none yet)
  CardType suit = CardType::N;
  int32_t coincher = -1;     // who coinched it, -1 none
  int32_t surcoincher = -1;  // who surcoinched it (only the user can), -1 none
  int32_t speakers = 0;      // turns since the last bid; the fourth closes the auction
  bool fixed = false;        // the trump is fixed and trick play has begun
  std::array<CardProperty1, 4> lastBid{};  // each seat's last bid: suit and hand strength

  bool Coinched() const { return coincher != -1; }
  bool Surcoinched() const { return surcoincher != -1; }
  // Trump once it is fixed, N during the auction.
  CardType Trump() const { return fixed ? suit : CardType::N; }
};

// One deal: from the shuffle to the last trick.
struct DealModel {
  int32_t round = 0;   // deals finished at this table before this one
  int32_t dealer = 0;
  int32_t first = 0;   // the seat who speaks first, then who leads the next trick
  std::vector<std::unique_ptr<CARD>> cards;  // the 32 records in shuffled order; every list holds pointers into it
  std::vector<CARD*> deck;                   // not yet dealt, front first
  std::array<std::vector<CARD*>, 4> hands;   // in hand order once sorted
  Contract contract;
  std::vector<CARD*> trick;                  // in playing order; _deckindex is the seat
  std::array<int32_t, 2> tricksWon{};        // Us, Them
  int32_t beloteHolder = -1;                 // holds trump queen and king, -1 nobody
  int32_t belotePlayed = 0;                  // of those two cards, played so far
  int32_t tricksPlayed = 0;
  rules::Variant variant{};                  // Own unless the deal began under the official rules
};

// The running score of one game. The round points count up during a deal
// (tricks, last trick, capot); at the deal's end they become what the deal
// adds to the totals, and the TMP pair keeps the points column of the card.
struct ScoreCard {
  int32_t roundNumber = 0;
  int32_t TMPusRoundPoint = 0;
  int32_t TMPthemRoundPoint = 0;
  int32_t usRoundPoint = 0;
  int32_t themRoundPoint = 0;
  int32_t usTotalPoint = 0;
  int32_t themTotalPoint = 0;
};

// One finished deal as the score card lists it.
struct ScoreRow {
  bool usHold = false;
  int32_t value = 0;
  CardType suit = CardType::N;
  bool coinched = false, surcoinched = false;
  std::array<int32_t, 2> tricks{};  // the points column: trick points with capot, plus belote
  std::array<int32_t, 2> points{};  // what the deal added to the totals
  bool made = false;
  // Which side (0 Us, 1 Them, -1 neither) had the bonuses of the points column.
  int32_t lastTrickSide = -1, capotSide = -1, beloteSide = -1;
};

// The stake, the target and the dealer are the table's seating, which the
// controller is handed with its screen (state/TableSeating.h).
struct TableModel {
  rules::Variant variant{};  // the rules the table started with; each deal takes the player's choice then
  DealModel deal;
  ScoreCard score;
  std::vector<ScoreRow> rows;  // every finished deal of the game, in order
};
