// Plain records of the profile and the table, with their fixed stored forms.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Resources.h"

// The local player's profile.
struct PlayerDetail {
  int32_t userId = 0;
  std::string username = "Guest";
  int64_t chip = 50000;
  int64_t highestChip = 0;
  int32_t gamePlay = 0;
  int32_t gameWon = 0;
  bool isFBLogin = false;

  // The user's avatar, whatever profile it is asked of.
  const eng::Picture* getUserProfilePicture() const;
  // Where that avatar comes from: the game state sets it while it lives.
  static inline const eng::Picture* const* userPicture = nullptr;
};

// Compact JSON, keys in field order.
std::string ToJson(const PlayerDetail& p);
// Reads fields by name in any order; nullopt when the text is not a profile.
std::optional<PlayerDetail> PlayerDetailFromJson(const std::string& text);

// A profile read from outside (the store, a saved game) holds no negative count:
// each negative field becomes 0, logged as "<whose> <field> is negative (...)".
void KeepProfileInBounds(PlayerDetail& p, const std::string& whose);

// The cloud-save record.
struct SAVEDATA {
  PlayerDetail myInfo;
};

struct TableInfo {
  int32_t scorePoint = 0;
  int64_t boot_amount = 0;
};

struct RobotDetail {
  int32_t userId = 0;
  std::string username;
  int64_t chip = 0;
};

// The roster. A robot seat shares its roster entry, so chips taken or paid
// through the seat change the roster too.
struct ROBODetail {
  std::vector<std::shared_ptr<RobotDetail>> RoboPlayerDetails;
};

struct TablePlayerUIInfo {
  std::shared_ptr<RobotDetail> detail = std::make_shared<RobotDetail>();
  const eng::Picture* pp = nullptr;
};

// Parses the roster text: a JSON array of {"id", "un", "chip"}. Entries that
// cannot be read are skipped and logged; nullopt when the text is not an array.
std::optional<std::vector<RobotDetail>> ParseRoster(const std::string& text);
