// The command line, parsed into plain values. Parsing never prints or exits:
// main decides what a bad argument costs.
#pragma once
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "state/RobotLevel.h"
#include "state/RuleSet.h"
#include "state/RunOptions.h"

namespace coinche::app {

enum class NetworkOverride { Auto, On, Off };

inline constexpr double kSlowestTimeScale = 0.01, kFastestTimeScale = 1000;

struct Options {
  std::string dataDir;             // empty: the default folder
  std::optional<uint64_t> seed;    // empty: from the clock
  bool headless = false;
  bool autoplay = false;
  int games = 1;
  bool tableStart = false;         // --table given
  int64_t stake = 500;
  int target = 1000;
  std::string gameLog;
  std::string screenshotDir;
  std::string recordInput;          // write every input event here
  std::string inputScript;          // play these input events back
  std::optional<double> quitAfter;  // game seconds
  std::optional<std::time_t> now;   // wall clock start
  NetworkOverride network = NetworkOverride::Auto;
  bool printStore = false;
  double timeScale = 1.0;  // kSlowestTimeScale to kFastestTimeScale
  double storeWait = 5.0;           // seconds a save waits for another program holding the store
  std::string renderer = "auto";    // software | gpu | auto
  bool signIn = false;              // with autoplay: accept the games-service sign-in
  std::string savesDir;             // empty: COINCHE_SAVES_DIR, else saves/ in the data folder
  std::string probeUrl;             // empty: COINCHE_PROBE_URL, else no connection probe
  std::string adsFail;              // ad formats whose loads fail ("" : as the environment says)
  std::string adsFill;              // "paced" or "always" ("" : as the environment says)
  bool version = false;
  bool help = false;
  std::string replay;               // a game log to play back
  std::optional<RuleSet> rules;     // --rules own|official, for this run
  std::optional<int> replayGame;    // which game of it, from 1; only with --replay
  std::optional<RobotLevel> robots;  // the robots' level for this run, instead of the stored one
  // A duel of two robot levels (--duel A:B) instead of a game.
  bool duel = false;
  RobotLevel duelA = RobotLevel::Classic, duelB = RobotLevel::Classic;
  std::optional<int> deals;         // duplicate deals of the duel (default 100)
};

struct ParseResult {
  bool ok = false;
  Options options;
  std::string error;  // names the bad argument, e.g. "bad value for --games: 'x'"
};

// args: the arguments after the program name.
ParseResult ParseOptions(const std::vector<std::string>& args);

// "MM/dd/yyyy HH:mm:ss" in local time; false for anything else or a date that
// does not exist (13/45/2026, 02/29/2025).
bool ParseLocalDateTime(const std::string& text, std::time_t* out);

// $XDG_DATA_HOME/coinche when that is an absolute path, else ~/.local/share/coinche;
// empty when neither variable helps.
std::string DefaultDataDir(const char* xdgDataHome, const char* home);

std::string UsageText();

// What the game reads of the command line for the whole run (the desktop's
// and the web page's alike); the probe's address as the options give it.
RunOptions RunOptionsOf(const Options& o);

}  // namespace coinche::app
