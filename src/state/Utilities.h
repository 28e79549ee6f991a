// Small pure helpers shared by the screens and the game state: number and name
// formatting, colour parsing, curves for card flights, shuffling, picture URLs.
#pragma once
#include <cassert>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/Math.h"

namespace coinche {

// Short amounts for coin counters: "1.5B", "2.35T", "12.5M", otherwise grouped
// digits ("999,999", "-1,234"). At most two decimals, trailing zeros dropped,
// halves rounded away from zero.
std::string FormatNumber(int64_t num);

// Every digit, grouped by thousands: "2,000,000". Used for the pot.
std::string FormatGrouped(int64_t num);

// Shortens names to fit a label. A single word is cut to `len` characters; in a
// name of several words each word longer than `len` becomes its first `len`
// characters and a full stop ("Jean Christophe."). Words are separated by single
// spaces; characters are UTF-8 code points.
std::string FilterTxt(const std::string& str, int len);

// "RRGGBBAA" (characters past the eighth are ignored). Anything else logs a
// warning and gives opaque white.
eng::Color HexToColor(const std::string& hex);

// Cubic Bézier through `points` (exactly four control points, otherwise empty),
// sampled at `segmentsCount` evenly spaced t from 0 to 1 inclusive. One segment
// gives just the start point; zero or fewer give nothing.
std::vector<eng::Vec3> AddCurve(const std::vector<eng::Vec3>& points, int segmentsCount);

eng::Vec3 CalculateBezierPoint(float t, eng::Vec3 p0, eng::Vec3 p1, eng::Vec3 p2, eng::Vec3 p3);

// Fisher–Yates. `randomRange(lo, hiInclusive)` must return an int in [lo, hiInclusive];
// it is a parameter so the engine's random source (or a test's) can drive it.
template <class T, class Rng>
void Shuffle(std::vector<T>& v, Rng&& randomRange) {
  const int n = static_cast<int>(v.size());
  for (int i = 0; i < n; ++i) {
    const int j = randomRange(i, n - 1);
    assert(j >= i && j < n);
    using std::swap;
    swap(v[static_cast<size_t>(i)], v[static_cast<size_t>(j)]);
  }
}

// Turns an avatar address from the server (often JSON-escaped, "http:\/\/…")
// into a usable URL: escapes and backslashes dropped, spaces as %20, and
// "http://" added unless the address opens with a scheme or already holds
// "http://" somewhere (a redirect, for one).
std::string GetStringifyUrl(const std::string& url);

}  // namespace coinche
