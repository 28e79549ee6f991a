/*
 * Computes easing curves from a small set of "in" shapes. Evaluate settles both ends and picks the
 * curve; Out and InOut derive the other two forms by mirroring, so a change to one shape alters
 * its whole family.
 */
#include "platform/Easing.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
constexpr float kPi = 3.14159265358979f;

// Four parabolas that meet at height 1, with low points of 0.75, 0.9375 and 0.984375 between the
// bounces. At t = 0.5 the second one applies and gives about 0.766.
float OutBounce(float t) {
  const float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
  if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// In, out and in-out forms of one curve given by its "in" form.
float InOut(float (*in)(float), float t) {
  // The first half is the curve at half size, the second half its mirror image. For Quad, 0.25
  // gives 0.125 and 0.75 gives 0.875.
  return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}
float Out(float (*in)(float), float t) { return 1 - in(1 - t); }

float Quad(float t) { return t * t; }
float Cubic(float t) { return t * t * t; }
float Quart(float t) { return t * t * t * t; }
float Quint(float t) { return t * t * t * t * t; }
float Sine(float t) { return 1 - std::cos(t * kPi / 2); }
// The power alone would give about 0.001 at 0, hence the explicit zero.
float Expo(float t) { return t <= 0 ? 0 : std::pow(2.f, 10 * t - 10); }
// The max keeps rounding from passing a negative number to sqrt.
float Circ(float t) { return 1 - std::sqrt(std::max(0.f, 1 - t * t)); }
// Dips below 0 before rising, to about -0.088 at t = 0.5, and its "out" form passes 1 in the same
// way. Users of the result must accept values outside 0 to 1.
float Back(float t) {
  const float s = 1.70158f;
  return t * t * ((s + 1) * t - s);
}
float Elastic(float t) {
  // The formula misses 0 slightly at the start, by about 0.0005, so the ends are fixed by hand.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return -std::pow(2.f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
}
// Here the "out" form is the written one, and "in" is its mirror.
float Bounce(float t) { return 1 - OutBounce(1 - t); }

// Overshoots and settles like a spring let go at the start.
float SpringCurve(float t) {
  // Needs t no greater than 1, as a negative base with the power 2.2 gives no number. Evaluate
  // sees to that.
  return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f) + t) *
         (1 + 1.2f * (1 - t));
}
}  // namespace

float Evaluate(Ease ease, float t) {
  // Inputs outside the range stop at the end values, so a late last step lands exactly on 1.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return Quad(t);
    case Ease::OutQuad: return Out(Quad, t);
    case Ease::InOutQuad: return InOut(Quad, t);
    case Ease::InCubic: return Cubic(t);
    case Ease::OutCubic: return Out(Cubic, t);
    case Ease::InOutCubic: return InOut(Cubic, t);
    case Ease::InQuart: return Quart(t);
    case Ease::OutQuart: return Out(Quart, t);
    case Ease::InOutQuart: return InOut(Quart, t);
    case Ease::InQuint: return Quint(t);
    case Ease::OutQuint: return Out(Quint, t);
    case Ease::InOutQuint: return InOut(Quint, t);
    case Ease::InSine: return Sine(t);
    case Ease::OutSine: return Out(Sine, t);
    case Ease::InOutSine: return InOut(Sine, t);
    case Ease::InExpo: return Expo(t);
    case Ease::OutExpo: return Out(Expo, t);
    case Ease::InOutExpo: return InOut(Expo, t);
    case Ease::InCirc: return Circ(t);
    case Ease::OutCirc: return Out(Circ, t);
    case Ease::InOutCirc: return InOut(Circ, t);
    case Ease::InBack: return Back(t);
    case Ease::OutBack: return Out(Back, t);
    case Ease::InOutBack: return InOut(Back, t);
    case Ease::InElastic: return Elastic(t);
    case Ease::OutElastic: return Out(Elastic, t);
    case Ease::InOutElastic: return InOut(Elastic, t);
    case Ease::InBounce: return Bounce(t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return InOut(Bounce, t);
    case Ease::Spring: return SpringCurve(t);
  }
  // A value outside the enum falls back to linear, as it does in EaseName.
  return t;
}

std::string_view EaseName(Ease ease) {
  // Indexed by the enum's value, so the names must stay in its order. kEaseCount is taken from
  // Spring, which therefore has to remain last.
  static constexpr std::string_view kNames[kEaseCount] = {
      "linear",       "easeInQuad",    "easeOutQuad",    "easeInOutQuad",  "easeInCubic",
      "easeOutCubic", "easeInOutCubic", "easeInQuart",   "easeOutQuart",   "easeInOutQuart",
      "easeInQuint",  "easeOutQuint",  "easeInOutQuint", "easeInSine",     "easeOutSine",
      "easeInOutSine", "easeInExpo",   "easeOutExpo",    "easeInOutExpo",  "easeInCirc",
      "easeOutCirc",  "easeInOutCirc", "easeInBack",     "easeOutBack",    "easeInOutBack",
      "easeInElastic", "easeOutElastic", "easeInOutElastic", "easeInBounce", "easeOutBounce",
      "easeInOutBounce", "spring"};
  int i = static_cast<int>(ease);
  return i >= 0 && i < kEaseCount ? kNames[i] : "linear";
}

}  // namespace eng
