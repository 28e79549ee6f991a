// The autoplayer's part on the end-of-game panel: another game at the same
// table through the continue button, or the exit button after the last game.
#include "platform/Log.h"
#include "platform/World.h"
#include "state/GS.h"
#include "state/RunOptions.h"
#include "table/WinUI.h"

namespace {

class AutoWin : public eng::Behaviour {
 public:
  explicit AutoWin(WinUI* win) : win_(win) {}
  void Update() override {
    if (!win_ || !win_->opened || pressed_) return;
    if (!counted_) {
      counted_ = true;
      ++Run().finishedGames;
      wait_ = GetWorld().clock.RealTime() + GetWorld().Stream("autoplay").Uniform(1.0f, 2.0f);
      WakeAt(wait_);
    }
    if (GetWorld().clock.RealTime() < wait_) return;
    pressed_ = true;
    GS* gs = GS::Inst;
    const bool more = Run().finishedGames < Run().games;
    const bool canPay = gs && gs->wallet.CanPay(gs->_tableInfo.boot_amount);
    if (more && !canPay)
      eng::log::Info("autoplay: leaving after " + std::to_string(Run().finishedGames) + " of " +
                     std::to_string(Run().games) + " games; the player cannot pay another stake");
    // From the lobby, every third game plays on at the same table; the others go back to the
    // dashboard for the next way to play.
    const bool again = more && canPay && (Run().tableStart || Run().finishedGames % 3 == 1);
    eng::Button* b = again ? win_->continueButton : win_->exitButton;
    if (b) GetWorld().input.Tap(b->GetNode());
  }

 private:
  WinUI* win_;
  bool counted_ = false, pressed_ = false;
  double wait_ = 0;
};

}  // namespace

namespace coinche {
void AttachWinAutoplay(WinUI* win) {
  if (win && Run().autoplay) win->GetNode()->Parent()->AddChild("AutoWin")->Add<AutoWin>(win);
}
}  // namespace coinche
