// The one seedable random source of the game. Every draw of the rules goes
// through it, so a seed replays a whole run.
#pragma once
#include <cstdint>
#include <algorithm>
#include <random>
#include <vector>

namespace eng {

class Random {
 public:
  explicit Random(uint64_t seed = 0) : engine_(seed) {}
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
