// The autoplayer's throws: a throw that does not take is tried again with a
// swipe, drawing nothing more, so that however many tries a throw takes (long
// frames at a high time-scale spread a double tap past its time) the seeded
// game goes on as it would have.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenarios/TableFixture.h"
#include "state/TableEvents.h"

namespace {

// One seeded table, autoplayed: what is said and played over its first deals.
struct Table : TableFixture {
  explicit Table(uint64_t s) : seed(s) {}
  void TestBody() override {}
  uint64_t seed;
  std::vector<std::string> FirstDeals(double frameSeconds, int deals) {
    std::vector<std::string> events;
    int plays = 0;
    auto played = table::Notices().cardPlayed.Subscribe([&](const table::CardPlayed& p) {
      events.push_back(std::to_string(p.seat) + " plays " + p.card);
      ++plays;
    });
    auto spoke = table::Notices().spoke.Subscribe([&](const table::Speech& s) {
      events.push_back(std::to_string(s.seat) + " " + s.action + " " + std::to_string(s.value));
    });
    StartTable(seed, 500, 100000, 3, true);
    EXPECT_TRUE(world.RunUntil([&] { return plays >= deals * 32; }, 3600, frameSeconds))
        << plays << " cards played";
    return events;
  }
};

TEST(AutoPlayThrows, AThrowTriedAgainLeavesTheGameAsItWas) {
  for (uint64_t seed : {7, 11, 12}) {
    SCOPED_TRACE(seed);
    std::vector<std::string> asUsual, retried;
    { asUsual = Table(seed).FirstDeals(1.0 / 60, 3); }
    // Frames of 2/15 s, as at eight times the speed: the double tap's second
    // touch may come after the double-tap time, and the throw is tried again.
    { retried = Table(seed).FirstDeals(8.0 / 60, 3); }
    ASSERT_GE(asUsual.size(), 3u * 32);
    EXPECT_EQ(retried, asUsual);
  }
}

}  // namespace
