// The bidding panel: a contract value on a slider, one button per suit, pass
// and coinche; or, after a robot coinched the user's side, surcoinche or pass.
// Made for one choice and removed after it. The value moves a bid step at a
// time by its − and + buttons, the arrow keys, the mouse wheel and a tap on
// the track; a drag follows the finger.
#pragma once
#include <string>

#include "platform/Node.h"
#include "platform/Widgets.h"
#include "platform/Single.h"

class UserOptions : public eng::Single<UserOptions> {
 public:
  static UserOptions* Inst;

  eng::FadingGroup* _Canvas = nullptr;
  eng::Animator* _animator = nullptr;
  eng::Node* _coincherObj = nullptr;
  eng::Node* _optionsObj = nullptr;
  eng::Node* _coincherOptionObj = nullptr;
  eng::Text* _valueTxt = nullptr;
  eng::Text* _coincheTxt = nullptr;
  eng::Slider* _valueSlider = nullptr;
  int32_t MaxVal = 180;
  // The suit buttons (by suit number) and the word buttons, for the autoplayer and tests.
  eng::Button* suitButtons[4] = {};
  // All trumps and No trumps, shown under the official rules only.
  eng::Button* allTrumpsButton = nullptr;
  eng::Button* noTrumpsButton = nullptr;
  eng::Button* passButton = nullptr;
  eng::Button* coincheButton = nullptr;
  eng::Button* surcoincheButton = nullptr;
  eng::Button* passCoincheButton = nullptr;
  // The fine steps beside the slider.
  eng::Button* minusButton = nullptr;
  eng::Button* plusButton = nullptr;
  // The coinched contract in the second group: its trump, value and stakes.
  eng::Image* coinchedTrump = nullptr;
  eng::Text* coinchedValue = nullptr;
  eng::Text* coinchedTimes = nullptr;

  void Start() override;
  // The arrow keys and the wheel, while the table has nothing over it.
  void Update() override;

  void OnSlidervalueChange(float value);
  // Moves the bid `steps` bid steps up (or down), within what may be bid.
  void Nudge(int steps);
  // suit: a CardType number, 0 to 3, or under the official rules AT (5) and NT (6).
  void OnCardOptionsClick(int suit);
  void OnFirstOptionsClick(const std::string& word);

 private:
  // Sets the slider from the standing contract; once, before the first choice.
  void Setup();
  // The slider's top step: MaxVal, or under the official rules the "Capot" step after 160.
  int TopStep() const;
  bool Official() const;
  // Makes the controls dead, plays the leave animation and removes the panel.
  void Leave();
  // The − and + buttons fade at the ends of the range.
  void RefreshSteps();
  // The second group names the coinched contract and what each answer plays for.
  void ShowCoinchedContract();
  bool setUp_ = false;
  bool chosen_ = false;
};

namespace coinche {
// Registers the "UserOptions" panel template.
void RegisterAuctionTemplates(eng::World& world);
}  // namespace coinche
