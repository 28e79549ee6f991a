// Hands that will not keep still: while the autoplayer plays the user's part,
// random taps, drags and double taps land anywhere on the table screen (the
// leave button aside). Whatever they hit, the game must stay whole and keep
// going: no crash, no memory fault, deals still reach the score card.
#include <gtest/gtest.h>

#include <random>

#include "scenarios/TableFixture.h"
#include "table/ScoreUI.h"

namespace {

class Monkey : public TableFixture, public ::testing::WithParamInterface<unsigned> {};

TEST_P(Monkey, RandomTouchesNeverBreakTheTable) {
  StartTable(GetParam(), 500, 100000, -1, true);
  std::mt19937 rng(GetParam());
  std::uniform_real_distribution<float> x(0, 1280), y(0, 720), d(-200, 200);
  std::uniform_int_distribution<int> kind(0, 9);

  auto dealsEntered = [] {
    return ScoreUI::Inst && ScoreUI::Inst->_scorecellParent ? ScoreUI::Inst->_scorecellParent->ChildCount() : 0;
  };
  const double limit = 30 * 60;  // simulated seconds
  while (world.clock.RealTime() < limit && dealsEntered() < 4 && !world.QuitRequested()) {
    // Half of the touches go where the controls are: the hand and the bidding panel.
    eng::Vec2 p{x(rng), y(rng)};
    if (kind(rng) < 3) p = {250 + x(rng) * 0.61f, 570 + y(rng) * 0.19f};
    else if (kind(rng) < 5) p = {320 + x(rng) * 0.5f, 340 + y(rng) * 0.3f};
    if (p.x < 110 && p.y < 100) p.x += 200;  // the leave button would end the test, not the game's trouble
    switch (kind(rng)) {
      case 0:
      case 1:
      case 2:
        world.input.PointerDown(1, p);
        world.input.PointerUp(1, p);
        break;
      case 3:
        world.input.PointerDown(1, p);
        world.input.PointerUp(1, p);
        world.input.PointerDown(1, p);
        world.input.PointerUp(1, p);
        break;
      case 4: {
        world.input.PointerDown(1, p);
        for (int i = 1; i <= 4; ++i) world.input.PointerMove(1, p + eng::Vec2{d(rng), d(rng)} * (i / 4.f));
        world.input.PointerUp(1, p);
        break;
      }
      case 5:  // a second finger at once
        world.input.PointerDown(2, p);
        world.input.PointerDown(3, {x(rng), y(rng)});
        world.input.PointerUp(3, p);
        world.input.PointerUp(2, p);
        break;
      default:
        break;  // a pause
    }
    Run(0.15);
  }
  ASSERT_FALSE(world.QuitRequested()) << "the table closed under random touches";
  EXPECT_GE(dealsEntered(), 4) << "the game stalled under random touches";
  // Every seat still has a hand of a size a deal can have, and the profile is sane.
  for (const auto& hand : Dist().model.deal.hands) EXPECT_LE(hand.size(), 8u);
  EXPECT_GE(Gs().myProfile.chip, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Monkey, ::testing::Values(1u, 2u, 3u, 4u));

}  // namespace
