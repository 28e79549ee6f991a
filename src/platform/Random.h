// Seedable random streams. The run's seed gives every stream its own seed
// (DeriveSeed), so draws of one kind — the rules of a deal, an animation, a
// hint, the autoplayer — never shift the draws of another: a seed and the
// same input replay a whole run.
#pragma once
#include <cstdint>
#include <algorithm>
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
    return std::uniform_int_distribution<int>(lo, hiInclusive)(engine_);
  }
  // Uniform in [lo, hi).
  float Uniform(float lo = 0.f, float hi = 1.f) {
    if (!forcedFloats_.empty()) {
      float v = forcedFloats_.front();
      forcedFloats_.erase(forcedFloats_.begin());
      return hi <= lo ? lo : std::clamp(v, lo, hi);
    }
    if (hi <= lo) return lo;
    return std::uniform_real_distribution<float>(lo, hi)(engine_);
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
