// The desktop's own games service. Signing in binds the game to a folder of
// saved games (by default saves/ in the data folder; a player may point it at
// a folder that a sync tool copies between machines). The saved game named N
// is the file N there, holding exactly the game's bytes, with its metadata in
// N.meta.json. Scores and achievements are kept in leaderboard.json. Every
// file is written to a temporary file and renamed into place.
//
// Like a phone's games service, every operation answers through a callback
// that runs later, on the main thread, through `post` (given by the manager;
// until then the answer runs at once).
#pragma once
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "state/GamesBoard.h"

// Request statuses as the phone's service reports them: success is 1, errors negative.
enum class SavedGameStatus : int {
  Success = 1,
  TimeOut = -1,
  InternalError = -2,
  AuthenticationError = -3,
  BadInputError = -4,
};

struct SavedGameMetadata {
  int64_t playedTimeMinutes = 0;
  std::string description;
};

// An opened saved game: what one synchronisation holds between its calls.
struct SavedGameHandle {
  std::string name;
  SavedGameMetadata metadata;
  std::string readBytes;  // what the last read found, the only bytes ever kept aside
};

class LocalGamesService : public IGamesBoard {
 public:
  // The folder of saved games and the file of scores and achievements.
  void Configure(std::string savesDir, std::string leaderboardFile);
  // A folder is configured: the games app counts as installed.
  bool Available() const { return !savesDir_.empty(); }
  const std::string& SavesDir() const { return savesDir_; }
  // Every request logged as it arrives (testing builds of the game turn it on).
  bool debugLogging = false;

  // Succeeds when the saved-games folder exists (it is created) and can be written.
  void SignIn(std::function<void(bool)> done);
  bool IsSignedIn() const { return signedIn_; }
  int SignInAttempts() const { return signInAttempts_; }

  // Ignored unless signed in. The board keeps the best and the latest score.
  void ReportScore(const std::string& boardId, int64_t score);
  // Progress in percent (more than 100 counts as 100); 100 unlocks.
  void ReportProgress(const std::string& achievementId, double percent);

  // Opens the named saved game (a missing file opens as an empty one).
  void OpenSavedGame(const std::string& name,
                     std::function<void(SavedGameStatus, std::shared_ptr<SavedGameHandle>)> done);
  void ReadSavedGame(std::shared_ptr<SavedGameHandle> handle,
                     std::function<void(SavedGameStatus, std::vector<uint8_t>)> done);
  void CommitUpdate(std::shared_ptr<SavedGameHandle> handle, SavedGameMetadata metadata,
                    std::vector<uint8_t> bytes, std::function<void(SavedGameStatus)> done);
  // Keeps the bytes the last ReadSavedGame of this handle found (a regular file of
  // the folder, never a link's target) as "<name>.unreadable-<yyyyMMdd-HHmmss>" beside
  // it (a second copy in the same second gets "-2", ...). The copy's path, or "" with *why.
  std::string KeepAside(const SavedGameHandle& handle, std::string* why);

  LeaderboardScore Score(const std::string& boardId) const override;
  AchievementState Achievement(const std::string& achievementId) const override;

  std::function<void(std::function<void()>)> post;
  std::function<std::time_t()> now = [] { return std::time(nullptr); };

 private:
  void Trace(const std::string& request) const;
  void Answer(std::function<void()> fn);
  std::string PathOf(const std::string& name) const;
  std::string Stamp() const;
  // Read once, on first use; what it read stays in memory from then on.
  void LoadBoard() const;
  void SaveBoard();
  std::string savesDir_, boardFile_;
  bool signedIn_ = false;
  int signInAttempts_ = 0;
  mutable bool boardLoaded_ = false;
  // leaderboard.json is not a regular file of ours: it is neither read nor replaced.
  mutable bool boardRefused_ = false;
  mutable std::map<std::string, LeaderboardScore> scores_;
  mutable std::map<std::string, AchievementState> achievements_;
};
