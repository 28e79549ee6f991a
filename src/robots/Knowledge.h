// What one seat may know of a deal. The table keeps the deal's public record
// (every speech, every card played, the belote announced) and builds a
// seat's view from that record and the seat's own hand alone: no other hand
// is ever copied into a view, so a robot deciding from one cannot read a
// hidden card. Cards are also kept as 32-bit sets (bit = suit * 8 + face - 7)
// for the robots that reason over many deals at once.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "cards/Card.h"
#include "rules/Rules.h"
#include "rules/TableModel.h"

namespace robots {

using Cards = uint32_t;
inline constexpr int kDeckSize = 32;
inline constexpr Cards kAllCards = 0xFFFFFFFFu;

inline int Index(CardType suit, int value) { return static_cast<int>(suit) * 8 + (value - 7); }
inline int IndexOf(const CARD& c) { return Index(c.card_type, c.card_Value); }
inline int SuitOf(int card) { return card / 8; }
inline int ValueOf(int card) { return 7 + card % 8; }
inline Cards Bit(int card) { return Cards{1} << card; }
inline Cards SuitCards(int suit) { return Cards{0xFF} << (8 * suit); }
Cards SetOf(const std::vector<CARD*>& cards);
int CountOf(Cards set);

// One speech of the auction as the table heard it.
struct PublicSpeech {
  enum class Kind { Pass, Bid, Coinche, Surcoinche, PassCoinche } kind = Kind::Pass;
  int seat = 0;
  int value = 0;
  CardType suit = CardType::N;
};

// The deal's public record, kept by the table as the deal goes.
struct DealMemory {
  uint64_t stream = 0;  // the deal's seed for the robots' own draws
  std::vector<PublicSpeech> auction;
  std::vector<std::pair<int, int>> plays;  // seat, card, in playing order
  std::array<int, 8> leaders{};            // who led each trick, in order
  int beloteSeat = -1;                     // the seat that said "Belote"

  void Reset(uint64_t dealStream);
  void Said(const PublicSpeech& s) { auction.push_back(s); }
  // `announced`: the table said "Belote" for this card.
  void Played(int seat, const CARD& card, int leader, bool announced);
};

// One seat's knowledge at its turn.
struct SeatView {
  int seat = 0;
  std::vector<CARD*> hand;   // own hand, hand order
  Cards own = 0;
  std::vector<CARD*> trick;  // the cards on the table, in playing order
  int leader = 0;            // who led the trick on the table (or leads next)
  int tricksPlayed = 0;
  // The auction and, once fixed, the contract.
  int holder = -1;
  int value = 70;
  CardType suit = CardType::N;  // the standing bid's suit
  CardType trump = CardType::N;  // N during the auction; a suit, AT or NT once fixed
  rules::Variant variant = rules::Variant::Own;
  int coincher = -1;
  int surcoincher = -1;
  CardProperty1 myLastBid;       // the rating this seat gave its own last bid
  int speakingTurn = 0;          // this seat's speeches so far this deal
  // What the cards played have shown.
  Cards played = 0;                 // every card that has left a hand, the trick's too
  std::array<Cards, 4> playedBy{};  // the cards each seat has played
  std::array<uint8_t, 4> voids{};   // bit s: the seat has shown it holds no suit s
  std::array<int, 4> left{};        // cards still in each hand
  int beloteSeat = -1;              // announced so far
  const DealMemory* memory = nullptr;
  uint64_t seed = 0;  // this decision's own stream

  // The unseen cards: neither in this hand nor played.
  Cards Unseen() const { return kAllCards & ~own & ~played; }
};

// The seed of seat `seat`'s decision now: the deal's stream, the seat, and the
// trick (or, in the auction, the seat's speaking turn).
uint64_t DecisionSeed(uint64_t dealStream, int seat, bool auction, int turn);

// Seat `seat`'s view of `deal` at its turn: its own hand from the deal, the
// rest from the public record.
SeatView ViewOf(const DealModel& deal, const DealMemory& memory, int seat);

}  // namespace robots
