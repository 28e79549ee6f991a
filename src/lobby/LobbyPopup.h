// What the lobby's pop-ups share: the target-score option and the
// not-enough-coins alert (their frame is ui::PanelPopup).
#pragma once
#include <functional>
#include <string>

#include "platform/Node.h"
#include "platform/Widgets.h"

namespace coinche {

// A target-score option: a pill button with a tick box and the score. The
// tick (hidden by the screen when not chosen) and the label are returned.
struct TargetOption {
  eng::Image* tick = nullptr;
  eng::Text* label = nullptr;
};
TargetOption BuildTargetOption(eng::Node* parent, int index, int score, eng::Vec3 pos,
                               std::function<void()> onClick);

// The alert that sends the player to free coins: titled "Alert", the message
// opening with `firstSentence`, its free-coins button shown.
void OpenNotEnoughCoinsAlert(eng::Node* parent, const std::string& firstSentence);

}  // namespace coinche
