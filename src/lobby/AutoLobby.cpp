#include "lobby/AutoLobby.h"

#include <string>
#include <vector>

#include "lobby/DailyBonusUI.h"
#include "lobby/DashboardUI.h"
#include "lobby/EarnFreeCoins.h"
#include "lobby/PrivateTable.h"
#include "lobby/QuestUI.h"
#include "lobby/TableSelection.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "quests/QuestManager.h"
#include "screens/AlertUI.h"
#include "screens/ProfileUI.h"
#include "screens/RateUs.h"
#include "screens/SettingUI.h"
#include "state/GS.h"
#include "state/RunOptions.h"

namespace {

// The ways to play the autoplayer takes in turn.
const std::vector<std::string>& Ways() {
  static const std::vector<std::string> kWays{"classic", "playtable", "privatetable"};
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

  // A prompt over the dashboard is declined: the rating prompt closed, "Cancel" on the
  // sign-in ("Sign in" with --sign-in), "OK" on a notice.
  bool DeclinePrompt() {
    if (RateUs* r = RateUs::Inst; r && r->closeButton && Reachable(r->closeButton->GetNode())) {
      Tap(r->closeButton);
      return true;
    }
    AlertUI* a = AlertUI::Inst;
    if (!a || !dash_->GetNode()->IsAncestorOf(a->GetNode())) return false;
    for (const char* want : {Run().signIn ? "gsign" : "gcancel", "no"})
      for (size_t i = 0; i < a->ButtonObjs.size(); ++i)
        if (a->ButtonObjs[i] && a->ButtonObjs[i]->GetNode()->ActiveInHierarchy() &&
            AlertUI::kSlotStrings[i] == std::string(want) &&
            Reachable(a->ButtonObjs[i]->GetNode())) {
          Tap(a->ButtonObjs[i]);
          return true;
        }
    return false;
  }

  // What a finger at the centre of the node would touch is the node or inside it.
  bool Reachable(eng::Node* n) {
    eng::Node* hit = GetWorld().input.HitTest(eng::Input::CentreOf(n));
    return hit && (hit == n || n->IsAncestorOf(hit));
  }

  // One of a pop-up's target-score options, by the row it sits in.
  eng::Button* AnyTarget(eng::Node* popup) {
    std::vector<eng::Button*> found;
    for (int i = 0; i < 4; ++i)
      if (eng::Node* t = popup->FindDeep("Target" + std::to_string(i)))
        if (auto* b = t->Get<eng::Button>(); b && Reachable(t)) found.push_back(b);
    return found.empty()
               ? nullptr
               : found[static_cast<size_t>(R().Range(0, static_cast<int>(found.size()) - 1))];
  }

  // The table list: a target, then a table the player can afford that is in view.
  eng::Task PickFromTableList() {
    co_await eng::WaitReal{R().Uniform(0.8f, 1.4f)};
    PlayTableUI* list = PlayTableUI::Inst;
    GS* gs = GS::Inst;
    if (!list || !gs) co_return;
    Tap(AnyTarget(list->GetNode()));
    co_await eng::WaitReal{R().Uniform(0.3f, 0.6f)};
    std::vector<eng::Button*> fit;
    for (size_t i = 0; i < list->tableButtons.size(); ++i)
      if (eng::Button* b = list->tableButtons[i];
          b && list->bootList[i] * 5 <= gs->myProfile.chip && Reachable(b->GetNode()))
        fit.push_back(b);
    if (fit.empty()) {
      Tap(list->closeButton);
      co_return;
    }
    Tap(fit[static_cast<size_t>(R().Range(0, static_cast<int>(fit.size()) - 1))]);
  }

  // The private table: a target, a stake or two down the slider's arrows, then play.
  eng::Task PlayPrivateTable() {
    co_await eng::WaitReal{R().Uniform(0.8f, 1.4f)};
    PrivateUI* p = PrivateUI::Inst;
    if (!p) co_return;
    Tap(AnyTarget(p->GetNode()));
    co_await eng::WaitReal{R().Uniform(0.3f, 0.6f)};
    if (eng::Node* less = p->GetNode()->FindDeep("Less"))
      for (int i = R().Range(0, 2); i > 0; --i) {
        GetWorld().input.Tap(less);
        co_await eng::WaitReal{R().Uniform(0.2f, 0.4f)};
      }
    if (PrivateUI::Inst) Tap(PrivateUI::Inst->playButton);
  }

  // The quest screen: the first quest ready to claim, daily tab first; the claim closes it.
  // Once a run, as a curious player would: the profile and the settings are
  // opened, looked at, and closed with nothing changed.
  eng::Task LookAtProfileAndSettings() {
    Tap(dash_->ButtonFor("profile"));
    co_await eng::WaitReal{R().Uniform(1.0f, 1.6f)};
    if (ProfileUI* p = ProfileUI::Inst) Tap(p->closeButton);
    co_await eng::WaitReal{1.0};
    Tap(dash_->ButtonFor("setting"));
    co_await eng::WaitReal{R().Uniform(1.0f, 1.6f)};
    if (SettingUI* s = SettingUI::Inst) Tap(s->closeButton);
    co_await eng::WaitReal{1.0};
  }

  eng::Task ClaimAQuest() {
    Tap(dash_->ButtonFor("quest"));
    co_await eng::WaitReal{R().Uniform(0.9f, 1.3f)};
    for (int tab = 1; tab >= 0; --tab) {
      QuestUI* q = QuestUI::Inst;
      if (!q) co_return;
      if (tab == 0) {
        Tap(q->btnMileStone);
        co_await eng::WaitReal{R().Uniform(0.4f, 0.7f)};
        if (!(q = QuestUI::Inst)) co_return;
      }
      for (Questcell* c : q->Rows())
        if (c->_claimBtn->interactable && Reachable(c->_claimBtn->GetNode())) {
          Tap(c->_claimBtn);
          // The screen fades, the coins fly, and the offer after them may come.
          co_await eng::WaitReal{R().Uniform(4.0f, 4.6f)};
          co_return;
        }
    }
    if (QuestUI* q = QuestUI::Inst) Tap(q->closeButton);
    co_await eng::WaitReal{1.0};
  }

  bool BonusReady() const {
    return dash_->isopen && dash_->bonusBtn && dash_->bonusBtn->interactable;
  }

  eng::Task Play() {
    co_await eng::WaitReal{R().Uniform(1.0f, 2.0f)};
    GS* gs = GS::Inst;
    for (;;) {
      if (!gs) co_return;
      // An ad on screen is the ad player's to close.
      if (gs->hooks.advertising->AdOnScreen()) {
        co_await eng::WaitReal{0.5};
        continue;
      }
      // A prompt over everything (a restore's notice may open over the offer) first.
      if (DeclinePrompt()) {
        co_await eng::WaitReal{R().Uniform(0.8f, 1.2f)};
        continue;
      }
      if (EarnFreeCoins* offer = EarnFreeCoins::Inst; offer && offer->Live()) {
        // Watched when the coins are needed, and now and then anyway; once fully shown.
        if (offer->_BG->alpha == 1.f && offer->_BG->interactable) {
          const bool watch = !gs->wallet.CanPay(gs->_BetValues[0]) || R().Range(0, 3) == 0;
          Tap(watch && gs->hooks.advertising->isRewardAvailable() ? offer->freeButton
                                                                  : offer->closeButton);
        }
        co_await eng::WaitReal{R().Uniform(0.6f, 1.0f)};
        continue;
      }
      if (BonusReady()) {
        Tap(dash_->bonusBtn);
        // The coins fly for about 3.5 s; the next interval starts 3 s after the tap.
        co_await eng::WaitReal{R().Uniform(3.6f, 4.2f)};
        continue;
      }
      if (QuestManager::Inst && QuestManager::Inst->pendingClaimCount() > 0 &&
          !dash_->PopupOpen()) {
        co_await ClaimAQuest();
        continue;
      }
      if (!Run().screensVisited && !dash_->PopupOpen()) {
        Run().screensVisited = true;
        co_await LookAtProfileAndSettings();
        continue;
      }
      if (Run().finishedGames >= Run().games) {
        eng::log::Info("autoplay: " + std::to_string(Run().finishedGames) +
                       " games played; leaving");
        Tap(dash_->exitButton);
        co_return;
      }
      if (!gs->wallet.CanPay(gs->_BetValues[0])) {
        // Too poor for any table: a video for free coins when one is ready, else the chip bonus.
        if (gs->hooks.advertising->isRewardAvailable() && !dash_->PopupOpen())
          Tap(dash_->ButtonFor("freechip"));
        co_await eng::WaitReal{R().Uniform(0.9f, 1.3f)};
        continue;
      }
      const std::string& way = Ways()[static_cast<size_t>(Run().lobbyChoices) % Ways().size()];
      ++Run().lobbyChoices;
      Tap(dash_->ButtonFor(way));
      if (way == "playtable") co_await PickFromTableList();
      if (way == "privatetable") co_await PlayPrivateTable();
      // A pick that launched nothing (the list closed) leaves the dashboard to try again.
      co_await eng::WaitReal{2.0};
      if (!gs->LaunchPending() && DashboardUI::Inst == dash_) continue;
      co_return;
    }
  }

  DashboardUI* dash_;
};

// The wheel, when it shows: a look, the spin, and "skip" once it is offered.
class WheelAutoplay : public eng::Behaviour {
 public:
  void Start() override { StartSequence(Play(), "AutoWheel"); }

 private:
  eng::Task Play() {
    eng::Random& r = GetWorld().Stream("autoplay");
    while (!SpinWheel::Inst || !DailyBonusUI::Inst || DailyBonusUI::Inst->show < 1)
      co_await eng::WaitReal{0.2};
    co_await eng::WaitReal{r.Uniform(1.0f, 1.8f)};
    if (SpinWheel::Inst) GetWorld().input.Tap(SpinWheel::Inst->spinBTN->GetNode());
    // 5 to 6 s of spin, 2.5 s paid, then the closing form and its options.
    for (;;) {
      co_await eng::WaitReal{0.5};
      DailyBonusUI* p = DailyBonusUI::Inst;
      if (!p) co_return;
      if (p->show >= 2 && !GetWorld().tweens.IsTweening(p->options->GetNode()) &&
          p->options->alpha > 0)
        break;
    }
    co_await eng::WaitReal{r.Uniform(0.4f, 0.9f)};
    if (DailyBonusUI::Inst) GetWorld().input.Tap(DailyBonusUI::Inst->skipButton->GetNode());
  }
};

}  // namespace

namespace coinche {
void AttachWheelAutoplay(eng::Node* panel) {
  if (panel && Run().autoplay && !Run().tableStart)
    panel->AddChild("WheelAutoplay")->Add<WheelAutoplay>();
}

void AttachDashboardAutoplay(DashboardUI* dashboard) {
  if (dashboard && Run().autoplay && !Run().tableStart)
    dashboard->GetNode()->AddChild("DashboardAutoplay")->Add<DashboardAutoplay>(dashboard);
}
}  // namespace coinche
