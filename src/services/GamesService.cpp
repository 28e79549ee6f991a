#include "services/GamesService.h"

#include <algorithm>

#include "platform/Log.h"

void DesktopGamesService::AuthenticateGplusService() {
  if (signedIn) return;
  signedIn = true;
  eng::log::Info("games service: signed in (local)");
}

void DesktopGamesService::UnLockAchivement(const std::string& achievementId) {
  if (achievementId.empty() ||
      std::find(unlocked.begin(), unlocked.end(), achievementId) != unlocked.end())
    return;
  unlocked.push_back(achievementId);
  eng::log::Info("games service: achievement " + achievementId + " unlocked");
}
