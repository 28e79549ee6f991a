// What the table's flow needs of the screen it plays on: the seat panels, the
// pot and the stake's figure, the bidding panel's place, the score and the
// end-of-game panel. The flow owns this interface and knows no screen; the
// table screen implements it and is handed to the flow when the scene is built.
// The screen answers only through the interface's notice, never by calling
// into the flow, so the two never call each other in a circle.
#pragma once
#include <cstdint>

#include "platform/Node.h"
#include "platform/Notice.h"
#include "platform/Widgets.h"

class HUDPlayer;

class TableScreen {
 public:
  virtual ~TableScreen() = default;

  // The panel of seat 0–3; null for any other seat or a screen being built.
  virtual HUDPlayer* SeatPanel(int seat) = 0;
  virtual eng::Node* OptionParent() = 0;  // where the bidding panel opens
  virtual eng::Node* Pot() = 0;           // where the stake coins fly
  virtual eng::Text* StakeText() = 0;     // the figure of what is at stake
  virtual eng::Text* RulesText() = 0;     // the rule set the deal is played by
  // A game begins: the seat panels are cleared of the last game's marks.
  virtual void GameStart() = 0;
  virtual void SetTableInfo(int64_t amount) = 0;
  // A trick's points land on the running score of the winners' side.
  virtual void ShowTrickPoints(bool us, float from, float to) = 0;
  // The deal is entered on the score card; false when the screen has none.
  virtual bool EnterDeal(bool usHold, bool made) = 0;
  // The game is over: the end-of-game panel opens.
  virtual void OpenEndOfGame() = 0;

  // The screen tells the flow: the score card of a finished deal was put
  // away, so the next deal may start.
  eng::Notice<> scoreCardClosed;
};
