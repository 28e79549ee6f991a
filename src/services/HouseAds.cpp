/*
 * Plays the part of an ad network with the game's own material: it pretends to load banners,
 * interstitials and a rewarded video, shows them, and raises the events a network would. Each ad
 * handle shares an AdSlot with the service, whose loaded, shown and generation fields decide
 * whether a late load may answer and whether Show may act. Load answers from a timer on AdHost;
 * the Show methods of the full-screen ads then post a step that builds the nodes and hooks the
 * view's callbacks to the handle. Initialize must run first, since without a host loads stay
 * unanswered and posted events are dropped.
 */
#include "services/HouseAds.h"

#include <algorithm>
#include <deque>
#include <initializer_list>

#include "platform/Log.h"
#include "platform/ScreenStack.h"
#include "platform/Services.h"
#include "platform/Task.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "screens/ShineAnimation.h"
#include "screens/UiKit.h"
#include "state/Utilities.h"

namespace houseads {

HouseBanner* HouseBanner::Inst = nullptr;
HouseInterstitial* HouseInterstitial::Inst = nullptr;
HouseVideo* HouseVideo::Inst = nullptr;

// Runs the service's timers and hands its events over one frame after they
// happen, first in first out.
class AdHost : public eng::Behaviour {
 public:
  // The first event starts one Drain; others posted before it wakes join the same queue and are
  // delivered together, in order.
  void Post(std::function<void()> event) {
    queue_.push_back(std::move(event));
    if (!draining_) {
      draining_ = true;
      StartSequence(Drain(), "Deliver");
    }
  }
  void After(double seconds, std::function<void()> fn, bool realTime = false) {
    // Numbered names, Load1, Load2 and so on, keep timers that run at the same time apart.
    Invoke("Load" + std::to_string(++timers_), seconds, std::move(fn), realTime);
  }

 private:
  eng::Task Drain() {
    co_await eng::NextFrame{};
    // An event may post the next one: it waits for the frame after.
    std::deque<std::function<void()>> now;
    // The queue is emptied into a local one before any event runs, so an event that posts another
    // does not alter the list being walked. draining_ is cleared first too, which lets that Post
    // start the Drain for the following frame.
    now.swap(queue_);
    draining_ = false;
    for (auto& e : now)
      if (e) e();
    if (!queue_.empty() && !draining_) {
      draining_ = true;
      StartSequence(Drain(), "Deliver");
    }
  }
  std::deque<std::function<void()>> queue_;
  bool draining_ = false;
  int timers_ = 0;
};

namespace {

const char* const kFormatNames[3] = {"banner", "interstitial", "video"};

// A handler runs from a copy: it may destroy the handle it belongs to.
void Raise(std::function<void()> f) {
  if (f) f();
}

// An event for a handle that may be gone by the time it is handed over.
void PostFor(HouseAdService* s, const std::shared_ptr<AdSlot>& slot, std::function<void()> event) {
  std::weak_ptr<AdSlot> weak = slot;
  // The events given here hold a plain pointer to their handle, and the handle's slot_ keeps the
  // slot alive, so an expired slot means the pointer must not be used. Capturing the shared_ptr
  // instead would keep the slot alive and make the test pass every time.
  s->Post([weak, event = std::move(event)] {
    if (!weak.expired()) event();
  });
}

// What the house has to say: our own features, one per banner or interstitial.
struct HouseAd {
  const char* title;
  const char* line;
  // Picture names under Cards/, laid out from left to right.
  const char* cards[3];
};
const HouseAd kHouseAds[] = {
    {"Private tables",
     "Pick your own stake and target score, and play the robots your way.",
     {"K_11", "L_14", "S_10"}},
    {"Chip bonus",
     "Coins wait for you on the dashboard every few minutes. Collect them all!",
     {"F_14", "S_14", "L_14"}},
    {"Daily quests",
     "Play, win and share to fill your quests, then claim their coins.",
     {"L_12", "L_13", "L_11"}},
    {"Free coins",
     "Out of coins? Watch a short video for up to 1,000 free coins.",
     {"S_9", "K_14", "F_10"}},
};
// A banner's tip: a headline and a line under it.
const char* const kBannerTips[][2] = {
    {"Private tables", "Your stake, your target score"},
    {"Chip bonus", "Free coins every few minutes"},
    {"Daily quests", "Play, win and share to earn coins"},
    {"Out of coins?", "Watch a video for up to 1,000 coins"},
    {"Belote, rebelote", "King and queen of trumps score 20"},
};
// Counted from the array, so adding a tip needs no other change.
constexpr int kTipCount = static_cast<int>(sizeof kBannerTips / sizeof kBannerTips[0]);

// A full-screen node kept across scenes, drawn over everything below it.
eng::Node* Overlay(eng::World& w, const std::string& name) {
  eng::Node* root = w.CreateNode(name);
  // With pivot and position at zero, a child placed at {640, 360} is there in design coordinates
  // as well.
  root->pivot = {0, 0};
  root->size = {eng::World::kDesignWidth, eng::World::kDesignHeight};
  root->SetWorldPosition({0, 0, 0});
  w.KeepAcrossScenes(root);
  root->SetAsLastSibling();
  return root;
}

// Puts each control, in order, on the clear spot nearest its own place
// inside `region`: clear of the buttons below and of the controls placed
// before it.
void PlaceClear(eng::World& w, eng::Node* ad, std::initializer_list<eng::Node*> controls,
                eng::Rect region) {
  // The ad's own buttons are left out of this list; otherwise each control would have to avoid
  // itself.
  std::vector<eng::Rect> avoid = ButtonsBelow(w, ad);
  for (eng::Node* c : controls) {
    const eng::Rect r = WorldRect(c);
    // ClearSpot takes and returns centres, while a Rect starts at its corner, hence the half
    // sizes.
    const eng::Vec2 at = ClearSpot(avoid, {r.w, r.h}, {r.x + r.w / 2, r.y + r.h / 2}, region);
    c->SetWorldPosition({at.x, at.y, c->WorldPosition().z});
    // Measured again after the move, so the next control avoids the place this one really took.
    avoid.push_back(WorldRect(c));
  }
}

// The strip sits in the top corner the table leaves free, clear of the
// partner's portrait and the score panel, and thin enough to stay above the
// partner's speech bubble.
eng::Node* BuildBanner(eng::World& w, AdPosition position, const std::function<void()>& onTap) {
  eng::Node* root = w.CreateNode("HouseBanner");
  w.KeepAcrossScenes(root);
  constexpr float kHeight = 46;
  // At the top this gives 46 / 2 + 2 = 25, so the strip covers 2 to 48; the bottom position
  // mirrors it with the same gap of 2.
  const float y =
      position == AdPosition::Top ? kHeight / 2 + 2 : eng::World::kDesignHeight - kHeight / 2 - 2;
  root->size = {500, kHeight};
  root->SetWorldPosition({950, y, 0});
  auto* banner = root->Add<HouseBanner>();
  banner->button =
      ui::ButtonWith(root, "Strip", "UI/ad_banner", "", {0, 0, 0}, {500, kHeight}, onTap);
  banner->button->pressScale = 0.98f;
  eng::Node* strip = banner->button->GetNode();
  for (int i = 0; i < 2; ++i) {
    eng::Image* c = ui::Picture(strip, "Card" + std::to_string(i), i ? "Cards/L_14" : "Cards/K_11",
                                {-198.f + i * 18, 2, 0}, {24, 34});
    // The decorations do not take taps, so the strip answers as one button over its whole length.
    c->raycastTarget = false;
    c->GetNode()->localEuler = {0, 0, i ? 10.f : -10.f};
  }
  ui::Picture(strip, "Tag", "UI/ad_tag", {-226, -11, 0}, {28, 16})->raycastTarget = false;
  banner->tip = ui::Label(strip, "Tip", "", {12, -9, 0}, {360, 22}, 18, ui::kGold, true);
  banner->line = ui::Label(strip, "Line", "", {12, 11, 0}, {360, 18}, 14, ui::kCream);
  ui::Picture(strip, "Coin", "UI/coin", {218, 0, 0}, {28, 28})->raycastTarget = false;
  // Fills the two labels, created empty, and starts the timer that changes them.
  banner->NextTip();
  return root;
}

eng::Node* BuildInterstitial(eng::World& w, const HouseAd& ad) {
  eng::Node* root = Overlay(w, "HouseInterstitial");
  auto* view = root->Add<HouseInterstitial>();
  view->group = root->Add<eng::FadingGroup>();
  // Built invisible; HouseInterstitial::Start fades it in.
  view->group->alpha = 0;
  view->group->interactable = false;  // until the guard is over (Start)
  ui::Dimmer(root, 0.78f);
  eng::Node* poster =
      ui::Picture(root, "Poster", "UI/ad_poster", {640, 360, 0}, {880, 540})->GetNode();
  ui::Picture(poster, "Tag", "UI/ad_tag", {-384, -232, 0}, {52, 30});
  ui::Label(poster, "House", "From the Coinche house", {0, -214, 0}, {600, 30}, 20, ui::kGold);
  view->title = ui::Label(poster, "Title", ad.title, {0, -168, 0}, {700, 64}, 50, ui::kGold, true);
  // The cards fan out at x -110, 0 and 110, turned by -12, 0 and 12 degrees, with the middle one
  // 16 higher.
  for (int i = 0; i < 3; ++i) {
    eng::Image* c =
        ui::Picture(poster, "Card" + std::to_string(i), std::string("Cards/") + ad.cards[i],
                    {-110.f + i * 110, -20.f + (i == 1 ? -16.f : 0.f), 0}, {120, 168});
    c->raycastTarget = false;
    c->GetNode()->localEuler = {0, 0, (i - 1) * 12.f};
  }
  eng::Text* line = ui::Label(poster, "Line", ad.line, {0, 118, 0}, {700, 70}, 27, ui::kCream);
  line->wrap = true;
  // onClick is looked up when the tap comes, not copied now: InterstitialAd::Show sets it after
  // this function returns, and Destroy may clear it later.
  view->ctaButton =
      ui::ButtonWith(poster, "Cta", "UI/btn_gold", "Learn more", {0, 204, 0}, {260, 72}, [view] {
        if (view->onClick) view->onClick();
      });
  coinche::AddShine(view->ctaButton->GetNode(), true);
  view->closeButton = ui::ButtonWith(poster, "Close", "UI/icon_close", "", {392, -224, 0}, {60, 60},
                                     [view] { view->Close(); });
  // The controls may move but must stay on the poster, 12 in from its edges: for 880 by 540
  // centred on {640, 360} that is a region of 856 by 516 starting at {212, 102}.
  const eng::Rect p = WorldRect(poster);
  PlaceClear(w, root, {view->ctaButton->GetNode(), view->closeButton->GetNode()},
             {p.x + 12, p.y + 12, p.w - 24, p.h - 24});
  return root;
}

eng::Node* BuildVideo(eng::World& w, double seconds) {
  eng::Node* root = Overlay(w, "HouseVideo");
  auto* view = root->Add<HouseVideo>();
  // HouseVideo::Start depends on both seconds and group, so they are filled in while the view is
  // being built.
  view->seconds = seconds;
  view->group = root->Add<eng::FadingGroup>();
  view->group->alpha = 0;
  view->group->interactable = false;  // until the guard is over (Start)
  ui::Dimmer(root, 0.92f);
  eng::Node* screen =
      ui::Picture(root, "Screen", "UI/ad_screen", {640, 340, 0}, {980, 580})->GetNode();
  eng::Image* felt = ui::Picture(screen, "Stage", "UI/felt", {0, -2, 0}, {928, 528});
  felt->raycastTarget = false;
  view->stage = felt->GetNode();
  ui::Picture(screen, "Tag", "UI/ad_tag", {-430, -250, 0}, {52, 30});
  // The countdown: seconds in a gold disc, and a bar that fills as the clip plays.
  eng::Image* disc = ui::Picture(screen, "Timer", "UI/btn_round", {420, -236, 0}, {70, 70});
  disc->raycastTarget = false;
  view->countdown = ui::Label(disc->GetNode(), "Seconds", "", {0, -2, 0}, {70, 50}, 30,
                              eng::Color::White(), true);
  ui::Picture(screen, "Track", "", {0, 262, 0}, {928, 8}, {0, 0, 0, 0.55f})->raycastTarget = false;
  view->progress = ui::Picture(screen, "Progress", "", {0, 262, 0}, {928, 8}, ui::kGold);
  // Filled from 0 to 1 by Play, one step for each second counted.
  view->progress->fill = eng::Image::Fill::Horizontal;
  view->progress->fillAmount = 0;
  view->progress->raycastTarget = false;
  view->caption = ui::Label(root, "Caption", "", {640, 668, 0}, {900, 40}, 26, ui::kCream, true);
  // These two buttons hang from the root, not from the screen picture, so their places are design
  // coordinates and PlaceClear may use nearly the whole window, 8 in from each edge.
  view->closeButton = ui::ButtonWith(root, "Close", "UI/icon_close", "", {1200, 64, 0}, {64, 64},
                                     [view] { view->Close(); });
  view->ctaButton = ui::ButtonWith(
      root, "Cta", "UI/btn_gold", "Learn more", {1040, 668, 0}, {200, 54},
      [view] {
        if (view->onClick) view->onClick();
      },
      22.f);
  PlaceClear(w, root, {view->ctaButton->GetNode(), view->closeButton->GetNode()},
             {8, 8, eng::World::kDesignWidth - 16, eng::World::kDesignHeight - 16});
  return root;
}

}  // namespace

// Reads a comma-separated list into flags in the order of kFormatNames: "banner,video" gives true,
// false, true. Words must match exactly, so "banner, video" with a space is refused. The flags are
// gathered in a local array and *fail is written at the end, so a refused text leaves it
// untouched.
bool ParseFailures(const std::string& text, std::array<bool, 3>* fail) {
  std::array<bool, 3> out{};
  size_t from = 0;
  for (;;) {
    const size_t comma = text.find(',', from);
    const std::string word =
        text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    if (word == "all") {
      // "none" adds nothing and clears nothing, so "all,none" still fails all three.
      out = {true, true, true};
    } else if (word != "none") {
      int k = -1;
      for (int i = 0; i < 3; ++i)
        if (word == kFormatNames[i]) k = i;
      if (k < 0) return false;  // also an empty word
      out[static_cast<size_t>(k)] = true;
    }
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  *fail = out;
  return true;
}

void ConfigureFailures(Config& config, const std::string& option, const char* env) {
  // The option wins over the environment, and a null env counts as empty. When neither says
  // anything the config keeps its values.
  const std::string asked = !option.empty() ? option : env ? env : "";
  if (asked.empty()) return;
  // A text that cannot be parsed leaves config.fail as it was, with a warning in the log.
  if (!ParseFailures(asked, &config.fail)) {
    eng::log::Warn("COINCHE_ADS_FAIL: '" + asked +
                   "' is not a list of banner, interstitial, video, all, none");
    return;
  }
  eng::log::Info("house ads: failing loads of " + asked);
}

bool ParseFill(const std::string& text, Fill* fill) {
  if (text == "paced")
    *fill = Fill::Paced;
  else if (text == "always")
    *fill = Fill::Always;
  else
    return false;
  // Reached for the two exact words; with any other text *fill is not written.
  return true;
}

void ConfigureFill(Config& config, const std::string& option, const char* env) {
  // Same precedence as in ConfigureFailures: the option first, then the environment, else no
  // change.
  const std::string asked = !option.empty() ? option : env ? env : "";
  if (asked.empty()) return;
  if (!ParseFill(asked, &config.fill)) {
    eng::log::Warn("COINCHE_ADS_FILL: '" + asked + "' is neither paced nor always");
    return;
  }
  eng::log::Info("house ads: " + asked + " fill");
}

// The upright box around the node as it appears in the world. All four corners are transformed
// because rotation can make any of them the extreme one: a 100 by 100 square turned by 45 degrees
// gives a box about 141 wide. The huge starting values are replaced by the first corner.
eng::Rect WorldRect(const eng::Node* n) {
  const eng::Affine m = n->WorldMatrix();
  const eng::Rect l = n->LocalRect();
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (eng::Vec2 c : {eng::Vec2{l.x, l.y}, eng::Vec2{l.x + l.w, l.y}, eng::Vec2{l.x, l.y + l.h},
                      eng::Vec2{l.x + l.w, l.y + l.h}}) {
    const eng::Vec2 p = m.Apply(c);
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

namespace {
void CollectButtons(const eng::Node* n, const eng::Node* skip, std::vector<eng::Rect>& out) {
  // An inactive node ends the walk for its whole subtree, as does the skipped one. A disabled
  // button is merely not listed; its children are still visited.
  if (n == skip || !n->ActiveSelf()) return;
  if (const auto* b = n->Get<eng::Button>(); b && b->enabled) {
    const eng::Rect r = WorldRect(n);
    // A button scaled down to almost nothing takes no room and would needlessly push controls
    // away.
    if (r.w > 0.5f && r.h > 0.5f) out.push_back(r);
  }
  for (const auto& c : n->Children()) CollectButtons(c.get(), skip, out);
}

bool Overlaps(const eng::Rect& a, const eng::Rect& b, float margin) {
  // The margin widens the gap asked for on both axes. The comparisons are strict, so boxes exactly
  // that far apart are clear: with margin 4, one ending at 10 and one starting at 14 do not
  // overlap.
  return a.x < b.x + b.w + margin && b.x < a.x + a.w + margin && a.y < b.y + b.h + margin &&
         b.y < a.y + a.h + margin;
}
}  // namespace

std::vector<eng::Rect> ButtonsBelow(eng::World& world, const eng::Node* ad) {
  std::vector<eng::Rect> out;
  CollectButtons(world.Root(), ad, out);
  return out;
}

// Tries centres on a grid 4 apart, starting from the region's corner, and keeps the clear one
// nearest to preferred. The result lies on that grid even when preferred was clear: for a width of
// 60 in a region starting at 8 the centres are 38, 42, 46 and so on, so 41 becomes 42. If the box
// does not fit or no spot is clear, preferred comes back unchanged, overlap or not.
eng::Vec2 ClearSpot(const std::vector<eng::Rect>& avoid, eng::Vec2 size, eng::Vec2 preferred,
                    eng::Rect region, float margin) {
  constexpr float kStep = 4;
  eng::Vec2 best = preferred;
  float bestDistance = -1;
  for (float y = region.y + size.y / 2; y + size.y / 2 <= region.y + region.h; y += kStep) {
    for (float x = region.x + size.x / 2; x + size.x / 2 <= region.x + region.w; x += kStep) {
      const float d = (x - preferred.x) * (x - preferred.x) + (y - preferred.y) * (y - preferred.y);
      // A negative bestDistance means nothing was found yet. Spots no nearer than the best are
      // dropped before the costlier overlap test, and on a tie the first one found, the higher or
      // else the one further left, stays.
      if (bestDistance >= 0 && d >= bestDistance) continue;
      const eng::Rect box{x - size.x / 2, y - size.y / 2, size.x, size.y};
      bool clear = true;
      for (const eng::Rect& r : avoid)
        if (Overlaps(box, r, margin)) {
          clear = false;
          break;
        }
      if (!clear) continue;
      best = {x, y};
      bestDistance = d;
    }
  }
  return best;
}

// ---- the service ----

double HouseAdService::Now() const {
  // Reads 0 until Initialize has given a world.
  return world_ ? world_->clock.RealTime() : 0;
}

// The grace runs from the clock's zero, the spacing from the last interstitial. If they were 60
// and 180, one shown at 100 would hold back the next until 280. A negative lastInterstitial_ means
// none was shown, so the grace alone applies.
bool HouseAdService::InterstitialAllowed() const {
  if (config.fill == Fill::Always) return true;
  const double now = Now();
  if (now < config.interstitialGrace) return false;
  return lastInterstitial_ < 0 || now >= lastInterstitial_ + config.interstitialSpacing;
}

// Seconds still to wait, not a point in time: with a cooldown of 30 and the last video at 100, the
// answer at 110 is 20, and from 130 on it is 0.
double HouseAdService::VideoWait() const {
  if (config.fill == Fill::Always || lastVideo_ < 0) return 0;
  return std::max(0.0, lastVideo_ + config.videoCooldown - Now());
}

void HouseAdService::NoteInterstitialShown() {
  // Called from InterstitialAd::Show, so the spacing starts when the ad is asked for, a frame
  // before it appears.
  lastInterstitial_ = Now();
}

void HouseAdService::NoteVideoWatched() {
  // Called when the video closes, so the cooldown does not include the time it played, and closing
  // early starts it too.
  lastVideo_ = Now();
}

void HouseAdService::Initialize(eng::World& world, const std::string& appId) {
  world_ = &world;
  appId_ = appId;
  // A second call changes the world pointer and the id but keeps the existing host, with its queue
  // and timers.
  if (host_) return;
  eng::Node* n = world.CreateNode("HouseAdService");
  // Timers and queued events have to outlive the scene that asked for them.
  world.KeepAcrossScenes(n);
  host_ = eng::Ref<eng::Behaviour>(n->Add<AdHost>());
}

AdHost* HouseAdService::Host() const {
  // host_ is declared as a plain Behaviour, but Initialize stores an AdHost there, which makes
  // this cast valid.
  return static_cast<AdHost*>(host_.Get());
}

void HouseAdService::Post(std::function<void()> event) {
  if (AdHost* h = Host()) h->Post(std::move(event));
}

void HouseAdService::Load(const std::shared_ptr<AdSlot>& slot, const AdRequest& request,
                          std::function<void()> loaded,
                          std::function<void(const std::string&)> failed) {
  ++loadsRequested[static_cast<size_t>(slot->format)];
  lastRequest = request;
  slot->loading = true;
  slot->loaded = false;
  // Each load takes a new number and remembers it; a later Load or a Destroy moves the slot on, so
  // an older timer finds a different number and gives no answer.
  const int generation = ++slot->generation;
  AdHost* host = Host();
  if (!host) return;  // not started: the load never answers
  std::weak_ptr<AdSlot> weak = slot;
  // The forced failure and its message are fixed when the load is requested; the interstitial pace
  // is checked later, when the timer fires.
  const bool fails = config.fail[static_cast<size_t>(slot->format)];
  const std::string message = config.failMessage;
  auto answer = [this, weak, generation, fails, message, loaded, failed] {
    auto s = weak.lock();
    if (!s || s->generation != generation) return;
    // An interstitial is filled only when the pace allows one by now.
    const bool noFill = s->format == Format::Interstitial && !InterstitialAllowed();
    s->loading = false;
    s->loaded = !fails && !noFill;
    // A forced failure and a refusal by the pace reach the caller with the same message.
    if (!s->loaded) {
      if (failed) failed(message);
    } else if (loaded) {
      loaded();
    }
  };
  // A video comes back only once the last one is far enough behind.
  const double wait = slot->format == Format::Video && !fails ? VideoWait() : 0;
  // The longer of the two delays is used: with 20 seconds of cooldown left and a load time of 1,
  // the answer comes after 20. That timer runs in real time because VideoWait is measured on the
  // real-time clock.
  if (wait > config.loadSeconds)
    host->After(wait, std::move(answer), true);
  else
    host->After(config.loadSeconds, std::move(answer));
}

std::unique_ptr<BannerView> HouseAdService::CreateBanner(const std::string& unitId, AdSize,
                                                         AdPosition position) {
  // The size asked for is ignored, as BuildBanner makes a strip of one fixed size.
  auto slot = std::make_shared<AdSlot>();
  // A plain pointer: the service has to outlive the handle, whose destructor still reaches the
  // world through it.
  slot->service = this;
  slot->format = Format::Banner;
  slot->unitId = unitId;
  return std::unique_ptr<BannerView>(new BannerView(slot, position));
}

std::unique_ptr<InterstitialAd> HouseAdService::CreateInterstitial(const std::string& unitId) {
  auto slot = std::make_shared<AdSlot>();
  slot->service = this;
  slot->format = Format::Interstitial;
  slot->unitId = unitId;
  return std::unique_ptr<InterstitialAd>(new InterstitialAd(slot));
}

// ---- banner ----

void BannerView::LoadAd(const AdRequest& request) {
  HouseAdService* s = slot_->service;
  // The callbacks may capture this because Load drops its answer once the slot is gone or its
  // generation has moved on, and the destructor does both.
  s->Load(
      slot_, request,
      [this] {
        eng::World* w = slot_->service->World();
        if (!w) return;
        // Loading again replaces the strip, so the old one must go or two would lie on top of each
        // other.
        if (slot_->view) w->Destroy(slot_->view.Get());
        // A tap on the strip opens the house's page: the player leaves the game for it.
        eng::Node* n = BuildBanner(*w, position_, [this] {
          HouseAdService* svc = slot_->service;
          // The link opens at once while the three events wait for the next frame, where they
          // arrive in this order: opening, leaving, closed. Nothing reports back from the opened
          // page, so closed simply follows.
          PostFor(svc, slot_, [this] { Raise(events.OnAdOpening); });
          if (eng::World* ww = svc->World(); ww && ww->device) ww->device->OpenLink(svc->clickUrl);
          PostFor(svc, slot_, [this] { Raise(events.OnAdLeavingApplication); });
          PostFor(svc, slot_, [this] { Raise(events.OnAdClosed); });
        });
        slot_->view = eng::Ref<eng::Node>(n);
        // Show or Hide may have been called before the load was done; wantShown_ carries that wish
        // to the new strip.
        n->SetActive(wantShown_);
        w->Moment("banner");
        Raise(events.OnAdLoaded);
      },
      [this](const std::string& m) {
        // Copied before the call for the same reason as in Raise, which cannot pass the message.
        if (auto f = events.OnAdFailedToLoad) f(m);
      });
}

void BannerView::Show() {
  // With no strip yet, this is all that happens, and the finished load applies it. With one, it is
  // also brought in front of nodes added since.
  wantShown_ = true;
  if (eng::Node* n = slot_->view.Get()) {
    n->SetActive(true);
    n->SetAsLastSibling();
  }
}

void BannerView::Hide() {
  // A load under way continues, but its strip will come up hidden.
  wantShown_ = false;
  if (eng::Node* n = slot_->view.Get()) n->SetActive(false);
}

bool BannerView::Visible() const {
  eng::Node* n = slot_->view.Get();
  return n && n->ActiveSelf();
}

void BannerView::Destroy() {
  // Makes a pending load's answer stale. Calling Destroy again does no harm to the nodes, since
  // view is emptied below; the destructor relies on that after an explicit Destroy.
  ++slot_->generation;
  slot_->loaded = slot_->loading = false;
  if (eng::Node* n = slot_->view.Get())
    if (eng::World* w = slot_->service->World()) w->Destroy(n);
  slot_->view = {};
}

BannerView::~BannerView() {
  Destroy();
}

void HouseBanner::NextTip() {
  // The index wraps around the five tips: 4 shows the last one and 5 the first again.
  if (tip) tip->SetText(kBannerTips[tipIndex % kTipCount][0]);
  if (line) line->SetText(kBannerTips[tipIndex % kTipCount][1]);
  ++tipIndex;
  // A banner refreshes now and then, as a network's does.
  Invoke("NextTip", 20.0, [this] { NextTip(); });
}

// ---- interstitial ----

void InterstitialAd::LoadAd(const AdRequest& request) {
  // Unlike a banner's load, this builds nothing: it marks the slot as loaded, and Show creates the
  // screen.
  slot_->service->Load(
      slot_, request, [this] { Raise(events.OnAdLoaded); },
      [this](const std::string& m) {
        if (auto f = events.OnAdFailedToLoad) f(m);
      });
}

void InterstitialAd::Show() {
  HouseAdService* s = slot_->service;
  // shown stays set until the player closes the ad, so a second Show in the meantime is ignored.
  if (!s->World() || !slot_->loaded || slot_->shown) return;
  // A fill kept past the pace has expired: nothing shows, the next request loads anew.
  if (!s->InterstitialAllowed()) {
    slot_->loaded = false;
    return;
  }
  slot_->shown = true;
  // Has to follow the pace check above: recorded earlier, this very showing would count as the
  // last one and block itself.
  s->NoteInterstitialShown();
  // It comes up a frame later, over whatever the game opened meanwhile, as
  // a network's own screen would.
  PostFor(s, slot_, [this, s] {
    eng::World* w = s->World();
    // The upper bound is the last index, 3 for the four ads in the table.
    const int k =
        w->Stream("ads").Range(0, static_cast<int>(sizeof kHouseAds / sizeof kHouseAds[0]) - 1);
    eng::Node* n = BuildInterstitial(*w, kHouseAds[k]);
    slot_->view = eng::Ref<eng::Node>(n);
    auto* view = n->Get<HouseInterstitial>();
    view->onClose = [this, s] {
      // An interstitial is used up once closed, so the game must load again before the next Show.
      slot_->loaded = slot_->shown = false;
      PostFor(s, slot_, [this] { Raise(events.OnAdClosed); });
    };
    view->onClick = [this, s, view] {
      if (eng::World* ww = s->World(); ww && ww->device) ww->device->OpenLink(s->clickUrl);
      // Posted before Close, which posts OnAdClosed through onClose, so the game hears of leaving
      // first.
      PostFor(s, slot_, [this] { Raise(events.OnAdLeavingApplication); });
      view->Close();
    };
    // The handler returns true whether or not it closes the view, so a request during the input
    // guard is taken and has no effect.
    w->screens.PushPopup("Interstitial", view, [view] {
      if (view->TakesInput()) view->Close();
      return true;
    });
    // Raised directly, because this code already runs as a posted event.
    Raise(events.OnAdOpening);
  });
}

void InterstitialAd::Destroy() {
  ++slot_->generation;
  slot_->loaded = slot_->loading = false;
  // One on screen stays until the player closes it; it only stops answering.
  if (HouseInterstitial* v = slot_->view ? slot_->view->Get<HouseInterstitial>() : nullptr) {
    // Both callbacks capture this handle, so they must be cleared before it goes away while the
    // view lives on.
    v->onClose = nullptr;
    v->onClick = nullptr;
  }
}

InterstitialAd::~InterstitialAd() {
  Destroy();
}

namespace {
// The ad swallows every tap until the guard is over: the dimmer still
// catches them, the controls do not answer.
void GuardInput(eng::Behaviour* view, eng::FadingGroup* group) {
  // The timer runs in real time and by the name TakeInput, which the Close methods cancel.
  group->interactable = false;
  view->Invoke(
      "TakeInput", kInputGuardSeconds, [group] { group->interactable = true; }, true);
}
}  // namespace

void HouseInterstitial::Start() {
  GuardInput(this, group);
  // The "interstitial" moment is reported from the fade's callback, not when the node is made.
  ui::FadeGroup(this, group, 0, 1, 0.3f, 0, [this] { GetWorld().Moment("interstitial"); });
}

void HouseInterstitial::Close() {
  // The close button, the popup handler and a tap on the offer all lead here, so a second call
  // must change nothing; otherwise the closed event would be raised twice.
  if (closed_) return;
  closed_ = true;
  // If the ad is closed during the guard, this timer would otherwise make the controls answer
  // again in the middle of the fade-out.
  CancelInvoke("TakeInput");
  group->interactable = false;
  GetWorld().screens.Pop(this);
  // Called before the fade, so the game's closed event does not wait for the animation.
  if (onClose) onClose();
  // Starting from the present alpha avoids a jump when the ad is closed while still fading in. The
  // node is destroyed once the fade is over.
  ui::FadeGroup(this, group, group->alpha, 0, 0.25f, 0, [this] { GetWorld().Destroy(GetNode()); });
}

// ---- rewarded video ----

RewardBasedVideoAd& HouseAdService::RewardVideo() {
  // There is one video object for the whole service, and its slot is made on the first call.
  // LoadAd uses the slot without testing it, so the object must be obtained here.
  if (!video_.slot_) {
    video_.slot_ = std::make_shared<AdSlot>();
    video_.slot_->service = this;
    video_.slot_->format = Format::Video;
  }
  return video_;
}

void RewardBasedVideoAd::LoadAd(const AdRequest& request, const std::string& unitId) {
  slot_->unitId = unitId;
  // The one object is reused: a load while a video plays waits for none.
  slot_->service->Load(
      slot_, request, [this] { Raise(events.OnAdLoaded); },
      [this](const std::string& m) {
        if (auto f = events.OnAdFailedToLoad) f(m);
      });
}

void RewardBasedVideoAd::Show() {
  if (!slot_ || !slot_->loaded || slot_->shown) return;
  HouseAdService* s = slot_->service;
  if (!s->World()) return;
  // Cleared at the start, not at the close, so a load finished during playback can set it again
  // for the next video. shown alone holds back a second Show until then.
  slot_->loaded = false;  // a video plays once
  slot_->shown = true;
  // Posted without PostFor's check on the slot: the video ad is a member of the service, not a
  // handle the game can drop.
  s->Post([this, s] {
    eng::World* w = s->World();
    eng::Node* n = BuildVideo(*w, s->config.videoSeconds);
    auto* view = n->Get<HouseVideo>();
    // Play calls this when the countdown ends, with the video still open, so the reward event is
    // posted before the closed one.
    view->onReward = [this, s] {
      s->Post([this] {
        if (auto f = events.OnAdRewarded) f(Reward{"coins", 10});
      });
    };
    view->onClose = [this, s] {
      slot_->shown = false;
      // The cooldown is recorded before OnAdClosed is posted, so a load requested from that
      // handler already waits for it.
      s->NoteVideoWatched();
      s->Post([this] { Raise(events.OnAdClosed); });
    };
    // The page opens beside the game; the clip plays on.
    view->onClick = [this, s] {
      if (eng::World* ww = s->World(); ww && ww->device) ww->device->OpenLink(s->clickUrl);
      s->Post([this] { Raise(events.OnAdLeavingApplication); });
    };
    w->screens.PushPopup("RewardVideo", view, [view] {
      if (view->TakesInput()) view->Close();
      return true;
    });
    Raise(events.OnAdOpening);
    Raise(events.OnAdStarted);
  });
}

void HouseVideo::Start() {
  GuardInput(this, group);
  ui::FadeGroup(this, group, 0, 1, 0.3f);
  // Two independent sequences: Play keeps the time and earns the reward, Clip is decoration that
  // loops. Close stops the first; the second goes on through the fade-out.
  StartSequence(Play(), "Countdown");
  StartSequence(Clip(), "Clip");
}

eng::Task HouseVideo::Play() {
  // Rounds up to whole steps: 14.2 seconds become 15 and 15.0 stays 15. Each step then lasts
  // seconds / whole, so the total is still 14.2. With 0 seconds the loop is skipped, nothing is
  // divided by zero, and the reward comes at once.
  const int whole = static_cast<int>(seconds + 0.999);
  for (secondsLeft_ = whole; secondsLeft_ > 0; --secondsLeft_) {
    countdown->SetText(std::to_string(secondsLeft_));
    caption->SetText("Reward in " + std::to_string(secondsLeft_) + " s");
    // The share already played: with 15 steps and 12 left it is 3 / 15 = 0.2, and the bar moves on
    // from there by one fifteenth.
    const float done = static_cast<float>((whole - secondsLeft_) / static_cast<double>(whole));
    GetWorld()
        .tweens
        .Value(progress->GetNode(), done, done + 1.f / static_cast<float>(whole), 1.f,
               [this](float v) { progress->fillAmount = v; })
        .SetEase(eng::Ease::Linear)
        .SetRealTime().SetOwner(this);
    // Integer division: with 15 steps the moment is reported when 7 are left.
    if (secondsLeft_ == whole / 2) GetWorld().Moment("video");
    co_await eng::WaitReal{seconds / whole};
  }
  countdown->SetText("0");
  // Sets the full bar outright instead of relying on the last tween having reached its end.
  progress->fillAmount = 1;
  rewarded = true;
  caption->SetText("<color=#FFD75A>Reward earned!</color> Close the video to collect your coins");
  coinche::AddShine(closeButton->GetNode(), true);
  // Reached when the countdown has run out; closing earlier stops this sequence, and no reward is
  // raised.
  if (onReward) onReward();
}

// The clip: a hand dealt onto the felt, turned over, and the coins it wins.
eng::Task HouseVideo::Clip() {
  eng::World& w = GetWorld();
  const char* hands[3][4] = {{"K_11", "K_9", "K_14", "K_10"},
                             {"L_13", "L_12", "S_14", "F_14"},
                             {"S_11", "S_9", "L_14", "F_10"}};
  const char* lines[3] = {"Bid, coinche and take every trick", "Belote, rebelote!",
                          "Win big against the robots"};
  eng::Text* headline =
      ui::Label(stage, "Headline", "", {0, -200, 0}, {860, 60}, 40, ui::kGold, true);
  // The coins the player gets are the ones paid at the close, counted then;
  // the clip names no amount.
  eng::Text* prize =
      ui::Label(stage, "Prize", "Free coins!", {0, 150, 0}, {400, 70}, 56, ui::kGold, true);
  // Hidden by scale, not by deactivation, so each round can grow it and shrink it again.
  prize->GetNode()->localScale = {0, 0, 1};
  // Has no end of its own: the clip repeats until the view is destroyed.
  for (int round = 0;; ++round) {
    headline->SetText(lines[round % 3]);
    std::vector<eng::Node*> cards;
    for (int i = 0; i < 4; ++i) {
      // Each card starts at y 260 and slides to its place in the row: x -234, -78, 78 and 234,
      // tilted by -9, -3, 3 and 9 degrees.
      eng::Image* c =
          ui::Picture(stage, "Card" + std::to_string(i), "UI/card_back", {0, 260, 0}, {112, 157});
      c->raycastTarget = false;
      eng::Node* n = c->GetNode();
      cards.push_back(n);
      w.tweens.MoveLocal(n, {-234.f + i * 156, -10, 0}, 0.45f)
          .SetEase(eng::Ease::OutBack)
          .SetRealTime().SetOwner(this);
      w.tweens.Rotate(n, {0, 0, (i - 1.5f) * 6.f}, 0.45f).SetRealTime().SetOwner(this);
      co_await eng::WaitReal{0.22};
    }
    // The last card needs 0.45 to arrive and gets 0.22 + 0.4 = 0.62, so the whole row lies still
    // before the first card turns.
    co_await eng::WaitReal{0.4};
    for (int i = 0; i < 4; ++i) {
      eng::Node* n = cards[static_cast<size_t>(i)];
      const char* face = hands[round % 3][i];
      // The turn is made of two halves: the card narrows to zero width, the picture changes while
      // nothing of it can be seen, and it widens again with its face showing.
      w.tweens.Scale(n, {0, 1, 1}, 0.15f)
          .SetEase(eng::Ease::InQuad)
          .SetRealTime().SetOwner(this)
          .OnComplete([this, n, face, &w] {
            if (auto* img = n->Get<eng::Image>())
              img->picture = w.resources.Load(std::string("Cards/") + face);
            w.tweens.Scale(n, {1, 1, 1}, 0.15f).SetEase(eng::Ease::OutQuad).SetRealTime().SetOwner(this);
          });
      co_await eng::WaitReal{0.12};
    }
    // With the 0.12 above, the last card has 0.62 for a turn that takes 0.3, so the prize appears
    // after all the faces.
    co_await eng::WaitReal{0.5};
    w.tweens.Scale(prize->GetNode(), {1, 1, 1}, 0.5f).SetEase(eng::Ease::OutBack).SetRealTime().SetOwner(this);
    co_await eng::WaitReal{1.3};
    for (eng::Node* n : cards)
      w.tweens.MoveLocal(n, {0, -400, 0}, 0.4f).SetEase(eng::Ease::InBack).SetRealTime().SetOwner(this);
    w.tweens.Scale(prize->GetNode(), {0, 0, 1}, 0.3f).SetRealTime().SetOwner(this);
    // Longer than the 0.4 the cards take to slide away, so they are destroyed after their tweens
    // have finished.
    co_await eng::WaitReal{0.45};
    for (eng::Node* n : cards) w.Destroy(n);
    co_await eng::WaitReal{0.2};
  }
}

void HouseVideo::Close() {
  if (closed_) return;
  closed_ = true;
  // As in HouseInterstitial::Close, the guard's timer must not bring the controls back during the
  // fade-out.
  CancelInvoke("TakeInput");
  group->interactable = false;
  GetWorld().screens.Pop(this);
  // Without this the countdown could run out during the fade and earn the reward for a video
  // already closed.
  StopSequence("Countdown");
  // Called whether or not the reward was earned; the slot can then be shown again and the cooldown
  // starts.
  if (onClose) onClose();
  ui::FadeGroup(this, group, group->alpha, 0, 0.25f, 0, [this] { GetWorld().Destroy(GetNode()); });
}

}  // namespace houseads
