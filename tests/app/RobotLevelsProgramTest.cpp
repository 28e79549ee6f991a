// The robots' levels from the command line: a fair or expert game logs its
// level and replays byte for byte; the game's own robots log exactly what they
// always did; and a duel prints figures that its log alone gives again.
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/ProgramFixture.h"
#include "platform/Json.h"

namespace {

using programtest::Outcome;
using programtest::ReadAll;
namespace fs = std::filesystem;

// Lines that do not parse are skipped without a failure, so callers see only whole events, in log
// order.
std::vector<eng::Json> Events(const std::string& text) {
  std::vector<eng::Json> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (auto j = eng::ParseJson(line)) out.push_back(*j);
  return out;
}

// The line is copied as it was read and not written out again from the parsed JSON, so comparisons
// see the logged bytes, key order and spacing included.
std::string RuleLines(const std::string& text) {
  std::string out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    auto j = eng::ParseJson(line);
    const std::string ev = j ? (*j)["ev"].get<std::string>() : "";
    for (const char* rule : {"table", "deal", "speak", "thrown_in", "contract", "play", "trick", "deal_end", "game_end"})
      if (ev == rule) out += line + "\n";
  }
  return out;
}

class RobotLevelsTest : public programtest::ProgramTest {
 protected:
  // The name picks both the data folder and the log file, so runs in one test need different names
  // to stay apart. Later steps also find the folder and log again by that name.
  std::string Game(int seed, const std::vector<std::string>& extra, const std::string& name) {
    const fs::path log = scratch_ / (name + ".jsonl");
    std::vector<std::string> args = {"--data-dir", (scratch_ / name).string(), "--headless", "--autoplay",
                                     "--games", "1", "--table", "500", "--seed", std::to_string(seed),
                                     "--game-log", log.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const Outcome o = Run(args);
    EXPECT_EQ(o.exitCode, 0) << o.err;
    return ReadAll(log);
  }
};

TEST_F(RobotLevelsTest, FairAndExpertGamesLogTheirLevelAndReplayByteForByte) {
  for (const char* level : {"fair", "expert"}) {
    for (int seed : {4, 9}) {
      SCOPED_TRACE(std::string(level) + " seed " + std::to_string(seed));
      const std::string name = std::string(level) + std::to_string(seed);
      const std::string log = Game(seed, {"--robots", level}, name);
      const auto events = Events(log);
      const auto table = std::find_if(events.begin(), events.end(), [](const eng::Json& j) { return j["ev"] == "table"; });
      // This must stop the test, as the next line dereferences the iterator.
      ASSERT_NE(table, events.end());
      EXPECT_EQ((*table)["robots"], level);
      const fs::path logFile = scratch_ / (name + ".jsonl");
      const fs::path out = scratch_ / (name + "-replay.jsonl");
      // The replay is given neither --robots nor a seed and uses a new data folder, so the level
      // can reach it only through the log.
      const Outcome o = Run({"--data-dir", (scratch_ / (name + "-r")).string(), "--headless", "--replay",
                             logFile.string(), "--game-log", out.string()});
      ASSERT_EQ(o.exitCode, 0) << o.err;
      // Comparing inside EXPECT_TRUE prints just the message on failure, where EXPECT_EQ would
      // print both logs.
      EXPECT_TRUE(ReadAll(out) == RuleLines(log)) << "the replay logged other lines";
    }
  }
  // --robots is for one run: nothing is stored under "robots".
  const Outcome store = Run({"--print-store", "--data-dir", (scratch_ / "expert4").string()});
  ASSERT_EQ(store.exitCode, 0) << store.err;
  auto j = eng::ParseJson(store.out);
  ASSERT_TRUE(j);
  EXPECT_FALSE(j->contains("robots")) << store.out;
}

TEST_F(RobotLevelsTest, TheGamesOwnRobotsLogWhatTheyAlwaysLogged) {
  // Recorded before the levels existed, with the same command.
  const std::string want = ReadAll(fs::path(COINCHE_TESTDATA_DIR) / "classic_game_seed11.jsonl");
  // An empty reference would turn the comparison into a check against nothing.
  ASSERT_FALSE(want.empty());
  const std::string log = Game(11, {}, "classic");
  EXPECT_EQ(RuleLines(log), want);
  // This looks through the whole log, not just the rule lines, so no event may carry a "robots"
  // key when the level is not given.
  EXPECT_EQ(log.find("\"robots\""), std::string::npos);
  // Asking for "classic" by name must give the same rule lines as giving no level. The second name
  // keeps this run out of the first one's data folder.
  EXPECT_EQ(RuleLines(Game(11, {"--robots", "classic"}, "classic2")), want);
}

// The duel's figures, worked out again from its log alone, in the report's words.
std::string FiguresFromLog(const std::string& log, const std::string& a, const std::string& b) {
  std::map<int, double> diff;  // by duplicate pair: A's mean margin over its two deals
  // In the three arrays, index 0 is A and index 1 is B. The pair and A's side are set by a deal
  // event and hold for the deal_end and game_end that follow, so events must be read in log order.
  int pair = 0, aSide = 0, held[2] = {0, 0}, made[2] = {0, 0}, games[2] = {0, 0};
  for (const eng::Json& e : Events(log)) {
    const std::string ev = e["ev"];
    if (ev == "deal") {
      pair = e["duel"]["pair"].get<int>();
      // Partners sit two seats apart, so a seat's parity names its side: 0 for seats 0 and 2, 1
      // for seats 1 and 3. The check below confirms that A's second seat is the partner of the
      // first.
      aSide = e["duel"]["a"][0].get<int>() % 2;
      EXPECT_EQ(e["duel"]["a"][1].get<int>(), aSide + 2);
      // Adding zero creates the entry, so a pair counts in n with a margin of 0 even if its deals
      // never reach a deal_end.
      diff[pair] += 0;
    } else if (ev == "deal_end") {
      const int us = e["points"][0].get<int>(), them = e["points"][1].get<int>();
      // Each of a pair's two deals adds half of A's margin, which makes the sum their mean. With A
      // on side 1 and points 70 to 90, A is 20 ahead and 10 is added; a margin of -4 in the other
      // deal brings the pair to 8.
      diff[pair] += 0.5 * (aSide == 0 ? us - them : them - us);
      const int who = e["holder"].get<int>() % 2 == aSide ? 0 : 1;
      ++held[who];
      if (e["made"].get<bool>()) ++made[who];
    } else if (ev == "game_end") {
      // The two comparisons agree when A's side won: "us" with A on side 0, or another winner with
      // A on side 1. Both count for index 0.
      ++games[(e["winner"] == "us") == (aSide == 0) ? 0 : 1];
    }
  }
  const double n = static_cast<double>(diff.size());
  double sum = 0, var = 0;
  for (const auto& [k, d] : diff) sum += d;
  const double mean = sum / n;
  for (const auto& [k, d] : diff) var += (d - mean) * (d - mean);
  // The sample is the pairs, not the single deals, and the variance divides by n - 1, so at least
  // two pairs are needed. For pair means 2 and 6 the mean is 4, the squares sum to 8, the standard
  // error is sqrt(8 / 1 / 2) = 2, and the half width is about 3.92.
  const double half = 1.959963984540054 * std::sqrt(var / (n - 1) / n);
  char line[256];
  std::snprintf(line, sizeof line, "%s over %s: %+.2f points a deal (95%% interval %+.2f to %+.2f)\n", a.c_str(),
                b.c_str(), mean, mean - half, mean + half);
  std::string out = line;
  std::snprintf(line, sizeof line, "contracts made: %s %d of %d, %s %d of %d\n", a.c_str(), made[0], held[0],
                b.c_str(), made[1], held[1]);
  out += line;
  std::snprintf(line, sizeof line, "games won: %s %d, %s %d\n", a.c_str(), games[0], b.c_str(), games[1]);
  return out + line;
}

TEST_F(RobotLevelsTest, ADuelsPrintedFiguresFollowFromItsLog) {
  struct Case {
    const char* duel;
    const char* a;
    const char* b;
    // Counts duplicate deals, each of which is played twice.
    int deals;
    const char* rules;
  };
  // Enough deals for a finished game or two; few enough to stay quick.
  for (const Case& c : {Case{"expert:classic", "expert", "classic", 24, "own"},
                        Case{"fair:expert", "fair", "expert", 9, "own"},
                        Case{"expert:fair", "expert", "fair", 12, "official"}}) {
    SCOPED_TRACE(c.duel);
    const fs::path log = scratch_ / (std::string(c.a) + c.b + ".jsonl");
    const Outcome o = Run({"--duel", c.duel, "--deals", std::to_string(c.deals), "--seed", "5", "--rules", c.rules,
                           "--game-log", log.string()});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    const std::string text = ReadAll(log);
    int deals = 0;
    // The comparison adds 1 for a deal event and 0 for any other. A case with 24 duplicate deals
    // must reach 48.
    for (const eng::Json& e : Events(text)) deals += e["ev"] == "deal";
    EXPECT_EQ(deals, 2 * c.deals);
    const std::string first = std::string("duel ") + c.duel + ", " + c.rules + " rules, seed 5: " + std::to_string(c.deals) +
                              " duplicate deals (" + std::to_string(2 * c.deals) + " played)\n";
    // A starts-with test. It is fatal because the cut below assumes the output opens with exactly
    // this text.
    ASSERT_EQ(o.out.rfind(first, 0), 0u) << o.out;
    // Keeps what stands between the opening line and "time: ", leaving out the running time, which
    // the log cannot reproduce.
    const std::string figures = o.out.substr(first.size(), o.out.find("time: ") - first.size());
    EXPECT_EQ(figures, FiguresFromLog(text, c.a, c.b));
    // The same seed plays the same duel.
    const fs::path again = scratch_ / (std::string(c.a) + c.b + "-again.jsonl");
    // Only the logs of the two runs are compared, since the printed time may differ between them.
    ASSERT_EQ(Run({"--duel", c.duel, "--deals", std::to_string(c.deals), "--seed", "5", "--rules", c.rules,
                   "--game-log", again.string()})
                  .exitCode,
              0);
    EXPECT_TRUE(ReadAll(again) == text) << "the second duel logged other deals";
  }
}

TEST_F(RobotLevelsTest, BadLevelsAndDuelsAreUsageErrors) {
  // The cases cover unknown names, a duel with one side, --deals and --rules without a duel, zero
  // deals, and a duel combined with --autoplay. Each needs at least two arguments, because the
  // failure message prints the first two.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--robots", "genius"},
                                             {"--duel", "expert"},
                                             {"--duel", "expert:wizard"},
                                             {"--deals", "10"},
                                             {"--rules", "official"},
                                             {"--duel", "fair:classic", "--deals", "0"},
                                             {"--duel", "fair:classic", "--autoplay"},
                                             {"--duel", "fair:classic", "--rules", "house"}}) {
    const Outcome o = Run(args);
    // Usage errors end with code 2, apart from the 1 that a refused replay log gives.
    EXPECT_EQ(o.exitCode, 2) << args[0] << " " << args[1];
    EXPECT_NE(o.err.find("coinche: "), std::string::npos);
  }
}

}  // namespace
