// The dashboard's ways to play and menu: quick play's stake, the balance
// every way to play needs, one launch however fast the taps come, the badge
// of quests waiting, and the way out.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

#include "quests/QuestManager.h"
#include "scenarios/AppFixture.h"
#include "screens/AlertUI.h"
#include "screens/HelpUI.h"
#include "state/GameLog.h"
#include "table/PlayUI.h"

namespace {

// Launches() stays at 0 until CountLaunches() has hooked the world's scene callback, so a test
// that expects no launch proves something only if it calls CountLaunches() before the taps.
class Dashboard : public AppFixture {
 protected:
  int Launches() const { return launches_; }
  void CountLaunches() {
    // The comparison adds 1 for a "Play" scene and 0 for any other, so returning to the dashboard
    // would not count.
    world.onSceneLoaded = [this](const std::string& name) { launches_ += name == "Play"; };
  }
  // Needs the quest manager to exist, so call it after the lobby has started. Without a daily play
  // quest it gives -1 both before and after, and a check for "one more than before" then fails
  // instead of passing unnoticed.
  int PlayedQuest() const {
    for (const Quest& q : QuestManager::Inst->DailyQuests)
      if (q.questType == QuestType::_PlayGame) return static_cast<int>(q.AchievedValue);
    return -1;
  }
  int launches_ = 0;
};

// Below means strictly below: 5000 coins stay at 500 because a fifth is exactly 1000, while 5001
// moves up to 1000. At the ends the rule gives way to the table's limits: 500 coins still get the
// 500 stake, and 900000000 get no more than 200000.
TEST_F(Dashboard, QuickPlayStakesTheLargestStakeBelowAFifthOfTheBalance) {
  StartLobby();
  struct Case {
    int64_t chip, stake;
  };
  // Either side of each five-fold boundary.
  const Case cases[] = {{500, 500},        {5000, 500},        {5001, 1000},     {10000, 1000},
                        {10001, 2000},     {15000, 2000},      {15001, 3000},    {25000, 3000},
                        {25001, 5000},     {37500, 5000},      {37501, 7500},    {50000, 7500},
                        {50001, 10000},    {125000, 10000},    {125001, 25000},  {250000, 25000},
                        {250001, 50000},   {375000, 50000},    {375001, 75000},  {500000, 75000},
                        {500001, 100000},  {750000, 100000},   {750001, 150000}, {1000000, 150000},
                        {1000001, 200000}, {900000000, 200000}};
  for (const Case& c : cases) {
    Gs().myProfile.chip = c.chip;
    // The function returns an index into _BetValues, not an amount of coins.
    EXPECT_EQ(Gs()._BetValues[Dash().fetchAutoassignChipToPlay()], c.stake) << c.chip << " coins";
  }
}

// A new player has 50000 coins. Five times 7500 is 37500, which is below that, but five times
// 10000 is exactly 50000, so the 10000 stake is not yet reached.
TEST_F(Dashboard, PlayNowWithANewPlayersCoinsSitsAtSevenThousandFiveHundredToAThousand) {
  StartLobby();
  CountLaunches();
  Tap("classic");
  ASSERT_TRUE(RunUntil([] { return PlayUI::Inst != nullptr; }, 5));
  EXPECT_EQ(Gs()._tableInfo.boot_amount, 7500);
  EXPECT_EQ(Gs()._tableInfo.scorePoint, 1000);
  EXPECT_EQ(Launches(), 1);
}

struct Poor {
  const char* way;
  const char* message;
};

class BalanceBelowEveryStake : public Dashboard, public ::testing::WithParamInterface<Poor> {};

TEST_P(BalanceBelowEveryStake, GetsTheAlertAndLaunchesNothing) {
  // One coin short of the smallest stake, 500. It is stored before the lobby starts so that the
  // game loads it as the player's balance.
  StoreBalance(499);
  StartLobby();
  CountLaunches();
  Tap(GetParam().way);
  Run(0.1);
  Tap(GetParam().way);  // a second tap while the alert comes up opens no second alert
  Run(1.0);
  ASSERT_NE(AlertUI::Inst, nullptr);
  EXPECT_EQ(AlertUI::Inst->Title->GetText(), "Alert");
  // rfind with position 0 matches only at the start, so this is a prefix test: the alert may add
  // more text after the message.
  EXPECT_EQ(AlertUI::Inst->Msg->GetText().rfind(GetParam().message, 0), 0u)
      << AlertUI::Inst->Msg->GetText();
  EXPECT_TRUE(AlertUI::Inst->ButtonObjs[4]->GetNode()->ActiveSelf()) << "no free-coins choice";
  const auto names = world.screens.Names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "NoCoinsAlert"), 1);
  // The extra wait gives a delayed launch time to show up before the count is read.
  Run(3.0);
  EXPECT_EQ(Launches(), 0);
  EXPECT_EQ(Gs().myProfile.chip, 499);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, BalanceBelowEveryStake,
    ::testing::Values(Poor{"classic", "You do not have enough coins to PLAY!"},
                      Poor{"playtable", "You do not have enough coins to create Private Table!"},
                      Poor{"privatetable",
                           "You do not have enough coins to create Private Table!"}));

// 500 is not below a fifth of 500, so this player depends on the fallback to the smallest stake.
// The balance check must also accept equality.
TEST_F(Dashboard, ExactlyTheSmallestStakeCanPlay) {
  StoreBalance(500);
  StartLobby();
  CountLaunches();
  Tap("classic");
  ASSERT_TRUE(RunUntil([] { return PlayUI::Inst != nullptr; }, 5));
  EXPECT_EQ(Gs()._tableInfo.boot_amount, 500);
}

// Taps this close together on "Play Now" are one tap: one table, one game counted.
class DoubleTap : public Dashboard, public ::testing::WithParamInterface<double> {};

TEST_P(DoubleTap, OnPlayNowLaunchesOnce) {
  StartLobby();
  CountLaunches();
  const int playedBefore = PlayedQuest();
  Tap("classic");
  if (GetParam() > 0) Run(GetParam());
  Tap("classic");
  ASSERT_TRUE(RunUntil([] { return PlayUI::Inst != nullptr; }, 5));
  // The first table is already up here; two more seconds would let a queued second load arrive and
  // be counted.
  Run(2.0);
  EXPECT_EQ(Launches(), 1);
  EXPECT_EQ(PlayedQuest(), playedBefore + 1);
}

// In one frame, after a few frames, and after the touch guard has let go but the table is still
// loading.
INSTANTIATE_TEST_SUITE_P(Gaps, DoubleTap, ::testing::Values(0.0, 0.1, 0.55));

// Calls the launch directly, past the buttons and their touch guard, so the loading state itself
// has to refuse the second call. The first stake, 500, must survive.
TEST_F(Dashboard, ASecondLaunchWhileOneIsLoadingIsIgnored) {
  StartLobby();
  CountLaunches();
  Gs().LoadGameWithTableInfo(500);
  Gs().LoadGameWithTableInfo(1000);
  ASSERT_TRUE(RunUntil([] { return PlayUI::Inst != nullptr; }, 5));
  Run(2.0);
  EXPECT_EQ(Launches(), 1);
  EXPECT_EQ(Gs()._tableInfo.boot_amount, 500);
}

TEST_F(Dashboard, TheQuestBadgeFollowsEveryQuestUpdate) {
  StartLobby();
  // The badge is the parent node of the count text, and it is the parent that is shown and hidden.
  eng::Node* badge = Dash().questCountTxt->GetNode()->Parent();
  // The daily share quest wants ten shares; the badge shows up with the tenth.
  for (int i = 0; i < 9; ++i) Tap("share");
  // Nine shares out of ten leave the quest unfinished. The taps come with no wait between them,
  // and each must count for the tenth to finish it.
  EXPECT_FALSE(badge->ActiveSelf());
  Tap("share");
  EXPECT_TRUE(badge->ActiveSelf());
  EXPECT_EQ(Dash().questCountTxt->GetText(), "1");
}

TEST_F(Dashboard, EscapeLeavesTheGameWithEverythingStored) {
  StartLobby();
  // The first bonus interval is 60 seconds, so 61 is enough for the button to arm.
  ASSERT_TRUE(RunUntil([this] { return Dash().isopen; }, 61));
  Tap("bonus");
  world.input.BackKey();
  world.Step(1.0 / 60);
  EXPECT_TRUE(world.QuitRequested());
  EXPECT_EQ(world.ExitCode(), 0);
  // 50000 starting coins plus the first bonus of 100. No time passes between the collection and
  // the back key, so the credit must already be stored when the game quits.
  EXPECT_EQ(StoredChip(), 50100);
}

}  // namespace

namespace {

struct PopupWay {
  const char* way;
  const char* screen;
};

class DoubleTapPopup : public Dashboard, public ::testing::WithParamInterface<PopupWay> {};

TEST_P(DoubleTapPopup, OpensOneCopy) {
  StartLobby();
  Tap(GetParam().way);
  Tap(GetParam().way);
  Run(1.0);
  const auto names = world.screens.Names();
  EXPECT_EQ(std::count(names.begin(), names.end(), GetParam().screen), 1);
  // The pop-up takes one of the two places, so this also fails if a different extra screen opens.
  EXPECT_EQ(names.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Ways, DoubleTapPopup,
                         ::testing::Values(PopupWay{"playtable", "PlayTableUI"},
                                           PopupWay{"privatetable", "PrivateUI"}));

}  // namespace

namespace {

// A games service whose app is on the device, and which counts its sign-ins.
struct InstalledGames : IGamesServiceManager {
  // Only counts the call and reports no result back, so the tests see that a sign-in was
  // requested, not what follows from it.
  void AuthenticateGplusService() override { ++signIns; }
  void UnLockAchivement(const std::string&) override {}
  bool IsGamesAppInstalled() override { return true; }
  int signIns = 0;
};

// A browser that cannot be started, or whose opener finds none.
class NoBrowser : public eng::DesktopDevice {
 public:
  NoBrowser(bool startFails, std::optional<bool> answer)
      : DesktopDevice(Network::Off), startFails_(startFails), answer_(answer) {
    launchLinks = false;
  }
  bool OpenLink(const std::string& url) override { return DesktopDevice::OpenLink(url) && !startFails_; }
  std::optional<bool> LinkOpened() override {
    // Still deciding for a moment, as a real opener is.
    return ++asked_ < 3 ? std::nullopt : answer_;
  }

 private:
  bool startFails_;
  std::optional<bool> answer_;
  int asked_ = 0;
};

bool Toasted(const eng::World& w, const std::string& text) {
  for (const eng::Toast& t : w.Toasts())
    if (t.text == text) return true;
  return false;
}

// "Rate us" and "More games" open pages that ship with the game, installed
// beside its art; Share's text leaves a space before the address.
TEST_F(Dashboard, RateUsAndMoreGamesOpenTheGamesOwnPagesAndShareSpacesItsAddress) {
  std::string clipboard;
  device.setClipboard = [&](const std::string& s) { clipboard = s; };
  StartLobby();
  Tap("rate");
  Tap("moregame");
  ASSERT_EQ(device.openedLinks.size(), 2u);
  const char* anchors[] = {"rate", "games"};
  for (int i = 0; i < 2; ++i) {
    const std::string& url = device.openedLinks[static_cast<size_t>(i)];
    SCOPED_TRACE(url);
    ASSERT_EQ(url.rfind("file://", 0), 0u);
    const std::string path = url.substr(7, url.find('#') - 7);
    EXPECT_EQ(url.substr(url.find('#') + 1), anchors[i]);
    std::ifstream page(path);
    ASSERT_TRUE(page.good()) << "no page at " << path;
    const std::string html((std::istreambuf_iterator<char>(page)), {});
    EXPECT_NE(html.find(std::string("id=\"") + anchors[i] + "\""), std::string::npos);
  }
  Run(1.0);
  EXPECT_FALSE(Toasted(world, GS::kNoBrowser));
  Tap("share");
  EXPECT_NE(clipboard.find(Gs()._shareTxt + " " + Gs().androidAppLink), std::string::npos) << clipboard;
}

TEST_F(Dashboard, ThePlayerIsToldWhenNoBrowserCouldBeOpened) {
  struct Case {
    const char* name;
    bool startFails;
    std::optional<bool> answer;
    bool told;
  };
  const Case cases[] = {{"no opener at all", true, true, true},
                        {"the opener found no browser", false, false, true},
                        {"a browser took it", false, true, false},
                        {"the opener is still busy", false, std::nullopt, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessWorld h;
    NoBrowser browser(c.startFails, c.answer);
    h.world.device = &browser;
    h.world.Seed(1);
    RunOptions opt;
    opt.headless = true;
    coinche::Boot(h.world, h.services, opt);
    ASSERT_TRUE(h.world.RunUntil([] { return DashboardUI::Inst != nullptr; }, 10));
    h.world.Step(1.0 / 60);
    h.world.input.Tap(DashboardUI::Inst->ButtonFor("rate")->GetNode());
    h.world.RunFor(1.5);  // the opener's answer comes within it; the toast stays 3.5 s
    EXPECT_EQ(Toasted(h.world, GS::kNoBrowser), c.told);
  }
}

// The sign-in control of the dashboard starts a sign-in: without the games
// app it says what the service needs.
TEST_F(Dashboard, TheSignInControlStartsASignIn) {
  Online();
  StartLobby();
  ASSERT_NE(Dash().signInButton, nullptr);
  EXPECT_TRUE(Dash().signInButton->GetNode()->ActiveInHierarchy());
  world.input.Tap(Dash().signInButton->GetNode());
  Run(0.6);
  EXPECT_TRUE(Toasted(world, "Google play services required for save your game progress & information."));
  EXPECT_EQ(store.GetInt(keys::kPlayGames, -1), 0);
  EXPECT_TRUE(Dash().signInButton->GetNode()->ActiveInHierarchy()) << "not signed in: it stays";
}

class FirstStart : public Dashboard {
 protected:
  // Boots with the games app installed and waits for the dashboard.
  void StartInstalled() {
    Online();
    onlineDevice.launchLinks = false;
    world.Seed(1);
    RunOptions opt;
    opt.headless = true;
    coinche::Boot(world, services, opt);
    // The hook can be set only once Boot has created GS, and it must be in place before the
    // dashboard appears, which is why the boot steps are written out here. It holds the address of
    // the fixture's own member.
    GS::Inst->hooks.gamesService = &games;
    ASSERT_TRUE(RunUntil([] { return DashboardUI::Inst != nullptr; }, 10));
    world.Step(1.0 / 60);
  }
  InstalledGames games;
};

TEST_F(FirstStart, WithTheGamesAppTheFirstLaunchOffersTheSignInOnce) {
  StartInstalled();
  Run(1.0);
  ASSERT_NE(AlertUI::Inst, nullptr);
  EXPECT_EQ(AlertUI::Inst->Title->GetText(), "SignIn Alert");
  EXPECT_TRUE(AlertUI::Inst->ButtonObjs[5]->GetNode()->ActiveSelf());
  EXPECT_TRUE(AlertUI::Inst->ButtonObjs[6]->GetNode()->ActiveSelf());
  // The mark is stored when the offer appears, without waiting for an answer; no sign-in is
  // requested until the player chooses.
  EXPECT_EQ(store.GetInt(keys::kFirstInstall, 0), 1);
  EXPECT_EQ(games.signIns, 0);
}

TEST_F(FirstStart, WithTheGamesAppALaterLaunchSignsInWithoutAsking) {
  // Setting the mark before the boot makes this a later launch.
  store.SetInt(keys::kFirstInstall, 1);
  StartInstalled();
  Run(1.0);
  EXPECT_EQ(AlertUI::Inst, nullptr);
  EXPECT_EQ(games.signIns, 1);
}

TEST(FirstStartWithoutTheGamesApp, TheReminderComesEveryFifthLaunch) {
  struct Case {
    int count;
    bool toast;
  };
  // The reminder comes when the stored count is a multiple of five, zero included: 0, 5 and 10
  // show it, 1 and 4 do not.
  for (const Case c :
       {Case{0, true}, Case{1, false}, Case{4, false}, Case{5, true}, Case{10, true}}) {
    // The first dashboard of a launch, on a world of its own.
    HeadlessWorld h;
    h.store.SetInt(keys::kGplusCount, c.count);
    h.world.Seed(1);
    RunOptions opt;
    opt.headless = true;
    coinche::Boot(h.world, h.services, opt);
    ASSERT_TRUE(h.world.RunUntil([] { return DashboardUI::Inst != nullptr; }, 10));
    h.world.Step(1.0 / 60);
    bool shown = false;
    // Other toasts may be up at the same time, so one match among them is enough.
    for (const eng::Toast& t : h.world.Toasts())
      shown |= t.text == "Google play games required for save your game progress and data.";
    EXPECT_EQ(shown, c.toast) << c.count;
    // The count goes up by one with or without the toast: a launch that reads 4 shows nothing but
    // stores 5, and the next one shows the reminder.
    EXPECT_EQ(h.store.GetInt(keys::kGplusCount, 0), c.count + 1);
  }
}

}  // namespace
