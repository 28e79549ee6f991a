/*
 * Runs the quest manager in a world backed by a memory store and checks its lists together with
 * the JSON record it saves. A test may put a record in the store first; Launch then attaches the
 * store, adds the manager and steps one frame, after which the quests are ready. Progress goes in
 * through UpdateQuest, and a quest counts as pending once its target is reached and it has not
 * been claimed.
 */
#include <gtest/gtest.h>

#include "platform/Store.h"
#include "platform/World.h"
#include "quests/QuestManager.h"
#include "state/GS.h"

namespace {

class QuestTest : public ::testing::Test {
 protected:
  eng::World world;
  eng::MemoryStore store;
  QuestManager* qm = nullptr;
  // The store must be attached before the manager is added, as that is where it finds its record.
  // Tests that need an existing record write and flush it before calling this.
  void Launch() {
    world.store = &store;
    qm = world.CreateNode("QuestManager")->Add<QuestManager>();
    world.Step(1.0 / 60);
  }
};

TEST_F(QuestTest, FirstStartStoresVersionAndEightFreshQuests) {
  Launch();
  EXPECT_EQ(store.Flushed().count(keys::kVersion), 1u);
  const std::string stored = store.GetString(keys::kQuest);
  const std::string start =
      R"({"DailyQuest":[{"Name":"Play Games","questType":0,"Bonus":1500,"TargetValue":10,"AchievedValue":0,"isCompleted":false},{"Name":"Won Games","questType":1,"Bonus":15000,"TargetValue":5,"AchievedValue":0,"isCompleted":false},)";
  // rfind with position 0 can match only at the very beginning, so this is a test for a prefix.
  EXPECT_EQ(stored.rfind(start, 0), 0u) << stored;
  EXPECT_NE(stored.find(R"(],"MilestoneQuest":[{"Name":"Play Games","questType":0,"Bonus":15000,"TargetValue":100,)"),
            std::string::npos);
  EXPECT_EQ(stored.substr(stored.size() - 2), "]}");
  EXPECT_EQ(qm->DailyQuests.size(), 4u);
  EXPECT_EQ(qm->AchivementQuests.size(), 4u);
  EXPECT_EQ(qm->pendingClaimCount(), 0);
  // The whole record, byte for byte, and the version beside it, both flushed.
  const std::string whole =
      R"({"DailyQuest":[)"
      R"({"Name":"Play Games","questType":0,"Bonus":1500,"TargetValue":10,"AchievedValue":0,"isCompleted":false},)"
      R"({"Name":"Won Games","questType":1,"Bonus":15000,"TargetValue":5,"AchievedValue":0,"isCompleted":false},)"
      R"({"Name":"Watch video & Earn","questType":2,"Bonus":2500,"TargetValue":5,"AchievedValue":0,"isCompleted":false},)"
      R"({"Name":"Share & Earn","questType":3,"Bonus":1000,"TargetValue":10,"AchievedValue":0,"isCompleted":false}],)"
      R"("MilestoneQuest":[)"
      R"({"Name":"Play Games","questType":0,"Bonus":15000,"TargetValue":100,"AchievedValue":0,"isCompleted":false},)"
      R"({"Name":"Won Games","questType":1,"Bonus":30000,"TargetValue":50,"AchievedValue":0,"isCompleted":false},)"
      R"({"Name":"Watch video & Earn","questType":2,"Bonus":15000,"TargetValue":50,"AchievedValue":0,"isCompleted":false},)"
      R"({"Name":"Share & Earn","questType":3,"Bonus":10000,"TargetValue":50,"AchievedValue":0,"isCompleted":false}]})";
  // Compared with the flushed data, not through the getter, so a record that was only pending
  // would fail.
  EXPECT_EQ(store.Flushed().at(keys::kQuest), eng::StoreValue(whole));
  EXPECT_EQ(store.Flushed().at(keys::kVersion), eng::StoreValue(std::string(COINCHE_VERSION)));
  EXPECT_FALSE(store.HasPendingWrites());
}

TEST_F(QuestTest, TenLaunchesMakeTheDailyPlayQuestPendingAndSurviveAReload) {
  Launch();
  // One update feeds both lists. Ten games reach the daily target of 10, but not the milestone
  // target of 100, so only the daily quest becomes pending.
  for (int i = 0; i < 10; ++i) qm->UpdateQuest(QuestType::_PlayGame, 1);
  EXPECT_EQ(qm->DailyQuests[0].AchievedValue, 10);
  EXPECT_EQ(qm->AchivementQuests[0].AchievedValue, 10);
  EXPECT_EQ(qm->pendingQuestCount(), 1);
  EXPECT_EQ(qm->pendingAchiveCount(), 0);
  // Claimed and advanced further: stays claimed, no longer pending.
  qm->DailyQuests[0].isCompleted = true;
  qm->UpdateQuest(QuestType::_PlayGame, 2);
  EXPECT_EQ(qm->pendingQuestCount(), 0);
  // A new run reads what was stored.
  world.Destroy(qm->GetNode());
  world.Step(1.0 / 60);
  // The second manager shares nothing with the first but the store, so the count of 12 and the
  // claim must come from the saved record.
  qm = world.CreateNode("QuestManager")->Add<QuestManager>();
  world.Step(1.0 / 60);
  EXPECT_EQ(qm->DailyQuests[0].AchievedValue, 12);
  EXPECT_TRUE(qm->DailyQuests[0].isCompleted);
}

TEST_F(QuestTest, MilestoneRolloverLevels) {
  struct Level {
    int64_t target, bonus;
  };
  // Each level takes the previous whole number times 1.25 and drops the fraction before the next
  // step: 100, 125, 156 (from 156.25), 195, 243 (from 243.75). The bonus grows the same way, so
  // rounding or working from the first value would drift from these rows.
  const std::pair<Quest, std::vector<Level>> rows[] = {
      {QuestManager::GetQuest("Play Games", QuestType::_PlayGame, 100, 15000),
       {{125, 18750}, {156, 23437}, {195, 29296}, {243, 36620}}},
      {QuestManager::GetQuest("Won Games", QuestType::_WonGame, 50, 30000),
       {{62, 37500}, {77, 46875}, {96, 58593}, {120, 73241}}},
      {QuestManager::GetQuest("Watch video & Earn", QuestType::_WatchVideo, 50, 15000),
       {{62, 18750}, {77, 23437}, {96, 29296}, {120, 36620}}},
      {QuestManager::GetQuest("Share & Earn", QuestType::_ShareGame, 50, 10000),
       {{62, 12500}, {77, 15625}, {96, 19531}, {120, 24413}}},
  };
  // Binds to a copy of the row, so q can be changed and carries its target and bonus from one
  // level to the next.
  for (auto [q, levels] : rows) {
    const int64_t unclaimedTarget = q.TargetValue;
    QuestManager::UpdateCompletedQuest(q);  // not claimed: nothing
    EXPECT_EQ(q.TargetValue, unclaimedTarget);
    for (const Level& l : levels) {
      // Three beyond the target, to show that the surplus is dropped: the count restarts at 0.
      q.AchievedValue = q.TargetValue + 3;
      q.isCompleted = true;
      QuestManager::UpdateCompletedQuest(q);
      EXPECT_EQ(q.TargetValue, l.target) << q.Name;
      EXPECT_EQ(q.Bonus, l.bonus) << q.Name;
      EXPECT_EQ(q.AchievedValue, 0);
      EXPECT_FALSE(q.isCompleted);
    }
  }
}

// The stored lists replace the standard ones whole, so each keeps its single quest and is not
// filled up to four. Fields missing from the record become empty or 0, and the order of the two
// lists does not matter. The daily quest is pending at once, with 3 achieved of 2.
TEST_F(QuestTest, OlderRecordIsUsedAsItIsAndUnknownKeysIgnored) {
  store.SetString(keys::kQuest,
                  R"({"MilestoneQuest":[{"questType":1,"TargetValue":7,"extra":1}],"DailyQuest":[{"Name":"Old","questType":0,"Bonus":5,"TargetValue":2,"AchievedValue":3,"isCompleted":false}]})");
  store.Flush();
  Launch();
  ASSERT_EQ(qm->DailyQuests.size(), 1u);
  EXPECT_EQ(qm->DailyQuests[0].Name, "Old");
  EXPECT_EQ(qm->pendingQuestCount(), 1);
  ASSERT_EQ(qm->AchivementQuests.size(), 1u);
  EXPECT_EQ(qm->AchivementQuests[0].Name, "");
  EXPECT_EQ(qm->AchivementQuests[0].Bonus, 0);
  EXPECT_EQ(qm->AchivementQuests[0].TargetValue, 7);
}

TEST_F(QuestTest, UnreadableRecordIsReplacedByFreshQuests) {
  // The text breaks off inside a string, so it cannot be parsed at all. The start must still
  // succeed and leave a readable record in its place.
  store.SetString(keys::kQuest, R"({"DailyQuest":[{"Name":"Pl)");
  store.Flush();
  Launch();
  EXPECT_EQ(qm->DailyQuests.size(), 4u);
  EXPECT_EQ(QuestDataFromJson(store.GetString(keys::kQuest)).has_value(), true);
}

TEST_F(QuestTest, DailyResetClearsCountsAndClaims) {
  Launch();
  // Eleven passes the daily target of 10 and also counts towards the milestone. The reset must
  // clear only the daily side, so the milestone keeps its 11.
  qm->UpdateQuest(QuestType::_ShareGame, 11);
  qm->DailyQuests[3].isCompleted = true;
  qm->ResetDailyQuest();
  EXPECT_EQ(qm->DailyQuests[3].AchievedValue, 0);
  EXPECT_FALSE(qm->DailyQuests[3].isCompleted);
  EXPECT_EQ(qm->AchivementQuests[3].AchievedValue, 11);
  // The cleared count must also be in the store, or the old progress would return at the next
  // start.
  EXPECT_NE(store.GetString(keys::kQuest).find(R"("Name":"Share & Earn","questType":3,"Bonus":1000,"TargetValue":10,"AchievedValue":0)"),
            std::string::npos);
}

}  // namespace
