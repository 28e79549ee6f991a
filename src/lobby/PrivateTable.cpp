/*
 * Lets the player pick a stake and a target score, then launches a table with them. Start fits the
 * slider to the wallet, and from then on the slider's value is the index into the game state's
 * _BetValues; its change callback keeps betIndex and the big number in step. The target choice
 * lives in the game state, so it outlasts the screen. Play and close both arrive at
 * OnPrivateUIBtnClick, where closing_ and launching_ shut out further presses. Closing leaves the
 * screen stack first, then fades, then destroys the node.
 */
#include "lobby/PrivateTable.h"

#include <algorithm>
#include <string>

#include "lobby/LobbyPopup.h"
#include "platform/ScreenStack.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "screens/ShineAnimation.h"
#include "screens/UiKit.h"
#include "state/GS.h"

PrivateUI* PrivateUI::Inst = nullptr;

namespace {
constexpr const char* kScreenName = "PrivateUI";
constexpr const char* kNoCoins = "You do not have enough coins to create Private Table!";
}  // namespace

// Runs whichever way the node is destroyed, so what waits in the store is written out even if
// CloseScreen was not the cause.
void PrivateUI::OnDestroy() {
  if (GS::Inst) GS::Inst->Store().Flush();
}

void PrivateUI::Start() {
  GS* gs = GS::Inst;
  if (!gs) return;
  EnableTickMark(_teamPoints, gs->_teamTrickIndex);
  OpenPrivateUI(true);
  const auto& bets = gs->_BetValues;
  // Every stake up to the balance, the balance itself included.
  int maxIndex = 0;
  // Keeps the last payable index, which is the dearest stake as long as the list ascends. With
  // stakes of 100, 500 and 1000 and a balance of 500, maxIndex ends at 1. If nothing is payable it
  // stays 0.
  for (int i = 0; i < static_cast<int>(bets.size()); ++i)
    if (gs->wallet.CanPay(bets[i])) maxIndex = i;
  betSlider->minValue = 0;
  betSlider->maxValue = static_cast<float>(maxIndex);
  // Back on the last table's stake (the first at least as high); a stake
  // above every entry finds none and starts at the bottom.
  int start = 0;
  // With stakes of 100, 500 and 1000, a last stake of 300 gives start 1, the first entry not below
  // it.
  for (int i = 0; i < static_cast<int>(bets.size()); ++i)
    if (bets[i] >= gs->_tableInfo.boot_amount) {
      start = i;
      break;
    }
  betSlider->SetValue(static_cast<float>(start));
  // The index is read back from the slider instead of taken from start, so any limit the slider
  // applies for the balance reaches betIndex too.
  betIndex = static_cast<int>(betSlider->Value());
  // Written here as well as in the change callback, so the number is right even if setting the
  // value raised no change.
  betValueTxt->SetText(gs->FormatNumber(bets[betIndex]));
  if (minTxt) minTxt->SetText(gs->FormatNumber(bets[0]));
  if (maxTxt) maxTxt->SetText(gs->FormatNumber(bets[maxIndex]));
}

// True only fades the screen in. False closes it for good: closing_ is never reset, so a second
// close cannot pop the stack or schedule the destruction twice.
void PrivateUI::OpenPrivateUI(bool isEnable) {
  if (isEnable) {
    ui::FadeGroup(this, _blurBG, 0.f, 1.f, 0.6f, 0.1f);
    return;
  }
  if (closing_) return;
  closing_ = true;
  GetWorld().screens.Pop(this);
  _blurBG->interactable = false;
  ui::FadeGroup(this, _blurBG, _blurBG->alpha, 0.f, 0.5f, 0.f);
  // The wait equals the 0.5 second fade above; change the two together, or the node goes before
  // the fade ends or lingers after it.
  Invoke(
      "CloseScreen", 0.5, [this] { CloseScreen(); }, true);
}

void PrivateUI::OnSliderValueChange() {
  if (!GS::Inst) return;
  // The cast loses nothing because the slider is set to whole numbers.
  betIndex = static_cast<int>(betSlider->Value());
  betValueTxt->SetText(GS::Inst->FormatNumber(GS::Inst->_BetValues[betIndex]));
}

void PrivateUI::Step(int direction) {
  if (GS::Inst) GS::Inst->PlaySFX(0);
  // Changes only the slider; betIndex and the text follow through onValueChanged, and stopping at
  // either end is left to the slider's own range.
  betSlider->SetValue(betSlider->Value() + static_cast<float>(direction));
}

void PrivateUI::OnTeamFinalPoint(int _select) {
  if (!GS::Inst || _select < 0 || _select >= static_cast<int>(_teamTrickPoint.size())) return;
  GS::Inst->_teamTrickIndex = _select;
  GS::Inst->PlaySFX(0);
  EnableTickMark(_teamPoints, _select);
}

void PrivateUI::OnSoloFinalPoint(int _select) {
  if (!GS::Inst) return;
  GS::Inst->_soloTrickIndex = _select;
  GS::Inst->PlaySFX(0);
}

void PrivateUI::OnPrivateUIBtnClick(const std::string& str) {
  GS* gs = GS::Inst;
  // Once a table is on its way, or the screen is closing, nothing else answers.
  if (!gs || launching_ || closing_) return;
  gs->PlaySFX(0);
  if (str == "play") {
    const int64_t stake = gs->_BetValues[betIndex];
    // The slider never offers more than the balance; this only guards a
    // balance that changed while the screen was up.
    if (!gs->wallet.CanPay(stake)) {
      // The parent is fetched before closing because the alert must hang from the dashboard, not
      // from this node, which is about to be destroyed.
      eng::Node* dashboard = GetNode()->Parent();
      OpenPrivateUI(false);
      coinche::OpenNotEnoughCoinsAlert(dashboard, kNoCoins);
      return;
    }
    // The index comes from shared state, so it is clamped before use: with the four default
    // options, 7 becomes 3 and gives 2000, while -1 becomes 0 and gives 500.
    const int option =
        std::clamp(gs->_teamTrickIndex, 0, static_cast<int>(_teamTrickPoint.size()) - 1);
    gs->_tableInfo.scorePoint = _teamTrickPoint[option];
    // Raised before the launch so that a press during the call is refused, then replaced by
    // whether a launch is really pending. A launch that did not take leaves the buttons usable.
    launching_ = true;
    gs->LoadGameWithTableInfo(stake);
    launching_ = gs->LaunchPending();
  } else if (str == "close") {
    OpenPrivateUI(false);
  }
}

// An index outside the list hides every tick.
void PrivateUI::EnableTickMark(const std::vector<eng::Node*>& _arr, int _index) {
  for (int i = 0; i < static_cast<int>(_arr.size()); ++i) _arr[i]->SetActive(i == _index);
  GetWorld().MarkDirty();
}

void PrivateUI::ValueUpdateAlphaBG(float val) {
  _blurBG->alpha = val;
}

void PrivateUI::CloseScreen() {
  GetWorld().Destroy(GetNode());
}

// ---- Layout ----

namespace {

eng::Node* BuildPrivateUI(eng::Node* parent) {
  const ui::PopupFrame f = ui::PanelPopup(parent, "PrivateTableUI",
                                          {"UI/panel_help", {640, 360, 0}, {1100, 620}, "Private Table",
                                           {0, -262, 0}, {600, 56}, 38, ui::kCream});
  eng::Node* root = f.root;
  eng::Node* p = f.panel;
  auto* ui = root->Add<PrivateUI>();
  ui->_blurBG = f.group;
  // The handlers capture the raw screen pointer; that works because the buttons sit under the same
  // root and go with it.
  ui->closeButton = ui::CloseButton(p, {498, -262, 0}, [ui] { ui->OnPrivateUIBtnClick("close"); });

  // The stake: a big number over the slider, arrows either side.
  ui::Label(p, "StakeCaption", "STAKE", {0, -178, 0}, {300, 30}, 22, ui::kCream, true);
  ui::Picture(p, "CoinIcon", "UI/coin", {-120, -120, 0}, {56, 56});
  ui->betValueTxt = ui::Label(p, "BetValue", "", {30, -120, 0}, {300, 70}, 56, ui::kGold, true);
  ui->betValueTxt->outlineColor = {0.25f, 0.12f, 0, 1};

  eng::Node* track = ui::Picture(p, "Slider", "UI/slider_track", {0, -30, 0}, {640, 24})->GetNode();
  auto* slider = track->Add<eng::Slider>();
  slider->wholeNumbers = true;
  eng::Image* fill = ui::Picture(track, "Fill", "UI/slider_fill", {0, 0, 0}, {640, 24});
  fill->fill = eng::Image::Fill::Horizontal;
  fill->raycastTarget = false;
  eng::Image* knob = ui::Picture(track, "Knob", "UI/slider_knob", {-320, 0, 0}, {56, 56});
  knob->raycastTarget = false;
  slider->fillNode = fill->GetNode();
  slider->handleNode = knob->GetNode();
  slider->onValueChanged = [ui](float) { ui->OnSliderValueChange(); };
  ui->betSlider = slider;
  ui->minTxt = ui::Label(p, "Min", "", {-320, 14, 0}, {160, 30}, 20, ui::kCream);
  ui->maxTxt = ui::Label(p, "Max", "", {320, 14, 0}, {160, 30}, 20, ui::kCream);
  ui::ButtonWith(
      p, "Less", "UI/btn_round", "-", {-390, -30, 0}, {60, 60}, [ui] { ui->Step(-1); }, 36);
  ui::ButtonWith(
      p, "More", "UI/btn_round", "+", {390, -30, 0}, {60, 60}, [ui] { ui->Step(1); }, 36);

  // Target options.
  ui::Label(p, "TargetCaption", "Target score", {0, 62, 0}, {300, 36}, 26, ui::kCream, true);
  // Four options land at -255, -85, 85 and 255, centred on the panel. Another option would need a
  // new x0.
  const float x0 = -255, step = 170;
  for (int i = 0; i < static_cast<int>(ui->_teamTrickPoint.size()); ++i) {
    auto opt = coinche::BuildTargetOption(p, i, ui->_teamTrickPoint[i], {x0 + step * i, 120, 0},
                                          [ui, i] { ui->OnTeamFinalPoint(i); });
    ui->_teamPoints.push_back(opt.tick->GetNode());
    ui->_teamTrickPointTxt.push_back(opt.label);
  }
  ui->playButton = ui::ButtonWith(
      p, "Play", "UI/btn_gold", "PLAY", {0, 222, 0}, {260, 78},
      [ui] { ui->OnPrivateUIBtnClick("play"); }, 32);
  coinche::AddShine(ui->playButton->GetNode());
  return root;
}

}  // namespace

namespace coinche {

void OpenPrivateTable(eng::Node* parent) {
  GS* gs = GS::Inst;
  // An open screen is ruled out before the balance is looked at, so a second tap raises no alert
  // over it either.
  if (!parent || !gs || PrivateUI::Inst) return;
  // Entry 0 is taken as the smallest stake. Passing this test is what makes index 0 a valid
  // fallback for the slider's range in Start.
  if (!gs->wallet.CanPay(gs->_BetValues[0])) {
    OpenNotEnoughCoinsAlert(parent, kNoCoins);
    return;
  }
  ui::OpenPopupOnce<PrivateUI>(parent, gs->PrivateTable, BuildPrivateUI, kScreenName);
}

}  // namespace coinche
