/*
 * Builds the target-score options for the table screens and the alert raised when a stake cannot
 * be paid; each option's tick and label go back to the caller, which keeps the choice itself.
 */
#include "lobby/LobbyPopup.h"

#include "platform/World.h"
#include "screens/AlertUI.h"
#include "screens/UiKit.h"
#include "state/Templates.h"

namespace coinche {

TargetOption BuildTargetOption(eng::Node* parent, int index, int score, eng::Vec3 pos,
                               std::function<void()> onClick) {
  eng::Node* on = ui::ButtonWith(parent, "Target" + std::to_string(index), "UI/option_pill", "",
                                 pos, {156, 60}, std::move(onClick))
                      ->GetNode();
  // Box and tick ignore raycasts, so a tap on either is left to the pill button that carries the
  // click handler.
  ui::Picture(on, "Box", "UI/tick_box", {-46, 0, 0}, {40, 40})->raycastTarget = false;
  TargetOption out;
  out.tick = ui::Picture(on, "Tick", "UI/tick", {-46, -3, 0}, {40, 40});
  out.tick->raycastTarget = false;
  out.label =
      ui::Label(on, "Label", std::to_string(score), {22, 0, 0}, {90, 40}, 26, ui::kCream, true);
  return out;
}

void OpenNotEnoughCoinsAlert(eng::Node* parent, const std::string& firstSentence) {
  eng::World* w = parent ? parent->GetWorld() : nullptr;
  if (!w) return;
  if (!w->HasTemplate(templates::kAlert)) RegisterAlertTemplate(*w);
  AlertUI* alert = OpenAlert(parent, "NoCoinsAlert");
  if (!alert) return;
  alert->Title->SetText("Alert");
  alert->Msg->SetText(firstSentence + " Collect free coins and come back to the tables.");
  // "OK" beside the free coins, so the notice can also just be dismissed (and Escape has a button
  // to press).
  alert->ShowButtons({0, 4});
  // The two buttons shown are moved 140 to either side of the centre so that they stand next to
  // each other.
  alert->ButtonObjs[0]->GetNode()->localPosition.x = -140;
  alert->ButtonObjs[4]->GetNode()->localPosition.x = 140;
}

}  // namespace coinche
