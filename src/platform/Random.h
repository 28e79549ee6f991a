// Seedable random streams. The run's seed gives every stream its own seed
// (DeriveSeed), so draws of one kind — the rules of a deal, an animation, a
// hint, the autoplayer — never shift the draws of another: a seed and the
// same input replay a whole run.
//
// The draws go through distributions of our own rather than the standard
// library's, whose algorithms differ between libraries: a seed then plays the
// same game on every build. They give exactly the numbers GNU libstdc++ gives
// for a 64-bit generator, so the logs of the desktop build never changed.
#pragma once
#include <cmath>
#include <cstdint>
#include <algorithm>
#include <limits>
#include <random>
#include <string_view>
#include <vector>

namespace eng {

// A seed for the stream `tag` number `index` of a run seeded with `base`
// (splitmix64 over the three, so nearby inputs give unrelated seeds).
inline uint64_t DeriveSeed(uint64_t base, std::string_view tag, uint64_t index = 0) {
  auto mix = [](uint64_t z) {
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  };
  uint64_t h = 0xCBF29CE484222325ull;  // FNV-1a of the tag
  for (char c : tag) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
  return mix(mix(mix(base) ^ h) ^ index);
}

// A generator whose every output is one of 2^64 equally likely values.
template <class G>
concept FullRange64 = G::min() == 0 && G::max() == std::numeric_limits<uint64_t>::max();

// Whole number from lo to hi, both included (lo <= hi): Lemire's nearly
// divisionless method over 128-bit products, unbiased.
template <FullRange64 G>
int UniformInt(G& g, int lo, int hi) {
  const uint64_t range = static_cast<uint64_t>(static_cast<uint32_t>(hi) - static_cast<uint32_t>(lo)) + 1;
  unsigned __int128 product = static_cast<unsigned __int128>(g()) * range;
  uint64_t low = static_cast<uint64_t>(product);
  if (low < range) {
    const uint64_t threshold = -range % range;
    while (low < threshold) {
      product = static_cast<unsigned __int128>(g()) * range;
      low = static_cast<uint64_t>(product);
    }
  }
  return static_cast<int>(static_cast<uint32_t>(lo) + static_cast<uint32_t>(product >> 64));
}

// In [0, 1): one draw scaled by 2^-64 in float arithmetic, the largest float
// below 1 where rounding reaches 1.
template <FullRange64 G>
float UniformCanonical(G& g) {
  const float v = static_cast<float>(g()) / 18446744073709551616.0f;
  return v >= 1.0f ? std::nextafter(1.0f, 0.0f) : v;
}

// In [lo, hi) (lo < hi), rounded as a float product and sum.
template <FullRange64 G>
float UniformFloat(G& g, float lo, float hi) {
  const float scaled = UniformCanonical(g) * (hi - lo);
  return scaled + lo;
}

class Random {
 public:
  explicit Random(uint64_t seed = 0) : engine_(seed) {}
  // Starts the generator anew; values forced for tests stay queued.
  void Seed(uint64_t seed) { engine_.seed(seed); }
  // Whole number from lo to hi, both included; hi < lo gives lo.
  int Range(int lo, int hiInclusive) {
    if (!forced_.empty()) {
      int v = forced_.front();
      forced_.erase(forced_.begin());
      return hiInclusive <= lo ? lo : std::clamp(v, lo, hiInclusive);
    }
    if (hiInclusive <= lo) return lo;
    return UniformInt(engine_, lo, hiInclusive);
  }
  // Uniform in [lo, hi).
  float Uniform(float lo = 0.f, float hi = 1.f) {
    if (!forcedFloats_.empty()) {
      float v = forcedFloats_.front();
      forcedFloats_.erase(forcedFloats_.begin());
      return hi <= lo ? lo : std::clamp(v, lo, hi);
    }
    if (hi <= lo) return lo;
    return UniformFloat(engine_, lo, hi);
  }
  // Test hooks: the next draws return these values, in order, before the generator is used again.
  void ForceNext(std::initializer_list<int> values) {
    forced_.insert(forced_.end(), values.begin(), values.end());
  }
  void ForceNextUniform(std::initializer_list<float> values) {
    forcedFloats_.insert(forcedFloats_.end(), values.begin(), values.end());
  }
  void ClearForced() {
    forced_.clear();
    forcedFloats_.clear();
  }

 private:
  std::mt19937_64 engine_;
  std::vector<int> forced_;
  std::vector<float> forcedFloats_;
};

}  // namespace eng
