#include "services/LeaderboardManager.h"

#include <algorithm>

#include "lobby/DashboardUI.h"
#include "platform/Log.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "platform/Json.h"
#include "screens/AlertUI.h"
#include "screens/LeaderboardUI.h"
#include "services/AdmobManagar.h"
#include "state/CloudSave.h"
#include "state/Dates.h"
#include "state/GPGSIds.h"
#include "state/GS.h"

LeaderboardManager* LeaderboardManager::Inst = nullptr;

namespace {
constexpr int kToast = 2;
constexpr const char* kRestored = "Congratulations!, Your previous game information restored.";

// What a view of ours opens over: the dashboard, or the table when no dashboard is up.
eng::Node* OverlayParent() {
  if (DashboardUI::Inst) return DashboardUI::Inst->GetNode();
  return GS::Inst ? GS::Inst->tableScreen : nullptr;
}
}  // namespace

void LeaderboardManager::Awake() {
  GetWorld().KeepAcrossScenes(GetNode());
  leaderBoardID = GPGSIds::leaderboard_leaderboard;
  // Answers come back on the main thread in a later frame, as a phone's service answers;
  // each is a timer, so a sleeping window wakes for it. They die with this manager.
  service_.post = [this](std::function<void()> fn) {
    Invoke("GamesServiceAnswer", 0, std::move(fn), true);
  };
}

void LeaderboardManager::Start() {
  savedCloudDetail = SAVEDATA{};
  // The advertising manager's testing mode also turns on the service's debug log.
  service_.debugLogging = AdmobManagar::Inst && AdmobManagar::Inst->isTesting;
  if (service_.Available())
    eng::log::Info("games service: saved games folder " + service_.SavesDir());
}

void LeaderboardManager::OnDestroy() {
  service_.post = nullptr;
}

void LeaderboardManager::AuthenticateGplusService() {
  // No new attempt while signed in, after a refusal, or while an earlier request is still waiting
  // for its answer.
  if (socialAuthenitcated() || isAuthenticateFail || signingIn_) return;
  GS* gs = GS::Inst;
  if (IsGamesAppInstalled()) {
    signingIn_ = true;
    service_.SignIn([this](bool ok) {
      signingIn_ = false;
      if (!ok) {
        isAuthenticateFail = true;
        ToastHelper::ShowToast("Google play services not authenticate.", kToast);
        return;
      }
      if (!socialAuthenitcated()) return;
      // Each successful sign-in marks the player connected, as the settings screen reads it.
      if (GS::Inst) {
        GS::Inst->Store().SetInt(keys::kPlayGames, 1);
        GS::Inst->Store().Flush();
      }
      WriteUpdatedScore();
    });
    return;
  }
  // A missing games app is not marked as a failed sign-in, so a later call checks again and can
  // still succeed.
  if (gs) {
    gs->Store().SetInt(keys::kPlayGames, 0);
    gs->Store().Flush();
  }
  ToastHelper::ShowToast("Google play services required for save your game progress & information.",
                         kToast);
}

void LeaderboardManager::WriteUpdateData() {
  if (!socialAuthenitcated()) return;
  // Back from the table: a cloud profile held while it was up is restored first.
  if (held_ && !(GS::Inst && GS::Inst->TableUp())) {
    Held h = std::move(*held_);
    held_.reset();
    RestoreAndWrite(h.cloud, h.handle);
  }
  WriteUpdatedScore();
}

// A failed open or read ends the chain with nothing written. The inner callback holds its own copy
// of the handle, which keeps it alive until Merge has it.
void LeaderboardManager::WriteUpdatedScore() {
  ReadSavedGame(saveGame, [this](SavedGameStatus status, std::shared_ptr<SavedGameHandle> handle) {
    if (status != SavedGameStatus::Success || !handle) return;
    service_.ReadSavedGame(handle,
                           [this, handle](SavedGameStatus readStatus, std::vector<uint8_t> bytes) {
                             if (readStatus != SavedGameStatus::Success) return;
                             Merge(handle, bytes);
                           });
  });
}

void LeaderboardManager::Merge(const std::shared_ptr<SavedGameHandle>& handle,
                               const std::vector<uint8_t>& bytes) {
  GS* gs = GS::Inst;
  if (!gs) return;
  auto read = DeserializeObject(bytes);
  if (!read.ok()) {
    eng::log::Warn("Exception =====" + read.error.message);
    // Bytes we cannot read may still be someone's profile: a copy stays beside the save.
    if (!bytes.empty()) {
      std::string why;
      const std::string kept = service_.KeepAside(*handle, &why);
      if (kept.empty()) {
        eng::log::Error("games service: the unreadable saved game could not be kept aside (" + why +
                        "); it is left as it is");
        return;
      }
      eng::log::Warn("games service: the unreadable saved game was kept as " + kept);
    }
    WriteBack(handle);
    return;
  }
  savedCloudDetail = *read.value;
  const PlayerDetail cloud = savedCloudDetail.myInfo;
  if (cloud.gamePlay > gs->myProfile.gamePlay && gs->TableUp()) {
    // The table has taken its stake from this profile: swapping it now would mix two.
    eng::log::Info(
        "games service: a saved profile with more games played waits for the table to be left");
    held_ = Held{cloud, handle};
    return;
  }
  RestoreAndWrite(cloud, handle);
}

void LeaderboardManager::RestoreAndWrite(const PlayerDetail& cloud,
                                         const std::shared_ptr<SavedGameHandle>& handle) {
  GS* gs = GS::Inst;
  if (!gs) return;
  // The restore has to come before WriteBack, which saves whatever GS holds; the other way round,
  // the lower local profile would overwrite the better cloud copy.
  if (cloud.gamePlay > gs->myProfile.gamePlay) {
    Restore(cloud);
    UpdateDetails();
  }
  WriteBack(handle);
}

void LeaderboardManager::Restore(PlayerDetail cloud) {
  GS* gs = GS::Inst;
  KeepProfileInBounds(cloud, "games service: the saved profile's");
  PlayerDetail& p = gs->myProfile;
  p.userId = cloud.userId;
  // A name that is not text would stop every log line and save that holds it.
  if (!eng::IsUtf8(cloud.username))
    eng::log::Warn("games service: the saved profile's username is not UTF-8 text; the name \"" +
                   p.username + "\" is kept");
  else if (!cloud.username.empty())
    p.username = cloud.username;
  p.highestChip = cloud.highestChip;
  p.gamePlay = cloud.gamePlay;
  p.gameWon = cloud.gameWon;
  p.isFBLogin = cloud.isFBLogin;
  // The balance through the wallet: stored, logged as "restore", and saturating from here on.
  gs->wallet.Restore(cloud.chip);
  eng::log::Info("games service: profile restored: " + std::to_string(p.gamePlay) +
                 " games played, " + std::to_string(p.chip) + " coins");
}

void LeaderboardManager::WriteBack(const std::shared_ptr<SavedGameHandle>& handle) {
  if (!GS::Inst) return;
  savedCloudDetail.myInfo = GS::Inst->myProfile;
  WriteSavedGame(handle, SerializeObject(savedCloudDetail), nullptr);
}

void LeaderboardManager::ReadSavedGame(
    const std::string& name,
    std::function<void(SavedGameStatus, std::shared_ptr<SavedGameHandle>)> done) {
  service_.OpenSavedGame(name, std::move(done));
}

int64_t LeaderboardManager::NextPlayedTime(int64_t playedTimeMinutes) {
  // In C++ the remainder keeps the sign of the left side, hence the added 60. 125 gives 5 and then
  // 6, 59 gives 60, 60 gives 1, and -1 gives 59 and then 60.
  const int64_t minutes = ((playedTimeMinutes % 60) + 60) % 60;
  return minutes + 1;
}

void LeaderboardManager::WriteSavedGame(std::shared_ptr<SavedGameHandle> handle,
                                        std::vector<uint8_t> bytes,
                                        std::function<void(SavedGameStatus)> done) {
  if (!handle) return;
  SavedGameMetadata update;
  // Read from the handle here, before the commit below moves it away.
  update.playedTimeMinutes = NextPlayedTime(handle->metadata.playedTimeMinutes);
  update.description =
      "Saved at: " + dates::FormatDateTime(dates::LocalTime(GetWorld().clock.WallNow()));
  service_.CommitUpdate(std::move(handle), std::move(update), std::move(bytes), std::move(done));
}

void LeaderboardManager::UnLockAchivement(const std::string& achievementId) {
  // GS::FetchUnloackedAchiecvement returns an empty id below three wins; such an id stops here.
  if (achievementId.empty() || !socialAuthenitcated()) return;
  service_.ReportProgress(achievementId, 200.0);
}

void LeaderboardManager::AuthenticateANDShowLeaderboard() {
  // No sign-in is started from here; a signed-out player just gets the toast.
  if (socialAuthenitcated())
    ShowLeaderboard();
  else
    ToastHelper::ShowToast("Leaderboard not available. Please try again later", kToast);
}

void LeaderboardManager::ShowLeaderboard() {
  eng::Node* parent = OverlayParent();
  if (parent) coinche::OpenLeaderboard(parent, service_, leaderBoardID);
}

void LeaderboardManager::AuthenticateANDReport(int64_t score) {
  // A score that comes in while signed out is dropped, not queued for later.
  if (socialAuthenitcated()) service_.ReportScore(leaderBoardID, score);
}

void LeaderboardManager::UpdateDetails() {
  ToastHelper::ShowToast(kRestored, kToast);
  if (GS::Inst) GS::Inst->profileChanged.Raise();
  eng::Node* parent = OverlayParent();
  if (!parent) return;
  if (AlertUI* a = coinche::OpenAlert(parent, "RestoreAlert")) {
    a->Title->SetText("Success");
    a->Msg->SetText(kRestored);
    a->ShowButtons({0});
    // Once the alert has come up.
    Invoke(
        "RestoredMoment", 0.8, [this] { GetWorld().Moment("restored"); }, true);
  }
}
