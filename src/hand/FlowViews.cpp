// What every phase of the flow shows or waits on: the seat panels and the
// turn marker, the user's hand (its places and which cards may be played),
// the robots' hands lying face up in a replay, and the script's turn. The
// phases call these and these call no phase, so the flow's files call one
// another one way only: the game, then the auction and the tricks, then the
// deal's end, then this.
#include <algorithm>
#include <vector>

#include "hand/CardCell.h"
#include "hand/DistributUI.h"
#include "hand/TableScreen.h"
#include "hand/TableScript.h"
#include "hand/Views.h"
#include "platform/World.h"
#include "rules/Rules.h"
#include "state/GS.h"
#include "state/Utilities.h"

HUDPlayer* DistributUI::SeatPanel(int seat) const {
  return screen ? screen->SeatPanel(seat) : nullptr;
}

void DistributUI::TurnIndicatorObj(int seat) {
  if (!screen) return;
  for (int k = 0; k < 4; ++k) {
    HUDPlayer* hud = SeatPanel(k);
    if (hud && hud->_playerGlowObj) hud->_playerGlowObj->SetActive(k == seat);
  }
}

void DistributUI::UpdateUserCards(bool reset) {
  const CardColor colors = GS::Inst ? GS::Inst->card_colors : CardColor{};
  const eng::Color normal = coinche::HexToColor(colors.Normal);
  const eng::Color disabled = coinche::HexToColor(colors.NormalDisable);
  static const std::vector<CARD*> kNoTrick;
  const DealModel& deal = model.deal;
  const std::vector<CARD*>& trick = reset ? kNoTrick : deal.trick;
  const std::vector<CARD*> allowed =
      rules::PlayableCards(deal.hands[0], trick, deal.contract.Trump(), deal.variant);
  for (CardCell* v : UserCards) {
    if (!v) continue;
    const bool playable =
        v->_card && std::find(allowed.begin(), allowed.end(), v->_card) != allowed.end();
    if (v->card_Btn) v->card_Btn->interactable = playable;
    if (v->card_Img) v->card_Img->color = playable ? normal : disabled;
  }
}

void DistributUI::ResetUserCards() {
  eng::World& w = GetWorld();
  const int n = static_cast<int>(UserCards.size());
  _Posx = _factor * 0.5f * static_cast<float>(9 - n);
  for (CardCell* v : UserCards) {
    if (!v) continue;
    eng::Node* node = v->GetNode();
    w.tweens.Cancel(node);
    // Stopping every tween would also freeze a card still growing from the
    // deck's size, so the growth is finished quickly instead.
    if (node->localScale.x != 1.f || node->localScale.y != 1.f)
      w.tweens.Scale(node, {1, 1, 1}, 0.05f).SetOwner(this);
    const float x = _Posx + _factor * static_cast<float>(node->SiblingIndex());
    w.tweens.MoveLocal(node, {x, 0, 0}, 0.5f).SetEase(eng::Ease::OutExpo).SetOwner(this);
  }
}

void DistributUI::LayOutFaceUp(int seat) {
  HUDPlayer* hud = SeatPanel(seat);
  if (!hud || !TempCardParent) return;
  // A row beside the partner's portrait, and above the portraits of the robots
  // left and right (clear of their speech bubbles), shifted towards the middle.
  const eng::Vec3 at = hud->GetNode()->WorldPosition();
  const float step = 38.f;
  const eng::Vec3 middle = seat == 2   ? eng::Vec3{at.x + 190.f, at.y, at.z}
                           : seat == 1 ? eng::Vec3{at.x - 75.f, at.y - 125.f, at.z}
                                       : eng::Vec3{at.x + 75.f, at.y - 125.f, at.z};
  const auto& views = faceUp_[seat];
  const float first = -0.5f * step * static_cast<float>(static_cast<int>(views.size()) - 1);
  for (size_t i = 0; i < views.size(); ++i) {
    CardCell* v = views[i];
    if (!v) continue;
    eng::Node* n = v->GetNode();
    const eng::Vec3 target{middle.x + first + step * static_cast<float>(i), middle.y, middle.z};
    n->SetSiblingIndex(static_cast<int>(i));
    GetWorld().tweens.Cancel(n);
    GetWorld().tweens.Move(n, target, 0.3f).SetOwner(this);
    GetWorld().tweens.Scale(n, {0.5f, 0.5f, 0.5f}, 0.3f).SetOwner(this);
  }
}

void DistributUI::ClearFaceUp() {
  for (auto& views : faceUp_) {
    for (CardCell* v : views)
      if (v) GetWorld().Destroy(v->GetNode());
    views.clear();
  }
}

eng::Task DistributUI::ScriptTurn() {
  while (Script && Script->Held()) co_await eng::NextFrame{};
}

eng::Task DistributUI::Halt() {
  for (;;) co_await eng::NextFrame{};
}
