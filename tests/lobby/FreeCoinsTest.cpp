// The free-coins dialog: its two forms and their texts, one dialog at most,
// the back key only once it is fully shown, the toast when no video is ready,
// and the lost-coins form offered on the way back from a table.
#include <gtest/gtest.h>

#include <string>

#include "lobby/EarnFreeCoins.h"
#include "scenarios/AppFixture.h"
#include "screens/AlertUI.h"
#include "services/AdmobManagar.h"
#include "services/HouseAds.h"
#include "table/PlayUI.h"

namespace {

class FreeCoins : public AppFixture {
 protected:
  int OpenDialogs() const {
    int n = 0;
    Count(world.Root(), n);
    return n;
  }
  static void Count(const eng::Node* node, int& n) {
    for (int i = 0; i < node->ChildCount(); ++i) {
      const eng::Node* c = node->Child(i);
      if (c->Get<EarnFreeCoins>() && !c->PendingDestroy()) ++n;
      Count(c, n);
    }
  }
  // A return from a table that started with `entered` coins and left the balance at `chip`.
  void ComeBack(int64_t entered, int64_t chip) {
    Gs().myProfile.chip = chip;
    Gs().enterCoins = entered;
    Gs().LoadNextScene("Dashboard");
    Run(1.0);
  }
  EarnFreeCoins& Dialog() { return *EarnFreeCoins::Inst; }
};

TEST_F(FreeCoins, TheLostCoinsFormNamesTheCoinsLostAtTheTable) {
  struct Case {
    int64_t entered, chip;
    const char* msg;
  };
  const Case cases[] = {
      {50000, 50000, "you lost your 0 coins, Watch video and get free coins"},
      {62500, 50000, "you lost your 12,500 coins, Watch video and get free coins"},
  };
  store.SetInt(keys::kRate, 1);  // no rating prompt in the way
  StartLobby();
  Run(1.0);  // a video is ready
  for (const Case& c : cases) {
    SCOPED_TRACE(c.msg);
    ComeBack(c.entered, c.chip);
    ASSERT_NE(EarnFreeCoins::Inst, nullptr);
    EXPECT_EQ(Dialog().titleTxt->GetText(), "You Lost Coins");
    EXPECT_EQ(Dialog().lostTxt->GetText(), c.msg);
    EXPECT_EQ(world.screens.TopName(), "EarnFreeCoins");
  }
  // Back with more than was taken in: no offer.
  ComeBack(50000, 50001);
  EXPECT_EQ(EarnFreeCoins::Inst, nullptr);
}

TEST_F(FreeCoins, FreechipTwiceOpensOneGetMoreDialog) {
  StartLobby();
  Tap("freechip");
  world.Step(1.0 / 60);
  Tap("freechip");
  Run(1.0);
  EXPECT_EQ(OpenDialogs(), 1);
  EXPECT_EQ(Dialog().titleTxt->GetText(), "Get More Coins");
  EXPECT_EQ(Dialog().lostTxt->GetText(), "Watch video and get upto 1,000 free coins");
}

TEST_F(FreeCoins, ThePlayerWithNoCoinsGetsTheOfferFromTheAlertAndPlaysAgainAfterAVideo) {
  StoreBalance(0);
  StartLobby();
  Tap("classic");
  Run(1.0);
  ASSERT_NE(AlertUI::Inst, nullptr) << "no not-enough-coins alert";
  world.input.Tap(AlertUI::Inst->ButtonObjs[4]->GetNode());  // its free coins
  Run(1.0);
  ASSERT_NE(EarnFreeCoins::Inst, nullptr);
  EXPECT_EQ(Dialog().titleTxt->GetText(), "Get More Coins");
  Gs().Rng().ForceNext({8});
  world.input.Tap(Dialog().freeButton->GetNode());
  Run(16.0);
  ASSERT_NE(houseads::HouseVideo::Inst, nullptr);
  world.input.Tap(houseads::HouseVideo::Inst->closeButton->GetNode());
  Run(3.0);
  EXPECT_EQ(Gs().myProfile.chip, 1000);
  EXPECT_EQ(StoredChip(), 1000);
  Tap("classic");
  EXPECT_TRUE(RunUntil([] { return PlayUI::Inst != nullptr; }, 5)) << "still kept from the tables";
}

TEST_F(FreeCoins, TheBackKeyIsIgnoredWhileTheDialogFadesIn) {
  StartLobby();
  Tap("freechip");
  Run(0.25);
  ASSERT_NE(EarnFreeCoins::Inst, nullptr);
  EXPECT_LT(Dialog()._BG->alpha, 1.f);
  world.input.BackKey();
  Run(1.0);
  ASSERT_NE(EarnFreeCoins::Inst, nullptr) << "closed during its opening fade";
  EXPECT_EQ(Dialog()._BG->alpha, 1.f);
  world.input.BackKey();
  Run(0.5);
  EXPECT_EQ(EarnFreeCoins::Inst, nullptr);
  EXPECT_EQ(world.screens.TopName(), "Dashboard");
}

TEST_F(FreeCoins, FreeStartsTheReadyVideoOrSaysNoneIsReady) {
  services.advertising.config.fail[static_cast<size_t>(houseads::Format::Video)] = true;
  StartLobby();
  Tap("freechip");
  Run(1.0);
  world.input.Tap(Dialog().freeButton->GetNode());
  Run(0.5);
  ASSERT_FALSE(world.Toasts().empty());
  EXPECT_EQ(world.Toasts().back().text, "Reward video not available! Please try again later.");
  ASSERT_NE(EarnFreeCoins::Inst, nullptr) << "the dialog stays for another try";
  EXPECT_EQ(houseads::HouseVideo::Inst, nullptr);

  services.advertising.config.fail = {};
  AdmobManagar::Inst->RequestRewardBasedVideo();
  Run(1.0);
  world.input.Tap(Dialog().freeButton->GetNode());
  Run(0.5);
  EXPECT_EQ(EarnFreeCoins::Inst, nullptr);
  ASSERT_NE(houseads::HouseVideo::Inst, nullptr);
  EXPECT_EQ(world.screens.TopName(), "RewardVideo");
}

}  // namespace
