// The Hint button of the table: at the user's turn to play it raises the card
// the expert robot would play and gilds it, and never plays it. The choice is
// made from the user's own view of the deal and draws from the expert's own
// stream, so asking for a hint changes nothing the game draws.
#pragma once
#include "platform/Node.h"
#include "platform/Widgets.h"
#include "platform/Single.h"

class HintUI : public eng::Single<HintUI> {
 public:
  static HintUI* Inst;

  eng::Button* button = nullptr;
  eng::FadingGroup* buttonLook = nullptr;

  void Update() override;

  // Marks the hinted card; does nothing outside the user's turn to play.
  void ShowHint();
  bool Offered() const { return offered_; }

 private:
  void Offer(bool on);
  bool offered_ = true;
};

namespace coinche {
// The button under Last trick.
void BuildHint(eng::Node* table);
}  // namespace coinche
