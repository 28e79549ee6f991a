// The shine on a button: idle and sweeping by turns, with the pauses of its
// mode, and no new sweep once stopped; and the constant rotation.
#include <gtest/gtest.h>

#include <vector>

#include "scenarios/LobbyFixture.h"
#include "screens/Rotate.h"
#include "screens/ShineAnimation.h"
#include "screens/UiKit.h"

namespace {

class Shine : public LobbyFixture {
 protected:
  // Runs `seconds` and returns when each sweep started and ended.
  void Watch(ShineAnimation* s, double seconds, std::vector<double>& starts,
             std::vector<double>& ends) {
    // Only changes are recorded, so a sweep already under way at the call gives an end without a
    // start. Each time is that of the first frame showing the change.
    bool was = s->Shining();
    for (double t = 0; t < seconds; t += kFrame) {
      world.Step(kFrame);
      const bool now = s->Shining();
      if (now && !was) starts.push_back(world.clock.GameTime());
      if (!now && was) ends.push_back(world.clock.GameTime());
      was = now;
    }
  }
};

// The bounds are in seconds: first for the wait before the opening sweep, pause for the gaps
// between later ones.
struct Mode {
  bool fast;
  double firstLo, firstHi, pauseLo, pauseHi;
};

class ShineModes : public Shine, public ::testing::WithParamInterface<Mode> {};

TEST_P(ShineModes, PausesOfItsModeBetweenSweeps) {
  const Mode m = GetParam();
  eng::Node* button =
      ui::ButtonWith(Canvas(), "Play", "UI/btn_gold", "PLAY", {640, 360, 0}, {240, 72}, [] {
      })->GetNode();
  const double opened = world.clock.GameTime();
  ShineAnimation* s = coinche::AddShine(button, m.fast);
  EXPECT_FALSE(s->Shining());
  std::vector<double> starts, ends;
  Watch(s, 120, starts, ends);
  ASSERT_GE(starts.size(), 10u);
  // Each edge is seen up to a frame late, so a span between two edges can be off by about a frame
  // either way.
  const double slack = 2 * kFrame;
  EXPECT_GE(starts[0] - opened, m.firstLo - slack);
  EXPECT_LE(starts[0] - opened, m.firstHi + slack);
  double shortest = 1e9, longest = 0;
  // A pause needs the next start, so the last sweep is left out; 11 starts with 10 ends give ten
  // pauses. The shine began idle, so equal indexes belong to one sweep.
  for (size_t i = 0; i + 1 < starts.size() && i < ends.size(); ++i) {
    EXPECT_NEAR(ends[i] - starts[i], ShineAnimation::kSweepSeconds, slack);
    const double pause = starts[i + 1] - ends[i];
    shortest = std::min(shortest, pause), longest = std::max(longest, pause);
  }
  EXPECT_GE(shortest, m.pauseLo - slack);
  EXPECT_LE(longest, m.pauseHi + slack);
  // A constant pause would pass both bounds; for 3 to 5 seconds the spread must exceed 2/3 of a
  // second.
  EXPECT_GT(longest - shortest, (m.pauseHi - m.pauseLo) / 3) << "the pauses do not vary";

  // Stopped: the sweep under way ends, no other starts.
  s->stopShine = true;
  starts.clear();
  ends.clear();
  // Four times the longest pause of 5 seconds, so a sweep still scheduled would show.
  Watch(s, 20, starts, ends);
  EXPECT_TRUE(starts.empty());
  EXPECT_FALSE(s->Shining());
}

INSTANTIATE_TEST_SUITE_P(Modes, ShineModes,
                         ::testing::Values(Mode{false, 2, 5, 3, 5},
                                           Mode{true, 0.3, 0.8, 0.3, 0.8}));

}  // namespace

namespace {

// The constant rotation: each axis it turns moves speed x 100 degrees a real
// second, whatever the table's pace; the other axes keep the node's own angles.
TEST(RotateView, TurnsItsAxesAtSpeedTimesAHundredDegreesARealSecond) {
  struct Case {
    bool x, y, z;
    float speed;
    eng::Vec3 after;  // the angles after 0.5 s from (10, 20, 30)
  };
  const Case cases[] = {
      {false, true, false, 1, {10, 70, 30}},    // the default: the vertical axis alone
      {true, false, true, 2, {110, 20, 130}},
      {false, false, true, 0.5f, {10, 20, 55}},
  };
  for (const Case& c : cases) {
    eng::World world;
    eng::Node* n = world.CreateNode("Turning");
    n->localEuler = {10, 20, 30};
    auto* r = n->Add<Rotate>();
    r->isXAxis = c.x;
    r->isYAxis = c.y;
    r->isZAxis = c.z;
    r->speed = c.speed;
    world.clock.SetTimeScale(4.f);  // a table on its fastest pace
    for (int i = 0; i < 30; ++i) world.Step(1.0 / 60);
    EXPECT_NEAR(n->localEuler.x, c.after.x, 0.01f);
    EXPECT_NEAR(n->localEuler.y, c.after.y, 0.01f);
    EXPECT_NEAR(n->localEuler.z, c.after.z, 0.01f);
    EXPECT_TRUE(world.TakeDirty()) << "a turning view asks for its frames";
  }
}

}  // namespace
