/*
 * Checks how a table is filled when a game is launched: the robot roster is parsed, three robots
 * with enough chips for the stake are seated, broke ones are replaced between games, and the scene
 * and quest count follow. Launch hands the roster text to a new GS and steps one frame; the launch
 * calls then fill _playersUIInfo, with the user in seat 0 and robots in seats 1 to 3. The draw is
 * random, so tests rely on a fixed seed or try several. Between two launches the scene must have
 * time to arrive.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <set>

#include "platform/Log.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "quests/QuestManager.h"
#include "state/GS.h"

namespace {

class TableLaunchTest : public ::testing::Test {
 protected:
  eng::World world;
  eng::MemoryStore store;
  GS* gs = nullptr;

  // Can be called twice in a test: it adds another GS to the same world and points gs at the new
  // one. Toasts and stored values of the first remain.
  void Launch(const std::string& roster, uint64_t seed = 7) {
    world.store = &store;
    world.Seed(seed);
    world.resources.SetRoot(COINCHE_ASSET_DIR);
    // An empty scene under the name that a launch loads, so arrival can be observed without
    // building a table.
    world.RegisterScene("Play", [](eng::World&) {});
    GSAssets a;
    a.BaseXmlFile = roster;
    gs = world.CreateNode("GS")->Add<GS>(a);
    world.Step(1.0 / 60);
  }
  // Lets a launch reach its scene: a launch while one is pending is ignored.
  void Settle() { world.RunFor(0.9); }
  // Starts at seat 1, because seat 0 is the user. Index 0 of the result is therefore seat 1, and
  // index 2 is seat 3.
  std::vector<int> SeatedIds() const {
    std::vector<int> ids;
    for (size_t k = 1; k < gs->_playersUIInfo.size(); ++k) ids.push_back(gs->_playersUIInfo[k].detail->userId);
    return ids;
  }
};

TEST_F(TableLaunchTest, RosterChipsMayBeStringsOrSmallNumbers) {
  // Ids may be strings too, as "3" shows. The first chip count, nine thousand million, needs 64
  // bits.
  Launch(R"([{"id":1,"un":"Ana","chip":"9000000000"},{"id":2,"un":"Bo","chip":4500},{"id":"3","un":"Cy","chip":"12"},
             {"id":4,"un":"Di","chip":"x1"}])");
  ASSERT_EQ(gs->ROBODetails.RoboPlayerDetails.size(), 3u);  // the bad chip is skipped
  EXPECT_EQ(gs->ROBODetails.RoboPlayerDetails[0]->chip, 9000000000);
  EXPECT_EQ(gs->ROBODetails.RoboPlayerDetails[1]->chip, 4500);
  EXPECT_EQ(gs->ROBODetails.RoboPlayerDetails[2]->userId, 3);
}

TEST_F(TableLaunchTest, ThreeDifferentRobotsAndTheUserCopy) {
  Launch(R"([{"id":11,"un":"A","chip":"9000000"},{"id":12,"un":"B","chip":"9000000"},
             {"id":13,"un":"C","chip":"9000000"},{"id":14,"un":"D","chip":"9000000"}])");
  // One seed could give three different robots by luck; twenty make a draw that repeats one likely
  // to show.
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    world.Seed(seed);
    gs->LoadGameWithTableInfo(1000);
    Settle();
    ASSERT_EQ(gs->_playersUIInfo.size(), 4u);
    auto ids = SeatedIds();
    // A set drops duplicates, so a robot seated twice would leave fewer than three ids.
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), 3u);
    EXPECT_EQ(gs->_playersUIInfo[0].detail->username, "Guest");
    EXPECT_EQ(gs->SeatChip(0), gs->myProfile.chip);
    EXPECT_GE(gs->_Dealer, 0);
    EXPECT_LE(gs->_Dealer, 3);
  }
}

TEST_F(TableLaunchTest, ExactlyFiveTimesTheStakeIsNotRichButCanStillSit) {
  // Three rich robots exist only when the 1001 one counts as seatable, not rich.
  Launch(R"([{"id":1,"un":"A","chip":"9000000"},{"id":2,"un":"B","chip":"9000000"},
             {"id":3,"un":"C","chip":"9000000"},{"id":4,"un":"Five","chip":"5000"},{"id":5,"un":"Low","chip":"1001"}])");
  // The stake is 1000, so five times it is 5000. Robot 4 holds exactly that and does not count as
  // rich, but the three with 9,000,000 are enough.
  gs->LoadGameWithTableInfo(1000);
  EXPECT_TRUE(gs->launchError.empty());
  // With only two rich robots the launch must not count the 5000 one.
  Launch(R"([{"id":1,"un":"A","chip":"9000000"},{"id":2,"un":"B","chip":"9000000"},{"id":4,"un":"Five","chip":"5000"}])");
  // Cleared so that the message found below can only come from this launch.
  eng::log::ClearCapture();
  gs->LoadGameWithTableInfo(1000);
  EXPECT_FALSE(gs->launchError.empty());
  EXPECT_NE(eng::log::Captured().find("fewer than three robots"), std::string::npos);
  // The world is the same for both launches, so a single toast also shows that the successful one
  // raised none.
  ASSERT_EQ(world.Toasts().size(), 1u);
}

TEST_F(TableLaunchTest, LowChipRobotIsSeatedWhenAboveTheStake) {
  Launch(R"([{"id":1,"un":"A","chip":"9000000"},{"id":2,"un":"B","chip":"9000000"},
             {"id":3,"un":"C","chip":"9000000"},{"id":5,"un":"Low","chip":"1001"}])");
  bool lowSat = false;
  // Whether the poor robot sits is up to the draw, so up to 40 seeds are tried and the loop ends
  // at the first that seats it. Its 1001 chips are one more than the stake.
  for (uint64_t seed = 1; seed <= 40 && !lowSat; ++seed) {
    world.Seed(seed);
    gs->LoadGameWithTableInfo(1000);
    Settle();
    for (int id : SeatedIds()) lowSat |= id == 5;
  }
  EXPECT_TRUE(lowSat);
}

TEST_F(TableLaunchTest, AnotherGameReseatsOnlyTheBrokeRobot) {
  Launch(R"([{"id":1,"un":"A","chip":"9000000"},{"id":2,"un":"B","chip":"9000000"},
             {"id":3,"un":"C","chip":"9000000"},{"id":4,"un":"D","chip":"9000000"},{"id":5,"un":"E","chip":"9000000"}])");
  gs->LoadGameWithTableInfo(1000);
  Settle();
  // A copy of the ids, taken before the relaunch changes the seats.
  auto before = SeatedIds();
  gs->_playersUIInfo[2].detail->chip = 999;   // seat 2 can no longer pay
  gs->_playersUIInfo[3].detail->chip = 1000;  // seat 3 holds exactly the stake: it stays
  // Takes no stake: it goes on with the 1000 of the launch before, which is what makes 999 too
  // little and 1000 just enough.
  gs->LoadGameWithExistingTableInfo();
  auto after = SeatedIds();
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(after[2], before[2]);
  // Index 1 is seat 2, the one that had 999. Its new robot must also differ from the two that
  // stayed, which the set below checks.
  EXPECT_NE(after[1], before[1]);
  EXPECT_EQ(std::set<int>(after.begin(), after.end()).size(), 3u);
}

TEST_F(TableLaunchTest, ARobotWithExactlyTheStakeDoesNotSitDownButOneCoinMoreDoes) {
  Launch(R"([{"id":1,"un":"A","chip":"9000000"},{"id":2,"un":"B","chip":"9000000"},
             {"id":3,"un":"C","chip":"9000000"},{"id":4,"un":"D","chip":"1000"},{"id":5,"un":"E","chip":"1001"}])");
  // The seed stays at the 7 that Launch uses by default, so the same robots are drawn on every
  // run.
  gs->LoadGameWithTableInfo(1000);
  Settle();
  // Seats 1 and 2 can no longer pay; D (exactly the stake) never sits, E (one more) may.
  for (int k = 1; k <= 2; ++k) gs->_playersUIInfo[k].detail->chip = 0;
  gs->LoadGameWithExistingTableInfo();
  const auto ids = SeatedIds();
  // Having exactly the stake is enough to keep a seat but not to take one; compare seat 3 in the
  // test before this.
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 4), 0) << "a robot with exactly the stake sat down";
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 5), 1);
}

TEST_F(TableLaunchTest, SceneLoadsAfterTheWaitWithEnterCoins) {
  Launch(R"([{"id":1,"un":"A","chip":"9000000"},{"id":2,"un":"B","chip":"9000000"},{"id":3,"un":"C","chip":"9000000"}])");
  gs->myProfile.chip = 4321;
  gs->LoadGameWithTableInfo(500);
  // The scene is still absent at 0.55 seconds and there at 0.85, which is why Settle waits 0.9.
  world.RunFor(0.55);
  EXPECT_NE(world.SceneName(), "Play");
  world.RunFor(0.3);
  EXPECT_EQ(world.SceneName(), "Play");
  // Holds the user's own chips at the time of the launch, not the stake of 500.
  EXPECT_EQ(gs->enterCoins, 4321);
}

TEST_F(TableLaunchTest, EveryLaunchCountsAStartedGameForTheQuests) {
  Launch(R"([{"id":1,"un":"A","chip":"9000000"},{"id":2,"un":"B","chip":"9000000"},{"id":3,"un":"C","chip":"9000000"}])");
  // Added, hooked in and stepped before the first launch, so that the first game is counted as
  // well.
  QuestManager* qm = world.CreateNode("QuestManager")->Add<QuestManager>();
  gs->hooks.quests = qm;  // as the app hands it in
  world.Step(1.0 / 60);
  // From the lobby and again from the end-of-game panel, ten games in all.
  for (int i = 0; i < 10; ++i) {
    // Checked before each launch, so the last look comes after nine games. Only the tenth reaches
    // the target and makes the quest pending.
    EXPECT_EQ(qm->pendingQuestCount(), 0) << "pending after " << i << " launches";
    if (i % 2 == 0)
      gs->LoadGameWithTableInfo(500);
    else
      gs->LoadGameWithExistingTableInfo();
    world.RunFor(0.9);
  }
  EXPECT_EQ(qm->DailyQuests[0].AchievedValue, 10);
  EXPECT_EQ(qm->pendingQuestCount(), 1);
  // The achievement counts the same ten games, but ten do not complete it, so nothing is pending
  // there.
  EXPECT_EQ(qm->AchivementQuests[0].AchievedValue, 10);
  EXPECT_EQ(qm->pendingAchiveCount(), 0);
  // Read from the flushed values: progress must already be saved, without an explicit save by the
  // test.
  const std::string stored = std::get<std::string>(store.Flushed().at(keys::kQuest));
  // The comma at the end of the pattern makes the count exactly 10; without it 100 would match
  // too.
  EXPECT_NE(stored.find(R"("Name":"Play Games","questType":0,"Bonus":1500,"TargetValue":10,"AchievedValue":10,)"),
            std::string::npos)
      << stored;
  // A second launch before the first has reached its scene counts nothing more.
  gs->LoadGameWithTableInfo(500);
  gs->LoadGameWithTableInfo(500);
  gs->LoadGameWithExistingTableInfo();
  world.RunFor(0.9);
  // Three calls, but one more game: 10 becomes 11, since the second and third came while the first
  // was pending.
  EXPECT_EQ(qm->DailyQuests[0].AchievedValue, 11);
  gs->LoadGameWithTableInfo(500);
  world.RunFor(0.9);
  EXPECT_EQ(qm->DailyQuests[0].AchievedValue, 12)
      << "a launch after the last one arrived was ignored";
}

}  // namespace
