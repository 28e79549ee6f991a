// The cloud synchronisation against the real local games service in a
// temporary folder, in the whole app sitting at its dashboard: what the
// saved game holds afterwards, what the player sees, what the store and the
// wallet's log say.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "lobby/DashboardUI.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "scenarios/AppFixture.h"
#include "scenarios/TempFolder.h"
#include "screens/AlertUI.h"
#include "screens/LeaderboardUI.h"
#include "screens/SettingUI.h"
#include "services/AdmobManagar.h"
#include "services/LeaderboardManager.h"
#include "state/CloudSave.h"
#include "state/GPGSIds.h"
#include "table/PlayUI.h"

namespace {

namespace fs = std::filesystem;

// The tests expect a restore to show this same text twice, as a toast and as the alert's message,
// so both checks share the constant.
constexpr const char* kRestored = "Congratulations!, Your previous game information restored.";

// Binary mode keeps every byte as stored, so the result can be compared with a serialised profile.
// A missing file gives an empty string, the same as an empty file; a test that must tell them
// apart asks fs::exists.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The parent folders are made first because ofstream does not create them. Existing contents are
// replaced, and the temporary stream closes at the end of its statement, so the bytes are written
// out before the service looks for them.
void WriteFile(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Bytes(const std::vector<uint8_t>& v) {
  return {v.begin(), v.end()};
}

// The highest balance is set equal to the balance, and the id is fixed, so two profiles differ
// only in what the caller passes.
PlayerDetail Profile(int64_t chip, int32_t played, int32_t won, const std::string& name = "Guest") {
  PlayerDetail p;
  p.userId = 7;
  p.username = name;
  p.chip = chip;
  p.highestChip = chip;
  p.gamePlay = played;
  p.gameWon = won;
  return p;
}

// The exact bytes a saved game should hold for this profile. Tests use it both to plant a save and
// to check the one written back, so any stray or missing byte shows up as a difference.
std::string Payload(const PlayerDetail& p) {
  return Bytes(SerializeObject(SAVEDATA{p}));
}

class CloudSync : public AppFixture {
 protected:
  void SetUp() override {
    Online();
    StartLobby();
    // Configured after the first-start check, so that no prompt stands over the dashboard.
    services.gamesService.Configure(folder / "saves", folder / "leaderboard.json");
    // Subscribed only after the lobby has started, so coin changes made during start-up are not in
    // the list and a test can expect exactly one entry after a restore.
    coins = Gs().wallet.changed.Subscribe([this](const CoinChange& c) { changes.push_back(c); });
  }
  std::string SavePath() const { return folder / "saves/QuorvelCoinche"; }
  LeaderboardManager& Manager() { return *LeaderboardManager::Inst; }
  // For the first sync of a test: signing in starts the whole chain by itself. Once signed in, the
  // tests start another sync with WriteUpdatedScore instead. Nothing is returned, so callers judge
  // the outcome by the profile, the files and the log.
  void SignInAndSync() {
    Manager().AuthenticateGplusService();
    Run(0.3);  // sign-in, open, read and commit each answer a frame later
  }
  // Matches the whole text of a toast, not a part of it.
  bool Toasted(const std::string& text) const {
    for (const eng::Toast& t : world.Toasts())
      if (t.text == text) return true;
    return false;
  }
  TempFolder folder;
  std::vector<CoinChange> changes;
  // Declared after the list its callback fills, so it is destroyed first, while that list still
  // exists.
  eng::Subscription coins;
};

// What lies in the saved game's place before the sign-in. "More" and "same" compare the number of
// games played with the local profile's.
enum class Cloud { Missing, Empty, MorePlayed, MorePlayedPadded, SamePlayed, Unreadable };
struct SyncCase {
  const char* name;
  Cloud cloud;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the struct's raw bytes.
void PrintTo(const SyncCase& c, std::ostream* os) {
  *os << c.name;
}

class CloudKinds : public CloudSync, public ::testing::WithParamInterface<SyncCase> {};

TEST_P(CloudKinds, TheSavedGameEndsHoldingTheProfileThatWon) {
  const SyncCase c = GetParam();
  // The number of games played decides, not the coins. The local profile has 10 games and 42000
  // coins: a cloud profile with 11 games replaces it, while one with 10 games and 777000 coins
  // does not, so a tie stays with the local profile.
  const bool restored = c.cloud == Cloud::MorePlayed || c.cloud == Cloud::MorePlayedPadded;
  const PlayerDetail local = Profile(42000, 10, 4, "Local");
  const PlayerDetail more = Profile(777000, 11, 9, "Cloud");
  const PlayerDetail same = Profile(777000, 10, 9, "Cloud");
  // The length is given because the text starts with a zero byte; read as a plain C string it
  // would end there and the two leading bytes would be lost.
  const std::string garbage = std::string("\x00\x01", 2) + "not a saved profile at all";
  Gs().myProfile = local;
  Gs().updatePrefsData(false);
  if (c.cloud == Cloud::Empty) WriteFile(SavePath(), "");
  if (c.cloud == Cloud::MorePlayed) WriteFile(SavePath(), Payload(more));
  // BinaryFormatter reads such a save: it stops at the end record.
  if (c.cloud == Cloud::MorePlayedPadded)
    WriteFile(SavePath(), Payload(more) + std::string(40, '\0') + garbage);
  if (c.cloud == Cloud::SamePlayed) WriteFile(SavePath(), Payload(same));
  if (c.cloud == Cloud::Unreadable) WriteFile(SavePath(), garbage);
  eng::log::ClearCapture();

  SignInAndSync();

  const PlayerDetail expected = restored ? more : local;
  EXPECT_EQ(ToJson(Gs().myProfile), ToJson(expected));
  // Holds for each case, also when no save existed before. In the padded case it shows too that
  // the save was written again without the bytes after its end.
  EXPECT_EQ(ReadFile(SavePath()), Payload(expected)) << "the saved game holds the winning profile";
  EXPECT_EQ(StoredChip(), expected.chip);
  EXPECT_EQ(Toasted(kRestored), restored);
  const bool errorLogged = eng::log::Captured().find("Exception =====") != std::string::npos;
  // A missing or empty save takes the same logged error path as unreadable bytes, yet the local
  // profile still gets saved. Bytes after a complete profile are no error.
  EXPECT_EQ(errorLogged,
            c.cloud == Cloud::Missing || c.cloud == Cloud::Empty || c.cloud == Cloud::Unreadable);
  if (restored) {
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].reason, "restore");
    // The restore reaches the wallet as one change for the difference: 777000 - 42000 = 735000.
    EXPECT_EQ(changes[0].delta, more.chip - local.chip);
    EXPECT_EQ(changes[0].balance, more.chip);
    ASSERT_NE(AlertUI::Inst, nullptr);
    EXPECT_EQ(AlertUI::Inst->Title->GetText(), "Success");
    EXPECT_EQ(AlertUI::Inst->Msg->GetText(), kRestored);
    EXPECT_TRUE(AlertUI::Inst->ButtonObjs[0]->GetNode()->ActiveSelf());
    EXPECT_FALSE(AlertUI::Inst->ButtonObjs[5]->GetNode()->ActiveSelf());
    EXPECT_EQ(Dash().userChip->GetText(), Gs().FormatNumber(more.chip))
        << "the dashboard shows it at once";
  } else {
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(AlertUI::Inst, nullptr);
  }
  // Unreadable bytes are kept beside the save before it is written over.
  std::vector<std::string> kept;
  // Only the start of the name is compared, since what follows the dash is not fixed here.
  for (const auto& e : fs::directory_iterator(folder.Path() / "saves"))
    if (e.path().filename().string().rfind("QuorvelCoinche.unreadable-", 0) == 0)
      kept.push_back(e.path());
  // An empty save logs an error as well but leaves no copy; only bytes that could not be read do.
  ASSERT_EQ(kept.size(), c.cloud == Cloud::Unreadable ? 1u : 0u);
  if (!kept.empty()) {
    EXPECT_EQ(ReadFile(kept[0]), garbage);
  }
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique, so
// the case names are written without spaces.
INSTANTIATE_TEST_SUITE_P(Saves, CloudKinds,
                         ::testing::Values(SyncCase{"NoSavedGameYet", Cloud::Missing},
                                           SyncCase{"AnEmptyOne", Cloud::Empty},
                                           SyncCase{"MoreGamesPlayed", Cloud::MorePlayed},
                                           SyncCase{"MoreGamesPlayedAndBytesAfterTheEnd",
                                                    Cloud::MorePlayedPadded},
                                           SyncCase{"AsManyGamesPlayed", Cloud::SamePlayed},
                                           SyncCase{"UnreadableBytes", Cloud::Unreadable}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CloudSync, ACommitAddsAMinuteToTheMinutesOfThePlayedTime) {
  // The new value is the stored minutes modulo 60, plus one; whole hours drop out. So 59 gives 60,
  // but 60 gives 0 + 1 = 1 and 125 gives 5 + 1 = 6.
  for (const auto& [stored, written] :
       {std::pair<int, int>{0, 1}, {58, 59}, {59, 60}, {60, 1}, {61, 2}, {125, 6}}) {
    WriteFile(folder / "saves/QuorvelCoinche.meta.json",
              "{\"playedTimeMinutes\":" + std::to_string(stored) + ",\"description\":\"x\"}");
    // The first pass has to sign in; the later ones are signed in already and ask for a sync
    // directly. Either way the metadata planted just above is what the commit starts from.
    if (Manager().socialAuthenitcated())
      Manager().WriteUpdatedScore(), Run(0.3);
    else
      SignInAndSync();
    auto meta = eng::ParseJson(ReadFile(folder / "saves/QuorvelCoinche.meta.json"));
    ASSERT_TRUE(meta);
    // Starts at a value no case expects, so a number missing from the file fails the check below.
    int64_t minutes = -1;
    std::string description;
    eng::ReadInt64(*meta, "playedTimeMinutes", minutes);
    eng::ReadString(*meta, "description", description);
    EXPECT_EQ(minutes, written) << stored;
    EXPECT_EQ(description.rfind("Saved at: ", 0), 0u) << description;
  }
}

TEST_F(CloudSync, AFailedSignInIsTheLastAttemptOfTheRun) {
  // A file where the folder should be: nothing can be written there.
  WriteFile(folder / "blocked", "x");
  services.gamesService.Configure(folder / "blocked", folder / "leaderboard.json");
  Gs().AuthenticateGPG();
  Run(0.2);
  EXPECT_TRUE(Manager().isAuthenticateFail);
  EXPECT_TRUE(Toasted("Google play services not authenticate."));
  // The settings button, the prompt's button and a return to the dashboard try no more,
  // even once the folder could be written.
  services.gamesService.Configure(folder / "saves", folder / "leaderboard.json");
  // The folder is usable again from here on, so a further attempt would succeed and show up in the
  // checks below. What holds the later requests back is the remembered failure.
  Tap("setting");
  ASSERT_TRUE(RunUntil([] { return SettingUI::Inst != nullptr; }, 2));
  world.input.Tap(SettingUI::Inst->gplusButton->GetNode());
  Gs().AuthenticateGPG();
  Manager().WriteUpdateData();
  Run(0.5);
  // The one attempt counted is the failed one above; configuring the service again does not reset
  // the count.
  EXPECT_EQ(services.gamesService.SignInAttempts(), 1);
  EXPECT_FALSE(services.gamesService.IsSignedIn());
  EXPECT_NE(store.GetInt(keys::kPlayGames, 0), 1);
}

TEST_F(CloudSync, ASignInMarksThePlayerConnected) {
  SignInAndSync();
  EXPECT_TRUE(Manager().socialAuthenitcated());
  EXPECT_EQ(store.GetInt(keys::kPlayGames, 0), 1);
  EXPECT_TRUE(fs::exists(SavePath()));
}

// The service's debug log follows the ads' testing mode, which is off in play.
TEST_F(CloudSync, TheDebugLogListsEveryRequestOnlyInTestingMode) {
  ASSERT_NE(AdmobManagar::Inst, nullptr);
  ASSERT_FALSE(AdmobManagar::Inst->isTesting);
  eng::log::ClearCapture();
  SignInAndSync();
  EXPECT_EQ(eng::log::Captured().find("(debug)"), std::string::npos);
  // Set on the service itself, so this half checks what the debug log contains, not how the
  // testing mode switches it on. The player is still signed in, so WriteUpdatedScore is enough to
  // start the requests.
  services.gamesService.debugLogging = true;
  eng::log::ClearCapture();
  Manager().WriteUpdatedScore();
  Run(0.3);
  const std::string log = eng::log::Captured();
  for (const char* request :
       {"open saved game QuorvelCoinche", "read saved game QuorvelCoinche", "commit "})
    EXPECT_NE(log.find(std::string("games service (debug): ") + request), std::string::npos)
        << request;
}

TEST_F(CloudSync, WithoutAFolderTheGamesAppCountsAsMissing) {
  services.gamesService.Configure("", "");
  EXPECT_FALSE(Manager().IsGamesAppInstalled());
  Gs().AuthenticateGPG();
  Run(0.2);
  EXPECT_EQ(services.gamesService.SignInAttempts(), 0);
  // The key must be present, and the default of 1 below differs from the expected 0, so a value
  // that was never stored cannot pass for a recorded "not connected".
  EXPECT_TRUE(store.HasKey(keys::kPlayGames));
  EXPECT_EQ(store.GetInt(keys::kPlayGames, 1), 0);
  EXPECT_TRUE(Toasted("Google play services required for save your game progress & information."));
}

TEST_F(CloudSync, ARestoredProfileComesBackWithinTheWalletsBounds) {
  struct Case {
    int64_t chip;
    int32_t won;
    int64_t restoredChip;
    int32_t restoredWon;
    bool logged;
  };
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  // Negative coins and wins come back as 0 and are logged; a balance 10 below the top of the range
  // is legal and comes back unchanged, with nothing logged.
  const Case cases[] = {{-5000, -3, 0, 0, true}, {kMax - 10, 2, kMax - 10, 2, false}};
  bool signedIn = false;
  for (const Case& c : cases) {
    // Reset on every pass: the restore before it left 30 games played, and the next cloud profile,
    // also with 30, would only tie and not be restored.
    Gs().myProfile = Profile(1000, 1, 0);
    PlayerDetail cloud = Profile(c.chip, 30, c.won);
    cloud.highestChip = c.chip;
    WriteFile(SavePath(), Payload(cloud));
    eng::log::ClearCapture();
    if (signedIn) {
      Manager().WriteUpdatedScore();
      Run(0.3);
    } else {
      SignInAndSync();
      signedIn = true;
    }
    EXPECT_EQ(Gs().myProfile.chip, c.restoredChip) << c.chip;
    EXPECT_EQ(Gs().myProfile.highestChip, c.restoredChip) << c.chip;
    EXPECT_EQ(Gs().myProfile.gameWon, c.restoredWon) << c.chip;
    EXPECT_EQ(eng::log::Captured().find("is negative") != std::string::npos, c.logged) << c.chip;
    // A win on top of the restored balance holds at the top instead of wrapping.
    Gs().wallet.Credit(1000, "payout");
    EXPECT_GE(Gs().myProfile.chip, c.restoredChip) << c.chip;
    // The limit is compared by subtraction, because adding 1000 first could overflow in the test
    // itself. From 0 the credit gives 1000; from kMax - 10 it stops at kMax, so only 10 of the
    // 1000 coins fit.
    EXPECT_EQ(Gs().myProfile.chip, c.restoredChip > kMax - 1000 ? kMax : c.restoredChip + 1000)
        << c.chip;
  }
}

TEST_F(CloudSync, ARestoreThatArrivesAtTheTableWaitsUntilTheTableIsLeft) {
  const PlayerDetail cloud = Profile(900000, 50, 20, "Cloud");
  WriteFile(SavePath(), Payload(cloud));
  Tap("classic");
  // Waits until the game has been counted as well, so that the snapshot below is not taken before
  // the table's own change to the profile.
  ASSERT_TRUE(
      RunUntil([this] { return PlayUI::Inst != nullptr && Gs().myProfile.gamePlay == 1; }, 10));
  const PlayerDetail atTable = Gs().myProfile;
  SignInAndSync();  // from the table's own settings, say
  // The cloud's 50 games beat the single one played here, so the restore is due but held: neither
  // the profile nor the saved game may change while the table is up.
  EXPECT_TRUE(Manager().RestoreHeld());
  EXPECT_EQ(ToJson(Gs().myProfile), ToJson(atTable)) << "the profile the stake came from stays";
  EXPECT_EQ(ReadFile(SavePath()), Payload(cloud)) << "the saved game is not written over meanwhile";
  EXPECT_FALSE(Toasted(kRestored));
  Gs().LoadNextScene("Dashboard");
  // Both conditions matter: the held restore is expected only with the table gone and the
  // dashboard there to show its alert.
  ASSERT_TRUE(RunUntil([] { return DashboardUI::Inst != nullptr && PlayUI::Inst == nullptr; }, 5));
  Run(0.3);
  EXPECT_FALSE(Manager().RestoreHeld());
  EXPECT_EQ(Gs().myProfile.chip, cloud.chip);
  EXPECT_EQ(Gs().myProfile.gamePlay, cloud.gamePlay);
  EXPECT_TRUE(Toasted(kRestored));
  ASSERT_NE(AlertUI::Inst, nullptr);
  EXPECT_TRUE(Dash().GetNode()->IsAncestorOf(AlertUI::Inst->GetNode()));
  // Only now is the save written again, and it is compared with the profile as it stands after the
  // return, not with the cloud's earlier copy.
  EXPECT_EQ(ReadFile(SavePath()), Payload(Gs().myProfile));
}

TEST_F(CloudSync, TheBalanceTheAchievementsAndTheViewWhenSignedIn) {
  // Signed out: nothing is reported and the view is not offered.
  Dash().SetuserDetail();
  Tap("leaderboard");
  Run(0.1);
  EXPECT_TRUE(Toasted("Leaderboard not available. Please try again later"));
  EXPECT_EQ(LeaderboardUI::Inst, nullptr);
  // The service's file does not exist yet, which shows that the balance set on the dashboard while
  // signed out was not reported.
  EXPECT_FALSE(fs::exists(folder / "leaderboard.json"));

  SignInAndSync();
  // A higher balance followed by a lower one separates the two scores: the best stays at 80000
  // while the latest follows down to 60000.
  Gs().myProfile.chip = 80000;
  Dash().SetuserDetail();
  Gs().myProfile.chip = 60000;
  Dash().SetuserDetail();
  Manager().UnLockAchivement(GPGSIds::achievement_beginner);
  Manager().UnLockAchivement("");
  const LeaderboardScore score = services.gamesService.Score(GPGSIds::leaderboard_leaderboard);
  EXPECT_EQ(score.best, 80000);
  EXPECT_EQ(score.latest, 60000);
  EXPECT_TRUE(services.gamesService.Achievement(GPGSIds::achievement_beginner).unlocked);
  EXPECT_FALSE(services.gamesService.Achievement(GPGSIds::achievement_master).unlocked);

  // What the next run reads back from the file.
  LocalGamesService again;
  // A second service on the same paths shares no memory with the first, so whatever it knows must
  // have come from the file.
  again.Configure(folder / "saves", folder / "leaderboard.json");
  EXPECT_EQ(again.Score(GPGSIds::leaderboard_leaderboard).best, 80000);
  EXPECT_EQ(again.Achievement(GPGSIds::achievement_beginner).progress, 100);

  Tap("leaderboard");
  ASSERT_TRUE(RunUntil([] { return LeaderboardUI::Inst != nullptr; }, 1));
  Run(0.6);
  LeaderboardUI& v = *LeaderboardUI::Inst;
  EXPECT_EQ(v.bestText->GetText(), Gs().FormatNumber(80000));
  EXPECT_EQ(v.latestText->GetText(), Gs().FormatNumber(60000));
  world.input.Tap(v.achievementsTab->GetNode());
  EXPECT_EQ(v.TabShown(), 1);
  // Only the start is compared because an unlocked row may carry more text after the word; a
  // locked row must read exactly "LOCKED".
  EXPECT_EQ(v.rows[0].state->GetText().rfind("UNLOCKED", 0), 0u);
  EXPECT_EQ(v.rows[2].state->GetText(), "LOCKED");
  EXPECT_FALSE(v.rows[0].lock->ActiveSelf());
  EXPECT_TRUE(v.rows[2].lock->ActiveSelf());
  world.input.BackKey();
  ASSERT_TRUE(RunUntil([] { return LeaderboardUI::Inst == nullptr; }, 2))
      << "Escape closes the view";
}

}  // namespace
