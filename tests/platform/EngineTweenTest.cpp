// Easing curves and tweens: exact ends, defaults, delay, value steps, paths,
// cancelling and real-time tweens.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/World.h"

namespace eng {
namespace {

// Checks the easing curves as plain functions, then the tweens that a World runs, then the node
// matrix that a rotate tween turns. Each tween test builds its own World, starts tweens through
// w.tweens, and lets time pass with Step or RunFor before it reads the node or what the callbacks
// collected. Callbacks capture the test's locals by reference, so those must outlive the stepping.
// Frames of an eighth of a second add up without rounding in binary, which lets several tests
// compare times and positions exactly.
constexpr double kFrame = 0.125;

// Casts 0 to kEaseCount - 1, so the enumerators must be contiguous from zero, and a new curve is
// tested as soon as the count includes it.
std::vector<Ease> AllEases() {
  std::vector<Ease> out;
  for (int i = 0; i < kEaseCount; ++i) out.push_back(static_cast<Ease>(i));
  return out;
}

// Curves that neither overshoot nor come back.
bool Monotonic(Ease e) {
  // A curve missing from this set is held to the strict rising test, so a new one that overshoots
  // or comes back must be added here.
  static const std::set<Ease> kNot = {Ease::InBack,      Ease::OutBack,      Ease::InOutBack,
                                      Ease::InElastic,   Ease::OutElastic,   Ease::InOutElastic,
                                      Ease::InBounce,    Ease::OutBounce,    Ease::InOutBounce,
                                      Ease::Spring};
  return !kNot.count(e);
}

TEST(EngineEasing, EveryCurveStartsAtZeroEndsAtOneAndHasNoJumps) {
  constexpr int kSamples = 2000;
  for (Ease e : AllEases()) {
    SCOPED_TRACE(std::string(EaseName(e)));
    EXPECT_EQ(Evaluate(e, 0.f), 0.f);
    EXPECT_EQ(Evaluate(e, 1.f), 1.f);
    // Input outside 0 to 1 is clamped to the nearer end, even for curves that overshoot in
    // between.
    EXPECT_EQ(Evaluate(e, -0.5f), 0.f);
    EXPECT_EQ(Evaluate(e, 1.5f), 1.f);
    // Continuous, including into both ends and across the middle of in-out forms.
    float prev = Evaluate(e, 0.f), maxJump = 0;
    for (int i = 1; i <= kSamples; ++i) {
      float v = Evaluate(e, static_cast<float>(i) / kSamples);
      // NaN must be caught here: std::max keeps its first argument when a comparison with NaN is
      // false, so maxJump would hide it.
      ASSERT_TRUE(std::isfinite(v)) << i;
      maxJump = std::max(maxJump, std::fabs(v - prev));
      prev = v;
    }
    // Each sample moves the input by 0.0005, so this allows an average slope of up to 100 within a
    // sample and still catches a break of 0.05 or more.
    EXPECT_LT(maxJump, 0.05f);
  }
}

TEST(EngineEasing, CurvesWithoutOvershootRiseSteadilyAndStayInRange) {
  constexpr int kSamples = 1000;
  for (Ease e : AllEases()) {
    SCOPED_TRACE(std::string(EaseName(e)));
    // Bounce curves fall back on the way but stay between 0 and 1, so they get the range check
    // only; back, elastic and spring curves are skipped.
    bool bounce = e == Ease::InBounce || e == Ease::OutBounce || e == Ease::InOutBounce;
    if (!Monotonic(e) && !bounce) continue;
    float prev = 0;
    for (int i = 0; i <= kSamples; ++i) {
      float v = Evaluate(e, static_cast<float>(i) / kSamples);
      EXPECT_GE(v, -1e-6f) << i;
      EXPECT_LE(v, 1 + 1e-6f) << i;
      if (Monotonic(e)) {
        EXPECT_GE(v, prev - 1e-6f) << i;
      }
      prev = v;
    }
    if (Monotonic(e)) {
      // The slack above would accept a flat stretch, so this strict comparison proves that the
      // curve really climbs.
      EXPECT_LT(Evaluate(e, 0.25f), Evaluate(e, 0.75f));
    }
  }
}

TEST(EngineEasing, NamesAreDistinct) {
  std::set<std::string_view> names;
  for (Ease e : AllEases()) names.insert(EaseName(e));
  // The set drops duplicates, so two curves sharing a name leave it smaller than the count.
  EXPECT_EQ(names.size(), static_cast<size_t>(kEaseCount));
}

TEST(EngineTween, DefaultsAreOneSecondAndEaseOutExpo) {
  World w;
  Node* n = w.CreateNode("card");
  int completes = 0;
  // Neither a length nor an ease is passed, so the positions and the finish below test the
  // defaults.
  w.tweens.MoveLocal(n, {100, 0, 0}).OnComplete([&] { ++completes; });
  const double outExpo[] = {0.125, 0.25, 0.5, 0.75};
  double t = 0;
  for (double at : outExpo) {
    w.RunFor(at - t, kFrame);
    t = at;
    SCOPED_TRACE(at);
    // The expected curve is 1 - 2^(-10t): at 0.5 s that is 1 - 1/32, so x is 96.875.
    EXPECT_NEAR(n->localPosition.x, 100 * (1 - std::pow(2.0, -10 * at)), 1e-3);
    EXPECT_EQ(completes, 0);
  }
  // t is 0.75 here, so this runs one frame, to 0.875 s, and the Step below lands exactly on one
  // second.
  w.RunFor(1 - t - kFrame, kFrame);
  EXPECT_EQ(completes, 0) << "not done one frame before a second";
  w.Step(kFrame);
  EXPECT_EQ(completes, 1);
  // The bare formula gives only about 99.9 at one second, so the last step has to put the node on
  // the target itself.
  EXPECT_EQ(n->localPosition.x, 100.f);
}

TEST(EngineTween, DelayHoldsTheTweenThenItRunsItsFullLength) {
  World w;
  Node* n = w.CreateNode("card");
  n->localPosition = {10, 0, 0};
  std::vector<float> steps;
  int completes = 0;
  w.tweens.MoveLocal(n, {20, 0, 0}, 0.5f)
      .SetDelay(0.5f)
      .SetEase(Ease::Linear)
      .OnUpdate([&](float e) { steps.push_back(e); })
      .OnComplete([&] { ++completes; });
  w.RunFor(0.375, kFrame);
  // At 0.375 s the delay still runs: no update may be reported and the node keeps its own
  // position.
  EXPECT_TRUE(steps.empty());
  EXPECT_EQ(n->localPosition.x, 10.f);
  w.RunFor(0.375, kFrame);  // 0.75 s: half way
  EXPECT_FLOAT_EQ(n->localPosition.x, 15.f);
  EXPECT_EQ(completes, 0);
  w.RunFor(0.25, kFrame);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(n->localPosition.x, 20.f);
}

TEST(EngineTween, ValueTweenStepsFromStartToEndAndLastStepIsExactlyTheEnd) {
  // Ends chosen so that from + (to - from) * 1 does not round back to `to`.
  struct Case {
    float from, to;
    Ease ease;
  };
  const Case cases[] = {{0.3f, -0.1f, Ease::Linear}, {7.3f, -250.6f, Ease::OutExpo}, {-3.7f, 123.45f, Ease::InOutSine}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    World w;
    Node* n = w.CreateNode("meter");
    std::vector<float> values;
    int completes = 0;
    // Records how many values had arrived when completion fired; a step after completion would
    // make the two sizes differ at the end.
    size_t valuesAtComplete = 0;
    w.tweens.Value(n, c.from, c.to, 0.5f, [&](float v) { values.push_back(v); })
        .SetEase(c.ease)
        .OnComplete([&] {
          ++completes;
          valuesAtComplete = values.size();
        });
    w.RunFor(1, 1.0 / 60);
    // Half a second at 60 frames a second gives about 30 steps. The floor is loose, but it stops
    // the test before back() could be called on an empty vector.
    ASSERT_GE(values.size(), 20u);
    float lo = std::min(c.from, c.to), hi = std::max(c.from, c.to);
    for (size_t i = 0; i < values.size(); ++i) {
      EXPECT_GE(values[i], lo) << i;
      EXPECT_LE(values[i], hi) << i;
      if (i > 0) {
        // Measuring the distance to the end works for rising and falling tweens alike; it may stay
        // equal but never grow.
        EXPECT_LE(std::fabs(values[i] - c.to), std::fabs(values[i - 1] - c.to)) << i;
      }
    }
    EXPECT_EQ(values.back(), c.to);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(valuesAtComplete, values.size()) << "completion comes after the last step";
  }
}

TEST(EngineTween, MoveScaleAndRotateEndExactlyOnTheirTargetsUnderEveryEase) {
  const Vec3 from{0.3f, 7.3f, -3.7f}, to{-0.1f, -250.6f, 123.45f};
  enum class Kind { Move, Scale, Rotate, PathLocal };
  for (Kind kind : {Kind::Move, Kind::Scale, Kind::Rotate, Kind::PathLocal}) {
    for (Ease e : AllEases()) {
      SCOPED_TRACE(testing::Message() << static_cast<int>(kind) << " " << EaseName(e));
      World w;
      Node* n = w.CreateNode("card");
      // All three fields start from the same vector, so the path's first point is also where the
      // node stands.
      n->localPosition = n->localScale = n->localEuler = from;
      // Move and PathLocal both drive the position; the other two cases point this at their own
      // field.
      Vec3* field = &n->localPosition;
      switch (kind) {
        case Kind::Move: w.tweens.MoveLocal(n, to, 0.5f).SetEase(e); break;
        case Kind::Scale:
          w.tweens.Scale(n, to, 0.5f).SetEase(e);
          field = &n->localScale;
          break;
        case Kind::Rotate:
          w.tweens.Rotate(n, to, 0.5f).SetEase(e);
          field = &n->localEuler;
          break;
        case Kind::PathLocal: w.tweens.MovePathLocal(n, {from, {1, 2, 3}, to}, 0.5f).SetEase(e); break;
      }
      w.RunFor(1, 1.0 / 60);
      // Exact equality on purpose: an end computed from the start and the difference could miss
      // the target by a rounding error.
      EXPECT_EQ(field->x, to.x);
      EXPECT_EQ(field->y, to.y);
      EXPECT_EQ(field->z, to.z);
    }
  }
}

TEST(EngineTween, PathGoesThroughEveryPoint) {
  const std::vector<Vec3> pts = {{0, 0, 0}, {100, 50, 0}, {220, -40, 0}, {300, 300, 0}, {-20, 10, 0}};
  // The curve itself, for any number of points.
  for (size_t count = 2; count <= pts.size(); ++count) {
    std::vector<Vec3> sub(pts.begin(), pts.begin() + count);
    for (size_t k = 0; k < count; ++k) {
      // Points are spread evenly over the parameter: with five points, k = 1 asks for 0.25 and
      // must return the second one.
      Vec3 p = PathPoint(sub, static_cast<float>(k) / (count - 1));
      EXPECT_NEAR(p.x, sub[k].x, 1e-3) << count << " " << k;
      EXPECT_NEAR(p.y, sub[k].y, 1e-3) << count << " " << k;
    }
  }
  // A world-space path tween under a moved and scaled parent: one point per frame.
  World w;
  Node* parent = w.CreateNode("hand");
  // The tween has to convert world points to local ones: world (100, 50) is local (-270, -155)
  // under this parent.
  parent->localPosition = {640, 360, 0};
  parent->localScale = {2, 2, 1};
  Node* n = w.CreateNode("card", parent);
  // Five points make four segments, so with a linear ease each quarter second ends on the next
  // point.
  w.tweens.MovePath(n, pts, 1.f).SetEase(Ease::Linear);
  for (size_t k = 1; k < pts.size(); ++k) {
    w.Step(0.25);
    Vec3 p = n->WorldPosition();
    EXPECT_NEAR(p.x, pts[k].x, 1e-2) << k;
    EXPECT_NEAR(p.y, pts[k].y, 1e-2) << k;
  }
  EXPECT_FALSE(w.tweens.IsTweening(n));
}

TEST(EngineTween, CancelStopsEveryCallbackOfThatNodeOnly) {
  enum class How { ByNode, ById, FromOwnStep };
  for (How how : {How::ByNode, How::ById, How::FromOwnStep}) {
    SCOPED_TRACE(static_cast<int>(how));
    World w;
    Node* a = w.CreateNode("a");
    Node* b = w.CreateNode("b");
    int aSteps = 0, aCompletes = 0, bCompletes = 0;
    Tween::Id id = 0;
    Tween& ta = w.tweens.Value(a, 0, 1, 1.f, [&](float) {
      // In the third case the node's tweens are cancelled from inside one of their own steps,
      // while the frame is still being processed.
      ++aSteps;
      if (how == How::FromOwnStep && aSteps == 3) w.tweens.Cancel(a);
    });
    ta.OnComplete([&] { ++aCompletes; });
    // The id names this value tween alone, so cancelling by it must leave the move on the same
    // node running.
    id = ta.GetId();
    w.tweens.MoveLocal(a, {50, 0, 0}, 1.f).OnComplete([&] { ++aCompletes; });
    w.tweens.MoveLocal(b, {50, 0, 0}, 1.f).OnComplete([&] { ++bCompletes; });
    w.RunFor(3 * kFrame, kFrame);
    ASSERT_EQ(aSteps, 3);
    if (how == How::ByNode) w.tweens.Cancel(a);
    if (how == How::ById) w.tweens.Cancel(id);
    // Taken after the cancel, so it holds wherever the node stopped; the test does not say whether
    // the move still advanced in the frame of a cancel from within.
    float aX = a->localPosition.x;
    w.RunFor(2, kFrame);
    EXPECT_EQ(aSteps, 3);
    EXPECT_EQ(bCompletes, 1);
    if (how == How::ById) {
      // Both tweens of the node count into aCompletes, so the one completion is the move's.
      EXPECT_EQ(aCompletes, 1) << "the other tween of the node goes on";
    } else {
      EXPECT_EQ(aCompletes, 0);
      EXPECT_EQ(a->localPosition.x, aX);
      EXPECT_FALSE(w.tweens.IsTweening(a));
    }
  }
}

TEST(EngineTween, RealTimeTweenIgnoresTheTimeScale) {
  for (float scale : {0.f, 0.5f, 2.f}) {
    SCOPED_TRACE(scale);
    World w;
    w.clock.SetTimeScale(scale);
    Node* n = w.CreateNode("n");
    double realDone = -1, gameDone = -1;
    // A null step function is allowed, which makes a value tween a plain timer. Both tweens note
    // the real clock, so their ends can be compared.
    w.tweens.Value(n, 0, 1, 1.f, nullptr).SetRealTime().OnComplete([&] { realDone = w.clock.RealTime(); });
    w.tweens.Value(n, 0, 1, 1.f, nullptr).OnComplete([&] { gameDone = w.clock.RealTime(); });
    // Four real seconds are enough for the slowest case that finishes: at scale 0.5 the game-time
    // tween needs two.
    w.RunFor(4, kFrame);
    EXPECT_DOUBLE_EQ(realDone, 1.0);
    if (scale > 0)
      EXPECT_DOUBLE_EQ(gameDone, 1.0 / scale);
    else
      EXPECT_LT(gameDone, 0) << "game time stands still";
  }
}

// A sequence that starts a fade once its wait is over, as a splash screen does.
struct FadeAfterWait : Behaviour {
  double startedAt = -1, doneAt = -1;
  float firstValue = -1;
  Task Run() {
    co_await WaitReal{0.5};
    startedAt = GetWorld().clock.RealTime();
    GetWorld()
        .tweens.Value(GetNode(), 0, 1, 1.f, [this](float v) {
          // Keeps only the first value: the start value 0 is not below zero, so later steps leave
          // it alone.
          if (firstValue < 0) firstValue = v;
        })
        .SetRealTime()
        .OnComplete([this] { doneAt = GetWorld().clock.RealTime(); });
  }
};

// A tween started during a frame counts from its start, not from the frame's:
// a window that slept through the wait steps once by the whole sleep, and the
// fade it starts must still take its second, as it does frame by frame.
TEST(EngineTween, TweenStartedDuringAFrameRunsItsWholeLengthWhateverTheFrameSpanned) {
  for (double resumeStep : {1.0 / 60, 0.25, 0.5}) {
    SCOPED_TRACE(resumeStep);
    World w;
    auto* fade = w.CreateNode("splash")->Add<FadeAfterWait>();
    fade->StartSequence(fade->Run());
    w.Step(0);  // its start
    w.Step(resumeStep);
    // One step is already done, so at 0.5 the loop does nothing and at 0.25 it runs once. The
    // small margin keeps rounding in the sum of sixtieths from adding a step.
    for (double t = resumeStep; t < 0.5 - 1e-9; t += resumeStep) w.Step(resumeStep);
    ASSERT_GE(fade->startedAt, 0);
    EXPECT_EQ(fade->firstValue, 0.f) << "the fade begins where it starts";
    w.RunFor(2, 1.0 / 60);
    ASSERT_GE(fade->doneAt, 0);
    EXPECT_GE(fade->doneAt - fade->startedAt, 1.0 - 1e-9);
    // Completion can only fall on a frame, so it may come up to one frame of 1/60 s late, but
    // never early.
    EXPECT_LE(fade->doneAt - fade->startedAt, 1.0 + 1.0 / 60 + 1e-9);
  }
}

TEST(EngineTween, TweenStartedFromACallbackRunsFromTheNextFrame) {
  World w;
  Node* n = w.CreateNode("n");
  std::vector<double> secondSteps;
  w.tweens.MoveLocal(n, {10, 0, 0}, 0.25f).OnComplete([&] {
    w.tweens.Value(n, 0, 1, 0.25f, [&](float) { secondSteps.push_back(w.clock.RealTime()); });
  });
  w.RunFor(1, kFrame);
  // The first tween ends at 0.25 s and the second steps at 0.375 and 0.5; a step in the frame that
  // created it would make three.
  ASSERT_EQ(secondSteps.size(), 2u);
  EXPECT_DOUBLE_EQ(secondSteps.front(), 0.375);
}

TEST(EngineTransform, TurningAboutTheVerticalAxisNarrowsANodeAndTheScreenAxisTurnsItAsBefore) {
  World w;
  Node* coin = w.CreateNode("Coin");
  coin->localPosition = {100, 50, 0};
  coin->size = {40, 40};
  struct Case {
    Vec3 euler;
    float width, height;  // how wide and tall its 40 x 40 box looks on screen
  };
  const Case cases[] = {{{0, 0, 0}, 40, 40}, {{0, 60, 0}, 20, 40}, {{0, 80, 0}, 40 * std::cos(80 * 3.14159265f / 180), 40},
                        {{0, 90, 0}, 0, 40}, {{60, 0, 0}, 40, 20}, {{0, 0, 90}, 40, 40}};
  for (const Case& c : cases) {
    coin->localEuler = c.euler;
    const Affine m = coin->WorldMatrix();
    // (a, b) is where the node's x axis lands, so its length times 40 is the width seen whichever
    // way it points. A turn of 60 degrees about y gives cos 60 = 0.5, hence 20.
    EXPECT_NEAR(std::hypot(m.a, m.b) * 40, c.width, 1e-3) << c.euler.x << " " << c.euler.y << " " << c.euler.z;
    EXPECT_NEAR(std::hypot(m.c, m.d) * 40, c.height, 1e-3) << c.euler.x << " " << c.euler.y << " " << c.euler.z;
    EXPECT_NEAR(m.tx, 100, 1e-4);
  }
  // About z alone the matrix is the plain turn it always was.
  coin->localEuler = {0, 0, 30};
  const Affine turned = coin->WorldMatrix(), plain = Affine::Trs({100, 50, 0}, 30.f, {1, 1, 1});
  EXPECT_FLOAT_EQ(turned.a, plain.a);
  EXPECT_FLOAT_EQ(turned.b, plain.b);
  EXPECT_FLOAT_EQ(turned.c, plain.c);
  // A rotate tween drives y, and turning back brings the full width again.
  w.tweens.Rotate(coin, {0, 80, 0}, 0.4f);
  // Runs past the tween's 0.4 s so that its final step is certainly included.
  w.RunFor(0.5);
  EXPECT_NEAR(coin->localEuler.y, 80, 1e-3);
  w.tweens.Rotate(coin, {0, 0, 0}, 0.8f);
  w.RunFor(0.9);
  EXPECT_NEAR(std::hypot(coin->WorldMatrix().a, coin->WorldMatrix().b), 1, 1e-4);
}

}  // namespace
}  // namespace eng
