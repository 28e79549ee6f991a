/*
 * Keeps the banner's loaded and shown flags and a count of interstitials, with log lines in place
 * of real ads. Hiding clears only the shown flag; removing clears both.
 */
#include "services/Advertising.h"

#include <string>

#include "platform/Log.h"

void HouseAds::RequestBanner() {
  bannerLoaded = bannerShown = true;
  eng::log::Info("ads: banner shown");
}

void HouseAds::RemoveBanner() {
  if (!bannerLoaded) return;
  bannerLoaded = bannerShown = false;
  eng::log::Info("ads: banner removed");
}

void HouseAds::HideShowBanner(bool show) {
  // Only a loaded banner can be hidden or shown again.
  if (bannerLoaded) bannerShown = show;
}

void HouseAds::ShowInterstial() {
  ++interstitials;
  eng::log::Info("ads: interstitial " + std::to_string(interstitials));
}
