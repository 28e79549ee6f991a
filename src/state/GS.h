// The global game state: lives for the whole run, survives every scene, and
// holds what the screens share — the profile, the switches, the table being
// played and its seats, the robot roster, the pictures loaded at start, the
// economy tables and the effect player. Reached through GS::Inst.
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
#include "state/RobotLevel.h"
#include "state/GameSpeed.h"
#include "state/RuleSet.h"
#include "state/Hooks.h"
#include "state/Records.h"
#include "state/TableSeating.h"
#include "state/Utilities.h"
#include "state/Wallet.h"

namespace eng {
class IKeyValueStore;
class World;
}  // namespace eng

// Store keys, one place for every key the game reads or writes.
namespace keys {
inline constexpr const char* kMyProfile = "myProfile";
inline constexpr const char* kProfilePicIndex = "profilePicIndex";
inline constexpr const char* kSound = "sound";
inline constexpr const char* kVibrate = "vibrate";
inline constexpr const char* kSpeed = "speed";
inline constexpr const char* kRules = "rules";
inline constexpr const char* kRobots = "robots";
inline constexpr const char* kShowCount = "showCount";
inline constexpr const char* kFirstInstall = "firstinstall";
inline constexpr const char* kGplusCount = "GplusCount";
inline constexpr const char* kPlayGames = "playgames";
inline constexpr const char* kRate = "rate";
inline constexpr const char* kRateDate = "rateDate";
inline constexpr const char* kLaunchDate = "LaunchDate";
inline constexpr const char* kQuest = "Quest";
inline constexpr const char* kVersion = "version";
}  // namespace keys

// Values that come with the first screen's assets.
struct GSAssets {
  const eng::Picture* gameIcon = nullptr;
  std::vector<const eng::Clip*> clips;  // by effect id: 0 button, 1 turn cue, 2 coins
  std::string profilePrefeb = "ProfileUI", settingPrefeb = "SettingUI", helpPrefeb = "HelpUI",
              questPopup = "QuestUI", alertPrefeb = "AlertUI", rateUsPrefeb = "RateUsUI",
              playOnPrefeb = "PlayOnUI", freeCoinPrefab = "EarnFreeCoins",
              PrivateTable = "PrivateTableUI", coinPrefeb = "Coin";
  std::array<const eng::Picture*, 4> TrumpSprites{};
  std::string BaseXmlFile;
  std::string _shareTxt;
  std::string androidAppLink;
  std::string moreGamesLink;
};

class GS : public eng::Behaviour {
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

  bool fromSplash = true;
  bool isVibrateOn = true;
  bool isSoundOn = true;
  GameSpeed gameSpeed = GameSpeed::Normal;
  // The rules the next deal is played by: the stored choice, or --rules for one run.
  RuleSet ruleSet = RuleSet::Own;
  // The robots' level chosen in the settings, and the one the table now
  // playing took when it started (a change waits for the next table).
  RobotLevel robotLevel = RobotLevel::Classic;
  RobotLevel tableRobots = RobotLevel::Classic;
  std::string GameIconPath;
  PlayerDetail myProfile;
  // The only way the profile's coins change.
  Wallet wallet{myProfile};
  ROBODetail ROBODetails;
  std::vector<const eng::Picture*> robo_Pic;
  std::vector<const eng::Picture*> original_Deck;
  int profilePicIndex = 0;
  const eng::Picture* profile_pic = nullptr;
  std::vector<const eng::Picture*> profileAvatars;
  // The table being played (stake, target, seats, dealer): one value, handed
  // to the table when its scene is built. The three names below read it.
  TableSeating seating;
  int& _Dealer = seating.dealer;
  int64_t enterCoins = 0;
  int _teamTrickIndex = 0, _soloTrickIndex = 0;
  std::array<int, 4> magicTime{60, 90, 120, 180};
  std::array<int, 4> respectiveCoins{100, 150, 200, 300};
  std::array<int, 13> _BetValues{500,   1000,  2000,  3000,   5000,   7500,  10000,
                                 25000, 50000, 75000, 100000, 150000, 200000};
  CardColor card_colors;
  TableInfo& _tableInfo = seating.info;
  std::vector<TablePlayerUIInfo>& _playersUIInfo = seating.seats;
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
