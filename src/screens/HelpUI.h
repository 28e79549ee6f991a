// The rules screen: seven pages side by side, turned by a swipe of more than
// 200 pixels; the dots under them show the page.
#pragma once
#include <functional>
#include <vector>

#include "platform/Input.h"
#include "platform/Node.h"
#include "platform/Widgets.h"

class HelpUI : public eng::Behaviour {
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

  HelpUI() { receivesPointer = true; }
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnPointerDown(const eng::PointerEvent& e) override;
  void OnPointerUp(const eng::PointerEvent& e) override;

  void onHelpClose();
  void OnPlaynowBtnClick();

 private:
  void TouchEnded(eng::Vec2 at);
  void ColourDots();
  bool closing_ = false;
};

namespace coinche {
// Opens the rules over `parent` (the dashboard's canvas) and puts them on the
// screen stack; a second open while they are up does nothing.
void OpenHelp(eng::Node* parent);
}  // namespace coinche
