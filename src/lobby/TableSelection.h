// The table list: eight tables from 500 to 500,000 coins in a row that
// scrolls sideways, the button nearest the row's centre drawn widest, and a
// choice of target score. A table the balance cannot pay closes the list and
// sends the player to free coins.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/Node.h"
#include "platform/Widgets.h"
#include "platform/Single.h"

// One table button's width follows its distance from the row's centre.
class PlayBtnCell : public eng::Behaviour {
 public:
  eng::Node* _rect = nullptr;           // the row's viewport; its centre is the reference
  eng::LayoutElement* _cell = nullptr;  // this button's layout element
  eng::Node* scaler = nullptr;          // the drawn button, scaled with the width

  static constexpr float kFullWidth = 250, kFullHeight = 300;
  static constexpr float kMinWidth = 120;      // far buttons stay readable and tappable
  static constexpr float kDistanceUnit = 320;  // design pixels per unit of distance
  // Width at a distance of `d` units: 250 at the centre, 170 less per unit,
  // never below kMinWidth. Rounded to a whole number, ties to even.
  static float WidthAt(float d);
  void Update() override;
};

class PlayTableUI : public eng::Single<PlayTableUI> {
 public:
  static PlayTableUI* Inst;
  std::vector<eng::Image*> finalPoint;  // tick marks, one per target option
  std::vector<eng::Text*> finalPoints;  // their labels
  std::vector<int> endPoints{500, 1000, 1500, 2000};
  eng::FadingGroup* _blurBG = nullptr;
  std::array<int64_t, 8> bootList{500, 1000, 2500, 5000, 10000, 50000, 100000, 500000};
  int endPoint = 0;
  eng::ScrollView* row = nullptr;
  std::array<eng::Button*, 8> tableButtons{};
  eng::Button* closeButton = nullptr;
  eng::Text* balanceTxt = nullptr;

  void Start() override;

  void SelecEndPoint(int value);
  void SelectTable(int index);
  void onCloseScreen();
  void ValueUpdateAlpha(float val);
  void CloseScreen();

 private:
  bool closing_ = false;
  bool launching_ = false;
};

namespace coinche {
// Opens the table list over `parent` (the dashboard's canvas) and puts it on
// the screen stack; a second open while one is up does nothing.
void OpenTableSelection(eng::Node* parent);
}  // namespace coinche
