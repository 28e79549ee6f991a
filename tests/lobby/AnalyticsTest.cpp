// What the analytics sink receives from a visit to the dashboard: each
// button's event in capitals, a play option's only when the tap was not a
// double, nothing before the set-up or without a network.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/Json.h"
#include "scenarios/AppFixture.h"
#include "services/AnalyticsInit.h"
#include "table/PlayUI.h"

namespace {

using Events = std::vector<std::string>;

class DashboardAnalytics : public AppFixture {
 protected:
  const Events& Sent() { return services.analytics.Events(); }
};

TEST_F(DashboardAnalytics, AVisitSendsOneEventPerPressNamedInCapitals) {
  Online();
  StartLobby();
  EXPECT_EQ(Sent(), Events{}) << "the first-start check sends nothing";
  for (const char* str : {"leaderboard", "share", "rate", "moregame"})
    Tap(str);
  // Each opens a pop-up: closed before the next.
  for (const char* str : {"freechip", "profile", "setting"}) {
    Tap(str);
    Run(1.5);
    world.input.BackKey();
    Run(1.5);
  }
  Tap("playtable");
  Tap("playtable");  // inside the touch guard: no second event
  Run(1.5);
  world.input.BackKey();  // closes the table list
  Run(1.5);
  Tap("rules");
  Run(1.5);
  world.input.BackKey();  // closes the rules
  Run(1.5);
  Tap("quest");
  Run(1.0);
  world.input.BackKey();  // closes the quests
  Run(1.5);
  Tap("classic");
  Tap("classic");
  ASSERT_TRUE(RunUntil([] { return PlayUI::Inst != nullptr; }, 5));
  EXPECT_EQ(Sent(), (Events{"LEADERBOARD", "SHARE", "RATE", "MOREGAME", "FREECHIP", "PROFILE",
                            "SETTING", "PLAYTABLE", "RULES", "QUEST", "CLASSIC"}));
}

TEST_F(DashboardAnalytics, WithoutANetworkNothingIsSentOrKeptForLater) {
  StartLobby();  // offline
  Tap("leaderboard");
  Tap("share");
  Online();
  Run(1.0);
  EXPECT_EQ(Sent(), Events{});
  Tap("rate");
  EXPECT_EQ(Sent(), Events{"RATE"});
}

TEST_F(DashboardAnalytics, ADamagedProfileIsReportedBeforeTheSetUpAndSoDropped) {
  Online();
  store.SetString(keys::kMyProfile, "{\"userId\":0,\"usern");
  StartLobby();
  EXPECT_EQ(Gs().myProfile.chip, 50000);
  EXPECT_EQ(Sent(), Events{});
}

TEST(AnalyticsSink, SetsTheSessionUpOnceAndSendsFieldsAsOneDataParameter) {
  const std::string path = testing::TempDir() + "/analytics-test.jsonl";
  std::remove(path.c_str());
  {
    coinche::Services services(path);
    HeadlessWorld h;
    eng::DesktopDevice online{eng::DesktopDevice::Network::On};
    h.world.device = &online;
    auto* a = h.world.CreateNode("AnalyticsInit")->Add<AnalyticsInit>(services.analytics);
    a->CustomeEvents("Early");
    h.world.Step(1.0 / 60);
    h.world.Step(1.0 / 60);
    ASSERT_TRUE(a->firebaseInitialized);
    a->CustomeEvents("Plain");
    a->CustomeEvents("WithFields", {{"table", "7500"}});
  }
  std::ifstream in(path);
  std::vector<eng::Json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(eng::Json::parse(line));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].value("value", ""), "Tavrin Offline");
  EXPECT_EQ(lines[1]["session"]["minimum"], 10);
  EXPECT_EQ(lines[1]["session"]["timeout"], 1800);
  EXPECT_EQ(lines[2]["event"], "Plain");
  EXPECT_TRUE(lines[2]["params"].empty());
  EXPECT_EQ(lines[3]["event"], "WithFields");
  EXPECT_EQ(lines[3]["params"]["data"], R"({"table":"7500"})");
  EXPECT_FALSE(lines[3].value("user", "").empty());
}

}  // namespace
