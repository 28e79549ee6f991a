// The game log as --replay reads it: one game picked out of a whole log. The
// first byte picks which game (1 to 4). The same lines go to the input script's
// reader, the other parser of lines of any length. Lines of hundreds of
// kilobytes matter here: run it with -max_len=1048576 (the seeds hold such lines).
#include <string>

#include "FuzzEntry.h"
#include "platform/InputScript.h"
#include "state/ReplayLog.h"

int fuzz::GameLog(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int k = 1 + data[0] % 4;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  eng::InputScript script;
  if (std::string why; !script.Parse(text, "fuzz", why) && why.empty()) __builtin_trap();
  replay::LoggedGame game;
  std::string error;
  if (!replay::ReadGame(text, k, game, error)) {
    if (error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  // A game read whole runs from its table to its end, in the file's order.
  if (game.lines.empty() || game.lines.front().ev != "table" || game.lines.back().ev != "game_end")
    __builtin_trap();
  for (size_t i = 1; i < game.lines.size(); ++i)
    if (game.lines[i].number <= game.lines[i - 1].number) __builtin_trap();
  if (game.dealer < 0 || game.dealer > 3 || game.boot <= 0 || game.seats[0].id != 0)
    __builtin_trap();
  return 0;
}

COINCHE_FUZZ_ENTRY(GameLog)
