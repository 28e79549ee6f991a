// The splash screen, first screen of every run: half a second after it shows
// it asks whether the daily bonus is due: if so it darkens and hands over to
// the wheel, otherwise it fades its artwork in and loads the dashboard.
#pragma once
#include "platform/Node.h"
#include "platform/Widgets.h"
#include "platform/Single.h"

namespace eng {
class World;
}

class LoginUI : public eng::Single<LoginUI> {
 public:
  static LoginUI* Inst;
  eng::FadingGroup* LoginBG = nullptr;
  eng::Image* _bgImg = nullptr;
  const eng::Picture* _blurBg = nullptr;
  // On only to show the daily bonus at every start, due or not.
  bool checkDailyBonus = false;
  // Set once the daily bonus test has run (and what it answered).
  bool dailyBonusChecked = false, dailyBonusDue = false;

  void Start() override;
  void LoadingGame();
  void ScreenAlpha(float val);

 private:
  eng::Task Sequence();
  bool loading_ = false;
};

namespace coinche {
void RegisterSplashScene(eng::World& world);
}
