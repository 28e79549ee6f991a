// The rules of the table as pure functions over plain data: who is dealt
// what and when, how a hand is sorted, which cards may be played, which card
// wins a trick and what it is worth, the belote, and how a deal and a game
// are settled. Nothing here reads a screen, the game state or a clock.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "cards/Card.h"
#include "hand/TableModel.h"

namespace rules {

// Card points of a whole deal (152) and the last trick's 10.
inline constexpr int kDealPoints = 162;
inline constexpr int kLastTrickBonus = 10;
inline constexpr int kCapotBonus = 90;
inline constexpr int kBeloteBonus = 20;
inline constexpr int kNoBid = 70;

// ---- The deal ----

// One bunch of the deal: `cards` cards to `seat`, then `pause` seconds
// (the gap to the next bunch, longer after the last bunch of a pass).
struct Bunch {
  int seat;
  int cards;
  double pause;
};
// Three passes round the table from `first`: 3, 2 and 3 cards a seat.
std::vector<Bunch> DealOrder(int first);

// Hand order: suits hearts, spades, diamonds, clubs; within a suit by rank,
// lowest first. Null entries are dropped.
std::vector<CARD*>& SortHand(std::vector<CARD*>& cards);

// Sets every card's rank for the fixed trump (its trump rank when trump).
void RankForTrump(const std::vector<std::unique_ptr<CARD>>& cards, CardType trump);

// ---- Trick play ----

// A card may be played when it follows the led suit, or the hand holds none
// of that suit (there is no duty to trump).
bool IsPlayable(const CARD& card, const std::vector<CARD*>& hand, const std::vector<CARD*>& trick);
// `card`, played after `high`, takes the trick from it.
bool Beats(const CARD& card, const CARD& high, CardType trump);
// Adds `card` to the trick and moves the winning mark (isHigh) to it when it wins.
void AddToTrick(std::vector<CARD*>& trick, CARD* card, CardType trump);
// The card marked winning (the first such); null for an empty or unmarked trick.
const CARD* WinningCard(const std::vector<CARD*>& trick);

struct TrickResult {
  int winner = -1;   // seat
  int points = 0;    // card points, plus 10 on the last trick
  bool capot = false;  // the last trick, and the winner's side took every trick
};
// Counts a full trick into the deal: its winner leads next, its side gains a
// trick. `last`: the deal's eighth trick.
TrickResult CountTrick(DealModel& deal, bool last);

// The seat holding the trump queen and king, -1 nobody.
int FindBeloteHolder(const std::array<std::vector<CARD*>, 4>& hands, CardType trump);
bool IsBeloteCard(const CARD& card, CardType trump);

// ---- Settling a deal ----

// What a failed contract gives away: x2 coinched, x4 surcoinched.
int ContractMultiplier(bool coinched, bool surcoinched);

struct DealResult {
  bool made = false;
  int us = 0;  // what the deal adds to each side's total
  int them = 0;
};
// usPoints/themPoints: each side's trick points, last trick and capot bonus
// included. holderTookNoTrick: the other side took every trick (and keeps
// its 252 when the contract fails). beloteSide: 0 Us, 1 Them, -1 nobody;
// its 20 never help to make the contract and are kept when it fails.
DealResult SettleContract(bool usHold, int contract, int multiplier, int usPoints, int themPoints,
                          bool holderTookNoTrick, int beloteSide);

// The whole deal: `roundPoints` are the sides' trick points as counted.
struct DealSettlement {
  bool usHold = false;
  bool made = false;
  bool capot = false;
  int beloteSide = -1;
  std::array<int, 2> tricks{};  // the score card's points column
  std::array<int, 2> points{};  // what the deal adds to the totals
};
DealSettlement SettleDeal(const DealModel& deal, std::array<int, 2> roundPoints);
// Enters a settled deal on the score card: totals, the row, and the round
// points back to 0.
void EnterDeal(const DealModel& deal, const DealSettlement& s, ScoreCard& score, std::vector<ScoreRow>& rows);

// ---- Settling a game ----

// Either side at or past the target ends the game.
bool GameOver(int us, int them, int target);
// Us win when past the target and Them are not, or both are and Us have at
// least as many points.
bool UsWin(int us, int them, int target);
// What each winner receives: twice the stake (their own back and the loser's).
int64_t Payout(int64_t stake);

// Captions.
std::string SuitName(CardType type);   // "Hearts"
std::string TrumpToast(CardType type); // "HEARTS is Trump!"
// The score card's contract caption: "120 Hearts", "+ Coinche"/"+ Surcoinche",
// shortened when longer than 10 characters.
std::string ContractCaption(const ScoreRow& row);

}  // namespace rules
