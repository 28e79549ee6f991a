/*
 * Runs the game's ads through one service: a banner on request, an interstitial and a rewarded
 * video loaded ahead of use. Start picks the ids, hooks up the video's events and asks for the
 * first two ads; the show calls then use what has arrived, or ask again when nothing has. Coins
 * take a route over three events: the start of a video clears isRewardAdd, the reward event draws
 * an amount and sets the flag, and the close event pays through updateCoins and loads the next
 * video.
 */
#include "services/AdmobManagar.h"

#include <sstream>

#include "lobby/DashboardUI.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "state/GS.h"
#include "state/Payouts.h"

AdmobManagar* AdmobManagar::Inst = nullptr;

namespace {
void Say(const std::string& line) {
  eng::log::Info(line);
}
}  // namespace

AdmobManagar::AdmobManagar(houseads::HouseAdService& service, bool testing)
    : isTesting(testing), service_(service) {}

// The video object is the service's and its handlers capture this manager, so they are cleared
// here; left in place, a later event would call into a destroyed object.
void AdmobManagar::OnDestroy() {
  bannerView.reset();
  interstitial.reset();
  if (rewardBasedVideo) rewardBasedVideo->events = {};
}

// isTesting is read here for the ids and again in CreateAdRequest for each request, so changing it
// after Start would mix one mode's ids with the other's request data.
void AdmobManagar::Start() {
  // 1. The ids in force.
  if (isTesting) {
    appId = adconfig::kSampleAppId;
    bannerUnitId = adconfig::kSampleBannerId;
    interstialUnitId = adconfig::kSampleInterstitialId;
    rewardUnitId = adconfig::kSampleRewardId;
  } else {
    appId = AN_appid;
    bannerUnitId = AN_bannerid;
    interstialUnitId = AN_interstialid;
    rewardUnitId = AN_rewadid;
  }
  // 2-3. The service, and the one video object's events.
  service_.Initialize(GetWorld(), appId);
  rewardBasedVideo = &service_.RewardVideo();
  // The handlers go on before the first load below, so that none of its events is missed.
  auto& e = rewardBasedVideo->events;
  e.OnAdLoaded = [this] { HandleRewardBasedVideoLoaded(); };
  e.OnAdFailedToLoad = [this](const std::string& m) { HandleRewardBasedVideoFailedToLoad(m); };
  e.OnAdOpening = [this] { HandleRewardBasedVideoOpened(); };
  e.OnAdStarted = [this] { HandleRewardBasedVideoStarted(); };
  e.OnAdRewarded = [this](const houseads::Reward& r) { HandleRewardBasedVideoRewarded(r); };
  e.OnAdClosed = [this] { HandleRewardBasedVideoClosed(); };
  e.OnAdLeavingApplication = [this] { HandleRewardBasedVideoLeftApplication(); };
  // 4. One of each ready ahead of use; no banner until a table asks.
  RequestInterstitial();
  RequestRewardBasedVideo();
}

// Counts as offline while there is no game state.
bool AdmobManagar::Online() const {
  return GS::Inst && GS::Inst->internetAvail();
}

houseads::AdRequest AdmobManagar::CreateAdRequest() const {
  houseads::AdRequest r;
  // In play the request goes out with its defaults; only testing mode fills in the fields below.
  if (!isTesting) return r;
  r.testDevices = {"SIMULATOR", adconfig::kTestDeviceId};
  r.keywords = {"game"};
  r.gender = "male";
  r.birthYear = 1985;
  r.birthMonth = 1;
  r.birthDay = 1;
  r.childDirectedSet = true;
  r.childDirected = false;
  r.extras = {{"color_bg", "9B30FF"}};
  return r;
}

// ---- banner ----

void AdmobManagar::ShowBanner(AdPosition position) {
  if (Online()) RequestBanner(position);
}

void AdmobManagar::RequestBanner(AdPosition position) {
  // The old banner goes before the new one is created, so the manager holds one at most. The
  // network check is ShowBanner's; a direct call skips it.
  destroyBanner();
  bannerView = service_.CreateBanner(bannerUnitId, houseads::AdSize::Banner, position);
  auto& e = bannerView->events;
  e.OnAdLoaded = [this] { HandleAdLoaded(); };
  e.OnAdFailedToLoad = [this](const std::string& m) { HandleFailedToReceiveAd(m); };
  e.OnAdOpening = [this] { HandleAdOpened(); };
  e.OnAdClosed = [this] { HandleAdClosed(); };
  e.OnAdLeavingApplication = [this] { HandleAdLeftApplication(); };
  bannerView->LoadAd(CreateAdRequest());
}

void AdmobManagar::HideShowBanner(bool show) {
  if (!bannerView) return;
  if (show)
    bannerView->Show();
  else
    bannerView->Hide();
}

void AdmobManagar::destroyBanner() {
  if (!bannerView) return;
  bannerView->Destroy();
  bannerView.reset();
}

// ---- interstitial ----

void AdmobManagar::RequestInterstitial() {
  if (interstitial) interstitial->Destroy();
  interstitial = service_.CreateInterstitial(interstialUnitId);
  auto& e = interstitial->events;
  e.OnAdLoaded = [this] { HandleInterstitialLoaded(); };
  e.OnAdFailedToLoad = [this](const std::string& m) { HandleInterstitialFailedToLoad(m); };
  e.OnAdOpening = [this] { HandleInterstitialOpened(); };
  e.OnAdClosed = [this] { HandleInterstitialClosed(); };
  e.OnAdLeavingApplication = [this] { HandleInterstitialLeftApplication(); };
  interstitial->LoadAd(CreateAdRequest());
}

void AdmobManagar::ShowInterstial() {
  // Offline, even a loaded interstitial stays unshown.
  if (!Online()) return;
  if (interstitial && interstitial->IsLoaded())
    interstitial->Show();
  else
    RequestInterstitial();  // nothing this time; the next call finds one
}

// ---- rewarded video ----

void AdmobManagar::RequestRewardBasedVideo() {
  if (rewardBasedVideo) rewardBasedVideo->LoadAd(CreateAdRequest(), rewardUnitId);
}

bool AdmobManagar::AdOnScreen() const {
  return houseads::HouseVideo::Inst || houseads::HouseInterstitial::Inst;
}

bool AdmobManagar::isRewardAvailable() {
  return rewardBasedVideo && rewardBasedVideo->IsLoaded();
}

void AdmobManagar::ShowRewardBasedVideo() {
  if (isRewardAvailable())
    rewardBasedVideo->Show();
  else
    RequestRewardBasedVideo();
}

// Pays rewardAmount by one of two routes, never both: with the dashboard up the coins go to its
// PathAnimation, otherwise to GrantReward with a toast. Without a game state it returns before the
// quest counts, and since the close handler has already lowered isRewardAdd, that reward is not
// tried again.
void AdmobManagar::updateCoins() {
  GS* gs = GS::Inst;
  if (!gs) {
    eng::log::Error("a video's reward with no game state: nothing paid");
    return;
  }
  const auto coins = static_cast<int64_t>(rewardAmount);
  gs->hooks.quests->UpdateQuest(QuestType::_WatchVideo, 1);
  if (DashboardUI* d = DashboardUI::Inst) {
    d->SetuserDetail();
    d->PathAnimation(coins, d->_bonuspath, false, "video");
  } else {
    // At a table the seat plate follows the wallet, and the next stake comes out of it.
    payouts::GrantReward(*gs, coins, "video");
    gs->StartSequence(gs->ShowCustomToastMessage(coins, 0.3f), "CoinToast");
  }
  gs->updatePrefsData(false);
}

// ---- events ----

void AdmobManagar::HandleAdLoaded() {
  Say("HandleAdLoaded event received");
}
void AdmobManagar::HandleFailedToReceiveAd(const std::string& message) {
  Say("HandleFailedToReceiveAd event received with message: " + message);
}
void AdmobManagar::HandleAdOpened() {
  Say("HandleAdOpened event received");
}
void AdmobManagar::HandleAdClosed() {
  Say("HandleAdClosed event received");
}
void AdmobManagar::HandleAdLeftApplication() {
  Say("HandleAdLeftApplication event received");
}

void AdmobManagar::HandleInterstitialLoaded() {
  Say("HandleInterstitialLoaded event received");
}
void AdmobManagar::HandleInterstitialFailedToLoad(const std::string& message) {
  // No retry here: a later ShowInterstial that finds nothing loaded asks again.
  Say("HandleInterstitialFailedToLoad event received with message: " + message);
}
void AdmobManagar::HandleInterstitialOpened() {
  Say("HandleInterstitialOpened event received");
}
void AdmobManagar::HandleInterstitialClosed() {
  Say("HandleInterstitialClosed event received");
  // Keeps one ready for next time; offline, the request is left to a later ShowInterstial.
  if (Online()) RequestInterstitial();
}
void AdmobManagar::HandleInterstitialLeftApplication() {
  Say("HandleInterstitialLeftApplication event received");
}

void AdmobManagar::HandleRewardBasedVideoLoaded() {
  Say("HandleRewardBasedVideoLoaded event received");
}
void AdmobManagar::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
  Say("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}
void AdmobManagar::HandleRewardBasedVideoOpened() {
  Say("HandleRewardBasedVideoOpened event received");
}
void AdmobManagar::HandleRewardBasedVideoStarted() {
  Say("HandleRewardBasedVideoStarted event received");
  // A reward left over from an earlier video must not be paid for this one.
  isRewardAdd = false;
}

void AdmobManagar::HandleRewardBasedVideoRewarded(const houseads::Reward& reward) {
  std::ostringstream amount;
  amount << reward.Amount;
  Say("HandleRewardBasedVideoRewarded event received for " + amount.str() + " " + reward.Type);
  // The service's own amount is only logged; the coins come from our table.
  const int k = GS::Inst ? GS::Inst->Rng().Range(0, 8) : 0;
  // k must stay within 0 to 8, the nine entries of the table: 4 gives 350 coins, and 0, also used
  // when there is no game state, gives 100.
  rewardAmount = _rewardAmounts[static_cast<size_t>(k)];
  // Only marks the coins as due; the close event pays them.
  isRewardAdd = true;
}

void AdmobManagar::HandleRewardBasedVideoClosed() {
  Say("HandleRewardBasedVideoClosed event received");
  // Paid once: a second close finds the flag already down.
  if (isRewardAdd) {
    // Lowered before paying, so that a close event raised during updateCoins could not pay again.
    isRewardAdd = false;
    updateCoins();
  }
  // Runs with or without a reward: a video closed before its reward event leaves the flag down,
  // pays nothing and is still replaced.
  RequestRewardBasedVideo();
}

void AdmobManagar::HandleRewardBasedVideoLeftApplication() {
  Say("HandleRewardBasedVideoLeftApplication event received");
}
