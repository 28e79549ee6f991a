// The house-ad service: the desktop's advertising network, our own. It shows
// the game's own tips and features — a banner strip, a full-screen
// interstitial with a close button, a rewarded "video" that plays a short
// clip with a countdown — and answers like a real network: loads finish
// after a short delay (or fail, by configuration), it fills only some of
// what it is asked for (see Fill), and every event reaches its subscriber on
// the main thread, one frame later, in the order it happened (a video's
// reward always before its close). Nothing is sent anywhere.
//
// An ad on screen takes no tap for its first half second, and its controls
// are placed clear of every button of the screen below: a tap meant for that
// screen never lands on the ad.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/Widgets.h"
#include "platform/Single.h"
#include "state/Hooks.h"

namespace eng {
class World;
}

namespace houseads {

// What a load asks for. The house service serves the same ads to everyone;
// it only keeps the request so that callers can see what was sent.
struct AdRequest {
  std::vector<std::string> testDevices;
  std::vector<std::string> keywords;
  std::string gender;  // "male", "female" or empty
  int birthYear = 0, birthMonth = 0, birthDay = 0;
  bool childDirectedSet = false;
  bool childDirected = false;
  std::vector<std::pair<std::string, std::string>> extras;
  bool Empty() const {
    return testDevices.empty() && keywords.empty() && gender.empty() && birthYear == 0 &&
           !childDirectedSet && extras.empty();
  }
};

struct Reward {
  std::string Type;
  double Amount = 0;
};

enum class AdSize { Banner };  // the standard strip

// The three formats, for configuration and counters.
enum class Format : int { Banner = 0, Interstitial = 1, Video = 2 };

// How much of what is asked the house fills.
//  - Paced, what a player gets: an interstitial at most once every
//    interstitialSpacing seconds and none in the first interstitialGrace
//    seconds of the run (a load asked for sooner answers "no fill"); a video
//    ready again videoCooldown seconds after the last one was watched (its
//    load answers then).
//  - Always: every load is filled as soon as it answers, as tests and demos
//    of the ads want.
// Seconds are real ones, counted from the start of the run: a table played
// at a faster pace brings no more ads.
enum class Fill { Paced, Always };

struct Config {
  double loadSeconds = 0.8;    // game time from a load to its answer
  double videoSeconds = 15;    // real time a video plays before it rewards
  std::array<bool, 3> fail{};  // by Format: every load of it fails
  std::string failMessage = "No fill: the house has no ad to show";
  Fill fill = Fill::Paced;
  double interstitialGrace = 120;
  double interstitialSpacing = 180;
  double videoCooldown = 180;
};

// "paced" or "always"; false (and `fill` untouched) for anything else.
bool ParseFill(const std::string& text, Fill* fill);
// The fill a run asks for: `option` when given, else `env` (COINCHE_ADS_FILL);
// a bad variable is logged and changes nothing.
void ConfigureFill(Config& config, const std::string& option, const char* env);

// Where the buttons below an ad lie, in design pixels: every active button
// outside `ad`, whether or not it takes taps at this moment (one fading out
// has just been pressed).
std::vector<eng::Rect> ButtonsBelow(eng::World& world, const eng::Node* ad);
// The screen-aligned box a node covers.
eng::Rect WorldRect(const eng::Node* n);
// The centre, inside `region`, nearest to `preferred` for a box of `size`
// that keeps `margin` pixels clear of every box in `avoid`; `preferred`
// itself when no place is clear.
eng::Vec2 ClearSpot(const std::vector<eng::Rect>& avoid, eng::Vec2 size, eng::Vec2 preferred,
                    eng::Rect region, float margin = 8);

// "banner", "interstitial", "video", "all" or "none", joined by commas, into
// `fail`; false (and `fail` untouched) when a word is none of these.
bool ParseFailures(const std::string& text, std::array<bool, 3>* fail);
// The failures a run asks for: `option` when given, else `env` (the
// COINCHE_ADS_FAIL variable); a bad variable is logged and changes nothing.
void ConfigureFailures(Config& config, const std::string& option, const char* env);

struct AdEvents {
  std::function<void()> OnAdLoaded;
  std::function<void(const std::string& message)> OnAdFailedToLoad;
  std::function<void()> OnAdOpening;
  std::function<void()> OnAdClosed;
  std::function<void()> OnAdLeavingApplication;
};

struct VideoEvents : AdEvents {
  std::function<void()> OnAdStarted;
  std::function<void(const Reward&)> OnAdRewarded;
};

class HouseAdService;
class AdHost;

// A handle's shared state: the service answers into it only while the
// handle lives, so a destroyed ad never calls back.
struct AdSlot {
  HouseAdService* service = nullptr;
  Format format = Format::Banner;
  std::string unitId;
  bool loading = false, loaded = false, shown = false;
  int generation = 0;  // a new load or a destroy makes older answers stale
  eng::Ref<eng::Node> view;
};

class BannerView {
 public:
  AdEvents events;
  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  void Destroy();
  ~BannerView();
  bool Loaded() const { return slot_->loaded; }
  bool Visible() const;
  AdPosition Position() const { return position_; }

 private:
  friend class HouseAdService;
  BannerView(std::shared_ptr<AdSlot> slot, AdPosition position)
      : slot_(std::move(slot)), position_(position) {}
  std::shared_ptr<AdSlot> slot_;
  AdPosition position_;
  bool wantShown_ = true;  // a banner shows once loaded unless hidden
};

class InterstitialAd {
 public:
  AdEvents events;
  void LoadAd(const AdRequest& request);
  bool IsLoaded() const { return slot_->loaded; }
  void Show();
  void Destroy();
  ~InterstitialAd();

 private:
  friend class HouseAdService;
  explicit InterstitialAd(std::shared_ptr<AdSlot> slot) : slot_(std::move(slot)) {}
  std::shared_ptr<AdSlot> slot_;
};

// The service's single rewarded-video object.
class RewardBasedVideoAd {
 public:
  VideoEvents events;
  void LoadAd(const AdRequest& request, const std::string& unitId);
  bool IsLoaded() const { return slot_ && slot_->loaded; }
  void Show();

 private:
  friend class HouseAdService;
  std::shared_ptr<AdSlot> slot_;
};

class HouseAdService {
 public:
  Config config;

  // Starts the service in `world` with the application's id; before this no
  // load is answered.
  void Initialize(eng::World& world, const std::string& appId);
  const std::string& AppId() const { return appId_; }

  std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                           AdPosition position);
  std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId);
  RewardBasedVideoAd& RewardVideo();

  // What was asked of the service, by Format.
  std::array<int, 3> loadsRequested{};
  AdRequest lastRequest;
  // Where a tap on an ad's call to action goes.
  std::string clickUrl;  // the game's own page about itself; set by the app

  // Used by the handles.
  void Load(const std::shared_ptr<AdSlot>& slot, const AdRequest& request,
            std::function<void()> loaded, std::function<void(const std::string&)> failed);
  void Post(std::function<void()> event);
  eng::World* World() const { return world_; }
  AdHost* Host() const;

  // Paced fill: whether an interstitial may be filled, or shown, now; and
  // how long from now the next video can be ready (0: at once).
  bool InterstitialAllowed() const;
  double VideoWait() const;
  void NoteInterstitialShown();
  void NoteVideoWatched();

 private:
  double Now() const;
  double lastInterstitial_ = -1;  // real time of the last interstitial shown; -1: none yet
  double lastVideo_ = -1;         // real time the last video closed; -1: none yet
  eng::World* world_ = nullptr;
  eng::Ref<eng::Behaviour> host_;
  std::string appId_;
  RewardBasedVideoAd video_;
};

// How long an ad that has just appeared takes no input.
inline constexpr double kInputGuardSeconds = 0.5;

// The views, each reachable through its Inst while it is up.
class HouseBanner : public eng::Single<HouseBanner> {
 public:
  static HouseBanner* Inst;
  eng::Text* tip = nullptr;
  eng::Text* line = nullptr;
  eng::Button* button = nullptr;
  void NextTip();
  int tipIndex = 0;
};

class HouseInterstitial : public eng::Single<HouseInterstitial> {
 public:
  static HouseInterstitial* Inst;
  eng::FadingGroup* group = nullptr;
  eng::Button* closeButton = nullptr;
  eng::Button* ctaButton = nullptr;
  eng::Text* title = nullptr;
  std::function<void()> onClose, onClick;
  void Start() override;
  void Close();
  // False for the first half second: a tap meant for the screen below is swallowed.
  bool TakesInput() const { return group && group->interactable; }

 private:
  bool closed_ = false;
};

class HouseVideo : public eng::Single<HouseVideo> {
 public:
  static HouseVideo* Inst;
  eng::FadingGroup* group = nullptr;
  eng::Button* closeButton = nullptr;
  eng::Text* countdown = nullptr;
  eng::Text* caption = nullptr;
  eng::Button* ctaButton = nullptr;
  eng::Image* progress = nullptr;
  eng::Node* stage = nullptr;  // the clip plays here
  double seconds = 15;
  bool rewarded = false;
  std::function<void()> onReward, onClose, onClick;
  void Start() override;
  void Close();
  bool TakesInput() const { return group && group->interactable; }
  // Whole seconds left on the countdown.
  int SecondsLeft() const { return secondsLeft_; }

 private:
  eng::Task Play();
  eng::Task Clip();
  int secondsLeft_ = 0;
  bool closed_ = false;
};

}  // namespace houseads
