// The global game state: lives for the whole run, survives every scene, and
// holds what the screens share — the profile and its wallet
// (state/PlayerProfile.h), the switches (state/Switches.h), the economy's
// tables (state/Economy.h), the table being played (state/TableSeating.h),
// the robot roster, the pictures loaded at start and the effect player.
// Reached through GS::Inst; the fields of those four homes are read under
// their long-standing names too.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cards/Card.h"
#include "platform/Analytics.h"
#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/Notice.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Services.h"
#include "platform/Single.h"
#include "state/RobotLevel.h"
#include "state/GameSpeed.h"
#include "state/RuleSet.h"
#include "state/Hooks.h"
#include "state/Records.h"
#include "state/TableSeating.h"
#include "state/PlayerProfile.h"
#include "state/Switches.h"
#include "state/Economy.h"
#include "state/StoreKeys.h"
#include "state/Utilities.h"
#include "state/Wallet.h"
#include "state/Templates.h"

namespace eng {
class IKeyValueStore;
class World;
}  // namespace eng

// Values that come with the first screen's assets.
struct GSAssets {
  const eng::Picture* gameIcon = nullptr;
  std::vector<const eng::Clip*> clips;  // by effect id: 0 button, 1 turn cue, 2 coins
  std::string profilePrefeb = templates::kProfile, settingPrefeb = templates::kSetting,
              helpPrefeb = templates::kHelp, questPopup = templates::kQuests, alertPrefeb = templates::kAlert,
              rateUsPrefeb = templates::kRateUs, playOnPrefeb = templates::kPlayOn,
              freeCoinPrefab = templates::kFreeCoins, PrivateTable = templates::kPrivateTable,
              coinPrefeb = templates::kCoin;
  std::array<const eng::Picture*, 4> TrumpSprites{};
  std::string BaseXmlFile;
  std::string _shareTxt;
  std::string androidAppLink;
  std::string moreGamesLink;
};

class GS : public eng::Single<GS> {
 public:
  static GS* Inst;

  // Asset values.
  const eng::Picture* gameIcon = nullptr;
  std::vector<const eng::Clip*> _Clips;
  eng::ISoundPlayer* SFX = nullptr;
  std::string profilePrefeb, settingPrefeb, helpPrefeb, questPopup, alertPrefeb, rateUsPrefeb,
      playOnPrefeb, freeCoinPrefab, PrivateTable, coinPrefeb;
  std::array<const eng::Picture*, 4> TrumpSprites{};
  std::string BaseXmlFile;
  std::string _shareTxt;

  // What the game state holds, each in its own home; the names after them
  // read these (the names the rest of the game has always used).
  PlayerProfile profile;   // the profile, its wallet and avatar
  Switches switches;       // sound, vibration, speed, rules, robots
  EconomyTables economy;   // the chip bonus's table, the stakes offered
  TableSeating seating;    // the table being played, handed to it when its scene is built

  PlayerDetail& myProfile = profile.myProfile;
  Wallet& wallet = profile.wallet;  // the only way the profile's coins change
  int& profilePicIndex = profile.profilePicIndex;
  const eng::Picture*& profile_pic = profile.profile_pic;
  bool& isVibrateOn = switches.isVibrateOn;
  bool& isSoundOn = switches.isSoundOn;
  GameSpeed& gameSpeed = switches.gameSpeed;
  RuleSet& ruleSet = switches.ruleSet;
  RobotLevel& robotLevel = switches.robotLevel;
  std::array<int, 4>& magicTime = economy.magicTime;
  std::array<int, 4>& respectiveCoins = economy.respectiveCoins;
  std::array<int, 13>& _BetValues = economy._BetValues;
  TableInfo& _tableInfo = seating.info;
  std::vector<TablePlayerUIInfo>& _playersUIInfo = seating.seats;
  int& _Dealer = seating.dealer;

  bool fromSplash = true;
  // The robots' level the table now playing took when it started (a change
  // in the settings waits for the next table).
  RobotLevel tableRobots = RobotLevel::Classic;
  std::string GameIconPath;
  ROBODetail ROBODetails;
  std::vector<const eng::Picture*> robo_Pic;
  std::vector<const eng::Picture*> original_Deck;
  std::vector<const eng::Picture*> profileAvatars;
  int64_t enterCoins = 0;
  int _teamTrickIndex = 0, _soloTrickIndex = 0;
  CardColor card_colors;
  int _Count = 0;
  eng::Notice<std::string> OnCardTap;
  bool touchEnable = false;
  std::string androidAppLink;
  std::string moreGamesLink;

  // Managers outside the game state register here.
  ServiceHooks hooks;
  eng::IAnalytics* analytics = nullptr;

  explicit GS(GSAssets assets);
  void Awake() override;  // creation
  void Start() override;  // start-up, once every object of the first screen exists
  void OnDestroy() override;

  // Storage and switches.
  void updatePrefsData(bool isQuit);
  void PlaySFX(int id);
  // The speed acts at once on a table being played; it is stored with the other switches.
  // A table screen is up.
  bool AtTable() const { return atTable_; }
  void SetGameSpeed(GameSpeed s);
  // The player's choice in the settings: played from the next deal and stored.
  void SetRuleSet(RuleSet r);
  // The table's game time runs at the chosen pace while a table is up, and
  // at the real clock's everywhere else.
  void PaceTable(bool atTable);
  bool internetAvail() const;
  bool atTable() const { return atTable_; }
  void AuthenticateGPG();
  void LoadNextScene(const std::string& name);
  void FabricCustomeEvents(const std::string& eventName,
                           const std::vector<std::pair<std::string, std::string>>& payload = {});

  // Card notices.
  void CardTap(const std::string& cardName);

  // Shared utilities.
  std::string FormatNumber(int64_t num) const;
  std::string FilterTxt(const std::string& str, int _len) const;
  eng::Color HexToColor(const std::string& hex) const;
  std::vector<eng::Vec3> AddCurve(const std::vector<eng::Vec3>& points, int segmentsCount) const;
  eng::Vec3 CalculateBezierPoint(float t, eng::Vec3 p0, eng::Vec3 p1, eng::Vec3 p2,
                                 eng::Vec3 p3) const;
  template <class T>
  void Shuffle(std::vector<T>& array);
  void ShowToastMsg(const std::string& str, int duration);
  eng::Task ShowCustomToastMessage(int64_t _coins, float wait);
  void TouchDisable();
  void ReEnable();
  std::string getStringifyURl(const std::string& url) const;
  bool isAppInstall(const std::string& packageName);
  void openEarnMore(eng::Node* _parent);
  // The profile was edited or restored: whoever shows the player's details
  // (the dashboard, while it lives) shows them again and stores the profile.
  eng::Notice<> profileChanged;
  // Raises profileChanged; with nobody to show it, only stores the profile.
  void ProfileEdited() {
    if (!profileChanged.Empty())
      profileChanged.Raise();
    else
      updatePrefsData(false);
  }
  // The table screen while it is up, null otherwise (the table screen sets it).
  eng::Node* tableScreen = nullptr;
  bool TableUp() const { return tableScreen != nullptr; }
  void OpenMoreGames();
  // Opens a page in the browser; says so when no browser could be opened.
  void OpenPage(const std::string& url);
  static constexpr const char* kNoBrowser =
      "No web browser could be opened. The page is in the game's pages folder.";
  std::string getShareRateUrl() const { return androidAppLink; }

  // Table launch and roster.
  void ReInitRobot();
  // A launch while one is under way (a double tap, two buttons at once) is ignored.
  void LoadGameWithTableInfo(int64_t bootAmount);
  bool LaunchPending() const { return launchPending_; }
  TablePlayerUIInfo getRobo(bool isShuffle);
  void LoadGameWithExistingTableInfo();
  eng::Task LoadPlayScene();
  const eng::Picture* RobotPicture(int32_t userId) const;
  // The coins seat k holds: the wallet's balance for the user, the robot's own chips otherwise.
  int64_t SeatChip(int k) const;
  // Set when a launch cannot seat three robots even after reloading the roster.
  std::string launchError;

  // The achievement for the current number of wins ("" below the first step).
  std::string FetchUnloackedAchiecvement() const;

  eng::IKeyValueStore& Store() const;
  eng::World& W() const { return GetWorld(); }
  eng::Random& Rng() const;

 private:
  GSAssets assets_;
  bool launchPending_ = false;  // from a launch until its scene has loaded
  bool atTable_ = false;
  // What the store holds for "rules"; --rules changes ruleSet for the run only.
  RuleSet storedRules_ = RuleSet::Own;
};

// Shows a toast through the engine; code 1 is long, any other short.
struct ToastHelper {
  static void ShowToast(const std::string& toastMsg, int duration);
};

template <class T>
void GS::Shuffle(std::vector<T>& array) {
  eng::Random& r = Rng();
  coinche::Shuffle(array, [&r](int lo, int hi) { return r.Range(lo, hi); });
}
