// Daily and milestone quests: counts the activities the game reports, says
// how many quests wait to be claimed, and keeps both lists in the store.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Node.h"
#include "platform/Notice.h"
#include "platform/Single.h"
#include "state/Hooks.h"

struct Quest {
  std::string Name;
  QuestType questType = QuestType::_PlayGame;
  int64_t Bonus = 0;
  int64_t TargetValue = 0;
  int64_t AchievedValue = 0;
  bool isCompleted = false;  // claimed, not merely achieved

  bool Achieved() const { return AchievedValue >= TargetValue; }
  bool Pending() const { return Achieved() && !isCompleted; }
};

// No quest reaches these in a lifetime of play (a milestone grows by a quarter at
// each claim): a stored value beyond them is damage, and the record unreadable.
inline constexpr int64_t kMaxQuestBonus = 1'000'000'000;
inline constexpr int64_t kMaxQuestTarget = 1'000'000'000;

struct QuestData {
  std::vector<Quest> DailyQuest;
  std::vector<Quest> MilestoneQuest;
};

// Compact JSON, keys in field order.
std::string ToJson(const QuestData& data);
// Keys are read by name; a missing key keeps the new-record value. nullopt when unreadable.
std::optional<QuestData> QuestDataFromJson(const std::string& text);

class QuestManager : public eng::Single<QuestManager>, public IQuestTracker {
 public:
  static QuestManager* Inst;
  std::vector<Quest> DailyQuests;
  std::vector<Quest> AchivementQuests;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void UpdateQuest(QuestType questType, int value) override;
  // Raised after every change of progress, so the quest badge stays current.
  eng::Notice<> changed;
  int pendingQuestCount() const;
  int pendingAchiveCount() const;
  int pendingClaimCount() const { return pendingQuestCount() + pendingAchiveCount(); }
  void ResetDailyQuest();
  static void ResetQuest(Quest& _quest);
  static void UpdateCompletedQuest(Quest& vo);
  void SaveData();
  // The lists written to the store without a flush, for a caller whose own flush follows.
  void WriteData();
  void MakeQuests();
  static Quest GetQuest(const std::string& Name, QuestType questType, int64_t TargetValue, int64_t Bonus);

 private:
  eng::Subscription gameOverSub_;
};
