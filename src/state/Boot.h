// Start of a run: creates the long-lived objects in one known order on the
// first screen, registers the screens, and starts at the lobby or a table.
#pragma once
#include "platform/Analytics.h"
#include "platform/World.h"
#include "state/GS.h"
#include "state/RunOptions.h"

namespace coinche {

// The game's values that come with its assets (pictures, clips, roster, links).
::GSAssets LoadGSAssets(eng::World& world);

void Boot(eng::World& world, eng::IAnalytics* analytics, const RunOptions& options);

// Stores everything the player has earned (profile, switches, quests) and flushes.
void SaveEverything();

}  // namespace coinche
