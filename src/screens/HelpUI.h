// The rules screen: seven pages side by side, turned by a swipe of more than
// 200 pixels, by the arrows at their sides, by the Left and Right keys, or by
// a tap on one of the dots under them, which show the page.
#pragma once
#include <functional>
#include <vector>

#include "platform/Input.h"
#include "platform/Node.h"
#include "platform/Widgets.h"
#include "platform/Single.h"

class HelpUI : public eng::Single<HelpUI> {
 public:
  static HelpUI* Inst;
  // What "Play now" starts: the dashboard's quick play, handed in by the dashboard.
  static std::function<void()> PlayNow;

  static constexpr float kSwipe = 200;  // design pixels a swipe must pass to turn a page

  eng::ScrollBar* _scrolbar = nullptr;  // 0 at the first page, 1 at the last
  std::vector<eng::Image*> Rounds;      // one dot per page
  eng::FadingGroup* _blurBG = nullptr;
  eng::FadingGroup* helpOBJ = nullptr;
  eng::Vec2 touchPos;
  float noOfPage = 7;  // index of the last page
  float page = 0;
  eng::Button* closeButton = nullptr;
  eng::Button* playButton = nullptr;
  eng::Button* prevButton = nullptr;
  eng::Button* nextButton = nullptr;
  std::vector<eng::Button*> dotButtons;  // one per page, over its dot

  HelpUI() { receivesPointer = true; }
  void Start() override;
  void OnPointerDown(const eng::PointerEvent& e) override;
  void OnPointerUp(const eng::PointerEvent& e) override;
  // The arrow keys, while the rules are the top screen.
  void Update() override;

  void onHelpClose();
  void OnPlaynowBtnClick();
  // Turns to page `to` (kept within the pages) and settles the strip there.
  void TurnTo(float to);

 private:
  void TouchEnded(eng::Vec2 at);
  void ColourDots();
  void Settle();
  bool closing_ = false;
};

namespace coinche {
// Opens the rules over `parent` (the dashboard's canvas) and puts them on the
// screen stack; a second open while they are up does nothing.
void OpenHelp(eng::Node* parent);
}  // namespace coinche
