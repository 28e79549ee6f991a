// The house ads as the player meets them, headless against the real ad
// service: interstitials shown only once loaded, rewarded videos paying once
// and only when watched to the end (counted up on the dashboard, straight
// onto the seat at a table), nothing without a network, load failures named
// in the log and retried only when asked again, and the failure switches.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "lobby/DashboardUI.h"
#include "platform/Log.h"
#include "quests/QuestManager.h"
#include "scenarios/AppFixture.h"
#include "scenarios/TableFixture.h"
#include "services/AdmobManagar.h"
#include "services/HouseAds.h"

namespace {

using houseads::Format;
using houseads::HouseInterstitial;
using houseads::HouseVideo;

// The search resumes one character after each hit, so overlapping matches count too: "aa" in "aaa"
// gives 2. Tests compare the result with 1u to show that an event was logged once and not
// repeated.
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Tests choose the network and the failure switches before StartLobby(), because the loads made at
// start-up already obey them. Load counts are compared with a baseline taken after start-up, so
// those first requests drop out of the sums.
class Ads : public AppFixture {
 protected:
  // The log capture is reached through free functions, not through the fixture, so lines from an
  // earlier test in the same process would otherwise add to the exact counts taken here.
  void SetUp() override { eng::log::ClearCapture(); }
  AdmobManagar& Admob() { return *AdmobManagar::Inst; }
  // Counts requests, not successes: a load that is set to fail still raises the number, and it
  // rises within the call that asks, before any Run().
  int Loads(Format f) const { return services.advertising.loadsRequested[static_cast<size_t>(f)]; }
  void Fail(Format f, bool fail) {
    services.advertising.config.fail[static_cast<size_t>(f)] = fail;
  }
  // The "coins" changes the wallet announced for videos.
  std::vector<int64_t> VideoCredits() const { return videoCredits_; }
  void WatchCredits() {
    sub_ = Gs().wallet.changed.Subscribe([this](const CoinChange& c) {
      if (c.reason == "video") videoCredits_.push_back(c.delta);
    });
  }
  // Starts the ready video and waits for its panel.
  HouseVideo* StartVideo() {
    // EXPECT rather than ASSERT, because ASSERT needs a function returning void. The result can
    // therefore be null, and callers check it before use.
    EXPECT_TRUE(Admob().isRewardAvailable());
    Admob().ShowRewardBasedVideo();
    Run(0.5);
    return HouseVideo::Inst;
  }
  // A failed ASSERT in here leaves this helper and not the test that called it, so the caller's
  // later lines still run.
  void CloseVideo() {
    ASSERT_NE(HouseVideo::Inst, nullptr);
    world.input.Tap(HouseVideo::Inst->closeButton->GetNode());
    Run(0.5);
    ASSERT_EQ(HouseVideo::Inst, nullptr);
  }

  std::vector<int64_t> videoCredits_;
  // Members are destroyed in reverse order, so the subscription goes before the vector its handler
  // appends to. Keep it declared after videoCredits_.
  eng::Subscription sub_;
};

TEST_F(Ads, AnInterstitialAskedForBeforeOneIsLoadedShowsNothingAndTheNextCallShowsIt) {
  AlwaysFill();
  Online();
  Fail(Format::Interstitial, true);  // the one loaded at start-up fails
  StartLobby();
  Fail(Format::Interstitial, false);
  const int before = Loads(Format::Interstitial);
  Admob().ShowInterstial();
  Run(0.2);
  EXPECT_EQ(HouseInterstitial::Inst, nullptr);
  EXPECT_EQ(Loads(Format::Interstitial), before + 1);
  Run(1.0);
  Admob().ShowInterstial();
  Run(0.5);
  ASSERT_NE(HouseInterstitial::Inst, nullptr);
  EXPECT_EQ(world.screens.TopName(), "Interstitial");
  // It keeps the dashboard's buttons from the player until it is closed.
  Tap("quest");
  Run(0.8);
  EXPECT_EQ(world.screens.TopName(), "Interstitial");
  world.input.Tap(HouseInterstitial::Inst->closeButton->GetNode());
  Run(0.5);
  EXPECT_EQ(HouseInterstitial::Inst, nullptr);
  EXPECT_EQ(world.screens.TopName(), "Dashboard");
  EXPECT_EQ(Loads(Format::Interstitial), before + 2) << "the next one loads once it is closed";
  const std::string log = eng::log::Captured();
  EXPECT_EQ(Count(log, "HandleInterstitialOpened event received"), 1u);
  EXPECT_EQ(Count(log, "HandleInterstitialClosed event received"), 1u);
}

TEST_F(Ads, WithoutANetworkNoBannerOrInterstitialIsAskedForOrShown) {
  StartLobby();  // offline
  const int banners = Loads(Format::Banner), interstitials = Loads(Format::Interstitial);
  Admob().ShowBanner(AdPosition::Top);
  Admob().HideShowBanner(true);
  Admob().ShowInterstial();
  // Time for a delayed request or panel to turn up, which checks made straight after the calls
  // would miss.
  Run(2.0);
  EXPECT_EQ(Loads(Format::Banner), banners);
  EXPECT_EQ(Loads(Format::Interstitial), interstitials);
  EXPECT_EQ(houseads::HouseBanner::Inst, nullptr);
  EXPECT_EQ(HouseInterstitial::Inst, nullptr);
  // A video loaded meanwhile is still offered.
  EXPECT_TRUE(Admob().isRewardAvailable());
}

TEST_F(Ads, ALoadThatFailsIsLoggedWithItsMessageAndRetriedOnlyAtTheNextRequest) {
  struct Case {
    Format format;
    const char* line;
  };
  const Case cases[] = {
      {Format::Banner, "HandleFailedToReceiveAd event received with message: "},
      {Format::Interstitial, "HandleInterstitialFailedToLoad event received with message: "},
      {Format::Video, "HandleRewardBasedVideoFailedToLoad event received with message: "},
  };
  Online();
  services.advertising.config.fail = {true, true, true};
  // The interstitial and video failures come from the loads made at start-up; the banner is the
  // one format asked for by hand before the log is read.
  StartLobby();
  Admob().ShowBanner(AdPosition::Top);
  Run(1.0);
  const std::string log = eng::log::Captured();
  std::vector<int> loads;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Count(log, c.line + services.advertising.config.failMessage), 1u);
    loads.push_back(Loads(c.format));
  }
  // Half a minute with no request from the player: a retry on a timer would raise one of the
  // counts noted above.
  Run(30);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Loads(cases[i].format), loads[i]) << "retried by itself";
  Admob().ShowBanner(AdPosition::Top);
  Admob().ShowInterstial();
  Admob().ShowRewardBasedVideo();
  // No Run() since the three calls, so each must have made its request directly. The switches
  // still say fail, which is why nothing is ready to be shown either.
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Loads(cases[i].format), loads[i] + 1);
  EXPECT_EQ(HouseVideo::Inst, nullptr);
  EXPECT_EQ(HouseInterstitial::Inst, nullptr);
}

TEST_F(Ads, AVideoClosedBeforeItsRewardPaysNothingAndTheNextOneLoads) {
  AlwaysFill();
  StartLobby();
  WatchCredits();
  const int64_t before = Gs().myProfile.chip;
  const int loads = Loads(Format::Video);
  ASSERT_NE(StartVideo(), nullptr);
  EXPECT_EQ(world.screens.TopName(), "RewardVideo");
  Run(14.0);  // one second short of the reward
  EXPECT_FALSE(HouseVideo::Inst->rewarded);
  EXPECT_EQ(HouseVideo::Inst->SecondsLeft(), 1);
  CloseVideo();
  Run(3.0);
  EXPECT_EQ(Gs().myProfile.chip, before);
  EXPECT_EQ(StoredChip(), before);
  EXPECT_TRUE(VideoCredits().empty());
  EXPECT_EQ(Loads(Format::Video), loads + 1);
  EXPECT_TRUE(Admob().isRewardAvailable());
}

TEST_F(Ads, EachRewardIsCountedUpOnTheDashboardAndPaidOnceEvenIfTheCloseComesTwice) {
  AlwaysFill();
  StartLobby();
  WatchCredits();
  const double amounts[] = {100, 100, 250, 250, 350, 500, 750, 900, 1000};
  for (int k = 0; k < 9; ++k) {
    SCOPED_TRACE(k);
    const int64_t before = Gs().myProfile.chip;
    ASSERT_NE(StartVideo(), nullptr);
    Gs().Rng().ForceNext({k});
    Run(15.5);
    ASSERT_TRUE(HouseVideo::Inst->rewarded);
    EXPECT_EQ(Gs().myProfile.chip, before) << "the reward alone pays nothing";
    CloseVideo();
    const auto want = static_cast<int64_t>(amounts[k]);
    EXPECT_EQ(Gs().myProfile.chip, before + want);
    EXPECT_EQ(StoredChip(), before + want);
    // The number on the dashboard counts up to it.
    EXPECT_NE(Dash().userChip->GetText(), Gs().FormatNumber(before + want));
    Admob().HandleRewardBasedVideoClosed();  // a second close
    Run(2.5);
    EXPECT_EQ(Gs().myProfile.chip, before + want);
    EXPECT_EQ(Dash().userChip->GetText(), Gs().FormatNumber(before + want));
  }
  EXPECT_EQ(VideoCredits(), (std::vector<int64_t>{100, 100, 250, 250, 350, 500, 750, 900, 1000}));
}

TEST_F(Ads, AWatchedVideoAdvancesTheVideoQuest) {
  StartLobby();
  // Sums over the daily quests of this type, so it doesn't matter which of them is present. With
  // none in the list the sum would stay at 0 and the final check would fail.
  auto progress = [] {
    int64_t sum = 0;
    for (const Quest& q : QuestManager::Inst->DailyQuests)
      if (q.questType == QuestType::_WatchVideo) sum += q.AchievedValue;
    return sum;
  };
  const int64_t before = progress();
  ASSERT_NE(StartVideo(), nullptr);
  Run(15.5);
  CloseVideo();
  EXPECT_EQ(progress(), before + 1);
}

TEST_F(Ads, ATapOnAnAdsCallToActionOpensTheHousePageAndSaysThePlayerLeft) {
  AlwaysFill();
  Online();
  StartLobby();
  Admob().ShowBanner(AdPosition::Top);
  Run(1.0);
  ASSERT_NE(houseads::HouseBanner::Inst, nullptr);
  world.input.Tap(houseads::HouseBanner::Inst->button->GetNode());
  Run(0.2);
  Admob().ShowInterstial();
  Run(0.6);
  ASSERT_NE(HouseInterstitial::Inst, nullptr);
  world.input.Tap(HouseInterstitial::Inst->ctaButton->GetNode());
  Run(0.5);
  EXPECT_EQ(HouseInterstitial::Inst, nullptr) << "the interstitial goes with the player";
  ASSERT_NE(StartVideo(), nullptr);
  Run(0.2);  // past the half second in which it takes no tap
  world.input.Tap(HouseVideo::Inst->ctaButton->GetNode());
  Run(0.2);
  EXPECT_NE(HouseVideo::Inst, nullptr) << "the video plays on";
  EXPECT_EQ(onlineDevice.openedLinks.size(), 3u);
  const std::string log = eng::log::Captured();
  for (const char* line :
       {"HandleAdOpened event received", "HandleAdLeftApplication event received",
        "HandleAdClosed event received", "HandleInterstitialLeftApplication event received",
        "HandleInterstitialClosed event received",
        "HandleRewardBasedVideoLeftApplication event received"})
    EXPECT_EQ(Count(log, line), 1u) << line;
  // Opened, then left, then closed: the service's order.
  EXPECT_LT(log.find("HandleAdOpened"), log.find("HandleAdLeftApplication"));
  EXPECT_LT(log.find("HandleAdLeftApplication"), log.find("HandleAdClosed"));
}

// As a player meets them: no interstitial in the first two minutes, then at
// most one every three minutes, however often the game asks.
TEST_F(Ads, ThePacedHouseFillsAnInterstitialAtMostEveryThreeMinutesAndNoneInTheFirstTwo) {
  Online();
  StartLobby();
  std::vector<double> shown;
  // Far more asks than the game makes: one every ten seconds for ten minutes,
  // each ad closed as soon as it takes a tap.
  while (world.clock.RealTime() < 600) {
    const double asked = world.clock.RealTime();
    Admob().ShowInterstial();
    Run(0.2);
    if (HouseInterstitial::Inst) {
      shown.push_back(asked);
      Run(0.5);
      world.input.Tap(HouseInterstitial::Inst->closeButton->GetNode());
    }
    Run(asked + 10 - world.clock.RealTime());
  }
  ASSERT_GE(shown.size(), 3u) << "the pace never lets one through";
  EXPECT_GE(shown[0], 120.0);
  EXPECT_LE(shown[0], 120.0 + 21) << "the first ask after the grace is filled by the next";
  for (size_t i = 1; i < shown.size(); ++i) {
    EXPECT_GE(shown[i] - shown[i - 1], 180.0) << i;
    EXPECT_LE(shown[i] - shown[i - 1], 180.0 + 21) << i;
  }
}

TEST_F(Ads, ThePacedHouseHasAVideoReadyAgainThreeMinutesAfterTheLastOneWatched) {
  StartLobby();
  ASSERT_NE(StartVideo(), nullptr);
  Run(15.5);
  const double closed = world.clock.RealTime();
  CloseVideo();
  Run(170);
  EXPECT_FALSE(Admob().isRewardAvailable()) << "ready again before three minutes";
  ASSERT_TRUE(RunUntil([this] { return Admob().isRewardAvailable(); }, 15));
  EXPECT_GE(world.clock.RealTime() - closed, 180.0);
  EXPECT_LE(world.clock.RealTime() - closed, 181.0);
  // The faster pace of a table does not bring the next one sooner.
  ASSERT_NE(StartVideo(), nullptr);
  Run(0.2);
  CloseVideo();
  const double again = world.clock.RealTime();
  world.clock.SetTimeScale(4.f);
  ASSERT_TRUE(RunUntil([this] { return Admob().isRewardAvailable(); }, 200));
  EXPECT_GE(world.clock.RealTime() - again, 179.0);
}

// For its first half second an ad takes no tap and no Escape: a tap meant for
// the screen below is swallowed, and only then do its controls answer.
TEST_F(Ads, AnAdTakesNoInputForItsFirstHalfSecond) {
  AlwaysFill();
  Online();
  StartLobby();
  struct Kind {
    const char* screen;
    std::function<void()> show;
    std::function<eng::Node*()> close;  // its close button, while it is up
  };
  const Kind kinds[] = {
      {"Interstitial", [this] { Admob().ShowInterstial(); },
       [] { return HouseInterstitial::Inst ? HouseInterstitial::Inst->closeButton->GetNode() : nullptr; }},
      {"RewardVideo", [this] { Admob().ShowRewardBasedVideo(); },
       [] { return HouseVideo::Inst ? HouseVideo::Inst->closeButton->GetNode() : nullptr; }},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.screen);
    k.show();
    ASSERT_TRUE(RunUntil([&] { return k.close() != nullptr; }, 1));
    world.input.Tap(k.close());
    world.input.BackKey();
    Run(0.2);
    EXPECT_EQ(world.screens.TopName(), k.screen) << "closed at once";
    world.input.Tap(k.close());
    Run(0.2);
    EXPECT_EQ(world.screens.TopName(), k.screen) << "closed within the half second";
    Run(0.15);
    world.input.Tap(k.close());
    Run(0.5);
    EXPECT_EQ(world.screens.TopName(), "Dashboard") << "a tap after the half second does not close it";
    EXPECT_TRUE(onlineDevice.openedLinks.empty());
    Run(1.5);  // the next of each is loaded
  }
}

// None of an ad's controls lies on a button of the dashboard it covers, so a
// tap that lands late never closes, opens or leaves anything by mistake.
TEST_F(Ads, NoControlOfAnAdLiesOnAButtonOfTheDashboard) {
  AlwaysFill();
  Online();
  StartLobby();
  std::vector<std::pair<std::string, eng::Node*>> below;
  for (const auto& [str, b] : Dash().buttons) below.push_back({str, b->GetNode()});
  below.push_back({"sign in", Dash().signInButton->GetNode()});
  below.push_back({"exit", Dash().exitButton->GetNode()});
  auto clear = [&](const char* what, eng::Node* control) {
    const eng::Rect c = houseads::WorldRect(control);
    for (const auto& [str, n] : below) {
      const eng::Rect b = houseads::WorldRect(n);
      const bool overlap =
          c.x < b.x + b.w && b.x < c.x + c.w && c.y < b.y + b.h && b.y < c.y + c.h;
      EXPECT_FALSE(overlap) << what << " lies on the dashboard's \"" << str << "\" button";
    }
  };
  Admob().ShowInterstial();
  ASSERT_TRUE(RunUntil([] { return HouseInterstitial::Inst != nullptr; }, 1));
  Run(0.6);
  clear("the interstitial's close", HouseInterstitial::Inst->closeButton->GetNode());
  clear("the interstitial's call to action", HouseInterstitial::Inst->ctaButton->GetNode());
  world.input.Tap(HouseInterstitial::Inst->closeButton->GetNode());
  Run(0.5);
  ASSERT_NE(StartVideo(), nullptr);
  Run(0.3);
  clear("the video's close", HouseVideo::Inst->closeButton->GetNode());
  clear("the video's call to action", HouseVideo::Inst->ctaButton->GetNode());
}

// The clip shows coins but names no amount: the coins the player sees counted
// are the ones paid at the close.
TEST_F(Ads, TheVideoNeverPromisesAnAmount) {
  StartLobby();
  ASSERT_NE(StartVideo(), nullptr);
  HouseVideo* v = HouseVideo::Inst;
  std::set<std::string> seen;
  for (int i = 0; i < 60; ++i) {
    std::vector<eng::Node*> todo{v->GetNode()};
    while (!todo.empty()) {
      eng::Node* n = todo.back();
      todo.pop_back();
      for (const auto& c : n->Children()) todo.push_back(c.get());
      const auto* t = n->Get<eng::Text>();
      if (t && t != v->countdown && t != v->caption && n->ActiveInHierarchy()) seen.insert(t->GetText());
    }
    Run(0.25);
  }
  ASSERT_FALSE(seen.empty());
  for (const std::string& text : seen)
    EXPECT_EQ(text.find_first_of("0123456789"), std::string::npos) << text;
}

TEST(HouseAdFailures, TheSwitchReadsFormatsJoinedByCommasAndTheOptionWins) {
  struct Case {
    const char* text;
    bool ok;
    std::array<bool, 3> fail;
  };
  // The flags stand in the order banner, interstitial, video, whatever order the text uses. One
  // unknown name or a trailing comma makes the whole text refused.
  const Case cases[] = {{"banner", true, {true, false, false}},
                        {"video,interstitial", true, {false, true, true}},
                        {"all", true, {true, true, true}},
                        {"none", true, {false, false, false}},
                        {"vidoe", false, {}},
                        {"banner,", false, {}},
                        {"", false, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::array<bool, 3> fail{};
    EXPECT_EQ(houseads::ParseFailures(c.text, &fail), c.ok);
    if (c.ok) {
      EXPECT_EQ(fail, c.fail);
    }
  }
  // One config is carried through the three calls. The option "video" beats the variable "all";
  // then "banner" alone replaces the flags, clearing video; then the unknown word leaves them as
  // they were.
  houseads::Config config;
  houseads::ConfigureFailures(config, "video", "all");
  EXPECT_EQ(config.fail, (std::array<bool, 3>{false, false, true}));
  houseads::ConfigureFailures(config, "", "banner");
  EXPECT_EQ(config.fail, (std::array<bool, 3>{true, false, false}));
  houseads::ConfigureFailures(config, "", "nonsense");
  EXPECT_EQ(config.fail, (std::array<bool, 3>{true, false, false}))
      << "a bad variable changes nothing";
}

// At a table: the reward goes straight into the one balance, the seat shows
// it, and the next stake comes out of it.
class AdsAtTable : public TableFixture {};

TEST_F(AdsAtTable, ARewardIsCreditedToTheSeatAndTheNextStakeIsTakenFromIt) {
  eng::DesktopDevice online(eng::DesktopDevice::Network::On);
  online.launchLinks = false;
  world.device = &online;
  StartTable(4);
  Run(1.0);
  ASSERT_NE(houseads::HouseBanner::Inst, nullptr) << "no banner over the table";
  EXPECT_TRUE(houseads::HouseBanner::Inst->GetNode()->ActiveSelf());
  AdmobManagar& admob = *AdmobManagar::Inst;
  ASSERT_TRUE(admob.isRewardAvailable());
  const int64_t before = Gs().wallet.Balance();
  admob.ShowRewardBasedVideo();
  // Draw 8 is the 1000 reward, which the balance, the seat and its label must all show below.
  Gs().Rng().ForceNext({8});
  Run(16);
  ASSERT_NE(HouseVideo::Inst, nullptr);
  world.input.Tap(HouseVideo::Inst->closeButton->GetNode());
  Run(0.5);
  EXPECT_EQ(Gs().wallet.Balance(), before + 1000);
  EXPECT_EQ(Gs().SeatChip(0), before + 1000);
  EXPECT_EQ(Play()._players[0]->_playerChips->GetText(), Gs().FormatNumber(before + 1000));
  // The next game at this table takes its stake from the credited balance.
  std::vector<CoinChange> changes;
  // Subscribed after the reward was paid, so the first change recorded belongs to the next game.
  auto sub = Gs().wallet.changed.Subscribe([&](const CoinChange& c) { changes.push_back(c); });
  Gs().LoadGameWithExistingTableInfo();
  ASSERT_TRUE(RunUntil([&] { return !changes.empty(); }, 10));
  EXPECT_EQ(changes[0].reason, "stake");
  // The stake is 500. From 10000 before the video, the balance after it must be 10500; a stake
  // taken from the old balance would leave 9500.
  EXPECT_EQ(changes[0].balance, before + 1000 - 500);
}

}  // namespace
