// The game's own distributions against the standard library's on the desktop
// build: every seeded run's log depends on them drawing exactly the same
// numbers from the same generator, and on consuming the same number of draws
// (a rejected draw shifts everything after it).
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "platform/Random.h"

namespace {

#if defined(__GLIBCXX__)
TEST(RandomDistributions, IntegersMatchTheStandardLibraryDrawForDraw) {
  // Small ranges the game uses, a range whose rejection zone is large enough
  // to be hit, negative bounds and the whole int range.
  const std::vector<std::pair<int, int>> ranges = {
      {0, 1},     {0, 3},          {0, 31},        {1, 6},         {-5, 3},
      {0, 999},   {100, 1000},     {0, 1 << 30},   {-(1 << 30), 1 << 30},
      {0, 0x7FFFFFFF}, {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()},
      {7, 7}};
  for (uint64_t seed : {1ull, 7ull, 0xDEADBEEFull}) {
    std::mt19937_64 ours(seed), theirs(seed);
    for (int i = 0; i < 20000; ++i) {
      const auto [lo, hi] = ranges[static_cast<size_t>(i) % ranges.size()];
      const int expected = std::uniform_int_distribution<int>(lo, hi)(theirs);
      ASSERT_EQ(eng::UniformInt(ours, lo, hi), expected)
          << "seed " << seed << " draw " << i << " range [" << lo << ", " << hi << "]";
    }
    // Same number of generator outputs consumed.
    EXPECT_EQ(ours(), theirs());
  }
}

TEST(RandomDistributions, FloatsMatchTheStandardLibraryBitForBit) {
  const std::vector<std::pair<float, float>> ranges = {
      {0.f, 1.f}, {-1.f, 1.f}, {0.25f, 0.75f}, {10.f, 1000.f}, {-3.5f, -0.5f}, {0.f, 1e-3f}};
  for (uint64_t seed : {2ull, 42ull, 123456789ull}) {
    std::mt19937_64 ours(seed), theirs(seed);
    for (int i = 0; i < 20000; ++i) {
      const auto [lo, hi] = ranges[static_cast<size_t>(i) % ranges.size()];
      const float expected = std::uniform_real_distribution<float>(lo, hi)(theirs);
      const float got = eng::UniformFloat(ours, lo, hi);
      ASSERT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(expected))
          << "seed " << seed << " draw " << i << ": " << got << " vs " << expected;
    }
    EXPECT_EQ(ours(), theirs());
  }
}
#endif

// A generator that returns the values it is given: the edges of the
// distributions, reached on purpose.
struct Scripted {
  using result_type = uint64_t;
  static constexpr uint64_t min() { return 0; }
  static constexpr uint64_t max() { return ~0ull; }
  std::vector<uint64_t> values;
  size_t next = 0;
  uint64_t operator()() { return values.at(next++); }
};

TEST(RandomDistributions, EdgesStayInRange) {
  // The largest output rounds to 1.0f: the draw must still stay below 1.
  Scripted top{{~0ull}};
  EXPECT_LT(eng::UniformCanonical(top), 1.0f);
  Scripted zero{{0}};
  EXPECT_EQ(eng::UniformFloat(zero, 2.f, 3.f), 2.f);
  // Range 3: outputs whose low product falls under 2^64 mod 3 are rejected,
  // and the next one is used.
  Scripted rejected{{0, 1ull << 63}};
  EXPECT_EQ(eng::UniformInt(rejected, 0, 2), 1);
  EXPECT_EQ(rejected.next, 2u);
  Scripted high{{~0ull}};
  EXPECT_EQ(eng::UniformInt(high, -4, 4), 4);
}

}  // namespace
