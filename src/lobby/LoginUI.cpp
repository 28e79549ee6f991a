/*
 * Runs the splash and decides how the player leaves it. Start launches the Sequence coroutine,
 * which either shows the daily bonus wheel or fades the artwork in. Both ways out meet in
 * LoadingGame: the fade calls it on completion, the wheel through its skip callback.
 * RegisterSplashScene builds the nodes those steps rely on and wires the wheel to the screen.
 */
#include "lobby/LoginUI.h"

#include "lobby/AutoLobby.h"
#include "lobby/DailyBonusUI.h"
#include "lobby/TimerController.h"
#include "platform/Log.h"
#include "platform/ScreenStack.h"
#include "platform/World.h"
#include "screens/UiKit.h"
#include "state/GS.h"
#include "state/Scenes.h"

LoginUI* LoginUI::Inst = nullptr;

void LoginUI::Start() {
  StartSequence(Sequence(), "Splash");
}

eng::Task LoginUI::Sequence() {
  co_await eng::WaitReal{0.5};
  dailyBonusDue = TimerController::Inst && TimerController::Inst->isAbleToCollect();
  dailyBonusChecked = true;
  eng::World& w = GetWorld();
  // The wheel also needs its own instance; without one a due bonus takes the plain path below, so
  // the splash still moves on.
  if ((dailyBonusDue || checkDailyBonus) && DailyBonusUI::Inst) {
    // The wheel takes over on a darkened backdrop and leaves through LoadingGame.
    if (_bgImg) {
      _bgImg->picture = _blurBg;
      _bgImg->color = {0.27f, 0.27f, 0.27f, 1};
    }
    // Only the artwork under LoginBG fades out. The backdrop hangs directly from the root, so it
    // stays visible, darkened, behind the wheel.
    w.tweens.Value(GetNode(), 1.f, 0.f, 1.f, [this](float v) { ScreenAlpha(v); })
        .SetEase(eng::Ease::OutExpo)
        .SetRealTime()
        .SetOwner(this);
    DailyBonusUI::Inst->ShowWheel();
    GetWorld().Moment("splash");
    co_return;
  }
  w.tweens.Value(GetNode(), 0.f, 1.f, 1.f, [this](float v) { ScreenAlpha(v); })
      .SetEase(eng::Ease::OutExpo)
      .SetRealTime()
      .SetOwner(this)
      .OnComplete([this] {
        GetWorld().Moment("splash");
        LoadingGame();
      });
}

void LoginUI::LoadingGame() {
  // Repeated skips schedule a single load, because the flag is never cleared again on this screen.
  if (loading_) return;
  loading_ = true;
  if (GS::Inst) GS::Inst->hooks.busy->PreloaderOnOff(true);
  const float delay = GetWorld().Stream("effects").Uniform(0.6f, 0.8f);
  Invoke(
      "LoadDashboard", delay,
      [] {
        if (GS::Inst) GS::Inst->LoadNextScene(scenes::kDashboard);
      },
      true);
}

void LoginUI::ScreenAlpha(float val) {
  if (LoginBG) LoginBG->alpha = val;
}

namespace coinche {

void RegisterSplashScene(eng::World& world) {
  world.RegisterScene(scenes::kSplash, [](eng::World& w) {
    eng::Node* root = w.CreateNode("Splash");
    root->pivot = {0, 0};
    root->size = {1280, 720};
    auto* login = root->Add<LoginUI>();
    login->_bgImg = ui::Picture(root, "Background", "UI/lobby_bg", {640, 360, 0}, {1280, 720});
    login->_bgImg->raycastTarget = false;
    // This is the same picture as the background, so on the wheel's path the visible change comes
    // from the 0.27 tint.
    login->_blurBg = w.resources.Load("UI/lobby_bg");
    eng::Node* art = root->AddChild("Artwork");
    art->pivot = {0, 0};
    art->size = {1280, 720};
    login->LoginBG = art->Add<eng::FadingGroup>();
    login->LoginBG->alpha = 0;
    ui::Picture(art, "Logo", "UI/logo", {640, 300, 0}, {640, 300})->raycastTarget = false;
    ui::Label(art, "Tagline", "Bid, coinche and take every trick", {640, 500, 0}, {800, 44}, 30,
              ui::kCream, true);
    DailyBonusUI* wheel = coinche::BuildDailyBonus(root);
    // The screen is looked up through Inst at the moment of the skip, and a skip with no instance
    // does nothing.
    wheel->onSkip = [] {
      if (LoginUI::Inst) LoginUI::Inst->LoadingGame();
    };
    coinche::AttachWheelAutoplay(wheel->GetNode());
    // Escape skips on once the wheel offers it, as the skip button would; before that the
    // wheel waits for its spin.
    w.screens.PushScreen(
        "Splash", login,
        [&w] {
          if (DailyBonusUI* d = DailyBonusUI::Inst; d && d->show >= 2)
            eng::PressLikeFinger(w, d->skipButton);
          return true;
        },
        root);
  });
}

}  // namespace coinche
