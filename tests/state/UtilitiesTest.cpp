/*
 * Checks the helper functions for text, colours, curves, shuffling and addresses, mainly with
 * tables of inputs and expected results, where a failure prints the input. Shuffle takes its
 * source of random numbers as a callable, so the tests can script the picks and record the ranges
 * it asks for. The captured log is the one piece of outside state used here, and it is cleared
 * before each bad colour.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <utility>

#include "platform/Log.h"
#include "state/Utilities.h"

namespace coinche {
namespace {

// From a million up, the number is divided by its unit and rounded to two decimals, and zeros at
// the end are dropped: 1,100,000 gives 1.1M. Smaller and negative numbers are only grouped, so
// -5,000,000 gets no unit.
TEST(FormatNumberTest, PicksTheUnitAndRounds) {
  // The unit is chosen before rounding: 999,999,999 is still in millions and rounds up to 1000M,
  // not 1B. Halves round up, as 2.345 becomes 2.35T. INT64_MIN is listed because its positive
  // counterpart does not fit in an int64_t.
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0"},
      {7, "7"},
      {2000, "2,000"},
      {999999, "999,999"},
      {1000000, "1M"},
      {1234567, "1.23M"},
      {1005000, "1.01M"},  // the double 1.005 lies below 1.005
      {1004999, "1M"},
      {1050000, "1.05M"},
      {1100000, "1.1M"},
      {999999999, "1000M"},
      {1000000000, "1B"},
      {1500000000, "1.5B"},
      {999999999999, "1000B"},
      {1000000000000, "1T"},
      {2345000000000, "2.35T"},
      {INT64_MAX, "9223372.04T"},
      {-1, "-1"},
      {-1234, "-1,234"},
      {-5000000, "-5,000,000"},
      {INT64_MIN, "-9,223,372,036,854,775,808"},
  };
  for (const auto& [num, expected] : cases) {
    EXPECT_EQ(FormatNumber(num), expected) << num;
  }
}

TEST(FormatGroupedTest, GroupsEveryThreeDigits) {
  // The edges are where a comma could go wrong: none in front of a full group, as in 100,000, and
  // none between the sign and the digits, as in -999.
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {100000, "100,000"},
      {2000000, "2,000,000"},
      {-999, "-999"},
      {-1000, "-1,000"},
  };
  for (const auto& [num, expected] : cases) {
    EXPECT_EQ(FormatGrouped(num), expected) << num;
  }
}

TEST(FilterTxtTest, ShortensWords) {
  struct Case {
    const char* text;
    int len;
    const char* expected;
  };
  // The length applies to each word and counts characters, not bytes, so "Hél" is 3 although it
  // takes 4 bytes. A cut word gets a dot only when the text has several words. Double spaces
  // inside stay, while a space at the end goes.
  const Case cases[] = {
      {"Christopher", 10, "Christophe"},
      {"Christophe", 10, "Christophe"},
      {"Jean Christopher", 10, "Jean Christophe."},
      {"Christopher Jean", 10, "Christophe. Jean"},
      {"Jean Paul", 10, "Jean Paul"},
      {"100 Diamonds Coinche", 3, "100 Dia. Coi."},
      {"Jean  Paul", 10, "Jean  Paul"},
      {"Jean ", 10, "Jean"},
      {"", 5, ""},
      {"Hélène", 3, "Hél"},
      {"Hélène Zoë", 3, "Hél. Zoë"},
      {"Ñandú Éléonore", 5, "Ñandú Éléon."},
      {"東京都庁", 2, "東京"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FilterTxt(c.text, c.len), c.expected) << "[" << c.text << "] len " << c.len;
  }
}

TEST(HexToColorTest, ReadsEightHexDigits) {
  // Two digits per channel in the order red, green, blue, alpha, in either case: 0a, 1B, 2c, 3D
  // are 10, 27, 44, 61. Text after the eighth digit is ignored.
  EXPECT_EQ(HexToColor("FF800000"), eng::Color::Rgba8(255, 128, 0, 0));
  EXPECT_EQ(HexToColor("0a1B2c3D"), eng::Color::Rgba8(10, 27, 44, 61));
  EXPECT_EQ(HexToColor("00000080ignored"), eng::Color::Rgba8(0, 0, 0, 128));
}

TEST(HexToColorTest, BadTextGivesWhiteAndAWarning) {
  // Too short, empty, a letter that is no hex digit, a space and a minus sign. The last two have
  // eight characters, and the standard number parsers would accept a leading space or sign.
  for (const std::string bad : {"FF8000", "", "GG000000", "12 45678", "-1000000"}) {
    // Cleared for each text, so a warning left by the one before cannot satisfy the checks.
    eng::log::ClearCapture();
    EXPECT_EQ(HexToColor(bad), eng::Color::White()) << bad;
    EXPECT_EQ(eng::log::LastLine(), "Something Wrong with parse string to Hex !!") << bad;
    EXPECT_NE(eng::log::Captured().find("warning: "), std::string::npos) << bad;
  }
}

// Three and five points both give an empty curve: points are neither made up nor dropped to reach
// four.
TEST(BezierTest, AddCurveNeedsExactlyFourPoints) {
  EXPECT_TRUE(AddCurve({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, 20).empty());
  EXPECT_TRUE(AddCurve({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}}, 20).empty());
}

TEST(BezierTest, CurveRunsFromFirstToLastControlPoint) {
  const std::vector<eng::Vec3> controls = {{-3, 2, 1}, {0, 10, 0}, {5, -4, 2}, {8, 1, -1}};
  std::vector<eng::Vec3> curve = AddCurve(controls, 20);
  ASSERT_EQ(curve.size(), 20u);
  // Compared exactly, not nearly: at t = 0 and t = 1 all but one weight is zero, so the end points
  // must come out unchanged.
  EXPECT_EQ(curve.front(), controls[0]);
  EXPECT_EQ(curve.back(), controls[3]);
  // Each sample matches the closed form at its own t.
  for (int i = 0; i < 20; ++i) {
    // Twenty samples have 19 gaps between them, so the last t is 19/19 = 1. Dividing by 20 would
    // end the curve at 0.95.
    float t = i / 19.f;
    eng::Vec3 expected =
        CalculateBezierPoint(t, controls[0], controls[1], controls[2], controls[3]);
    EXPECT_EQ(curve[static_cast<size_t>(i)], expected) << i;
  }
}

TEST(BezierTest, PointMatchesTheBernsteinForm) {
  eng::Vec3 p0{0, 0, 0}, p1{0, 4, 0}, p2{4, 4, 0}, p3{4, 0, 8};
  eng::Vec3 mid = CalculateBezierPoint(0.5f, p0, p1, p2, p3);
  // At t = 1/2 the weights are 1/8, 3/8, 3/8, 1/8.
  EXPECT_FLOAT_EQ(mid.x, (0 + 0 + 12 + 4) / 8.f);
  EXPECT_FLOAT_EQ(mid.y, (0 + 12 + 12 + 0) / 8.f);
  // Only the last point has a z, so this is its weight alone: 8 times 1/8.
  EXPECT_FLOAT_EQ(mid.z, 1.f);
  // A straight, evenly spaced control polygon gives a uniform line.
  eng::Vec3 quarter = CalculateBezierPoint(0.25f, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0});
  // With points at 0, 1, 2 and 3 the curve is x = 3t, so a quarter of the way gives 0.75.
  EXPECT_FLOAT_EQ(quarter.x, 0.75f);
}

// The step is one over the count less one, which has no value for a count of 1; that case must
// give just the first control point. Zero and negative counts give nothing.
TEST(BezierTest, FewSegmentsDoNotDivideByZero) {
  const std::vector<eng::Vec3> controls = {{1, 2, 3}, {0, 0, 0}, {0, 0, 0}, {9, 9, 9}};
  EXPECT_TRUE(AddCurve(controls, 0).empty());
  EXPECT_TRUE(AddCurve(controls, -4).empty());
  ASSERT_EQ(AddCurve(controls, 1).size(), 1u);
  EXPECT_EQ(AddCurve(controls, 1)[0], controls[0]);
  std::vector<eng::Vec3> two = AddCurve(controls, 2);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[1], controls[3]);
}

TEST(ShuffleTest, SingleElementAndEmptyAreUnchanged) {
  std::vector<int> one = {42};
  std::vector<int> none;
  Shuffle(one, [](int lo, int) { return lo; });
  // With no elements the range would be empty, so the picker must not be called at all.
  Shuffle(none, [](int, int) -> int {
    ADD_FAILURE() << "nothing to pick";
    return 0;
  });
  EXPECT_EQ(one, std::vector<int>{42});
  EXPECT_TRUE(none.empty());
}

TEST(ShuffleTest, AsksForEachRemainingRangeAndSwaps) {
  std::vector<char> cards = {'a', 'b', 'c', 'd'};
  // The picks are positions in the whole vector, not offsets from lo. There is one for each call,
  // and a fifth call would read past the array.
  const int picks[] = {2, 3, 2, 3};
  std::vector<std::pair<int, int>> asked;
  size_t call = 0;
  Shuffle(cards, [&](int lo, int hi) {
    asked.emplace_back(lo, hi);
    return picks[call++];
  });
  // swap(0,2): c b a d; swap(1,3): c d a b; swap(2,2); swap(3,3).
  EXPECT_EQ(cards, (std::vector<char>{'c', 'd', 'a', 'b'}));
  // Both bounds are inclusive, and the last element is asked for too, although it can only swap
  // with itself.
  EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
}

TEST(ShuffleTest, KeepsEveryCardOnce) {
  std::vector<int> deck(32);
  std::iota(deck.begin(), deck.end(), 0);
  unsigned state = 12345;
  Shuffle(deck, [&](int lo, int hi) {
    // A small generator with a fixed start, so each run shuffles the same way. The higher bits are
    // used because the low bits of such a generator repeat quickly; the + 1 makes hi reachable.
    state = state * 1103515245u + 12345u;
    return lo + static_cast<int>((state >> 16) % static_cast<unsigned>(hi - lo + 1));
  });
  std::vector<int> sorted = deck;
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> identity(32);
  std::iota(identity.begin(), identity.end(), 0);
  // Sorted back to 0 to 31, the deck has lost and doubled nothing. The check after it shows that
  // the order did change.
  EXPECT_EQ(sorted, identity);
  EXPECT_NE(deck, identity);
}

TEST(GetStringifyUrlTest, CleansServerAddresses) {
  const std::pair<const char*, const char*> cases[] = {
      {"cdn.example.com/avatars/my pic.png", "http://cdn.example.com/avatars/my%20pic.png"},
      {"http://cdn.example.com/a.png", "http://cdn.example.com/a.png"},
      {"https://cdn.example.com/a b.png", "https://cdn.example.com/a%20b.png"},
      {"HTTPS://cdn.example.com/a.png", "HTTPS://cdn.example.com/a.png"},
      {R"(http:\/\/x.com\/a b.png)", "http://x.com/a%20b.png"},
      {R"(https:\/\/x.com\/a.png)", "https://x.com/a.png"},
      {"two  spaces", "http://two%20%20spaces"},
      {"cdn.example.com/go?to=http://x.com/a.png", "cdn.example.com/go?to=http://x.com/a.png"},
  };
  for (const auto& [url, expected] : cases) {
    EXPECT_EQ(GetStringifyUrl(url), expected) << url;
  }
}

}  // namespace
}  // namespace coinche
