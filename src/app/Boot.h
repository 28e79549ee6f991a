// The composition root of a run: the outside services in one known order,
// the long-lived managers (game state, quests, busy indicator) handed those
// services, the scenes registered by their own headers, the game log wired to
// the scenes and the screen stack, and the first table.
#pragma once
#include <functional>
#include <string>

#include "platform/Analytics.h"
#include "platform/Web.h"
#include "platform/World.h"
#include "services/HouseAds.h"
#include "services/GamesService.h"
#include "state/GS.h"
#include "state/RunOptions.h"

namespace coinche {

// The run's outside services. Built in field order before the world and
// destroyed after it, since nodes torn down with the world may still call them.
// The machine itself (store, device, sound) sits on the world.
struct Services {
  explicit Services(const std::string& analyticsFile) : analytics(analyticsFile) {}
  eng::FileAnalytics analytics;
  LocalGamesService gamesService;
  houseads::HouseAdService advertising;
  eng::DefaultWeb web;  // the connection probe's
};

// The game's values that come with its assets (pictures, clips, roster, links).
::GSAssets LoadGSAssets(eng::World& world);
// The address of one of the game's own pages ("rules.html", "about.html#rate"),
// installed in pages/ beside the assets.
std::string PageLink(eng::World& world, const std::string& page);

// `seated`, when given, runs once a table asked for on the command line has
// been seated, before its screen opens (a replay puts the logged seats there).
void Boot(eng::World& world, Services& services, const RunOptions& options,
          std::function<void()> seated = {});

// Stores everything the player has earned (profile, switches, quests) and flushes.
void SaveEverything();

}  // namespace coinche
