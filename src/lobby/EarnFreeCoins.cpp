/*
 * Shows the pop-up that offers free coins for watching a video, either after a loss (Init) or as a
 * general offer (Init2). The builder makes the panel and wires both buttons to
 * OnFreeChipsBtnClick; Start then puts it on the screen stack and fades it in. Each way out goes
 * through closeUI, which fades it and destroys it. The group's interactable flag doubles as the
 * mark that closing has begun.
 */
#include "lobby/EarnFreeCoins.h"

#include <cstdlib>

#include "lobby/LobbyPopup.h"
#include "platform/ScreenStack.h"
#include "platform/World.h"
#include "screens/ShineAnimation.h"
#include "screens/UiKit.h"
#include "state/GS.h"
#include "state/Templates.h"

EarnFreeCoins* EarnFreeCoins::Inst = nullptr;

namespace {
constexpr const char* kScreenName = "EarnFreeCoins";
constexpr const char* kNoVideo = "Reward video not available! Please try again later.";
}  // namespace

void EarnFreeCoins::Start() {
  GetWorld().screens.PushPopup(kScreenName, this, [this] { return OnBack(); });
  GetWorld()
      .tweens.Value(GetNode(), 0.f, 1.f, 0.5f, [this](float v) { ScreenAlpha(v); })
      .SetEase(eng::Ease::OutExpo)
      .SetRealTime()
      .SetOwner(this)
      .OnComplete([this] { GetWorld().Moment("free_coins"); });
}

// A pop-up already marked for destruction no longer counts, so a new offer can open then; one that
// is still fading out does count.
bool EarnFreeCoins::Live() const {
  return Alive() && !GetNode()->PendingDestroy();
}

void EarnFreeCoins::Init(int64_t coins) {
  GS* gs = GS::Inst;
  titleTxt->SetText("You Lost Coins");
  // Callers pass the loss as a negative difference: -500 is shown as 500.
  const int64_t lost = coins < 0 ? -coins : coins;
  lostTxt->SetText("you lost your " + (gs ? gs->FormatNumber(lost) : std::to_string(lost)) +
                   " coins, Watch video and get free coins");
}

void EarnFreeCoins::Init2() {
  GS* gs = GS::Inst;
  titleTxt->SetText("Get More Coins");
  lostTxt->SetText("Watch video and get upto " +
                   (gs ? gs->FormatNumber(1000) : std::string("1000")) + " free coins");
}

void EarnFreeCoins::OnFreeChipsBtnClick(const std::string& str) {
  GS* gs = GS::Inst;
  if (gs) gs->PlaySFX(0);
  if (str == "free") {
    // Without a video the pop-up stays open under the toast, so the player can try again or close
    // it.
    if (!gs || !gs->hooks.advertising->isRewardAvailable()) {
      ToastHelper::ShowToast(kNoVideo, 2);
      return;
    }
    gs->hooks.advertising->ShowRewardBasedVideo();
    closeUI();
  } else if (str == "close") {
    closeUI();
  }
}

void EarnFreeCoins::closeUI() {
  if (!_BG->interactable) return;  // already closing
  _BG->interactable = false;
  GetWorld().screens.Pop(this);
  // Stops a fade-in still under way, which would otherwise go on writing the alpha against the
  // fade-out.
  GetWorld().tweens.Cancel(GetNode());
  GetWorld()
      .tweens.Value(GetNode(), _BG->alpha, 0.f, 0.3f, [this](float v) { ScreenAlpha(v); })
      .SetEase(eng::Ease::OutExpo)
      .SetRealTime()
      .SetOwner(this);
  // The delay equals the fade's 0.3 s, so the node goes once it can no longer be seen.
  Invoke(
      "Remove", 0.3, [this] { GetWorld().Destroy(GetNode()); }, true);
}

void EarnFreeCoins::ScreenAlpha(float val) {
  if (_BG) _BG->alpha = val;
}

// Returns true even when it ignores the key, so the press counts as handled here.
bool EarnFreeCoins::OnBack() {
  // Not while it fades in, and not once it has begun to go.
  if (_BG->alpha != 1.f || !_BG->interactable) return true;
  closeUI();
  return true;
}

namespace {

eng::Node* BuildEarnFreeCoins(eng::Node* parent) {
  const ui::PopupFrame f = ui::PanelPopup(
      parent, "EarnFreeCoins", {"UI/panel_rate", {640, 360, 0}, {640, 440}, "", {0, -160, 0}, {560, 50}, 36});
  eng::Node* root = f.root;
  eng::Node* p = f.panel;
  auto* ui = root->Add<EarnFreeCoins>();
  ui->_BG = f.group;
  ui->titleTxt = f.title;
  ui::Picture(p, "Coin", "UI/coin", {0, -64, 0}, {110, 110})->raycastTarget = false;
  ui->lostTxt = ui::Label(p, "Msg", "", {0, 40, 0}, {580, 80}, 26, ui::kCream);
  ui->lostTxt->wrap = true;
  ui->freeButton = ui::ButtonWith(p, "Free", "UI/btn_gold", "Watch video", {-130, 138, 0},
                                  {230, 70}, [ui] { ui->OnFreeChipsBtnClick("free"); });
  coinche::AddShine(ui->freeButton->GetNode(), true);
  ui->closeButton = ui::ButtonWith(p, "Close", "UI/btn_grey", "Close", {130, 138, 0}, {230, 70},
                                   [ui] { ui->OnFreeChipsBtnClick("close"); });
  return root;
}

}  // namespace

namespace coinche {

// Can be called before each opening, as a name already registered is left alone. The name is
// chosen as in OpenLostCoinsOffer; the two must agree or the template would not be found.
void RegisterEarnFreeCoins(eng::World& world) {
  const std::string name = GS::Inst ? GS::Inst->freeCoinPrefab : templates::kFreeCoins;
  if (!world.HasTemplate(name)) world.RegisterTemplate(name, BuildEarnFreeCoins);
}

void OpenLostCoinsOffer(eng::Node* parent, int64_t coins) {
  eng::World* w = parent ? parent->GetWorld() : nullptr;
  if (!w || (EarnFreeCoins::Inst && EarnFreeCoins::Inst->Live())) return;
  RegisterEarnFreeCoins(*w);
  eng::Node* n = w->Instantiate(GS::Inst ? GS::Inst->freeCoinPrefab : templates::kFreeCoins, parent);
  // The texts are empty in the template, so Init fills them in straight after the pop-up is made.
  if (auto* offer = n ? n->Get<EarnFreeCoins>() : nullptr) offer->Init(coins);
}

}  // namespace coinche
