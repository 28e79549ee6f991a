// The whole app played by the autoplayer from a plain start: splash, the
// dashboard, tables taken by each way to play, back to the dashboard, and
// out with exit code 0 after the games asked for, the books balanced.
#include <fstream>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "platform/Json.h"
#include "state/Records.h"

namespace {

using programtest::Outcome;
using programtest::ProgramTest;
namespace fs = std::filesystem;

class WholeApp : public ProgramTest, public ::testing::WithParamInterface<int> {};

TEST_P(WholeApp, GoesFromTheSplashThroughTheTablesAndLeavesFromTheDashboard) {
  const fs::path data = scratch_ / "data", log = scratch_ / "game.jsonl";
  const std::string seed = std::to_string(GetParam());
  Outcome o = Run({"--headless", "--autoplay", "--games", "4", "--seed", seed, "--data-dir",
                   data.string(), "--game-log", log.string()});
  ASSERT_EQ(o.exitCode, 0) << o.err;

  std::vector<std::string> scenes;
  std::vector<eng::Json> coins;
  std::vector<std::string> pushed;
  int games = 0;
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) {
    auto j = eng::ParseJson(line);
    ASSERT_TRUE(j) << line;
    const std::string ev = (*j)["ev"];
    if (ev == "scene") scenes.push_back((*j)["name"]);
    if (ev == "coins") coins.push_back(*j);
    if (ev == "game_end") ++games;
    if (ev == "screen" && j->contains("push")) pushed.push_back((*j)["push"]);
  }
  EXPECT_EQ(games, 4);
  ASSERT_GE(scenes.size(), 4u);
  EXPECT_EQ(scenes[0], "Splash");
  EXPECT_EQ(scenes[1], "Dashboard");
  EXPECT_EQ(scenes[2], "Play");
  EXPECT_EQ(scenes.back(), "Dashboard") << "the run must end from the dashboard";
  // The autoplayer went through the table list and the private table as well as quick play.
  EXPECT_NE(std::find(pushed.begin(), pushed.end(), "PlayTableUI"), pushed.end());
  EXPECT_NE(std::find(pushed.begin(), pushed.end(), "PrivateUI"), pushed.end());

  // Every change of the balance follows from the last, and the store holds the last.
  ASSERT_FALSE(coins.empty());
  int64_t balance = 50000;
  bool bonus = false;
  for (const eng::Json& c : coins) {
    balance += c["delta"].get<int64_t>();
    EXPECT_EQ(c["balance"].get<int64_t>(), balance) << c.dump();
    bonus |= c["reason"] == "bonus";
  }
  EXPECT_TRUE(bonus) << "the chip bonus was never collected";
  auto profile = StoredProfile(data);
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->chip, balance);
}

INSTANTIATE_TEST_SUITE_P(Seeds, WholeApp, ::testing::Values(3, 8));

}  // namespace
