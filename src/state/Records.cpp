#include "state/Records.h"

#include <cctype>

#include "platform/Json.h"
#include "platform/Log.h"

const eng::Picture* PlayerDetail::getUserProfilePicture() const {
  return userPicture ? *userPicture : nullptr;
}

std::string ToJson(const PlayerDetail& p) {
  eng::Json j;
  j["userId"] = p.userId;
  j["username"] = p.username;
  j["chip"] = p.chip;
  j["highestChip"] = p.highestChip;
  j["gamePlay"] = p.gamePlay;
  j["gameWon"] = p.gameWon;
  j["isFBLogin"] = p.isFBLogin;
  // A name that is not valid UTF-8 (a cut multi-byte character) would make the
  // writer throw inside a save; its bad bytes are stored as U+FFFD instead.
  return j.dump(-1, ' ', false, eng::Json::error_handler_t::replace);
}

std::optional<PlayerDetail> PlayerDetailFromJson(const std::string& text) {
  auto j = eng::ParseJson(text);
  if (!j || !j->is_object()) return std::nullopt;
  PlayerDetail p;
  // Fields missing from the text keep their new-profile values; a field of the
  // wrong type makes the whole text unreadable.
  auto field = [&](const char* key, auto& out, auto reader) {
    if (!j->contains(key)) return true;
    return reader(*j, key, out);
  };
  bool ok = field("userId", p.userId, eng::ReadInt) && field("username", p.username, eng::ReadString) &&
            field("chip", p.chip, eng::ReadInt64) && field("highestChip", p.highestChip, eng::ReadInt64) &&
            field("gamePlay", p.gamePlay, eng::ReadInt) && field("gameWon", p.gameWon, eng::ReadInt) &&
            field("isFBLogin", p.isFBLogin, eng::ReadBool);
  if (!ok) return std::nullopt;
  return p;
}

void KeepProfileInBounds(PlayerDetail& p, const std::string& whose) {
  auto notNegative = [&whose](auto& value, const char* name) {
    if (value >= 0) return;
    eng::log::Warn(whose + " " + name + " is negative (" + std::to_string(value) + "); read as 0");
    value = 0;
  };
  notNegative(p.chip, "chip");
  notNegative(p.highestChip, "highestChip");
  notNegative(p.gamePlay, "gamePlay");
  notNegative(p.gameWon, "gameWon");
}

namespace {
// A whole number from a JSON string of digits, or a bare number of at most 7 digits.
bool RosterNumber(const eng::Json& v, int64_t& out, bool allowString) {
  if (v.is_number_integer()) {
    int64_t x = v.get<int64_t>();
    if (x < 0 || x > 9999999) return false;
    out = x;
    return true;
  }
  if (allowString && v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    if (s.empty() || s.size() > 18) return false;
    for (char c : s)
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    out = std::stoll(s);
    return true;
  }
  return false;
}
}  // namespace

std::optional<std::vector<RobotDetail>> ParseRoster(const std::string& text) {
  auto j = eng::ParseJson(text);
  if (!j || !j->is_array()) {
    eng::log::Error("robot roster is not a JSON array");
    return std::nullopt;
  }
  std::vector<RobotDetail> out;
  for (auto& e : *j) {
    RobotDetail r;
    int64_t id = 0, chip = 0;
    if (!e.is_object() || !e.contains("id") || !e.contains("un") || !e.contains("chip") ||
        !RosterNumber(e["id"], id, true) || !e["un"].is_string() || !RosterNumber(e["chip"], chip, true)) {
      eng::log::Warn("robot roster entry skipped: " + e.dump());
      continue;
    }
    r.userId = static_cast<int32_t>(id);
    r.username = e["un"].get<std::string>();
    r.chip = chip;
    out.push_back(std::move(r));
  }
  return out;
}
