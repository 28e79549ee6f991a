/*
 * Checks the game state object against an in-memory store: what it loads at its first frame, what
 * a save writes back, and its sounds, achievements, touch guard and toasts. Stored values have to
 * be in place before Launch, because the load happens in the one frame that Launch steps. After
 * that the tests call the object directly, or run the world's clock for what takes time, and read
 * the outcome from the store, the recorded sounds, the toasts and the analytics events.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/Analytics.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "state/GPGSIds.h"
#include "state/GS.h"

namespace {

// Compared as plain text with ToJson's result and with the stored value, so the order of the keys
// and the absence of spaces count too.
constexpr const char* kNewProfile =
    R"({"userId":0,"username":"Guest","chip":50000,"highestChip":0,"gamePlay":0,"gameWon":0,"isFBLogin":false})";

// The game state on a world with an in-memory store; Start runs at the first frame.
class GsTest : public ::testing::Test {
 protected:
  eng::World world;
  eng::MemoryStore store;
  eng::RecordingSoundPlayer sound;
  eng::FileAnalytics analytics{""};
  // Online: events are only passed on while the network is up.
  eng::DesktopDevice device{eng::DesktopDevice::Network::On};
  GS* gs = nullptr;

  GsTest() {
    device.launchLinks = false;
    world.device = &device;
    world.store = &store;
    world.sound = &sound;
    world.resources.SetRoot(COINCHE_ASSET_DIR);
  }
  void Launch() {
    GSAssets a;
    // The order gives the effect ids that PlaySFX takes: 0 is button, 1 is turn, 2 is coins.
    a.clips = {world.resources.LoadClip("Sounds/button"), world.resources.LoadClip("Sounds/turn"),
               world.resources.LoadClip("Sounds/coins")};
    gs = world.CreateNode("GS")->Add<GS>(a);
    // Set before the first step, because Start runs in that step and reports a damaged profile
    // through it.
    gs->analytics = &analytics;
    world.Step(1.0 / 60);
  }
};

TEST_F(GsTest, FirstRunIsAGuestAndWritesNothingUntilSaved) {
  Launch();
  EXPECT_EQ(ToJson(gs->myProfile), kNewProfile);
  EXPECT_TRUE(gs->isSoundOn);
  EXPECT_TRUE(gs->isVibrateOn);
  EXPECT_EQ(store.ToJson(), "{}");
  ASSERT_FALSE(gs->profileAvatars.empty());
  const int avatar = gs->profilePicIndex;
  gs->updatePrefsData(false);
  EXPECT_EQ(store.Flushed().at(keys::kMyProfile), eng::StoreValue(std::string(kNewProfile)));
  EXPECT_EQ(store.GetInt(keys::kProfilePicIndex, -1), avatar);
  EXPECT_FALSE(store.HasPendingWrites());
  // Saving twice writes the same values.
  std::string first = store.ToJson();
  gs->updatePrefsData(false);
  EXPECT_EQ(store.ToJson(), first);
}

TEST_F(GsTest, StoredProfileIsReadByKeyNameInAnyOrder) {
  // The chip count needs more than 32 bits, so a narrower read anywhere on the way would show.
  store.SetString(keys::kMyProfile,
                  R"({"gameWon":4,"chip":123456789012,"username":"Amélie","isFBLogin":true,"gamePlay":9,"userId":0,"highestChip":7})");
  store.SetInt(keys::kSound, 0);
  store.SetInt(keys::kVibrate, 2);  // anything but 1 is off
  store.Flush();
  Launch();
  EXPECT_EQ(gs->myProfile.username, "Amélie");
  EXPECT_EQ(gs->myProfile.chip, 123456789012);
  EXPECT_EQ(gs->myProfile.gamePlay, 9);
  EXPECT_EQ(gs->myProfile.gameWon, 4);
  EXPECT_TRUE(gs->myProfile.isFBLogin);
  EXPECT_FALSE(gs->isSoundOn);
  EXPECT_FALSE(gs->isVibrateOn);
  for (int id = 0; id < 3; ++id) gs->PlaySFX(id);
  EXPECT_TRUE(sound.played.empty());
}

TEST_F(GsTest, StoredProfileMissingAKeyKeepsTheRestAndTheNewProfileValue) {
  // highestChip and isFBLogin are left out; they have to come out as a new guest's 0 and false.
  store.SetString(keys::kMyProfile, R"({"userId":0,"username":"Zoé","chip":777,"gamePlay":3,"gameWon":1})");
  store.Flush();
  Launch();
  EXPECT_EQ(gs->myProfile.username, "Zoé");
  EXPECT_EQ(gs->myProfile.chip, 777);
  EXPECT_EQ(gs->myProfile.gamePlay, 3);
  EXPECT_EQ(gs->myProfile.gameWon, 1);
  EXPECT_EQ(gs->myProfile.highestChip, 0);
  EXPECT_FALSE(gs->myProfile.isFBLogin);
  EXPECT_TRUE(analytics.Events().empty()) << "a readable profile was reported as damaged";
  // The next save writes the whole record back.
  gs->updatePrefsData(false);
  EXPECT_EQ(store.GetString(keys::kMyProfile),
            R"({"userId":0,"username":"Zoé","chip":777,"highestChip":0,"gamePlay":3,"gameWon":1,"isFBLogin":false})");
}

TEST_F(GsTest, TruncatedProfileGivesAFreshGuestAndTheAnalyticsEvent) {
  // Forty characters end at "chip":50, inside the number 50000 and before the closing brace, so
  // the text is no valid JSON.
  std::string damaged = std::string(kNewProfile).substr(0, 40);
  store.SetString(keys::kMyProfile, damaged);
  store.Flush();
  Launch();
  EXPECT_EQ(ToJson(gs->myProfile), kNewProfile);
  ASSERT_EQ(analytics.Events().size(), 1u);
  EXPECT_EQ(analytics.Events()[0], "ProfileSearilizationException");
  // Left as it was until the next save replaces it.
  EXPECT_EQ(store.GetString(keys::kMyProfile), damaged);
  gs->updatePrefsData(false);
  EXPECT_EQ(store.GetString(keys::kMyProfile), kNewProfile);
}

TEST_F(GsTest, NameWithBrokenUtf8StillSavesAndReadsBack) {
  Launch();
  gs->myProfile.username = "Ren\xC3";  // a two-byte character cut in half
  ASSERT_NO_THROW(gs->updatePrefsData(false));
  auto back = PlayerDetailFromJson(store.GetString(keys::kMyProfile));
  ASSERT_TRUE(back.has_value());
  // The lone lead byte C3 comes back as U+FFFD, the replacement character, whose UTF-8 bytes are
  // EF BF BD.
  EXPECT_EQ(back->username, "Ren\xEF\xBF\xBD");
  EXPECT_EQ(back->chip, 50000);
}

TEST_F(GsTest, AvatarIndexOutsideTheListWrapsIntoIt) {
  store.SetInt(keys::kProfilePicIndex, 1000003);
  store.Flush();
  Launch();
  const int n = static_cast<int>(gs->profileAvatars.size());
  ASSERT_GT(n, 0);
  EXPECT_EQ(gs->profilePicIndex, 1000003 % n);
  EXPECT_EQ(gs->profile_pic, gs->profileAvatars[gs->profilePicIndex]);
  EXPECT_EQ(gs->myProfile.getUserProfilePicture(), gs->profile_pic);
}

// A switch is on only when stored as 1, and each is stored from its own switch.
TEST_F(GsTest, EachSwitchIsOnOnlyAtOneAndIsStoredFromItself) {
  struct Case {
    int sound, vibrate;
  };
  // Each pair has just one switch at 1, so reading or saving one under the other's key fails. The
  // 2 and -1 catch a switch that is taken as on for any nonzero value.
  for (const Case c : {Case{2, 1}, Case{1, 2}, Case{1, 0}, Case{0, 1}, Case{-1, 1}, Case{1, -1}}) {
    SCOPED_TRACE("sound " + std::to_string(c.sound) + ", vibrate " + std::to_string(c.vibrate));
    eng::World w;
    eng::MemoryStore st;
    w.store = &st;
    w.device = &device;
    w.resources.SetRoot(COINCHE_ASSET_DIR);
    st.SetInt(keys::kSound, c.sound);
    st.SetInt(keys::kVibrate, c.vibrate);
    st.Flush();
    GS* g = w.CreateNode("GS")->Add<GS>(GSAssets{});
    g->analytics = &analytics;
    w.Step(1.0 / 60);
    EXPECT_EQ(g->isSoundOn, c.sound == 1);
    EXPECT_EQ(g->isVibrateOn, c.vibrate == 1);
    // Saved back, each key holds its own switch.
    g->updatePrefsData(false);
    // The default -9 matches neither result, so a key the save left out fails as well.
    EXPECT_EQ(st.GetInt(keys::kSound, -9), c.sound == 1 ? 1 : 0);
    EXPECT_EQ(st.GetInt(keys::kVibrate, -9), c.vibrate == 1 ? 1 : 0);
  }
}

// With no profile avatars at all a stored index stays as it is and no picture is taken.
TEST_F(GsTest, NoAvatarsAtAllLeaveTheStoredIndexAndNoPicture) {
  // The process id keeps test processes that run side by side out of each other's folder.
  const std::filesystem::path empty =
      std::filesystem::temp_directory_path() / ("coinche_no_avatars_" + std::to_string(::getpid()));
  std::filesystem::create_directories(empty);
  world.resources.SetRoot(empty.string());
  store.SetInt(keys::kProfilePicIndex, 5);
  store.Flush();
  Launch();
  EXPECT_TRUE(gs->profileAvatars.empty());
  // A count of zero leaves nothing to wrap by: 5 % 0 is undefined in C++, so the index has to skip
  // the remainder.
  EXPECT_EQ(gs->profilePicIndex, 5);
  EXPECT_EQ(gs->profile_pic, nullptr);
  std::filesystem::remove_all(empty);
}

TEST_F(GsTest, SoundEffectsPlayByIdWhenOn) {
  Launch();
  gs->PlaySFX(2);
  gs->PlaySFX(0);
  gs->PlaySFX(7);  // no such effect: nothing
  EXPECT_EQ(sound.played, (std::vector<std::string>{"coins", "button"}));
}

TEST_F(GsTest, AchievementForTheWinCount) {
  Launch();
  struct Case {
    int won;
    std::string id;
  };
  // 2 and 3, 5 and 6, and 20 and 21 stand on either side of a change, so a limit moved by one
  // there fails. An empty id means no achievement yet.
  const Case cases[] = {{0, ""},
                        {2, ""},
                        {3, GPGSIds::achievement_beginner},
                        {5, GPGSIds::achievement_beginner},
                        {6, GPGSIds::achievement_intermediate},
                        {11, GPGSIds::achievement_master},
                        {16, GPGSIds::achievement_intermediate_master},
                        {20, GPGSIds::achievement_intermediate_master},
                        {21, GPGSIds::achievement_king}};
  for (const Case& c : cases) {
    gs->myProfile.gameWon = c.won;
    EXPECT_EQ(gs->FetchUnloackedAchiecvement(), c.id) << c.won;
  }
}

TEST_F(GsTest, TouchGuardLastsHalfASecond) {
  Launch();
  gs->TouchDisable();
  // The flag is true while the guard holds and turns false when it ends. The checks at 0.45 s and
  // 0.55 s leave a few frames of room around the half second.
  EXPECT_TRUE(gs->touchEnable);
  world.RunFor(0.45);
  EXPECT_TRUE(gs->touchEnable);
  world.RunFor(0.1);
  EXPECT_FALSE(gs->touchEnable);
}

TEST_F(GsTest, CoinsToastAfterItsWait) {
  Launch();
  gs->StartSequence(gs->ShowCustomToastMessage(1500, 1.0f));
  // The sequence moves on with the world's clock: nothing at 0.9 s, the toast by 1.1 s, around the
  // wait of 1.0 s.
  world.RunFor(0.9);
  EXPECT_TRUE(world.Toasts().empty());
  world.RunFor(0.2);
  ASSERT_EQ(world.Toasts().size(), 1u);
  EXPECT_EQ(world.Toasts()[0].text, "1500 coins added to your account.");
  EXPECT_EQ(sound.played.back(), "coins");
}

}  // namespace
