// The seats of the table: names shortened to fit, the contract and coinche
// badges of a deal gone at the next, and the user's coins shown as the
// wallet changes them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <ostream>

#include "../scenarios/TableFixture.h"
#include "platform/Store.h"
#include "state/Records.h"
#include "table/ScoreUI.h"

namespace {

TEST_F(TableFixture, SeatNamesAreCutAtTenCharacters) {
  PlayerDetail me;
  me.username = "Bartholomew";  // eleven
  store.SetString(keys::kMyProfile, ToJson(me));
  store.Flush();
  StartTable(3);
  Run(0.1);
  EXPECT_EQ(Play()._players[0]->_playerName->GetText(), "Bartholome");
  Run(3.5);  // past the stake, which writes the names again
  EXPECT_EQ(Play()._players[0]->_playerName->GetText(), "Bartholome");
  for (int k = 1; k < 4; ++k) EXPECT_LE(Play()._players[k]->_playerName->GetText().size(), 10u) << "seat " << k;
}

// The contract badge shows the stakes' factor of a coinched or surcoinched contract.
struct FactorCase {
  const char* name;
  int coincher, surcoincher;
  const char* shown;  // "" for no chip
};
void PrintTo(const FactorCase& c, std::ostream* os) { *os << c.name; }

class ContractFactor : public TableFixture, public ::testing::WithParamInterface<FactorCase> {};

TEST_P(ContractFactor, OnTheHoldersBadge) {
  StartTable(3);
  Dist().StopAllSequences();
  Contract& c = Dist().model.deal.contract;
  c.holder = 0;
  c.value = 100;
  c.suit = CardType::K;
  c.coincher = GetParam().coincher;
  c.surcoincher = GetParam().surcoincher;
  Dist().ShowTrump();
  HUDPlayer* holder = Play()._players[0];
  EXPECT_EQ(holder->_multiplierChip->ActiveInHierarchy(), *GetParam().shown != '\0');
  EXPECT_EQ(holder->_multiplierTxt->GetText(), GetParam().shown);
  for (int k = 1; k < 4; ++k) EXPECT_FALSE(Play()._players[k]->_multiplierChip->ActiveInHierarchy()) << "seat " << k;
  Play().GameStart();  // the next deal
  EXPECT_FALSE(holder->_multiplierChip->ActiveInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Contracts, ContractFactor,
                         ::testing::Values(FactorCase{"Plain", -1, -1, ""}, FactorCase{"Coinched", 1, -1, "\u00D72"},
                                           FactorCase{"Surcoinched", 1, 0, "\u00D74"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableFixture, TheTargetBesideTheScoreAndToastsBetweenTheTrickAndTheHand) {
  StartTable(3, 1000, 1500);
  EXPECT_EQ(Play().TargetText->GetText(), "to 1,500");
  // A one-line toast (about 50 pixels high) clears the user's trick card and a raised card of the hand.
  const float trickFoot = Dist().deckCardRef[0].position.y + 60;
  const float handTop = Dist().UserCardParent->WorldPosition().y - 70 - 28;
  EXPECT_GT(world.toastY - 26, trickFoot);
  EXPECT_LT(world.toastY + 26, handTop);
}

// The table plays the one seating its launch built: its stake and target
// as launched, and each deal dealt by the dealer it advances there.
TEST_F(TableFixture, TheTablePlaysTheSeatingItsLaunchBuilt) {
  StartTable(5, 500, 1500, 2, true);
  EXPECT_EQ(Dist().seating, &Gs().seating);
  EXPECT_EQ(Play().seating, &Gs().seating);
  EXPECT_EQ(Gs()._tableInfo.boot_amount, 500);
  EXPECT_EQ(Gs().seating.Target(), 1500);
  std::set<int> dealers;
  ASSERT_TRUE(RunUntil(
      [&] {
        if (!Dist().model.deal.cards.empty()) dealers.insert(Dist().model.deal.dealer);
        return dealers.size() == 2;
      },
      600));
  EXPECT_EQ(dealers, (std::set<int>{2, 3}));
  EXPECT_EQ(Gs()._Dealer, 3);
}

TEST_F(TableFixture, BadgesOfTheLastDealAreGoneAtTheNext) {
  StartTable(8, 500, 100000, -1, true);
  ASSERT_TRUE(RunUntil([this] { return Dist().model.deal.contract.fixed; }, 120));
  const int holder = Dist().model.deal.contract.holder;
  HUDPlayer* badged = Play()._players[holder];
  EXPECT_TRUE(badged->contractObj->ActiveSelf());
  EXPECT_EQ(badged->contrctTxt->GetText(), std::to_string(Dist().model.deal.contract.value));
  Play()._players[(holder + 1) % 4]->setCoinceTxt("C");  // as a coinche would

  ASSERT_TRUE(RunUntil([this] { return Dist().model.score.roundNumber == 1; }, 600));
  for (int k = 0; k < 4; ++k) {
    HUDPlayer* p = Play()._players[k];
    EXPECT_FALSE(p->contractObj->ActiveSelf()) << "seat " << k;
    EXPECT_EQ(p->_coincheLbl->localScale.x, 0.f) << "seat " << k;
  }
}

TEST_F(TableFixture, TheUsersSeatShowsEveryChangeOfTheWallet) {
  StartTable(4);
  Run(3.5);
  EXPECT_EQ(Play()._players[0]->_playerChips->GetText(), "49,500");
  Gs().wallet.Credit(1500, "payout");
  EXPECT_EQ(Play()._players[0]->_playerChips->GetText(), "51,000");
  EXPECT_EQ(Gs().SeatChip(0), 51000);
  // Stored at once.
  const auto stored = PlayerDetailFromJson(store.GetString(keys::kMyProfile, ""));
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->chip, 51000);
}

}  // namespace
