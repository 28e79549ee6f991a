// The look back at the last trick: nothing before the first trick of a deal;
// after each trick the four cards where they were played, each player's
// name and the winner marked; shown while its button is held or until it is
// tapped again, and by the L key; and a deal played with it opened after
// every trick is the same deal.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "../scenarios/TableFixture.h"
#include "state/TableEvents.h"
#include "table/LastTrickUI.h"

namespace {

struct TrickSeen {
  std::array<std::string, 4> cards;  // by seat
  int winner = -1;
};

// A seeded table played by the autoplayer, with every trick written down as the notices tell it.
class LastTrick : public TableFixture {
 protected:
  void Start(uint64_t seed) {
    table::Events& n = table::Notices();
    played_ = n.cardPlayed.Subscribe(
        [this](const table::CardPlayed& p) { open_.cards[p.seat] = p.card; });
    dealt_ = n.dealt.Subscribe([this](const table::DealDealt&) { ++deals; });
    won_ = n.trickWon.Subscribe([this](const table::TrickWon& w) {
      open_.winner = w.winner;
      tricks.push_back(open_);
      open_ = {};
    });
    StartTable(seed, 500, 100000, -1, true);
  }

  LastTrickUI& Ui() { return *LastTrickUI::Inst; }
  void Key() {
    world.input.Key("L");
    world.Step(1.0 / 60);
  }
  std::string Name(int seat) { return Play()._players[seat]->_playerName->GetText(); }

  // The view shows exactly `t`.
  void ExpectShows(const TrickSeen& t, size_t index) {
    SCOPED_TRACE("trick " + std::to_string(index + 1));
    ASSERT_TRUE(Ui().Showing());
    for (int k = 0; k < 4; ++k) {
      const eng::Image* card = Ui().cards[k];
      ASSERT_TRUE(card->GetNode()->ActiveInHierarchy()) << "seat " << k;
      ASSERT_NE(card->picture, nullptr);
      EXPECT_EQ(card->picture->name, t.cards[k]) << "seat " << k;
      // Where that seat's card lies in a trick.
      EXPECT_NEAR(card->GetNode()->WorldPosition().x, Dist().deckCardRef[k].position.x, 0.5f);
      EXPECT_NEAR(card->GetNode()->WorldPosition().y, Dist().deckCardRef[k].position.y, 0.5f);
      EXPECT_EQ(Ui().names[k]->GetText(), Name(k));
      EXPECT_EQ(Ui().winnerGlow[k]->ActiveSelf(), k == t.winner) << "seat " << k;
    }
    EXPECT_EQ(Ui().caption->GetText(), "Last trick: won by " + Name(t.winner));
  }

  std::vector<TrickSeen> tricks;
  int deals = 0;

 private:
  TrickSeen open_;
  eng::Subscription played_, won_, dealt_;
};

TEST_F(LastTrick, ShowsEachTrickOfADealAndNothingBeforeTheFirst) {
  Start(21);
  ASSERT_TRUE(RunUntil([this] { return Dist().model.deal.contract.fixed; }, 300));
  EXPECT_FALSE(Ui().button->interactable);
  EXPECT_LT(Ui().buttonLook->alpha, 1.f) << "offered with nothing to show";
  Key();
  EXPECT_FALSE(Ui().Showing()) << "shown before any trick";

  for (size_t i = 0; i < 8; ++i) {
    ASSERT_TRUE(RunUntil([&] { return tricks.size() > i; }, 300))
        << "trick " << i + 1 << " never ended";
    EXPECT_TRUE(Ui().button->interactable);
    EXPECT_FLOAT_EQ(Ui().buttonLook->alpha, 1.f);
    EXPECT_EQ(Ui().LastWinner(), tricks[i].winner);
    Key();
    ExpectShows(tricks[i], i);
    Key();
    EXPECT_FALSE(Ui().Showing());
  }

  // The next deal starts with nothing to look back at.
  ASSERT_TRUE(RunUntil([this] { return deals == 2; }, 300));
  EXPECT_EQ(tricks.size(), 8u);
  EXPECT_FALSE(Ui().button->interactable);
  Key();
  EXPECT_FALSE(Ui().Showing());
}

// Held past a tap, it goes on release; a tap keeps it up until the next tap.
struct PressCase {
  const char* name;
  double held;
  bool upAfterRelease;
};
void PrintTo(const PressCase& c, std::ostream* os) {
  *os << c.name;
}

class LastTrickPress : public LastTrick, public ::testing::WithParamInterface<PressCase> {};

TEST_P(LastTrickPress, ByTheButton) {
  Start(21);
  ASSERT_TRUE(RunUntil([this] { return !tricks.empty(); }, 300));
  eng::Node* b = Ui().button->GetNode();
  const eng::Vec2 at = eng::Input::CentreOf(b);
  world.input.PointerDown(0, at);
  world.Step(1.0 / 60);
  EXPECT_TRUE(Ui().Showing()) << "not shown while pressed";
  ExpectShows(tricks.back(), tricks.size() - 1);
  Run(GetParam().held);
  world.input.PointerUp(0, at);
  world.Step(1.0 / 60);
  EXPECT_EQ(Ui().Showing(), GetParam().upAfterRelease);
  if (GetParam().upAfterRelease) {
    world.input.Tap(b);
    world.Step(1.0 / 60);
    EXPECT_FALSE(Ui().Showing()) << "a second tap leaves it up";
  }
  // A tap on the view itself puts it away too, and so does Escape, without asking to leave.
  world.input.Tap(b);
  world.Step(1.0 / 60);
  ASSERT_TRUE(Ui().Showing());
  world.input.Tap(Ui().caption->GetNode());
  world.Step(1.0 / 60);
  EXPECT_FALSE(Ui().Showing());
  world.input.Tap(b);
  world.Step(1.0 / 60);
  ASSERT_TRUE(Ui().Showing());
  world.input.BackKey();
  world.Step(1.0 / 60);
  EXPECT_FALSE(Ui().Showing());
  EXPECT_EQ(world.screens.TopName(), "PlayUI") << "Escape asked to leave the table";
}

INSTANTIATE_TEST_SUITE_P(Presses, LastTrickPress,
                         ::testing::Values(PressCase{"Tap", 0.05, true},
                                           PressCase{"JustUnderTheHold", 0.3, true},
                                           PressCase{"JustOverTheHold", 0.4, false},
                                           PressCase{"Held", 0.6, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Looking back never changes a card or a trick: the same seed gives the same deal.
struct LookedAtTable : TableFixture {
  void TestBody() override {}
  // The deal's plays and tricks in order; `look` opens the view for a moment after every trick.
  std::vector<std::string> PlayDeal(bool look) {
    std::vector<std::string> seen;
    table::Events& n = table::Notices();
    auto a = n.cardPlayed.Subscribe(
        [&](const table::CardPlayed& p) { seen.push_back(std::to_string(p.seat) + p.card); });
    auto b = n.trickWon.Subscribe([&](const table::TrickWon& w) {
      seen.push_back("won" + std::to_string(w.winner) + ":" + std::to_string(w.points));
    });
    auto c = n.dealScored.Subscribe([&](const table::DealScored& d) {
      seen.push_back("deal " + std::to_string(d.totals[0]) + ":" + std::to_string(d.totals[1]));
    });
    StartTable(33, 500, 100000, -1, true);
    size_t looked = 0;
    double shownAt = 0;
    for (int frame = 0; frame < 60 * 900 && seen.size() < 8 * 5 + 1; ++frame) {
      world.Step(1.0 / 60);
      LastTrickUI* ui = LastTrickUI::Inst;
      if (!look || !ui) continue;
      const size_t done = ui->LastTrick().empty() ? 0 : seen.size();
      if (done > looked && !ui->Showing()) {
        ui->Show();
        shownAt = world.clock.RealTime();
        looked = done;
      } else if (ui->Showing() && world.clock.RealTime() - shownAt > 0.25) {
        ui->Hide();
      }
    }
    return seen;
  }
};

TEST(LastTrickLook, NeverChangesTheDeal) {
  std::vector<std::string> plain, looked;
  {
    LookedAtTable t;
    plain = t.PlayDeal(false);
  }
  ASSERT_EQ(plain.size(), 8u * 5u + 1) << "the deal was not played out";
  {
    LookedAtTable t;
    looked = t.PlayDeal(true);
  }
  EXPECT_EQ(looked, plain);
}

}  // namespace
