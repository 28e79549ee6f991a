// The settings screen from the dashboard and from the table: the switches
// acting at once on the effect player and the vibration and stored on close,
// the games-service caption following the stored sign-in, the version line
// and the banner hidden while it is up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/AdmobManagar.h"
#include "scenarios/AppFixture.h"
#include "scenarios/TempFolder.h"
#include "scenarios/TableFixture.h"
#include "screens/SettingUI.h"

namespace {

// Remembers every banner request, in order.
struct BannerWatch : quiet::Advertising {
  // True asks for the banner and false hides it, so opening and closing the screen should record
  // false, then true.
  void HideShowBanner(bool show) override { calls.push_back(show); }
  std::vector<bool> calls;
};

// Open and Close each wait for their fade to end, so a test can reopen the screen and see what it
// kept. Ui() needs the screen to be up.
class Setting : public AppFixture {
 protected:
  SettingUI& Open() {
    Tap("setting");
    Run(1.2);
    EXPECT_NE(SettingUI::Inst, nullptr);
    return *SettingUI::Inst;
  }
  SettingUI& Ui() { return *SettingUI::Inst; }
  void Press(eng::Button* b) {
    world.input.Tap(b->GetNode());
    world.Step(1.0 / 60);
  }
  // ASSERT works only in functions that return void, which is why Open uses EXPECT. A failure here
  // leaves Close but not the test that called it.
  void Close() {
    Press(Ui().closeButton);
    Run(0.4);
    ASSERT_EQ(SettingUI::Inst, nullptr);
  }
  // Throws when the key was never flushed, so tests that expect no value count the key instead.
  int Flushed(const char* key) const { return std::get<int>(store.Flushed().at(key)); }
};

TEST_F(Setting, SwitchesActAtOnceAndAreStoredOnClose) {
  StartLobby();
  Open();
  EXPECT_TRUE(Ui().SoundOnOff->ActiveSelf());
  EXPECT_TRUE(Ui().VibrateOnOff->ActiveSelf());

  Press(Ui().soundButton);
  EXPECT_FALSE(Gs().isSoundOn);
  EXPECT_FALSE(Ui().SoundOnOff->ActiveSelf());
  EXPECT_TRUE(sound.Muted()) << "the effect player still plays";
  // Counted after the press, so that any sound of the button itself stays out of the comparison.
  const size_t played = sound.played.size();
  Gs().PlaySFX(0);
  EXPECT_EQ(sound.played.size(), played);

  // Taken before the press and used again at the end: switching off adds no buzz, closing and
  // reopening add none, and switching on adds exactly one.
  const int buzzes = vibration.count;
  Press(Ui().vibrateButton);
  EXPECT_FALSE(Gs().isVibrateOn);
  EXPECT_FALSE(Ui().VibrateOnOff->ActiveSelf());
  EXPECT_EQ(vibration.count, buzzes) << "switching vibration off vibrates";
  // The switches act at once but are written on closing, so the store is read only after this.
  Close();
  EXPECT_EQ(Flushed(keys::kSound), 0);
  EXPECT_EQ(Flushed(keys::kVibrate), 0);

  // Reopened, it shows them as they were left; switched back, they work again.
  Open();
  EXPECT_FALSE(Ui().SoundOnOff->ActiveSelf());
  EXPECT_FALSE(Ui().VibrateOnOff->ActiveSelf());
  Press(Ui().soundButton);
  Press(Ui().vibrateButton);
  EXPECT_FALSE(sound.Muted());
  EXPECT_TRUE(Ui().SoundOnOff->ActiveSelf());
  EXPECT_EQ(vibration.count, buzzes + 1) << "switching vibration on gives no buzz";
  Close();
  EXPECT_EQ(Flushed(keys::kSound), 1);
  EXPECT_EQ(Flushed(keys::kVibrate), 1);
}

TEST_F(Setting, TheSpeedStepsRoundAndIsStoredOnlyOnceChosen) {
  StartLobby();
  Open();
  Close();
  // Opening and closing without a choice must leave the key absent, not write the default.
  EXPECT_EQ(store.Flushed().count(keys::kSpeed), 0u) << "a speed nobody chose was stored";

  Open();
  EXPECT_EQ(Ui().speedText->GetText(), "Normal");
  // The speeds form a ring of three starting from Normal, so five presses pass through Normal once
  // and stop on Fastest, which is stored as 2.
  const char* steps[] = {"Fast", "Fastest", "Normal", "Fast", "Fastest"};
  for (const char* name : steps) {
    Press(Ui().speedButton);
    EXPECT_EQ(Ui().speedText->GetText(), name);
  }
  EXPECT_EQ(Gs().gameSpeed, GameSpeed::Fastest);
  // The chosen speed is kept for the table; the clock of the lobby stays at 1.
  EXPECT_FLOAT_EQ(world.clock.TimeScale(), 1.f) << "the lobby sped up";
  Close();
  EXPECT_EQ(Flushed(keys::kSpeed), 2);
  Open();
  EXPECT_EQ(Ui().speedText->GetText(), "Fastest") << "reopened, it forgot the speed";
  Press(Ui().speedButton);
  Close();
  // Normal is the default, yet its 0 must be written, or the 2 stored earlier would come back at
  // the next start.
  EXPECT_EQ(Flushed(keys::kSpeed), 0) << "back to Normal, the choice is still stored";
}

TEST_F(Setting, TheRobotsStepRoundAndAreStoredOnlyOnceChosen) {
  StartLobby();
  Open();
  EXPECT_EQ(Ui().robotsText->GetText(), "Classic");
  Close();
  EXPECT_EQ(store.Flushed().count(keys::kRobots), 0u) << "robots nobody chose were stored";

  Open();
  // Same ring as the speeds: from Classic, five presses go once round and end on Expert, stored as
  // 2.
  for (const char* name : {"Fair", "Expert", "Classic", "Fair", "Expert"}) {
    Press(Ui().robotsButton);
    EXPECT_EQ(Ui().robotsText->GetText(), name);
  }
  EXPECT_EQ(Gs().robotLevel, RobotLevel::Expert);
  Close();
  EXPECT_EQ(Flushed(keys::kRobots), 2);
  Open();
  EXPECT_EQ(Ui().robotsText->GetText(), "Expert") << "reopened, it forgot the robots";
  Press(Ui().robotsButton);
  Close();
  EXPECT_EQ(Flushed(keys::kRobots), 0) << "back to Classic, the choice is still stored";
}

TEST_F(Setting, AStoredSwitchOffMutesThePlayerFromTheStart) {
  // Stored and flushed before StartLobby, so the game finds it as a choice from an earlier run.
  // The player must be mute before the settings are ever opened.
  store.SetInt(keys::kSound, 0);
  store.Flush();
  StartLobby();
  EXPECT_TRUE(sound.Muted());
  Open();
  EXPECT_FALSE(Ui().SoundOnOff->ActiveSelf());
  Press(Ui().soundButton);
  EXPECT_FALSE(sound.Muted());
}

TEST_F(Setting, TheCaptionFollowsTheStoredSignInWithinASecond) {
  StartLobby();
  Open();
  EXPECT_EQ(Ui().gPlusText->GetText(), "CONNECT");
  // Written straight to the store, so the screen gets no press to react to and has to notice by
  // itself. The 1.05 s wait allows it a full second and a little over.
  store.SetInt(keys::kPlayGames, 1);  // the games service signs in elsewhere
  Run(1.05);
  EXPECT_EQ(Ui().gPlusText->GetText(), "CONNECTED");
  // Pressed while connected, it disconnects and says so.
  Press(Ui().gplusButton);
  // Unlike the switches, the sign-in state is written by the press itself, with the screen still
  // open.
  EXPECT_EQ(Flushed(keys::kPlayGames), 0);
  Run(1.05);
  EXPECT_EQ(Ui().gPlusText->GetText(), "CONNECT");
  // Offline, a press only tries: nothing signs in.
  Press(Ui().gplusButton);
  Run(0.1);
  EXPECT_FALSE(services.gamesService.IsSignedIn());
  EXPECT_EQ(Ui().gPlusText->GetText(), "CONNECT");
}

TEST_F(Setting, OnlineTheButtonSignsInAndTheCaptionSaysConnected) {
  // The games service keeps its saves and leaderboard in here, so the folder has to last as long
  // as the test.
  TempFolder saves;
  Online();
  StartLobby();
  // Given after the first-start check, which would otherwise sign in or ask first.
  services.gamesService.Configure(saves / "saves", saves / "leaderboard.json");
  Open();
  Press(Ui().gplusButton);
  Run(1.05);
  EXPECT_TRUE(services.gamesService.IsSignedIn());
  // Read while the screen is still open: signing in, like disconnecting, is stored without waiting
  // for a close.
  EXPECT_EQ(Flushed(keys::kPlayGames), 1);
  EXPECT_EQ(Ui().gPlusText->GetText(), "CONNECTED");
}

TEST_F(Setting, TheVersionLineAndTheBannerHiddenWhileOpen) {
  StartLobby();
  BannerWatch banner;
  // Hooked in after StartLobby, so requests made while the lobby starts are not recorded.
  Gs().hooks.advertising = &banner;
  Open();
  EXPECT_EQ(Ui().version->GetText(), "Version : " + device.Version());
  EXPECT_EQ(banner.calls, std::vector<bool>{false});
  world.input.BackKey();  // Escape closes it like the close button
  world.Step(1.0 / 60);
  ASSERT_NE(SettingUI::Inst, nullptr);
  EXPECT_FALSE(Ui().settingOBJ->interactable);
  // One frame after Escape the panel is still fading, so only the hide from opening may be on
  // record; the show follows when the screen has gone.
  EXPECT_EQ(banner.calls.size(), 1u) << "the banner is back before the panel has faded";
  Run(0.35);
  EXPECT_EQ(SettingUI::Inst, nullptr);
  // The extra brackets are needed because the macro would otherwise split its arguments at the
  // comma in the list.
  EXPECT_EQ(banner.calls, (std::vector<bool>{false, true}));
  EXPECT_EQ(world.screens.TopName(), "Dashboard");
  // The recorder is a local variable, so the hook gets its usual target back before the test ends.
  Gs().hooks.advertising = AdmobManagar::Inst;
}

class SettingAtTable : public TableFixture {
 protected:
  SettingAtTable() { online_.launchLinks = false; }
  // A banner that has not been created counts as down, so this can be asked at any moment.
  static bool BannerUp() { return houseads::HouseBanner::Inst && houseads::HouseBanner::Inst->GetNode()->ActiveSelf(); }
  // Online, the table asks for its banner.
  eng::DesktopDevice online_{eng::DesktopDevice::Network::On};
};

TEST_F(SettingAtTable, TheTablesButtonOpensItAndTheBannerComesBack) {
  // Set before StartTable, because the table must find itself online when it asks for its banner.
  world.device = &online_;
  StartTable(3);
  eng::Node* button = Play().GetNode()->Find("Setting");
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->ActiveInHierarchy()) << "the table offers no settings";
  Run(1.0);  // the banner loads
  ASSERT_TRUE(BannerUp());
  world.input.Tap(button);
  Run(1.0);
  ASSERT_NE(SettingUI::Inst, nullptr);
  EXPECT_EQ(world.screens.TopName(), "SettingUI");
  EXPECT_FALSE(BannerUp());
  world.input.Tap(SettingUI::Inst->soundButton->GetNode());
  world.Step(1.0 / 60);
  EXPECT_TRUE(sound.Muted());
  world.input.BackKey();
  Run(0.4);
  EXPECT_EQ(SettingUI::Inst, nullptr);
  EXPECT_EQ(world.screens.TopName(), "PlayUI");
  EXPECT_TRUE(BannerUp());
  // Closing at the table stores the switch just as closing over the dashboard does.
  EXPECT_EQ(std::get<int>(store.Flushed().at(keys::kSound)), 0);
}

TEST_F(SettingAtTable, TheSpeedActsOnTheTableAtOnce) {
  StartTable(3);
  world.input.Tap(Play().GetNode()->Find("Setting"));
  Run(1.0);
  ASSERT_NE(SettingUI::Inst, nullptr);
  world.input.Tap(SettingUI::Inst->speedButton->GetNode());
  world.Step(1.0 / 60);
  // One press goes from Normal to Fast, which doubles the clock while the settings are still open;
  // in the lobby the same press leaves it at 1.
  EXPECT_FLOAT_EQ(world.clock.TimeScale(), 2.f);
}

}  // namespace
