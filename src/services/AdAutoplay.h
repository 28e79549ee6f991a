// Under --autoplay, the player's part with the house ads: each interstitial
// closed after a look, a video mostly watched to its reward, sometimes closed
// early.
#pragma once

namespace eng {
class World;
}

namespace coinche {
void AttachAdAutoplay(eng::World& world);
}  // namespace coinche
