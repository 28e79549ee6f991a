/*
 * Picks one game out of a log and checks its lines for a replay. ReadGameFile loads the whole file
 * and hands the text to ReadGame, which counts "table" lines up to the wanted game and then
 * gathers rule events until "game_end". ReadTable fills in the stake, target, dealer and seats
 * from the first gathered line. The contents of `out` are complete only when the result is true.
 */
#include "state/ReplayLog.h"

#include <fstream>
#include <sstream>

#include "state/RobotLevel.h"
#include "state/GameLog.h"

namespace replay {
namespace {

std::string At(int line, const std::string& why) {
  return "line " + std::to_string(line) + ": " + why;
}

// Seats are filled in place while the stake, target and dealer are copied at the end, so a refused
// table leaves `out` half filled.
bool ReadTable(const LogLine& line, LoggedGame& out, std::string& error) {
  const eng::Json& j = line.json;
  int64_t boot = 0;
  int target = 0, dealer = 0;
  if (!eng::ReadInt64(j, "boot", boot) || boot <= 0 || !eng::ReadInt(j, "target", target) ||
      target <= 0) {
    error = At(line.number, "the table has no stake and target");
    return false;
  }
  if (!eng::ReadInt(j, "dealer", dealer) || dealer < 0 || dealer > 3) {
    error = At(line.number, "the table's dealer is not a seat 0 to 3");
    return false;
  }
  const auto seats = j.find("seats");
  if (seats == j.end() || !seats->is_array() || seats->size() != 4) {
    error = At(line.number, "the table does not list four seats");
    return false;
  }
  out.seats.assign(4, {});
  for (int k = 0; k < 4; ++k) {
    table::SeatInfo& s = out.seats[k];
    const eng::Json& seat = (*seats)[k];
    if (!eng::ReadInt(seat, "id", s.id) || !eng::ReadString(seat, "name", s.name) ||
        !eng::ReadInt64(seat, "chip", s.chip) || s.chip < 0) {
      error = At(line.number, "seat " + std::to_string(k) + " has no id, name and chips");
      return false;
    }
  }
  if (out.seats[0].id != 0) {
    error = At(line.number, "seat 0 is not the player (id 0)");
    return false;
  }
  // A level other than the game's own is named; a name no level has is refused.
  if (j.contains("robots") &&
      (!eng::ReadString(j, "robots", out.robots) || out.robots == "classic" || !robotlevel::FromWord(out.robots))) {
    error = At(line.number, "the table's robots are not \"fair\" or \"expert\"");
    return false;
  }
  out.boot = boot;
  out.target = target;
  out.dealer = dealer;
  return true;
}

}  // namespace

bool ReadGame(const std::string& text, int k, LoggedGame& out, std::string& error) {
  out = LoggedGame{};
  std::istringstream in(text);
  std::string raw;
  int number = 0, tables = 0;
  bool inGame = false;
  while (std::getline(in, raw)) {
    ++number;
    if (raw.empty()) continue;
    const auto json = eng::ParseJson(raw);
    std::string ev;
    // Checked on lines of every kind, those of earlier games included, so a damaged line ahead of
    // the wanted game refuses the log. Lines after its "game_end" are not looked at.
    if (!json || !json->is_object() || !eng::ReadString(*json, "ev", ev) ||
        json->begin().key() != "ev") {
      error = At(number, "not a game-log event (a JSON object with \"ev\" first)");
      return false;
    }
    // Coins, scenes and screens do not bear on the game: a replay has no wallet or lobby.
    if (!gamelog::IsRuleEvent(ev)) continue;
    if (ev == "table") {
      if (inGame) {
        error = At(number, "a new table starts before game " + std::to_string(k) + " has ended");
        return false;
      }
      // For k = 2 the first table only raises the count and its events are skipped; the second
      // starts the gathering. An earlier game that was cut short still counts. A k below 1 matches
      // no table and ends in the error at the bottom.
      if (++tables == k) inGame = true;
    }
    if (!inGame) continue;
    // Stored before ReadTable runs, since that reads the line back from the list.
    out.lines.push_back({number, raw, ev, *json});
    if (ev == "table" && !ReadTable(out.lines.back(), out, error)) return false;
    if (ev == "game_end") return true;
  }
  // Tells a game that was cut short from one that is not there: asking for game 3 of a log with
  // one table gives "the log holds 1 game, not a game 3".
  if (inGame) {
    error = At(number, "the log ends before game " + std::to_string(k) + " has ended");
  } else {
    error = "the log holds " + std::to_string(tables) + (tables == 1 ? " game" : " games") +
            ", not a game " + std::to_string(k);
  }
  return false;
}

bool ReadGameFile(const std::string& path, int k, LoggedGame& out, std::string& error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    error = "cannot read the game log " + path;
    return false;
  }
  std::ostringstream all;
  all << f.rdbuf();
  if (!ReadGame(all.str(), k, out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace replay
