// The rules of the table as pure functions over plain data: who is dealt
// what and when, how a hand is sorted, which cards may be played, which card
// wins a trick and what it is worth, the belote, and how a deal and a game
// are settled. Nothing here reads a screen, the game state or a clock.
//
// Two rule sets: the game's own (the default) and the official one a player
// may choose, which adds the duty to trump and to overtrump and the All
// trumps and No trumps contracts. The contract's kind travels as the deal's
// trump, a CardType (cards/Card.h): a suit, AT all trumps or NT no trumps
// (N while none is fixed). Card points and ranks take it as an argument.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "cards/Card.h"
#include "rules/TableModel.h"
#include "state/TableEvents.h"

namespace rules {

// The rule set a deal is played by; the same numbers as the stored RuleSet.
enum class Variant : int32_t { Own = 0, Official = 1 };

// Card points of a whole deal (152) and the last trick's 10.
inline constexpr int kDealPoints = 162;
inline constexpr int kLastTrickBonus = 10;
inline constexpr int kCapotBonus = 90;          // own rules: 162 + 90
inline constexpr int kOfficialCapotPoints = 250;  // official rules: 250 instead of 162
// The official slider's top step, "Capot": made only by taking all eight tricks.
inline constexpr int kCapotContract = 250;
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

// ---- Cards under a contract ----

// A contract in one of the four suits (not N, AT or NT).
bool IsSuitContract(CardType trump);
// What the card is worth under the contract (a deal's cards add up to 152).
int CardPoints(const CARD& card, CardType trump);
// Its order within its suit, 1 lowest to 8 highest: the trump order
// (7 8 Q K 10 A 9 J) for a trump, every suit under AT; else the plain order
// (7 8 9 J Q K 10 A). card_Rank holds this once RankForTrump has run.
int Rank(const CARD& card, CardType trump);

// ---- Trick play ----

// The game's own rule: a card may be played when it follows the led suit, or
// the hand holds none of that suit (there is no duty to trump).
bool IsPlayable(const CARD& card, const std::vector<CARD*>& hand, const std::vector<CARD*>& trick);
// The cards of `hand` that may be played on `trick` (in playing order, the
// winning card marked isHigh), in hand order. Own: IsPlayable. Official:
// follow the led suit, and above the winning card when the led suit is trump
// (any suit under AT) if you can; void, with the partner not winning, trump
// (above an opponent's trump if you can, else under it); only without a
// trump may you discard. NT never obliges a trump.
std::vector<CARD*> PlayableCards(const std::vector<CARD*>& hand, const std::vector<CARD*>& trick, CardType trump,
                                 Variant variant);
// The duty that forbids a card; None when it may be played.
enum class Duty { None, FollowSuit, Trump, Overtrump };
Duty RefusedDuty(const CARD& card, const std::vector<CARD*>& hand, const std::vector<CARD*>& trick, CardType trump,
                 Variant variant);
// The toast that explains it: "You must follow the suit that was led.",
// "You must trump", "You must play a higher trump"; empty for None.
std::string DutyToast(Duty duty);

// A robot's (or the autoplayer's) choice, kept when allowed; otherwise the
// nearest allowed card to what it meant: a card that would have taken the
// trick gives the lowest allowed card that takes it, anything else the
// lowest allowed card (smallest rank, then fewest points, first in hand
// order). Null only for an empty hand.
CARD* AllowedChoice(CARD* want, const std::vector<CARD*>& hand, const std::vector<CARD*>& trick, CardType trump,
                    Variant variant);

// `card`, played after `high`, takes the trick from it.
bool Beats(const CARD& card, const CARD& high, CardType trump);
// Adds `card` to the trick and moves the winning mark (isHigh) to it when it wins.
void AddToTrick(std::vector<CARD*>& trick, CARD* card, CardType trump);
// The card marked winning (the first such); null for an empty or unmarked trick.
const CARD* WinningCard(const std::vector<CARD*>& trick);
// The marked card, or for an unmarked trick the one that wins by the cards;
// null for an empty trick.
const CARD* TrickWinner(const std::vector<CARD*>& trick, CardType trump);

struct TrickResult {
  int winner = -1;   // seat
  int points = 0;    // card points, plus 10 on the last trick
};
// Counts a full trick into the deal: its winner leads next, its side gains a
// trick. `last`: the deal's eighth trick.
TrickResult CountTrick(DealModel& deal, bool last);

// After the last trick, the side with the capot (0 Us, 1 Them), -1 none.
// Own rules: the other side's deal points are 0 (tricks worth nothing do
// not save it). Official: the side took all eight tricks.
int CapotSide(Variant variant, const std::array<int32_t, 2>& tricksWon, const std::array<int32_t, 2>& dealPoints);
// What the capot adds to its side's 162: 90 (own), 88 (official: 250 in all).
int CapotBonus(Variant variant);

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
// included. capotSide: 0 Us, 1 Them, -1 nobody; a capot against the holder
// keeps its points when the contract fails. beloteSide: 0 Us, 1 Them, -1
// nobody; its 20 are kept when the contract fails, and under the official
// rules they count toward making it. An official capot contract
// (kCapotContract) is made only by the holder's capot.
DealResult SettleContract(Variant variant, bool usHold, int contract, int multiplier, int usPoints, int themPoints,
                          int capotSide, int beloteSide);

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
// The table's notice of a fixed contract.
table::ContractFixed FixedNotice(const Contract& c);
// The table's notice of a settled deal, once it is entered on `score`.
table::DealScored ScoredNotice(const DealModel& deal, const DealSettlement& s, const ScoreCard& score);
// Enters a settled deal on the score card: totals, the row, and the round
// points back to 0.
void EnterDeal(const DealModel& deal, const DealSettlement& s, ScoreCard& score, std::vector<ScoreRow>& rows);

// ---- Settling a game ----

// Either side at or past the target ends the game.
bool GameOver(int us, int them, int target);
// Us win when past the target and Them are not, or both are and Us have at
// least as many points.
bool UsWin(int us, int them, int target);

// Captions.
std::string SuitName(CardType type);   // "Hearts", "All trumps", "No trumps"
std::string TrumpToast(CardType type); // "HEARTS is Trump!", "ALL TRUMPS!", "NO TRUMPS!"
// The score card's contract caption: "120 Hearts", "+ Coinche"/"+ Surcoinche",
// shortened when longer than 10 characters.
std::string ContractCaption(const ScoreRow& row);

}  // namespace rules
