// What the game state asks of the managers that sit outside it (games
// service, advertising, quests, busy indicator). Each manager registers
// itself here when it exists; until then the calls are skipped.
#pragma once
#include <string>

class IGamesServiceManager {
 public:
  virtual ~IGamesServiceManager() = default;
  virtual void AuthenticateGplusService() = 0;
  virtual void UnLockAchivement(const std::string& achievementId) = 0;
};

class IAdvertisingManager {
 public:
  virtual ~IAdvertisingManager() = default;
  virtual void RequestBanner() = 0;
  virtual void RemoveBanner() = 0;
  // Shows or hides the current banner, if there is one; a manager without banners ignores it.
  virtual void HideShowBanner(bool /*show*/) {}
  virtual void ShowInterstial() = 0;
};

// The four quest activities, stored as their int values.
enum class QuestType : int { _PlayGame = 0, _WonGame = 1, _WatchVideo = 2, _ShareGame = 3 };

class IQuestTracker {
 public:
  virtual ~IQuestTracker() = default;
  virtual void UpdateQuest(QuestType questType, int value) = 0;
};

class IBusyIndicator {
 public:
  virtual ~IBusyIndicator() = default;
  virtual void PreloaderOnOff(bool on) = 0;
};

struct ServiceHooks {
  IGamesServiceManager* gamesService = nullptr;
  IAdvertisingManager* advertising = nullptr;
  IQuestTracker* quests = nullptr;
  IBusyIndicator* busy = nullptr;
};
