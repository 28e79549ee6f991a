// Under --autoplay (without --table), the program also plays the lobby
// through its real controls: it waits out the splash, spins the daily wheel
// when it shows and skips on, collects the chip bonus when it is ready, claims
// every quest that is ready, declines the rating prompt and the sign-in (accepts it with
// --sign-in), closes offers, takes a table by each way to play in turn, and leaves from the
// dashboard once the run's games are played.
#pragma once
#include "platform/Node.h"

class DashboardUI;
namespace eng {
class World;
}

namespace coinche {
void AttachDashboardAutoplay(DashboardUI* dashboard);
// On the daily bonus panel `panel`: spins when it shows, then "skip".
void AttachWheelAutoplay(eng::Node* panel);
}  // namespace coinche
