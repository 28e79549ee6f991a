/*
 * Checks how command-line arguments become an Options value, how a typed local date and time
 * becomes a time_t, and how the default data folder is chosen. The functions are called directly,
 * with no program started. Argument cases sit in two tables: accepted lists go through
 * ParseOptions and then to a lambda that inspects the options, while refused lists are matched
 * against pieces of the error text. The date test also goes back through ParseOptions to tie --now
 * to ParseLocalDateTime. No state is shared between the tests, so they can run in any order.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace coinche::app {
namespace {

// Pairs an argument list, without the program name, with the checks for its result. The check runs
// after the parse has succeeded, so it may read the options without looking at ok or error.
struct GoodCase {
  std::vector<std::string> args;
  std::function<void(const Options&)> check;
};

TEST(ParseOptionsTest, AcceptsWellFormedArguments) {
  // Several rows sit exactly on a limit whose other side is in the refusal table. INT64_MAX / 5 is
  // 1844674407370955161, accepted as a stake; one more, times five, is 9223372036854775810, three
  // past INT64_MAX. Fractions are compared exactly, which holds for 0.2 as long as the parser
  // rounds to the nearest double, as the compiler does for the literal.
  const GoodCase cases[] = {
      {{},
       [](const Options& o) {
         EXPECT_FALSE(o.headless);
         EXPECT_FALSE(o.tableStart);
         // Seed and quitAfter are optionals so that an absent option differs from a given zero:
         // --seed=0 and --quit-after=0 further down must yield a value of 0, not an empty
         // optional.
         EXPECT_FALSE(o.seed.has_value());
         EXPECT_FALSE(o.quitAfter.has_value());
         EXPECT_EQ(o.games, 1);
         EXPECT_EQ(o.renderer, "auto");
         EXPECT_EQ(o.network, NetworkOverride::Auto);
         EXPECT_EQ(o.storeWait, 5.0);
       }},
      {{"--", "--table", "500"},
       [](const Options& o) {
         // The leading "--" is skipped and does not end the options, so --table after it is still
         // read as one.
         EXPECT_TRUE(o.tableStart);
         EXPECT_EQ(o.stake, 500);
         // A stake without ":target" leaves the target at 1000.
         EXPECT_EQ(o.target, 1000);
       }},
      {{"--table", "500:1500"},
       [](const Options& o) {
         EXPECT_EQ(o.stake, 500);
         EXPECT_EQ(o.target, 1500);
       }},
      {{"--table=2500"}, [](const Options& o) { EXPECT_EQ(o.stake, 2500); }},
      {{"--table", "1844674407370955161"}, [](const Options& o) { EXPECT_EQ(o.stake, INT64_MAX / 5); }},
      {{"--headless", "--autoplay", "--games", "3", "--print-store"},
       [](const Options& o) {
         EXPECT_TRUE(o.headless);
         EXPECT_TRUE(o.autoplay);
         EXPECT_TRUE(o.printStore);
         EXPECT_EQ(o.games, 3);
       }},
      {{"--games=7"}, [](const Options& o) { EXPECT_EQ(o.games, 7); }},
      {{"--seed", "18446744073709551615"},
       [](const Options& o) { EXPECT_EQ(o.seed, UINT64_MAX); }},
      {{"--seed=0"}, [](const Options& o) { EXPECT_EQ(o.seed, 0u); }},
      {{"--quit-after", "2.5"}, [](const Options& o) { EXPECT_EQ(o.quitAfter, 2.5); }},
      {{"--quit-after=0"}, [](const Options& o) { EXPECT_EQ(o.quitAfter, 0.0); }},
      {{"--time-scale", "0.25"}, [](const Options& o) { EXPECT_EQ(o.timeScale, 0.25); }},
      {{"--store-wait", "0.2"}, [](const Options& o) { EXPECT_EQ(o.storeWait, 0.2); }},
      {{"--network", "off"}, [](const Options& o) { EXPECT_EQ(o.network, NetworkOverride::Off); }},
      {{"--network=on"}, [](const Options& o) { EXPECT_EQ(o.network, NetworkOverride::On); }},
      {{"--ads-fail", "video,banner"}, [](const Options& o) { EXPECT_EQ(o.adsFail, "video,banner"); }},
      {{"--ads-fill", "always"}, [](const Options& o) { EXPECT_EQ(o.adsFill, "always"); }},
      {{"--renderer", "software"}, [](const Options& o) { EXPECT_EQ(o.renderer, "software"); }},
      {{"--sign-in", "--saves-dir", "/sync/coinche", "--probe-url=https://probe.example/"},
       [](const Options& o) {
         EXPECT_TRUE(o.signIn);
         EXPECT_EQ(o.savesDir, "/sync/coinche");
         EXPECT_EQ(o.probeUrl, "https://probe.example/");
       }},
      {{"--data-dir", "/tmp/a b", "--game-log=g.jsonl", "--screenshot-dir", "shots"},
       [](const Options& o) {
         EXPECT_EQ(o.dataDir, "/tmp/a b");
         EXPECT_EQ(o.gameLog, "g.jsonl");
         EXPECT_EQ(o.screenshotDir, "shots");
       }},
      {{"--record-input", "in.jsonl", "--input-script=play.jsonl"},
       [](const Options& o) {
         EXPECT_EQ(o.recordInput, "in.jsonl");
         EXPECT_EQ(o.inputScript, "play.jsonl");
       }},
      // A value that looks like an option is still the value.
      {{"--game-log", "--headless"},
       [](const Options& o) {
         EXPECT_EQ(o.gameLog, "--headless");
         EXPECT_FALSE(o.headless);
       }},
      {{"--version", "--help"},
       [](const Options& o) {
         // Neither flag stops the parse: --help is still seen after --version, and both end up
         // set.
         EXPECT_TRUE(o.version);
         EXPECT_TRUE(o.help);
       }},
      {{"-h"}, [](const Options& o) { EXPECT_TRUE(o.help && !o.version); }},
      {{"-v"}, [](const Options& o) { EXPECT_TRUE(o.version && !o.help); }},
      {{"--replay", "a.jsonl"},
       [](const Options& o) {
         EXPECT_EQ(o.replay, "a.jsonl");
         // Stays empty unless --game is given, so a caller can tell "no game chosen" from a
         // number. The refusal table shows that --game needs --replay and that 0 is not a valid
         // game.
         EXPECT_FALSE(o.replayGame.has_value());
       }},
      {{"--replay=a.jsonl", "--game", "3", "--headless", "--game-log", "b.jsonl"},
       [](const Options& o) {
         EXPECT_EQ(o.replayGame, 3);
         EXPECT_TRUE(o.headless);
         EXPECT_EQ(o.gameLog, "b.jsonl");
       }},
  };
  for (const auto& c : cases) {
    // The lambdas report only their own line on failure; the trace adds the arguments of the row
    // being run.
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    ParseResult r = ParseOptions(c.args);
    // A refused row ends the whole test here, before its check could read options from a failed
    // parse; later rows are then not run.
    ASSERT_TRUE(r.ok) << r.error;
    c.check(r.options);
  }
}

TEST(ParseOptionsTest, RefusesBadArgumentsNamingThem) {
  // Each listed piece must appear somewhere in the message, in any order. The quotes matter: for
  // --foo=1 the piece '--foo' with its closing quote proves that the name was cut at the "=".
  // Likewise '-hv' shows that short flags cannot be joined, and the seed 18446744073709551616 is
  // UINT64_MAX plus one.
  const std::pair<std::vector<std::string>, std::vector<std::string>> cases[] = {
      // arguments, and what the message must name
      {{"--foo"}, {"unknown option", "'--foo'"}},
      {{"--foo=1"}, {"unknown option", "'--foo'"}},
      {{"-x"}, {"'-x'"}},
      {{"-hv"}, {"'-hv'"}},
      {{"--game", "2"}, {"--game", "--replay"}},
      {{"--replay", "a", "--game", "0"}, {"--game", "'0'"}},
      {{"--replay", "a", "--game", "x"}, {"--game", "'x'"}},
      {{"--replay"}, {"missing value", "--replay"}},
      {{"--replay", "a", "--autoplay"}, {"--replay", "--autoplay"}},
      {{"--replay", "a", "--table", "500"}, {"--replay", "--table"}},
      {{"stray"}, {"'stray'"}},
      {{"--games", "x"}, {"--games", "'x'"}},
      {{"--games", "0"}, {"--games", "'0'"}},
      {{"--games", "-2"}, {"--games", "'-2'"}},
      {{"--games", "2x"}, {"--games", "'2x'"}},
      {{"--games"}, {"missing value", "--games"}},
      {{"--headless", "--seed"}, {"missing value", "--seed"}},
      {{"--seed", "18446744073709551616"}, {"--seed"}},
      {{"--seed", "-1"}, {"--seed", "'-1'"}},
      {{"--seed", " 5"}, {"--seed"}},
      {{"--table", "0"}, {"--table", "'0'"}},
      {{"--table", "-500"}, {"--table"}},
      {{"--table", "500:"}, {"--table", "'500:'"}},
      {{"--table", "500:0"}, {"--table"}},
      {{"--table", ":1000"}, {"--table"}},
      {{"--table", "500:1000:2"}, {"--table"}},
      {{"--table", "abc"}, {"--table", "'abc'"}},
      // Five stakes must fit in the coin type: the robots at the table each hold more.
      {{"--table", "1844674407370955162"}, {"--table", "'1844674407370955162'"}},
      {{"--quit-after", "-1"}, {"--quit-after"}},
      {{"--quit-after", "nan"}, {"--quit-after"}},
      {{"--quit-after", "soon"}, {"--quit-after"}},
      // A number read only in part is no number.
      {{"--quit-after", "1.5s"}, {"--quit-after", "'1.5s'"}},
      {{"--time-scale", "2x"}, {"--time-scale", "'2x'"}},
      {{"--store-wait", "0.5 "}, {"--store-wait"}},
      {{"--seed", "12abc"}, {"--seed", "'12abc'"}},
      {{"--table", "500x"}, {"--table", "'500x'"}},
      {{"--time-scale", "0"}, {"--time-scale"}},
      {{"--time-scale", "-2"}, {"--time-scale"}},
      {{"--time-scale", "inf"}, {"--time-scale"}},
      {{"--store-wait", "0"}, {"--store-wait"}},
      {{"--store-wait", "nan"}, {"--store-wait"}},
      {{"--network", "maybe"}, {"--network", "'maybe'"}},
      {{"--ads-fail", "videos"}, {"--ads-fail", "'videos'"}},
      {{"--ads-fill", "sometimes"}, {"--ads-fill", "'sometimes'"}},
      {{"--renderer", "opengl"}, {"--renderer", "'opengl'"}},
      {{"--probe-url", "file:///etc/passwd"}, {"--probe-url", "'file:///etc/passwd'"}},
      {{"--saves-dir="}, {"--saves-dir"}},
      {{"--data-dir="}, {"--data-dir"}},
      {{"--record-input="}, {"--record-input"}},
      {{"--input-script"}, {"missing value", "--input-script"}},
      {{"--headless=yes"}, {"--headless", "takes no value"}},
      {{"--now", "13/45/2026 10:00:00"}, {"--now", "13/45/2026"}},
      {{"--now", "tomorrow"}, {"--now"}},
  };
  for (const auto& [args, named] : cases) {
    ParseResult r = ParseOptions(args);
    // EXPECT rather than ASSERT lets the remaining rows run after a failure. front() needs a
    // non-empty list, so a new row must hold at least one argument.
    EXPECT_FALSE(r.ok) << args.front();
    for (const auto& part : named) {
      EXPECT_NE(r.error.find(part), std::string::npos) << r.error;
    }
  }
}

TEST(ParseLocalDateTimeTest, ReadsExistingLocalTimesOnly) {
  struct Case {
    const char* text;
    // Fields as a person writes them: months from 1 and the full year, unlike std::tm.
    int month, day, year, hour, minute, second;
  };
  const Case good[] = {
      {"01/15/2026 13:45:07", 1, 15, 2026, 13, 45, 7},
      {"12/31/1999 23:59:59", 12, 31, 1999, 23, 59, 59},
      {"02/29/2024 12:00:00", 2, 29, 2024, 12, 0, 0},
      {"07/01/2026 00:00:00", 7, 1, 2026, 0, 0, 0},
  };
  for (const auto& c : good) {
    std::time_t t = 0;
    ASSERT_TRUE(ParseLocalDateTime(c.text, &t)) << c.text;
    // The instant read back in local time gives the same fields.
    std::tm tm{};
    // Reading back in the same local zone makes the test independent of the machine's time zone,
    // where a fixed time_t would not be.
    ASSERT_NE(localtime_r(&t, &tm), nullptr);
    // std::tm counts months from 0 and years from 1900, so 01/15/2026 comes back as tm_mon 0 and
    // tm_year 126.
    EXPECT_EQ(tm.tm_mon + 1, c.month) << c.text;
    EXPECT_EQ(tm.tm_mday, c.day) << c.text;
    EXPECT_EQ(tm.tm_year + 1900, c.year) << c.text;
    EXPECT_EQ(tm.tm_hour, c.hour) << c.text;
    EXPECT_EQ(tm.tm_min, c.minute) << c.text;
    EXPECT_EQ(tm.tm_sec, c.second) << c.text;
  }
  // Dates the calendar lacks must be refused, not rolled over as mktime does, which turns
  // 02/29/2025 into March 1. 2100 is no leap year, being divisible by 100 but not by 400. Second
  // 60 is refused although std::tm has room for it, and so are missing leading zeros and trailing
  // spaces.
  const char* bad[] = {
      "13/45/2026 10:00:00", "02/29/2025 12:00:00", "02/29/2100 12:00:00", "04/31/2026 12:00:00",
      "00/10/2026 12:00:00", "01/00/2026 12:00:00", "01/15/2026 24:00:00", "01/15/2026 12:60:00",
      "01/15/2026 12:00:60", "1/5/2026 12:00:00",   "01/15/2026",          "01/15/2026 12:00:00 ",
      "01-15-2026 12:00:00", "",
  };
  for (const char* text : bad) {
    std::time_t t = 0;
    EXPECT_FALSE(ParseLocalDateTime(text, &t)) << text;
  }
  std::time_t t = 0;
  ASSERT_TRUE(ParseOptions({"--now", "03/01/2026 09:30:00"}).ok);
  ASSERT_TRUE(ParseLocalDateTime("03/01/2026 09:30:00", &t));
  // The option must give the same instant as the direct call. Its value holds a space but is one
  // argument, as a shell passes it when quoted.
  EXPECT_EQ(ParseOptions({"--now=03/01/2026 09:30:00"}).options.now, t);
}

TEST(DefaultDataDirTest, FollowsXdgThenHome) {
  // Both folders come in as parameters, so the test need not change the environment. The first
  // wins when it is absolute, and only "coinche" is added to it.
  EXPECT_EQ(DefaultDataDir("/data", "/home/ann"), "/data/coinche");
  EXPECT_EQ(DefaultDataDir(nullptr, "/home/ann"), "/home/ann/.local/share/coinche");
  EXPECT_EQ(DefaultDataDir("", "/home/ann"), "/home/ann/.local/share/coinche");
  // A relative first path is ignored, as the XDG base directory rules require, and the home folder
  // is used instead.
  EXPECT_EQ(DefaultDataDir("relative", "/home/ann"), "/home/ann/.local/share/coinche");
  EXPECT_EQ(DefaultDataDir(nullptr, nullptr), "");
}

}  // namespace
}  // namespace coinche::app
