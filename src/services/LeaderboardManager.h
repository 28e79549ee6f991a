// The game's side of the games service: sign-in, the leaderboard report and
// view, achievements by games won, and the cloud copy of the profile (read,
// restored when it has more games played, written back). Everything starts
// from the interface and finishes in the service's callbacks; nothing waits
// for it and a failure never blocks play. Lives for the whole run.
#pragma once
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Node.h"
#include "platform/Single.h"
#include "services/GamesService.h"
#include "state/Hooks.h"
#include "state/Records.h"

class LeaderboardManager : public eng::Single<LeaderboardManager>, public IGamesServiceManager {
 public:
  static LeaderboardManager* Inst;

  std::string saveGame = "QuorvelCoinche";
  std::string leaderBoardID;
  SAVEDATA savedCloudDetail;
  // Set by a failed sign-in; blocks every later attempt in this run.
  bool isAuthenticateFail = false;

  explicit LeaderboardManager(LocalGamesService& service) : service_(service) {}
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  bool socialAuthenitcated() const override { return service_.IsSignedIn(); }
  void AuthenticateGplusService() override;
  void WriteUpdateData() override;
  void WriteUpdatedScore();
  void UnLockAchivement(const std::string& achievementId) override;
  void AuthenticateANDShowLeaderboard() override;
  void ShowLeaderboard();
  void AuthenticateANDReport(int64_t score) override;
  bool IsGamesAppInstalled() override { return service_.Available(); }
  void ReadSavedGame(const std::string& name,
                     std::function<void(SavedGameStatus, std::shared_ptr<SavedGameHandle>)> done);
  void WriteSavedGame(std::shared_ptr<SavedGameHandle> handle, std::vector<uint8_t> bytes,
                      std::function<void(SavedGameStatus)> done);
  void UpdateDetails();

  LocalGamesService& Service() { return service_; }
  // A cloud profile that waits for the table to be left.
  bool RestoreHeld() const { return held_.has_value(); }

  // The played time a commit writes: the minutes component (0 to 59) of the
  // stored one, plus one, so it runs 1 to 60 and round again.
  static int64_t NextPlayedTime(int64_t playedTimeMinutes);

 private:
  struct Held {
    PlayerDetail cloud;
    std::shared_ptr<SavedGameHandle> handle;
  };
  void Merge(const std::shared_ptr<SavedGameHandle>& handle, const std::vector<uint8_t>& bytes);
  // Restores when the cloud has played more, then writes the local profile back.
  void RestoreAndWrite(const PlayerDetail& cloud, const std::shared_ptr<SavedGameHandle>& handle);
  void Restore(PlayerDetail cloud);
  void WriteBack(const std::shared_ptr<SavedGameHandle>& handle);
  LocalGamesService& service_;
  bool signingIn_ = false;
  std::optional<Held> held_;
};
