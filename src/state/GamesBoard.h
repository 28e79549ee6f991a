// What the games service keeps for the player, as plain records: the board's
// best and latest score and each achievement's progress. The views read them
// through IGamesBoard and never see the service itself.
#pragma once
#include <cstdint>
#include <string>

struct LeaderboardScore {
  bool reported = false;
  int64_t best = 0, latest = 0;
  int reports = 0;
  std::string bestAt, latestAt;  // local date and time, "MM/dd/yyyy HH:mm:ss"
};

struct AchievementState {
  double progress = 0;  // percent, 0 to 100
  bool unlocked = false;
  std::string unlockedAt;
};

class IGamesBoard {
 public:
  virtual ~IGamesBoard() = default;
  virtual LeaderboardScore Score(const std::string& boardId) const = 0;
  virtual AchievementState Achievement(const std::string& achievementId) const = 0;
};
