#include "lobby/AutoLobby.h"

#include <string>
#include <vector>

#include "lobby/DashboardUI.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "screens/AlertUI.h"
#include "state/GS.h"
#include "state/RunOptions.h"

namespace {

// The ways to play the autoplayer takes in turn.
const std::vector<std::string>& Ways() {
  static const std::vector<std::string> kWays{"classic"};
  return kWays;
}

class DashboardAutoplay : public eng::Behaviour {
 public:
  explicit DashboardAutoplay(DashboardUI* dash) : dash_(dash) {}
  void Start() override { StartSequence(Play(), "AutoLobby"); }

 private:
  eng::Random& R() { return GetWorld().Stream("autoplay"); }

  void Tap(eng::Button* b) {
    if (b) GetWorld().input.Tap(b->GetNode());
  }

  // A prompt over the dashboard is declined: "Cancel" on the sign-in, "OK" on a notice.
  bool DeclinePrompt() {
    AlertUI* a = AlertUI::Inst;
    if (!a || !dash_->GetNode()->IsAncestorOf(a->GetNode())) return false;
    for (const char* want : {"gcancel", "no"})
      for (size_t i = 0; i < a->ButtonObjs.size(); ++i)
        if (a->ButtonObjs[i] && a->ButtonObjs[i]->GetNode()->ActiveInHierarchy() && AlertUI::kSlotStrings[i] == std::string(want)) {
          Tap(a->ButtonObjs[i]);
          return true;
        }
    return false;
  }

  bool BonusReady() const { return dash_->isopen && dash_->bonusBtn && dash_->bonusBtn->interactable; }

  eng::Task Play() {
    co_await eng::WaitReal{R().Uniform(1.0f, 2.0f)};
    GS* gs = GS::Inst;
    for (;;) {
      if (!gs) co_return;
      if (DeclinePrompt()) {
        co_await eng::WaitReal{R().Uniform(0.8f, 1.2f)};
        continue;
      }
      if (BonusReady()) {
        Tap(dash_->bonusBtn);
        // The coins fly for about 3.5 s; the next interval starts 3 s after the tap.
        co_await eng::WaitReal{R().Uniform(3.6f, 4.2f)};
        continue;
      }
      if (Run().finishedGames >= Run().games) {
        eng::log::Info("autoplay: " + std::to_string(Run().finishedGames) + " games played; leaving");
        Tap(dash_->exitButton);
        co_return;
      }
      if (!gs->wallet.CanPay(gs->_BetValues[0])) {
        // Too poor for any table: wait for the chip bonus.
        co_await eng::WaitReal{1.0};
        continue;
      }
      const std::string& way = Ways()[static_cast<size_t>(Run().lobbyChoices) % Ways().size()];
      ++Run().lobbyChoices;
      Tap(dash_->ButtonFor(way));
      co_return;
    }
  }

  DashboardUI* dash_;
};

}  // namespace

namespace coinche {
void AttachDashboardAutoplay(DashboardUI* dashboard) {
  if (dashboard && Run().autoplay && !Run().tableStart)
    dashboard->GetNode()->AddChild("DashboardAutoplay")->Add<DashboardAutoplay>(dashboard);
}
}  // namespace coinche
