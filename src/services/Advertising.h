// The desktop advertising manager until the house ads come: it keeps what a
// real manager would show (the banner's state, the interstitials asked for)
// and writes it to the program's log, never blocking play.
#pragma once
#include "state/Hooks.h"

class HouseAds : public IAdvertisingManager {
 public:
  void RequestBanner() override;
  void RemoveBanner() override;
  void HideShowBanner(bool show) override;
  void ShowInterstial() override;

  bool bannerLoaded = false;
  bool bannerShown = false;
  int interstitials = 0;
};
