// What the game state asks of the managers that sit outside it (games
// service, advertising, quests, busy indicator). The app hands the real ones
// in at start-up; a game state built on its own (its tests) starts with quiet
// stand-ins, so no call site ever checks for a missing manager.
#pragma once
#include <cstdint>
#include <string>

class IGamesServiceManager {
 public:
  virtual ~IGamesServiceManager() = default;
  virtual void AuthenticateGplusService() = 0;
  virtual void UnLockAchivement(const std::string& achievementId) = 0;
  // Whether the games app the service signs in through is on the device.
  virtual bool IsGamesAppInstalled() { return false; }
  // The coin balance to the leaderboard, when signed in.
  virtual void AuthenticateANDReport(int64_t /*score*/) {}
  // The leaderboard view when signed in, otherwise a toast.
  virtual void AuthenticateANDShowLeaderboard() {}
  // A cloud synchronisation, when signed in.
  virtual void WriteUpdateData() {}
  virtual bool socialAuthenitcated() const { return false; }
};

// Where a banner sits on the screen.
enum class AdPosition { Top, Bottom };

class IAdvertisingManager {
 public:
  virtual ~IAdvertisingManager() = default;
  // A new banner at `position`, when the internet is reachable.
  virtual void ShowBanner(AdPosition position) = 0;
  // Shows or hides the current banner, if there is one.
  virtual void HideShowBanner(bool /*show*/) {}
  virtual void destroyBanner() = 0;
  // Shows the loaded interstitial, or loads one for next time.
  virtual void ShowInterstial() = 0;
  // Whether a rewarded video is loaded and ready to show.
  virtual bool isRewardAvailable() { return false; }
  // Whether an interstitial or a video covers the screen now (it takes the input).
  virtual bool AdOnScreen() const { return false; }
  // Shows the loaded rewarded video, or loads one.
  virtual void ShowRewardBasedVideo() {}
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

namespace quiet {
struct GamesService : IGamesServiceManager {
  void AuthenticateGplusService() override {}
  void UnLockAchivement(const std::string&) override {}
};
struct Advertising : IAdvertisingManager {
  void ShowBanner(AdPosition) override {}
  void destroyBanner() override {}
  void ShowInterstial() override {}
};
struct Quests : IQuestTracker {
  void UpdateQuest(QuestType, int) override {}
};
struct Busy : IBusyIndicator {
  void PreloaderOnOff(bool) override {}
};
inline GamesService gGamesService;
inline Advertising gAdvertising;
inline Quests gQuests;
inline Busy gBusy;
}  // namespace quiet

struct ServiceHooks {
  IGamesServiceManager* gamesService = &quiet::gGamesService;
  IAdvertisingManager* advertising = &quiet::gAdvertising;
  IQuestTracker* quests = &quiet::gQuests;
  IBusyIndicator* busy = &quiet::gBusy;
};
