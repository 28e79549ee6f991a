// Under --autoplay, the program speaks for the user on the bidding panel
// through the same taps a person would use.
#pragma once
#include "platform/Node.h"

namespace coinche {
// Adds the autoplayer of the bidding panel when the run asks for it.
void AttachAuctionAutoplay(eng::Node* table);
}  // namespace coinche
