// One game of a game log, read for a replay: its rule lines in order with
// their line numbers, and the table it was played at. Reading checks the
// shape of every line; whether the game itself holds together is checked as
// it is played again.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Json.h"
#include "state/TableEvents.h"

namespace replay {

struct LogLine {
  int number = 0;    // from 1, in the whole file
  std::string text;  // exactly as in the file
  std::string ev;
  eng::Json json;
};

// The game's "table" line (stake, target, dealer, the four seats) and its rule events.
struct LoggedGame : table::TableStarted {
  std::vector<LogLine> lines;  // the rule events from "table" to "game_end"
};

// A game-log line is a few hundred bytes (a table line with four names some more);
// longer is not a log of ours, and is refused before it is parsed.
inline constexpr size_t kMaxLineBytes = 64 << 10;
// A thousand games fill a few tens of megabytes.
inline constexpr size_t kMaxLogBytes = 512 << 20;

// Game `k` (from 1) of the log text. False with `error` naming the line and
// why ("line 12: ...") when the log cannot be replayed.
bool ReadGame(const std::string& text, int k, LoggedGame& out, std::string& error);
bool ReadGameFile(const std::string& path, int k, LoggedGame& out, std::string& error);

}  // namespace replay
