// The desktop games service until its saved games and leaderboard come: a
// sign-in that always succeeds locally, and the achievements unlocked this
// run, kept in memory and written to the program's log.
#pragma once
#include <string>
#include <vector>

#include "state/Hooks.h"

class DesktopGamesService : public IGamesServiceManager {
 public:
  void AuthenticateGplusService() override;
  // An empty id (below the first step) unlocks nothing.
  void UnLockAchivement(const std::string& achievementId) override;

  bool signedIn = false;
  std::vector<std::string> unlocked;  // in order, each once
};
