// What the lobby's pop-ups share: a full-screen root whose fading group fades
// the whole screen in and out, and the not-enough-coins alert.
#pragma once
#include <functional>
#include <string>

#include "platform/Node.h"
#include "platform/Widgets.h"

namespace coinche {

// A full-screen node under `parent` with a fading group (alpha 0) and a dimmer
// that keeps touches from the screen below.
eng::Node* PopupRoot(eng::Node* parent, const std::string& name, eng::FadingGroup** group);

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
