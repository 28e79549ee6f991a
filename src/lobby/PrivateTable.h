// The private table: a slider over the stakes the balance can pay (the
// balance itself included) and a choice of target score that is remembered
// for the rest of the run.
#pragma once
#include <vector>

#include "platform/Node.h"
#include "platform/Widgets.h"
#include "platform/Single.h"

class PrivateUI : public eng::Single<PrivateUI> {
 public:
  static PrivateUI* Inst;
  eng::FadingGroup* _blurBG = nullptr;
  eng::Text* betValueTxt = nullptr;
  eng::Slider* betSlider = nullptr;
  std::vector<eng::Node*> _teamPoints;  // tick marks, one per target option
  std::vector<int> _teamTrickPoint{500, 1000, 1500, 2000};
  std::vector<eng::Text*> _teamTrickPointTxt;
  int betIndex = 0;
  eng::Button* playButton = nullptr;
  eng::Button* closeButton = nullptr;
  eng::Text* minTxt = nullptr;
  eng::Text* maxTxt = nullptr;

  void Start() override;
  void OnDestroy() override;

  void OpenPrivateUI(bool isEnable);
  void OnSliderValueChange();
  void OnTeamFinalPoint(int _select);
  void OnSoloFinalPoint(int _select);
  void OnPrivateUIBtnClick(const std::string& str);
  void EnableTickMark(const std::vector<eng::Node*>& _arr, int _index);
  void ValueUpdateAlphaBG(float val);
  void CloseScreen();
  // Moves the slider one stake down (-1) or up (+1), as its arrows do.
  void Step(int direction);

 private:
  bool closing_ = false;
  bool launching_ = false;
};

namespace coinche {
// Opens the private table over `parent` (the dashboard's canvas) and puts it
// on the screen stack; a second open while one is up does nothing. With less
// than the smallest stake it opens the not-enough-coins alert instead.
void OpenPrivateTable(eng::Node* parent);
}  // namespace coinche
