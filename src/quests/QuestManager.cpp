/*
 * Tracks daily and milestone quests and keeps both lists as one JSON record in the key-value
 * store. Start loads the record or makes a fresh set; from then on UpdateQuest adds progress to
 * both lists, saves them and raises changed, and won games reach it through the subscription made
 * in Awake. Reading is all or nothing, so one bad field rejects the record. The static helpers
 * change only the quest they are given, and saving is left to their caller.
 */
#include "quests/QuestManager.h"

#include <algorithm>

#include "state/TableEvents.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "state/Dates.h"
#include "state/GS.h"

QuestManager* QuestManager::Inst = nullptr;

namespace {

// The quest type is stored as its number, so renumbering the QuestType values would change what
// existing records mean.
eng::Json QuestJson(const Quest& q) {
  eng::Json j;
  j["Name"] = q.Name;
  j["questType"] = static_cast<int>(q.questType);
  j["Bonus"] = q.Bonus;
  j["TargetValue"] = q.TargetValue;
  j["AchievedValue"] = q.AchievedValue;
  j["isCompleted"] = q.isCompleted;
  return j;
}

// A missing or null list is fine and adds nothing, while one of another kind fails. On failure
// `out` may already hold the quests before the bad one, so the caller has to drop it.
bool ReadQuestList(const eng::Json& obj, const char* key, std::vector<Quest>& out) {
  if (!obj.contains(key)) return true;
  const eng::Json& arr = obj[key];
  if (arr.is_null()) return true;
  if (!arr.is_array()) return false;
  for (const eng::Json& e : arr) {
    if (!e.is_object()) return false;
    Quest q;
    int type = 0;
    // A missing or null field passes and keeps the Quest default; the reader runs only on a value
    // that is there.
    auto field = [&](const char* k, auto& v, auto reader) { return !e.contains(k) || e[k].is_null() || reader(e, k, v); };
    bool ok = field("Name", q.Name, eng::ReadString) && field("questType", type, eng::ReadInt) &&
              field("Bonus", q.Bonus, eng::ReadInt64) && field("TargetValue", q.TargetValue, eng::ReadInt64) &&
              field("AchievedValue", q.AchievedValue, eng::ReadInt64) &&
              field("isCompleted", q.isCompleted, eng::ReadBool);
    // Within what play can reach: a bonus past the bound would pay coins no quest gives.
    ok = ok && q.Bonus >= 0 && q.Bonus <= kMaxQuestBonus && q.TargetValue >= 0 &&
         q.TargetValue <= kMaxQuestTarget && q.AchievedValue >= 0;
    // Both upper bounds are inclusive: a bonus of 1,000,000,000 passes, one more fails. Progress
    // has no upper bound here, as it may run past the target.
    if (!ok) return false;
    q.questType = static_cast<QuestType>(type);
    out.push_back(std::move(q));
  }
  return true;
}

}  // namespace

std::string ToJson(const QuestData& data) {
  eng::Json j;
  // Made as an array first, so that an empty list is written as [] and not left out.
  j["DailyQuest"] = eng::Json::array();
  for (auto& q : data.DailyQuest) j["DailyQuest"].push_back(QuestJson(q));
  j["MilestoneQuest"] = eng::Json::array();
  for (auto& q : data.MilestoneQuest) j["MilestoneQuest"].push_back(QuestJson(q));
  // Bad UTF-8 in a name must not make a save throw.
  return j.dump(-1, ' ', false, eng::Json::error_handler_t::replace);
}

std::optional<QuestData> QuestDataFromJson(const std::string& text) {
  auto j = eng::ParseJson(text);
  if (!j || !j->is_object()) return std::nullopt;
  QuestData d;
  if (!ReadQuestList(*j, "DailyQuest", d.DailyQuest) || !ReadQuestList(*j, "MilestoneQuest", d.MilestoneQuest))
    return std::nullopt;
  return d;
}

void QuestManager::Awake() {
  GetWorld().KeepAcrossScenes(GetNode());
  // A game the user's side won counts toward the winning quests.
  gameOverSub_ = table::Notices().gameOver.Subscribe([this](const table::GameOver& g) {
    if (g.usWon) UpdateQuest(QuestType::_WonGame, 1);
  });
}

// The hook goes back to the quiet tracker only while it still points here: a dead manager must not
// stay reachable, and a tracker that has since taken its place is left alone.
void QuestManager::OnDestroy() {
  if (GS::Inst && GS::Inst->hooks.quests == this) GS::Inst->hooks.quests = &quiet::gQuests;
}

void QuestManager::Start() {
  DailyQuests.clear();
  AchivementQuests.clear();
  eng::IKeyValueStore* store = GetWorld().store;
  // With no store at all the quests are still made and live in memory; the save then does nothing.
  if (!store || !store->HasKey(keys::kQuest)) {
    MakeQuests();
    SaveData();
    return;
  }
  auto data = QuestDataFromJson(store->GetString(keys::kQuest, ""));
  if (!data) {
    // An unreadable record would leave the player without quests for good:
    // start over with fresh ones and store them, the old record kept aside.
    store->KeepAside(keys::kQuest, dates::FormatStamp(dates::LocalTime(GetWorld().clock.WallNow())),
                     "not a quest record");
    MakeQuests();
    SaveData();
    return;
  }
  DailyQuests = std::move(data->DailyQuest);
  AchivementQuests = std::move(data->MilestoneQuest);
}

// The first quest of the type in each list advances, so one win counts twice over: a daily 4 of 5
// and a milestone 49 of 50 both reach their target. Neither target nor claim stops the count, and
// nothing is paid here.
void QuestManager::UpdateQuest(QuestType questType, int value) {
  for (auto* list : {&DailyQuests, &AchivementQuests}) {
    for (auto& q : *list)
      if (q.questType == questType) {
        q.AchievedValue = SaturatingAdd(q.AchievedValue, static_cast<int64_t>(value));
        break;
      }
  }
  SaveData();
  // Raised after the save, so listeners find the new counts already in the lists and the store.
  changed.Raise();
}

int QuestManager::pendingQuestCount() const {
  int n = 0;
  for (auto& q : DailyQuests) n += q.Pending() ? 1 : 0;
  return n;
}

int QuestManager::pendingAchiveCount() const {
  int n = 0;
  for (auto& q : AchivementQuests) n += q.Pending() ? 1 : 0;
  return n;
}

void QuestManager::ResetDailyQuest() {
  for (auto& q : DailyQuests) ResetQuest(q);
  SaveData();
}

// Target and bonus stay as they are; only the progress and the claim are wiped.
void QuestManager::ResetQuest(Quest& q) {
  q.AchievedValue = 0;
  q.isCompleted = false;
}

// Acts only on a claimed quest, so the claim has to be marked first. Whole-number division rounds
// the growth down: a target of 50 becomes 62, then 77, and a bonus of 15000 becomes 18750. The
// caps are the bounds ReadQuestList accepts, so a quest grown here can be read back.
void QuestManager::UpdateCompletedQuest(Quest& vo) {
  if (!vo.isCompleted) return;
  vo.Bonus = std::min(kMaxQuestBonus, vo.Bonus + vo.Bonus / 4);
  vo.TargetValue = std::min(kMaxQuestTarget, vo.TargetValue + vo.TargetValue / 4);
  vo.isCompleted = false;
  vo.AchievedValue = 0;
}

void QuestManager::SaveData() {
  WriteData();
  if (eng::IKeyValueStore* store = GetWorld().store) store->Flush();
}

void QuestManager::WriteData() {
  eng::IKeyValueStore* store = GetWorld().store;
  if (!store) return;
  eng::IDevice* device = GetWorld().device;
  // Without a device the version built into the program is stored.
  store->SetString(keys::kVersion, device ? device->Version() : std::string(COINCHE_VERSION));
  store->SetString(keys::kQuest, ToJson(QuestData{DailyQuests, AchivementQuests}));
}

// Replaces both lists whole, earlier progress included, and does not save: Start calls SaveData
// right after.
void QuestManager::MakeQuests() {
  // The target comes before the bonus: 10 games for 1500. Both are plain integers, so swapping
  // them would still compile.
  DailyQuests = {GetQuest("Play Games", QuestType::_PlayGame, 10, 1500),
                 GetQuest("Won Games", QuestType::_WonGame, 5, 15000),
                 GetQuest("Watch video & Earn", QuestType::_WatchVideo, 5, 2500),
                 GetQuest("Share & Earn", QuestType::_ShareGame, 10, 1000)};
  AchivementQuests = {GetQuest("Play Games", QuestType::_PlayGame, 100, 15000),
                      GetQuest("Won Games", QuestType::_WonGame, 50, 30000),
                      GetQuest("Watch video & Earn", QuestType::_WatchVideo, 50, 15000),
                      GetQuest("Share & Earn", QuestType::_ShareGame, 50, 10000)};
}

// Progress and claim keep their defaults, so the quest starts at 0 and unclaimed.
Quest QuestManager::GetQuest(const std::string& Name, QuestType questType, int64_t TargetValue, int64_t Bonus) {
  Quest q;
  q.Name = Name;
  q.questType = questType;
  q.TargetValue = TargetValue;
  q.Bonus = Bonus;
  return q;
}
