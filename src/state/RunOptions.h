// How this run was started: what the command line asks of the game itself.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "state/RobotLevel.h"

struct RunOptions {
  bool autoplay = false;    // the program plays the user's part through the controls
  int games = 1;            // with autoplay: finished games before the program ends
  bool tableStart = false;  // straight to a table, skipping the lobby
  bool replay = false;      // a logged game played back: no ads, nothing of the player touched
  int64_t stake = 500;
  int target = 1000;
  bool headless = false;
  int finishedGames = 0;        // games played to their end-of-game panel in this run
  int64_t dealsDealt = 0;       // deals shuffled in this run: deal k draws from its own stream
  int lobbyChoices = 0;         // tables the autoplayer has taken from the dashboard
  bool screensVisited = false;  // with autoplay: the profile and settings looked at once
  bool signIn = false;          // with autoplay: the sign-in prompt is accepted
  std::string probeUrl;         // the connection probe's address; empty: no probe
  // The robots' level for this run's tables instead of the stored one: from
  // the command line, or a replay's log.
  std::optional<RobotLevel> robots;
};

// The options of the current run; set once by the app before the first frame.
RunOptions& Run();
