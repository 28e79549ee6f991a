// Where the table's choices come from when nobody makes them at the table: a
// replay feeds the deck of every deal, every bid and every card from a game
// log. The flow asks the script at each step instead of the shuffle, the
// robots and the user; everything else — animations, rules, scoring, notices —
// runs as in a game.
#pragma once
#include <string>
#include <vector>

#include "rules/TableModel.h"

// One choice in the auction, whoever makes it.
struct ScriptSpeech {
  enum class Kind { Pass, Bid, Coinche, Surcoinche, PassCoinche } kind = Kind::Pass;
  int value = 0;
  CardType suit = CardType::N;
  int coincher = -1;  // Coinche: who coinches
};

class TableScript {
 public:
  virtual ~TableScript() = default;
  // False when the script cannot go on; it has then said why, and the flow stops.
  // The deck of the deal about to be dealt, front first.
  virtual bool NextDeck(std::vector<std::string>& deck) = 0;
  // What `seat` says at its turn, or, after a robot coinche, the user's answer.
  virtual bool NextSpeech(int seat, const TableModel& model, ScriptSpeech& out) = 0;
  // The card `seat` plays now: one of model.deal.hands[seat] that the rules allow.
  virtual CARD* NextCard(int seat, const TableModel& model) = 0;
  // The flow waits while this holds (a paused replay).
  virtual bool Held() const { return false; }
};
