// Under --autoplay, the program plays the user's cards and closes the score
// card through the same taps and swipes a person would use.
#pragma once
#include "platform/Node.h"

namespace coinche {
// Adds the autoplayer to the table screen when the run asks for it.
void AttachPlayAutoplay(eng::Node* table);
}  // namespace coinche
