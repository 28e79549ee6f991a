// The rating prompt: the stars light up to the one pressed, "Rate now" stores
// the press with its date and opens the store page, "Later" fades it away.
#include <gtest/gtest.h>

#include <string>

#include "platform/Store.h"
#include "scenarios/LobbyFixture.h"
#include "screens/RateUs.h"

namespace {

class Rate : public LobbyFixture {
 protected:
  RateUs* Open() {
    coinche::OpenRateUs(Canvas());
    Run(0.6);
    return RateUs::Inst;
  }
  int Lit() const {
    int lit = 0;
    for (int i = 0; i < 5; ++i) {
      const bool on = RateUs::Inst->star[i]->color == RateUs::Inst->_clr[0];
      if (on && lit != i) return -1;  // lit stars must come first
      lit += on;
    }
    return lit;
  }
};

TEST_F(Rate, StarsLightUpToThePressedOne) {
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(Lit(), 5);
  for (int s : {2, 0, 4, 3}) {
    Tap(RateUs::Inst->star[s]->GetNode());
    EXPECT_EQ(Lit(), s + 1) << "after star " << s;
  }
  EXPECT_FALSE(store.HasKey(keys::kRate)) << "a star alone is stored";
}

TEST_F(Rate, RateNowStoresThePressAndOpensTheGamesPage) {
  std::tm tm{};
  tm.tm_year = 2026 - 1900, tm.tm_mon = 11, tm.tm_mday = 24, tm.tm_hour = 23, tm.tm_min = 59,
  tm.tm_sec = 58;
  tm.tm_isdst = -1;
  world.clock.SetWallStart(std::mktime(&tm) - static_cast<std::time_t>(world.clock.RealTime()));
  ASSERT_NE(Open(), nullptr);
  Tap(RateUs::Inst->submitButton->GetNode());
  EXPECT_EQ(std::get<int>(store.Flushed().at(keys::kRate)), 1);
  // Opened 0.6 s after the clock was set: still the same second, or the next.
  const std::string date = std::get<std::string>(store.Flushed().at(keys::kRateDate));
  EXPECT_TRUE(date == "12/24/2026 23:59:58" || date == "12/24/2026 23:59:59") << date;
  ASSERT_EQ(device.openedLinks.size(), 1u);
  EXPECT_EQ(device.openedLinks[0], Gs().getShareRateUrl());
  // The desktop has no store: the game's own page, where rating is explained.
  EXPECT_EQ(device.openedLinks[0].rfind("file://", 0), 0u);
  EXPECT_NE(device.openedLinks[0].find("/pages/about.html#rate"), std::string::npos);
  Run(1);
  EXPECT_NE(RateUs::Inst, nullptr) << "the prompt stays after a submit";
  EXPECT_EQ(world.screens.TopName(), "RateUs");
}

TEST_F(Rate, LaterAndEscapeFadeItAwayStoringNothing) {
  for (bool escape : {false, true}) {
    ASSERT_NE(Open(), nullptr);
    coinche::OpenRateUs(Canvas());  // once only
    Run(0.1);
    EXPECT_EQ(world.screens.Names().size(), 1u);
    if (escape)
      world.input.BackKey();
    else
      Tap(RateUs::Inst->closeButton->GetNode());
    world.Step(kFrame);
    ASSERT_NE(RateUs::Inst, nullptr);
    EXPECT_FALSE(RateUs::Inst->_blurBG->interactable);
    Run(0.35);
    EXPECT_EQ(RateUs::Inst, nullptr);
    EXPECT_TRUE(world.screens.Empty());
  }
  EXPECT_FALSE(store.HasKey(keys::kRate));
  EXPECT_TRUE(device.openedLinks.empty());
  EXPECT_EQ(SoundsPlayed("button"), 2);
}

}  // namespace
