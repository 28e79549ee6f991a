// The saved game across two installs: a player signs in on one data folder,
// plays, and then signs in on a fresh data folder that shares the saved-games
// folder; the profile comes back, through the wallet, and is stored there.
#include <fstream>
#include <string>

#include "ProgramFixture.h"
#include "platform/Json.h"
#include "state/CloudSave.h"
#include "state/Records.h"

namespace {

using programtest::Outcome;
using programtest::ProgramTest;
namespace fs = std::filesystem;

TEST_F(ProgramTest, ASignedInProfileComesBackOnAFreshDataFolderSharingTheSavedGames) {
  const fs::path saves = scratch_ / "synced";
  const fs::path first = scratch_ / "first", second = scratch_ / "second";
  auto play = [&](const fs::path& data, const fs::path& log, const char* seed) {
    return Run({"--headless", "--autoplay", "--sign-in", "--games", "2", "--seed", seed,
                "--network", "on", "--data-dir", data.string(), "--saves-dir", saves.string(),
                "--game-log", log.string()});
  };
  Outcome a = play(first, scratch_ / "a.jsonl", "4");
  ASSERT_EQ(a.exitCode, 0) << a.err;
  auto before = StoredProfile(first);
  ASSERT_TRUE(before);
  ASSERT_EQ(before->gamePlay, 2);
  // The saved game holds the first install's profile as of its last return to the dashboard
  // (a chip bonus collected after it waits for the next synchronisation).
  std::ifstream in(saves / "QuorvelCoinche", std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  auto cloud =
      DeserializeObject(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  ASSERT_TRUE(cloud.ok()) << cloud.error.message;
  const PlayerDetail saved = cloud.value->myInfo;
  EXPECT_EQ(saved.gamePlay, before->gamePlay);
  EXPECT_EQ(saved.gameWon, before->gameWon);
  EXPECT_EQ(saved.highestChip, before->highestChip);
  EXPECT_TRUE(fs::exists(saves / "QuorvelCoinche.meta.json"));
  EXPECT_TRUE(fs::exists(first / "leaderboard.json"));

  Outcome b = play(second, scratch_ / "b.jsonl", "5");
  ASSERT_EQ(b.exitCode, 0) << b.err;
  int64_t restoreDelta = 0;
  int restores = 0;
  std::ifstream log(scratch_ / "b.jsonl");
  for (std::string line; std::getline(log, line);) {
    auto j = eng::ParseJson(line);
    ASSERT_TRUE(j) << line;
    if ((*j)["ev"] == "coins" && (*j)["reason"] == "restore") {
      ++restores;
      restoreDelta = (*j)["delta"].get<int64_t>();
      EXPECT_EQ((*j)["balance"].get<int64_t>(), saved.chip);
    }
  }
  EXPECT_EQ(restores, 1);
  EXPECT_EQ(restoreDelta, saved.chip - 50000)
      << "from the fresh profile's balance to the saved one";
  auto after = StoredProfile(second);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->gamePlay, 4) << "two games restored, two more played";
  EXPECT_GE(after->gameWon, before->gameWon);
}

}  // namespace
