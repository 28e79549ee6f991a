/*
 * Checks how coins are paid out after a game, from the wheel and as rewards. The fixture starts a
 * game state with known chips on four seats and then records two streams: the wallet's changes and
 * the game-over notices. The user's coins go through the wallet and so appear in the changes,
 * while the other seats are paid in the roster alone, which is why a settled game is checked in
 * both places and again in its notice.
 */
#include "state/Payouts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/Analytics.h"
#include "platform/Services.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "state/GS.h"
#include "state/TableEvents.h"

namespace {

// A game state seated at a table, with every change of the user's coins and
// every game-over notice recorded.
class PayoutsTest : public ::testing::Test {
 protected:
  eng::World world;
  eng::MemoryStore store;
  eng::RecordingSoundPlayer sound;
  eng::FileAnalytics analytics{""};
  eng::DesktopDevice device{eng::DesktopDevice::Network::Off};
  GS* gs = nullptr;
  std::vector<CoinChange> changes;
  std::vector<table::GameOver> overs;
  // Declared after the lists their callbacks fill, so they are destroyed before them.
  eng::Subscription coinsSub, overSub;

  PayoutsTest() {
    device.launchLinks = false;
    world.device = &device;
    world.store = &store;
    world.sound = &sound;
    world.resources.SetRoot(COINCHE_ASSET_DIR);
    gs = world.CreateNode("GS")->Add<GS>(GSAssets{});
    gs->analytics = &analytics;
    world.Step(1.0 / 60);
    // Set after the first step, since Start loads the profile there and would replace it.
    gs->myProfile.chip = 10000;
    gs->_playersUIInfo.resize(4);
    // Seats 1 to 3 get different amounts, so coins paid to the wrong seat show up.
    for (int k = 1; k < 4; ++k) gs->_playersUIInfo[k].detail->chip = 20000 + k;
    coinsSub = gs->wallet.changed.Subscribe([this](const CoinChange& c) { changes.push_back(c); });
    overSub = table::Notices().gameOver.Subscribe([this](const table::GameOver& o) { overs.push_back(o); });
  }
};

TEST(Payout, IsTwiceTheStakeAndNeverWraps) {
  EXPECT_EQ(payouts::Payout(500), 1000);
  EXPECT_EQ(payouts::Payout(0), 0);
  // The limit is odd, so its half is rounded down and doubles to one below it; one more would pass
  // the limit and is held there.
  EXPECT_EQ(payouts::Payout(std::numeric_limits<int64_t>::max() / 2), std::numeric_limits<int64_t>::max() - 1);
  EXPECT_EQ(payouts::Payout(std::numeric_limits<int64_t>::max() / 2 + 1), std::numeric_limits<int64_t>::max());
}

TEST_F(PayoutsTest, AWinPaysTheUserThroughTheWalletAndThePartnerThroughTheRoster) {
  EXPECT_EQ(payouts::SettleGame(*gs, true, 500, {1010, 620}), 1000);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].reason, "payout");
  EXPECT_EQ(changes[0].delta, 1000);
  EXPECT_EQ(gs->myProfile.chip, 11000);
  EXPECT_EQ(gs->myProfile.gameWon, 1);
  EXPECT_EQ(gs->_playersUIInfo[1].detail->chip, 20001);
  // The partner sits at seat 2 and gets the same 1000 as the user: 20002 becomes 21002.
  EXPECT_EQ(gs->_playersUIInfo[2].detail->chip, 21002);
  EXPECT_EQ(gs->_playersUIInfo[3].detail->chip, 20003);
  // The notice tells the seats' chips after the payout.
  ASSERT_EQ(overs.size(), 1u);
  EXPECT_TRUE(overs[0].usWon);
  EXPECT_EQ(overs[0].totals, (std::array<int32_t, 2>{1010, 620}));
  EXPECT_EQ(overs[0].chips, (std::vector<int64_t>{11000, 20001, 21002, 20003}));
  EXPECT_EQ(overs[0].profileChip, 11000);
}

TEST_F(PayoutsTest, ALossPaysTheOpponentsAndNotTheUser) {
  payouts::SettleGame(*gs, false, 2000, {400, 1003});
  EXPECT_TRUE(changes.empty()) << "the stake was taken at the first deal; a loss pays the user nothing";
  EXPECT_EQ(gs->myProfile.chip, 10000);
  EXPECT_EQ(gs->myProfile.gameWon, 0);
  // Twice the stake of 2000 goes to each opponent, at seats 1 and 3: 20001 becomes 24001.
  EXPECT_EQ(gs->_playersUIInfo[1].detail->chip, 24001);
  EXPECT_EQ(gs->_playersUIInfo[2].detail->chip, 20002);
  EXPECT_EQ(gs->_playersUIInfo[3].detail->chip, 24003);
  ASSERT_EQ(overs.size(), 1u);
  EXPECT_FALSE(overs[0].usWon);
  EXPECT_EQ(overs[0].chips, (std::vector<int64_t>{10000, 24001, 20002, 24003}));
}

TEST_F(PayoutsTest, AWinNearTheLimitHoldsAtTheLimit) {
  gs->myProfile.chip = std::numeric_limits<int64_t>::max() - 10;
  // The doubled stake is already held at the limit, before it is added to balances that have room
  // for only part of it.
  payouts::SettleGame(*gs, true, std::numeric_limits<int64_t>::max(), {1000, 0});
  EXPECT_EQ(gs->myProfile.chip, std::numeric_limits<int64_t>::max());
  EXPECT_EQ(gs->_playersUIInfo[2].detail->chip, std::numeric_limits<int64_t>::max());
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].delta, 10) << "the wallet logs what it really added";
}

TEST_F(PayoutsTest, TheWheelsPrizeIsStoredWithTheDayOfTheSpinInOneFlush) {
  payouts::PayPrize(*gs, 2500, "01/03/2027 10:00:00");
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].reason, "wheel");
  EXPECT_EQ(changes[0].delta, 2500);
  EXPECT_EQ(store.Flushed().at(keys::kLaunchDate), eng::StoreValue(std::string("01/03/2027 10:00:00")));
  EXPECT_FALSE(store.HasPendingWrites());
  // Without a day to store, only the coins move.
  payouts::PayPrize(*gs, 500, "");
  EXPECT_EQ(store.GetString(keys::kLaunchDate, ""), "01/03/2027 10:00:00");
  // 10000 at the start, plus 2500 and 500.
  EXPECT_EQ(gs->myProfile.chip, 13000);
}

TEST_F(PayoutsTest, RewardsAreCreditedUnderTheirReason) {
  for (const char* reason : {"bonus", "quest", "video"}) payouts::GrantReward(*gs, 150, reason);
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[0].reason, "bonus");
  EXPECT_EQ(changes[1].reason, "quest");
  EXPECT_EQ(changes[2].reason, "video");
  // The last change carries the balance after its own credit: 10000 plus three times 150.
  EXPECT_EQ(changes[2].balance, 10450);
}

}  // namespace
