#include "state/GS.h"

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "state/Dates.h"
#include "state/GPGSIds.h"
#include "state/RunOptions.h"
#include "state/Utilities.h"

GS* GS::Inst = nullptr;

GS::GS(GSAssets assets) : assets_(std::move(assets)) {}

eng::IKeyValueStore& GS::Store() const { return *GetWorld().store; }
// Seating, the first dealer and the avatar draw from the table's own stream,
// so nothing played at a table shifts them.
eng::Random& GS::Rng() const { return GetWorld().Stream("table"); }

int64_t GS::SeatChip(int k) const {
  // Seat 0 is answered from the wallet before the list is looked at, so it works with no seats
  // filled. An index out of range or a seat without details counts as 0.
  if (k == 0) return wallet.Balance();
  if (k < 0 || k >= static_cast<int>(_playersUIInfo.size()) || !_playersUIInfo[k].detail) return 0;
  return _playersUIInfo[k].detail->chip;
}

void GS::Awake() {
  eng::World& w = GetWorld();
  // 1. The one instance, kept across scenes.
  PlayerDetail::userPicture = &profile_pic;
  wallet.save = [this] { updatePrefsData(false); };
  w.KeepAcrossScenes(GetNode());
  gameIcon = assets_.gameIcon;
  _Clips = assets_.clips;
  SFX = w.sound;
  profilePrefeb = assets_.profilePrefeb;
  settingPrefeb = assets_.settingPrefeb;
  helpPrefeb = assets_.helpPrefeb;
  questPopup = assets_.questPopup;
  alertPrefeb = assets_.alertPrefeb;
  rateUsPrefeb = assets_.rateUsPrefeb;
  playOnPrefeb = assets_.playOnPrefeb;
  freeCoinPrefab = assets_.freeCoinPrefab;
  PrivateTable = assets_.PrivateTable;
  coinPrefeb = assets_.coinPrefeb;
  TrumpSprites = assets_.TrumpSprites;
  BaseXmlFile = assets_.BaseXmlFile;
  _shareTxt = assets_._shareTxt;
  androidAppLink = assets_.androidAppLink;
  moreGamesLink = assets_.moreGamesLink;

  // 2. One finger at a time; the screen never sleeps during a game.
  w.input.SetMultiTouch(false);
  if (w.device) w.device->KeepScreenAwake(true);

  // 3. Fresh records.
  ROBODetails = ROBODetail{};
  seating.info = TableInfo{};
  card_colors = CardColor{};

  // 4. The icon file for sharing, replacing any earlier one.
  // Without a cache folder of the user's own there is no icon file to share.
  if (const std::string cache = w.device ? w.device->CacheDir() : std::string();
      !cache.empty() && gameIcon && !gameIcon->path.empty()) {
    const std::string dest = (std::filesystem::path(cache) / "icon.png").string();
    // The icon is one of the game's own assets, which a package may install as a link.
    if (std::string why; eng::CopyFileByRename(gameIcon->path, dest, {16 << 20, true}, &why))
      GameIconPath = dest;
    else
      eng::log::Warn("cannot write the share icon: " + why);
  }

  // 5. Switches.
  if (w.store) {
    isVibrateOn = w.store->GetInt(keys::kVibrate, 1) == 1;
    isSoundOn = w.store->GetInt(keys::kSound, 1) == 1;
    gameSpeed = speed::FromStored(w.store->GetInt(keys::kSpeed, 0));
    storedRules_ = ruleset::FromStored(w.store->GetInt(keys::kRules, 0));
    robotLevel = robotlevel::FromStored(w.store->GetInt(keys::kRobots, 0));
  }
  ruleSet = Run().rules.value_or(storedRules_);
  // The player follows the stored switch from the start, not only once it is pressed.
  if (SFX) SFX->SetMute(!isSoundOn);

  // 6. Pictures.
  original_Deck = w.resources.LoadFolder("Cards");
  robo_Pic = w.resources.LoadFolder("Avatar");
  profileAvatars = w.resources.LoadFolder("ProfileAvatar");
}

void GS::Start() {
  eng::World& w = GetWorld();
  // 1-2. The stored profile, or a new one.
  myProfile = PlayerDetail{};
  if (w.store && w.store->HasKey(keys::kMyProfile)) {
    // A value stored as a number reads as "", which no profile is.
    auto stored = PlayerDetailFromJson(w.store->GetString(keys::kMyProfile, ""));
    if (stored) {
      myProfile = *stored;
      KeepProfileInBounds(myProfile, "the stored profile's");
    } else {
      // The new profile's first save must not destroy the player's record.
      w.store->KeepAside(keys::kMyProfile, dates::FormatStamp(dates::LocalTime(w.clock.WallNow())),
                         "not a profile");
      FabricCustomeEvents("ProfileSearilizationException");
    }
  }
  // 3. The roster.
  ReInitRobot();
  // 4-5. The avatar. A stored index beyond the avatars (the set may have
  // shrunk) wraps into the list, so the same stored value always gives the
  // same picture; a negative one takes the first avatar.
  const int count = static_cast<int>(profileAvatars.size());
  if (w.store && w.store->HasKey(keys::kProfilePicIndex)) {
    profilePicIndex = w.store->GetInt(keys::kProfilePicIndex, 0);
    if (count > 0 && (profilePicIndex < 0 || profilePicIndex >= count)) {
      int fixed = profilePicIndex < 0 ? 0 : profilePicIndex % count;
      eng::log::Warn("stored avatar index " + std::to_string(profilePicIndex) + " is outside the " +
                     std::to_string(count) + " avatars; using " + std::to_string(fixed));
      profilePicIndex = fixed;
    }
  } else {
    profilePicIndex = count > 0 ? Rng().Range(0, count - 1) : 0;
  }
  profile_pic = count > 0 ? profileAvatars[profilePicIndex] : nullptr;
}

void GS::OnDestroy() {
  if (Inst == this) PlayerDetail::userPicture = nullptr;
}

void GS::updatePrefsData(bool /*isQuit*/) {
  auto& s = Store();
  s.SetInt(keys::kVibrate, isVibrateOn ? 1 : 0);
  s.SetInt(keys::kSound, isSoundOn ? 1 : 0);
  // A player who never chose a speed keeps a store without the key.
  if (gameSpeed != GameSpeed::Normal || s.HasKey(keys::kSpeed)) s.SetInt(keys::kSpeed, static_cast<int>(gameSpeed));
  // Likewise the rules: a store without the key plays the game's own.
  if (storedRules_ != RuleSet::Own || s.HasKey(keys::kRules)) s.SetInt(keys::kRules, static_cast<int>(storedRules_));
  if (robotLevel != RobotLevel::Classic || s.HasKey(keys::kRobots)) s.SetInt(keys::kRobots, static_cast<int>(robotLevel));
  s.SetInt(keys::kProfilePicIndex, profilePicIndex);
  s.SetString(keys::kMyProfile, ToJson(myProfile));
  s.Flush();
}

void GS::SetGameSpeed(GameSpeed s) {
  gameSpeed = s;
  // Passing the remembered atTable_ makes a change take effect at once during a game, while away
  // from the table the scale stays 1 until PaceTable(true).
  PaceTable(atTable_);
}

void GS::SetRuleSet(RuleSet r) {
  ruleSet = r;
  storedRules_ = r;
}

void GS::PaceTable(bool atTable) {
  atTable_ = atTable;
  GetWorld().clock.SetTimeScale(atTable ? speed::Pace(gameSpeed) : 1.f);
}

void GS::PlaySFX(int id) {
  if (!isSoundOn || !SFX) return;
  // An id outside the list or an empty clip slot is silently ignored, so callers need not check
  // what the assets supply.
  if (id < 0 || id >= static_cast<int>(_Clips.size()) || !_Clips[id]) return;
  SFX->Play(_Clips[id]);
}

bool GS::internetAvail() const {
  auto* d = GetWorld().device;
  return d && d->NetworkReachable();
}

void GS::AuthenticateGPG() {
  // An offline call does not reach the service, so lack of a network does not use up the one
  // refusal that LeaderboardManager allows per run.
  if (internetAvail()) hooks.gamesService->AuthenticateGplusService();
}

void GS::LoadNextScene(const std::string& name) { GetWorld().LoadScene(name); }

void GS::FabricCustomeEvents(const std::string& eventName,
                             const std::vector<std::pair<std::string, std::string>>& payload) {
  // Events raised while offline are dropped, not kept for later.
  if (analytics && internetAvail()) analytics->LogEvent(eventName, payload);
}

void GS::CardTap(const std::string& cardName) {
  if (!OnCardTap.Empty()) OnCardTap.Raise(cardName);
}

std::string GS::FormatNumber(int64_t num) const { return coinche::FormatNumber(num); }
std::string GS::FilterTxt(const std::string& str, int len) const { return coinche::FilterTxt(str, len); }
eng::Color GS::HexToColor(const std::string& hex) const { return coinche::HexToColor(hex); }
std::vector<eng::Vec3> GS::AddCurve(const std::vector<eng::Vec3>& pts, int n) const {
  return coinche::AddCurve(pts, n);
}
eng::Vec3 GS::CalculateBezierPoint(float t, eng::Vec3 p0, eng::Vec3 p1, eng::Vec3 p2, eng::Vec3 p3) const {
  return coinche::CalculateBezierPoint(t, p0, p1, p2, p3);
}

void ToastHelper::ShowToast(const std::string& toastMsg, int duration) {
  // Static callers have no node to ask for a world, so the current one is used; without one the
  // toast is skipped.
  if (auto* w = eng::World::Current()) w->ShowToast(toastMsg, duration);
}

void GS::ShowToastMsg(const std::string& str, int duration) { ToastHelper::ShowToast(str, duration); }

// The parameters are values, so the coroutine keeps its own copies across the wait.
eng::Task GS::ShowCustomToastMessage(int64_t coins, float wait) {
  co_await eng::WaitReal{wait};
  PlaySFX(2);
  ToastHelper::ShowToast(std::to_string(coins) + " coins added to your account.", 2);
}

void GS::TouchDisable() {
  // The flag is true during the pause: set here, and back to false when ReEnable runs 0.5 later.
  touchEnable = true;
  Invoke("ReEnable", 0.5, [this] { ReEnable(); });
}

void GS::ReEnable() { touchEnable = false; }

std::string GS::getStringifyURl(const std::string& url) const { return coinche::GetStringifyUrl(url); }

bool GS::isAppInstall(const std::string& packageName) {
  try {
    auto* d = GetWorld().device;
    return d && d->IsAppInstalled(packageName);
  } catch (const std::exception& e) {
    // A lookup that throws counts as not installed, so callers need no handler of their own.
    eng::log::Info(std::string("exception") + e.what());
    return false;
  }
}

void GS::OpenMoreGames() {
  OpenPage(moreGamesLink);
}

void GS::OpenPage(const std::string& url) {
  eng::IDevice* d = GetWorld().device;
  if (!d) return;
  if (!d->OpenLink(url)) {
    eng::log::Warn("no browser for " + url);
    ShowToastMsg(kNoBrowser, 1);
    return;
  }
  // The opener may still find no browser: it says so within a moment.
  StartSequence(
      [](GS* self, eng::IDevice* device, std::string page) -> eng::Task {
        for (int i = 0; i < 12; ++i) {
          co_await eng::WaitReal{0.25};
          const std::optional<bool> opened = device->LinkOpened();
          if (!opened) continue;
          if (!*opened) {
            eng::log::Warn("no browser for " + page);
            self->ShowToastMsg(kNoBrowser, 1);
          }
          co_return;
        }
      }(this, d, url),
      "OpenPage");
}

// Gives the id of the highest step reached, or an empty string below 3 wins. The steps start at 3,
// 6, 11, 16 and 21: 20 wins give achievement_intermediate_master and 21 give achievement_king.
// Lower steps are not reported, so a jump from 4 to 12 wins yields achievement_master alone.
std::string GS::FetchUnloackedAchiecvement() const {
  const int won = myProfile.gameWon;
  // Tested from the top down; each later test relies on the higher ones having failed.
  if (won > 20) return GPGSIds::achievement_king;
  if (won >= 16) return GPGSIds::achievement_intermediate_master;
  if (won >= 11) return GPGSIds::achievement_master;
  if (won >= 6) return GPGSIds::achievement_intermediate;
  if (won < 3) return "";
  return GPGSIds::achievement_beginner;
}
