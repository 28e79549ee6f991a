// The game's one advertising manager: keeps an interstitial and a rewarded
// video loaded ahead of use, puts the banner up over the table and takes it
// down, reloads each ad after it is shown, and credits the coins of a video
// watched to its end. It lives for the whole run (Inst) and talks to the
// house-ad service through that service's own handles and events.
#pragma once
#include <array>
#include <memory>
#include <string>

#include "platform/Node.h"
#include "platform/Single.h"
#include "services/HouseAds.h"
#include "state/Hooks.h"

// The ids the game asks the ad service for: ours in play, the service's
// samples in testing mode. Kept here and nowhere else.
namespace adconfig {
inline constexpr bool kTesting = false;
inline constexpr const char* kAppId = "coinche-house-app";
inline constexpr const char* kBannerId = "coinche-house-banner-table";
inline constexpr const char* kInterstitialId = "coinche-house-interstitial";
inline constexpr const char* kRewardId = "coinche-house-reward-video";
inline constexpr const char* kSampleAppId = "house-sample-app";
inline constexpr const char* kSampleBannerId = "house-sample-banner";
inline constexpr const char* kSampleInterstitialId = "house-sample-interstitial";
inline constexpr const char* kSampleRewardId = "house-sample-reward-video";
inline constexpr const char* kTestDeviceId = "coinche-desk-test-device";
}  // namespace adconfig

class AdmobManagar : public eng::Single<AdmobManagar>, public IAdvertisingManager {
 public:
  static AdmobManagar* Inst;

  explicit AdmobManagar(houseads::HouseAdService& service, bool testing = adconfig::kTesting);

  bool isTesting = false;
  std::string AN_appid = adconfig::kAppId, AN_bannerid = adconfig::kBannerId,
              AN_interstialid = adconfig::kInterstitialId, AN_rewadid = adconfig::kRewardId;
  std::string appId, bannerUnitId, interstialUnitId, rewardUnitId;
  std::unique_ptr<houseads::BannerView> bannerView;
  std::unique_ptr<houseads::InterstitialAd> interstitial;
  houseads::RewardBasedVideoAd* rewardBasedVideo = nullptr;
  std::array<double, 9> _rewardAmounts{100, 100, 250, 250, 350, 500, 750, 900, 1000};
  double rewardAmount = 0;
  bool isRewardAdd = false;

  void Start() override;
  void OnDestroy() override;

  void ShowBanner(AdPosition position) override;
  void RequestBanner(AdPosition position);
  void HideShowBanner(bool show) override;
  void destroyBanner() override;
  void RequestInterstitial();
  void ShowInterstial() override;
  void RequestRewardBasedVideo();
  bool isRewardAvailable() override;
  bool AdOnScreen() const override;
  void ShowRewardBasedVideo() override;
  houseads::AdRequest CreateAdRequest() const;
  void updateCoins();

  // The service's handlers, by format.
  void HandleAdLoaded();
  void HandleFailedToReceiveAd(const std::string& message);
  void HandleAdOpened();
  void HandleAdClosed();
  void HandleAdLeftApplication();
  void HandleInterstitialLoaded();
  void HandleInterstitialFailedToLoad(const std::string& message);
  void HandleInterstitialOpened();
  void HandleInterstitialClosed();
  void HandleInterstitialLeftApplication();
  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad(const std::string& message);
  void HandleRewardBasedVideoOpened();
  void HandleRewardBasedVideoStarted();
  void HandleRewardBasedVideoRewarded(const houseads::Reward& reward);
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoLeftApplication();

 private:
  bool Online() const;
  houseads::HouseAdService& service_;
};
