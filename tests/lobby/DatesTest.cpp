// The daily bonus test and the expiry of the rating marks, read from the
// stored dates against the run's wall clock, on either side of midnight and
// across both daylight-saving changes of a European year.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "lobby/TimerController.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "state/Dates.h"
#include "state/GS.h"

namespace {

// A zone with daylight saving: clocks went forward on 30 March 2025 and back on 26 October 2025.
class InParis : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    saved_ = tz ? tz : "";
    hadTz_ = tz != nullptr;
    setenv("TZ", "Europe/Paris", 1);
    tzset();
  }
  void TearDown() override {
    if (hadTz_)
      setenv("TZ", saved_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

  // A timer on a world whose wall clock reads `now` (local time, stored form).
  TimerController* TimerAt(const std::string& now) {
    auto t = dates::ParseDateTime(now);
    EXPECT_TRUE(t) << now;
    std::tm tm{};
    tm.tm_year = t->year - 1900;
    tm.tm_mon = t->month - 1;
    tm.tm_mday = t->day;
    tm.tm_hour = t->hour;
    tm.tm_min = t->minute;
    tm.tm_sec = t->second;
    tm.tm_isdst = -1;
    world.clock.SetWallStart(std::mktime(&tm));
    world.store = &store;
    auto* timer = world.CreateNode("Timer")->Add<TimerController>();
    world.Step(1.0 / 60);  // its start-up, which applies the rating expiry
    return timer;
  }

  eng::World world;
  eng::MemoryStore store;
  std::string saved_;
  bool hadTz_ = false;
};

struct DailyCase {
  const char* stored;  // "LaunchDate", nullptr when absent
  const char* now;
  bool due;
};

class DailyBonus : public InParis, public ::testing::WithParamInterface<DailyCase> {};

TEST_P(DailyBonus, IsDueOnceTheCalendarDayHasChanged) {
  const DailyCase& c = GetParam();
  if (c.stored) store.SetString(keys::kLaunchDate, c.stored);
  TimerController* timer = TimerAt(c.now);
  EXPECT_EQ(timer->isAbleToCollect(), c.due);
  if (!c.stored) {
    // The first launch writes the time it ran at.
    EXPECT_EQ(store.GetString(keys::kLaunchDate, ""), c.now);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Dates, DailyBonus,
    ::testing::Values(
        DailyCase{nullptr, "06/14/2025 10:00:00", false},                // first launch ever
        DailyCase{"06/14/2025 23:59:59", "06/15/2025 00:00:01", true},   // one second past midnight
        DailyCase{"06/14/2025 00:00:00", "06/14/2025 23:59:59", false},  // the whole same day
        DailyCase{"03/29/2025 23:30:00", "03/30/2025 03:10:00",
                  true},  // over the spring-forward night
        DailyCase{"03/30/2025 00:00:01", "03/30/2025 23:59:59", false},  // the 23-hour day
        DailyCase{"03/30/2025 23:59:00", "03/31/2025 00:00:30", true},
        DailyCase{"10/26/2025 00:00:10", "10/26/2025 23:59:50", false},  // the 25-hour day
        DailyCase{"10/25/2025 23:59:59", "10/26/2025 00:30:00", true},
        DailyCase{"12/31/2025 23:59:59", "01/01/2026 00:00:00", true},   // new year
        DailyCase{"07/02/2025 09:00:00", "07/01/2025 09:00:00", false},  // a clock set back
        DailyCase{"25/03/2019 14:05:09", "06/14/2025 10:00:00",
                  true},  // day and month swapped: unreadable
        DailyCase{"garbage", "06/14/2025 10:00:00", true}));

struct RatingCase {
  const char* rated;  // "rateDate"
  const char* now;
  bool playGamesKept, rateKept;
};

class RatingExpiry : public InParis, public ::testing::WithParamInterface<RatingCase> {};

TEST_P(RatingExpiry, DropsTheGamesChoiceFromTheFourthDayAndTheMarksFromTheEighth) {
  const RatingCase& c = GetParam();
  store.SetString(keys::kRateDate, c.rated);
  store.SetInt(keys::kRate, 1);
  store.SetInt(keys::kPlayGames, 1);
  TimerAt(c.now);
  EXPECT_EQ(store.HasKey(keys::kPlayGames), c.playGamesKept);
  EXPECT_EQ(store.HasKey(keys::kRate), c.rateKept);
  EXPECT_EQ(store.HasKey(keys::kRateDate), c.rateKept);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, RatingExpiry,
    ::testing::Values(
        RatingCase{"06/11/2025 23:59:59", "06/14/2025 23:59:59", true, true},  // three days
        RatingCase{"06/10/2025 23:59:59", "06/14/2025 00:00:01", false,
                   true},  // four days, just past midnight
        RatingCase{"06/07/2025 00:00:00", "06/14/2025 23:59:59", false, true},   // seven days
        RatingCase{"06/06/2025 23:59:59", "06/14/2025 00:00:00", false, false},  // eight days
        RatingCase{"03/27/2025 23:59:59", "03/31/2025 00:00:01", false,
                   true},  // four days over spring-forward
        RatingCase{"10/19/2025 12:00:00", "10/27/2025 00:00:01", false,
                   false},  // eight days over fall-back
        RatingCase{"10/23/2025 23:00:00", "10/26/2025 23:59:59", true,
                   true},  // three days with the 25-hour one
        RatingCase{"not a date", "06/14/2025 10:00:00", false, false}));

TEST_F(InParis, NoRatingDateLeavesEveryMarkAlone) {
  store.SetInt(keys::kRate, 1);
  store.SetInt(keys::kPlayGames, 1);
  TimerAt("06/14/2025 10:00:00");
  EXPECT_TRUE(store.HasKey(keys::kRate));
  EXPECT_TRUE(store.HasKey(keys::kPlayGames));
}

TEST(DateText, RoundTripsAndRefusesWhatIsNotADate) {
  for (const char* ok : {"03/25/2019 14:05:09", "02/29/2024 00:00:00", "12/31/9999 23:59:59"}) {
    auto t = dates::ParseDateTime(ok);
    ASSERT_TRUE(t) << ok;
    EXPECT_EQ(dates::FormatDateTime(*t), ok);
  }
  for (const char* bad :
       {"02/29/2025 00:00:00", "13/01/2025 00:00:00", "03/25/2019 24:00:00", "3/25/2019 14:05:09",
        "03/25/2019T14:05:09", "03/25/2019 14:05:09 ", "", "0a/25/2019 14:05:09"})
    EXPECT_FALSE(dates::ParseDateTime(bad)) << bad;
}

}  // namespace
