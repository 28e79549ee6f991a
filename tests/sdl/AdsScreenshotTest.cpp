// The house ads drawn by the real front end at a table, read back from the
// screenshots: the banner strip in the top corner the table leaves free, the
// video's countdown bar part-filled, and an interstitial's close button.
// Set COINCHE_SCREENSHOT_DIR to keep the pictures.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hand/Views.h"
#include "platform/sdl/Frontend.h"
#include "scenarios/TableFixture.h"
#include "sdl/PixelTools.h"
#include "services/AdmobManagar.h"
#include "services/HouseAds.h"

namespace {

bool Wine(Rgb c) {
  return c.r > c.g + 30 && c.r > c.b + 20 && c.r < 200;
}
bool Goldish(Rgb c) {
  return c.r > 180 && c.g > 130 && c.r > c.b + 80;
}

class AdsShots : public TableFixture {
 protected:
  void SetUp() override {
    online_.launchLinks = false;
    world.device = &online_;
    StartTable(6);
    Dist().StopAllSequences();  // the deal waits; only the ads move
    frontend_ = HeadlessFrontend(world);
    ASSERT_NE(frontend_, nullptr);
    Run(1.0);
  }
  std::unique_ptr<Png> Shot(const std::string& name) { return SaveShot(*frontend_, dir_, name); }
  static int Percent(const Png& png, int x0, int y0, int x1, int y1, bool (*test)(Rgb)) {
    int hit = 0, n = 0;
    for (int y = y0; y < y1; y += 3)
      for (int x = x0; x < x1; x += 3, ++n) hit += test(png.At(x, y));
    return n ? hit * 100 / n : 0;
  }
  eng::DesktopDevice online_{eng::DesktopDevice::Network::On};
  TempDir dir_;
  std::unique_ptr<eng::sdl::Frontend> frontend_;
};

TEST_F(AdsShots, TheBannerSitsBesideThePartnerAndTheVideoCountsDown) {
  ASSERT_NE(houseads::HouseBanner::Inst, nullptr);
  auto table = Shot("banner");
  EXPECT_GT(Percent(*table, 740, 10, 1150, 40, Wine), 50) << "no banner strip in the top corner";
  // The partner's portrait at the top centre stays clear of it.
  eng::Node* partner = Play()._players[2]->_playerDP->GetNode();
  const eng::Vec2 p = eng::Input::CentreOf(partner);
  EXPECT_LT(Percent(*table, int(p.x) - 30, int(p.y) - 30, int(p.x) + 30, int(p.y) + 30, Wine), 5);
  // So does the partner's speech bubble, where a long bid reads.
  eng::Node* bubble = Play()._players[2]->_playerTooltip->GetNode();
  const eng::Vec2 q = eng::Input::CentreOf(bubble);
  EXPECT_LT(Percent(*table, int(q.x) - 100, int(q.y) - 22, int(q.x) + 100, int(q.y) + 22, Wine), 5);

  AdmobManagar::Inst->ShowRewardBasedVideo();
  Run(8.0);
  ASSERT_NE(houseads::HouseVideo::Inst, nullptr);
  auto video = Shot("video");
  const int left = houseads::HouseVideo::Inst->SecondsLeft();
  EXPECT_GT(left, 4);
  EXPECT_LT(left, 10);
  // The bar under the clip is gold over its first third and not yet at its end.
  eng::Node* bar = houseads::HouseVideo::Inst->progress->GetNode();
  const eng::Vec2 b = eng::Input::CentreOf(bar);
  EXPECT_GT(Percent(*video, int(b.x) - 440, int(b.y) - 2, int(b.x) - 200, int(b.y) + 2, Goldish),
            80);
  EXPECT_EQ(Percent(*video, int(b.x) + 380, int(b.y) - 2, int(b.x) + 460, int(b.y) + 2, Goldish),
            0);
  world.input.Tap(houseads::HouseVideo::Inst->closeButton->GetNode());
  Run(0.5);
}

TEST_F(AdsShots, AnInterstitialCoversTheTableWithItsCloseButtonOnTop) {
  AlwaysFill();  // the table is only a second old: a paced house would not fill yet
  AdmobManagar::Inst->ShowInterstial();
  Run(1.0);
  AdmobManagar::Inst->ShowInterstial();
  Run(0.6);
  ASSERT_NE(houseads::HouseInterstitial::Inst, nullptr);
  auto png = Shot("interstitial");
  EXPECT_GT(Percent(*png, 300, 140, 980, 200, Wine), 40) << "no poster";
  const eng::Vec2 c =
      eng::Input::CentreOf(houseads::HouseInterstitial::Inst->closeButton->GetNode());
  const Rgb x = png->At(int(c.x), int(c.y));
  EXPECT_GT(x.r + x.g + x.b, 600) << "the close cross is not drawn on top";
}

}  // namespace
