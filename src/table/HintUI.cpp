/*
 * Offers a hint while the table waits for the user's card. Update checks for that moment on every
 * call, greys the button outside it, and also listens for the H key. The key and the button both
 * lead to ShowHint, which asks DistributUI for a card, finds its view in the user's hand, raises
 * it and tints it gold.
 */
#include "table/HintUI.h"

#include "hand/CardCell.h"
#include "hand/DistributUI.h"
#include "platform/World.h"
#include "screens/UiKit.h"
#include "state/GS.h"
#include "state/RunOptions.h"
#include "table/PlayUI.h"

HintUI* HintUI::Inst = nullptr;

namespace {
const eng::Color kHintGold{1.f, 0.86f, 0.35f, 1.f};

// While a script drives the table this is false, so a replay offers no hints.
bool UsersTurn() {
  return DistributUI::Inst && !DistributUI::Script && DistributUI::Inst->AwaitingCard();
}
}  // namespace

void HintUI::Update() {
  const bool on = UsersTurn();
  // Acting only on a change avoids marking the world dirty on every call; offered_ starts true, so
  // the first call outside the user's turn greys the button.
  if (on != offered_) Offer(on);
  if (on && GetWorld().input.KeyPressed("H")) ShowHint();
}

void HintUI::Offer(bool on) {
  offered_ = on;
  if (button) button->interactable = on;
  if (buttonLook) buttonLook->alpha = on ? 1.f : 0.45f;
  GetWorld().MarkDirty();
}

void HintUI::ShowHint() {
  // Tested again because a click on the button arrives here without passing through Update.
  if (!UsersTurn()) return;
  DistributUI* d = DistributUI::Inst;
  const CARD* card = d->HintCard();
  if (!card) return;
  for (CardCell* v : d->UserCards) {
    if (!v || v->_card != card) continue;
    // Raised as a touch raises it (lowering any other), then gilded while it stays up.
    if (!v->isCardUp && GS::Inst) GS::Inst->CardTap(card->card_name);
    if (v->card_Img) v->card_Img->color = kHintGold;
    GetWorld().MarkDirty();
    return;
  }
}

namespace coinche {

void BuildHint(eng::Node* table) {
  eng::Node* root = table->AddChild("Hint");
  root->pivot = {0, 0};
  auto* ui = root->Add<HintUI>();
  eng::Image* face = ui::Picture(root, "HintButton", "UI/btn_green", {294, 184, 0}, {112, 40});
  auto* button = face->GetNode()->Add<eng::Button>();
  button->onClick = [ui] { ui->ShowHint(); };
  ui->button = button;
  ui->buttonLook = face->GetNode()->Add<eng::FadingGroup>();
  ui::Label(face->GetNode(), "Caption", "Hint", {0, -2, 0}, {108, 36}, 18, eng::Color::White(), true)
      ->raycastTarget = false;
}

}  // namespace coinche
