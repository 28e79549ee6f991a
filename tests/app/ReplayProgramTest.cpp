// --replay plays a logged game again at a real table: the rule events it
// raises are the logged lines byte for byte, it leaves the player's data
// folder as it was, and a log it cannot play again is refused at its line.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/ProgramFixture.h"
#include "platform/Json.h"

namespace {

using programtest::Outcome;
using programtest::ReadAll;
namespace fs = std::filesystem;

// Lines whose event is outside these nine names are left out of every comparison, so a log can
// carry other events and still match its replay.
bool IsRuleEvent(const std::string& ev) {
  for (const char* e :
       {"table", "deal", "speak", "thrown_in", "contract", "play", "trick", "deal_end", "game_end"})
    if (ev == e) return true;
  return false;
}

// Only text ended by a newline counts as a line: "a\nb" yields just "a", while an empty line
// between two newlines is kept. Entry i is therefore line i + 1 of the log, which the refusal
// tests rely on.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  for (size_t pos = 0, end; (end = text.find('\n', pos)) != std::string::npos; pos = end + 1)
    out.push_back(text.substr(pos, end - pos));
  return out;
}

// A line that does not parse, or has no "ev", gives an empty name, which matches no rule event and
// so drops out of the filters.
std::string Ev(const std::string& line) {
  auto j = eng::ParseJson(line);
  return j && j->contains("ev") ? (*j)["ev"].get<std::string>() : "";
}

// The rule lines of game k (from 1), as the log has them.
std::string RuleLinesOfGame(const std::string& log, int k) {
  std::string out;
  int game = 0;
  for (const std::string& line : Lines(log)) {
    const std::string ev = Ev(line);
    // The count goes up before the test below, so a table line belongs to the game it opens. Lines
    // ahead of the first table have game 0 and are never copied for k of 1 or more.
    if (ev == "table") ++game;
    if (game == k && IsRuleEvent(ev)) out += line + "\n";
  }
  return out;
}

class ReplayTest : public programtest::ProgramTest {
 protected:
  // A log of `games` autoplayed games.
  std::string Autoplay(int seed, int games, const fs::path& data) {
    const fs::path log = scratch_ / ("autoplay" + std::to_string(seed) + ".jsonl");
    Outcome o = Run({"--data-dir", data.string(), "--headless", "--autoplay", "--games",
                     std::to_string(games), "--table", "500", "--seed", std::to_string(seed),
                     "--game-log", log.string()});
    // This is EXPECT and not ASSERT because a fatal assertion can only be used in a function that
    // returns void.
    EXPECT_EQ(o.exitCode, 0) << o.err;
    return ReadAll(log);
  }
};

TEST_F(ReplayTest, ReplayedGamesRaiseTheLoggedRuleEventsAndLeaveTheDataFolderAlone) {
  for (int seed : {3, 7, 12}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const fs::path data = scratch_ / ("data" + std::to_string(seed));
    const std::string log = Autoplay(seed, 2, data);
    // The inner block closes the stream, which flushes the whole log before the replay opens it.
    // Each seed overwrites the same path.
    const fs::path logFile = scratch_ / "original.jsonl";
    { std::ofstream(logFile, std::ios::binary) << log; }
    // The snapshots must be taken after the autoplay, which fills the folder, and before the first
    // replay, or they would prove nothing about the replays.
    const std::string store = ReadAll(data / "prefs.sqlite"),
                      analytics = ReadAll(data / "analytics.jsonl");
    // If the store were empty here, the equality check after the replays could pass without any
    // stored data to protect.
    ASSERT_FALSE(store.empty());
    for (int k : {1, 2}) {
      const fs::path out =
          scratch_ / ("replay" + std::to_string(seed) + "_" + std::to_string(k) + ".jsonl");
      std::vector<std::string> args = {"--data-dir",     data.string(), "--headless", "--replay",
                                       logFile.string(), "--game-log",  out.string()};
      // Game 1 is asked for by leaving --game out, so the loop covers both the default choice and
      // an explicit one.
      if (k > 1) args.insert(args.end(), {"--game", std::to_string(k)});
      Outcome o = Run(args);
      ASSERT_EQ(o.exitCode, 0) << o.err;
      const std::string want = RuleLinesOfGame(log, k);
      // The expected text must reach a game_end. Otherwise two empty or equally short texts would
      // compare equal.
      ASSERT_NE(want.find("\"ev\":\"game_end\""), std::string::npos);
      EXPECT_EQ(ReadAll(out), want) << "game " << k;
    }
    // Replays play with a throw-away profile: the player's store and analytics are untouched.
    EXPECT_EQ(ReadAll(data / "prefs.sqlite"), store);
    EXPECT_EQ(ReadAll(data / "analytics.jsonl"), analytics);
  }
  // A replay touches no data folder at all: one that does not exist stays so.
  const fs::path fresh = scratch_ / "fresh";
  // The log is made in another folder, data5, so only the replay itself could bring "fresh" into
  // being.
  const std::string log = Autoplay(5, 1, scratch_ / "data5");
  { std::ofstream(scratch_ / "five.jsonl", std::ios::binary) << log; }
  ASSERT_EQ(Run({"--data-dir", fresh.string(), "--headless", "--replay",
                 (scratch_ / "five.jsonl").string()})
                .exitCode,
            0);
  EXPECT_FALSE(fs::exists(fresh));
}

TEST_F(ReplayTest, AReplayRunsBesideACopyThatHoldsTheDataFolder) {
  const fs::path data = scratch_ / "data";
  const std::string log = Autoplay(8, 1, data);
  { std::ofstream(scratch_ / "eight.jsonl", std::ios::binary) << log; }
  // The game open on the same folder, at its table.
  const fs::path openLog = scratch_ / "open.jsonl";
  // The 500 games are there to keep this process busy for the whole of the replay. Its pid is kept
  // because the test has to stop and reap it itself.
  const pid_t open = Spawn({"--data-dir", data.string(), "--headless", "--autoplay", "--games", "500",
                            "--table", "500", "--seed", "9", "--game-log", openLog.string()},
                           scratch_ / "open.out", scratch_ / "open.err");
  bool seated = false;
  // Up to 6000 waits of 10 ms give the other copy about a minute to log its table event, and the
  // loop stops as soon as that event shows up.
  for (int i = 0; i < 6000 && !seated; ++i) {
    seated = ReadAll(openLog).find("\"ev\":\"table\"") != std::string::npos;
    if (!seated) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(seated) << ReadAll(scratch_ / "open.err");
  const fs::path out = scratch_ / "again.jsonl";
  Outcome o = Run({"--data-dir", data.string(), "--headless", "--replay", (scratch_ / "eight.jsonl").string(),
                   "--game-log", out.string()});
  // With WNOHANG, waitpid returns 0 while the child is still running. It has to be asked after the
  // replay has finished and before the SIGTERM, or it would not show that the two ran side by
  // side.
  const bool stillOpen = waitpid(open, nullptr, WNOHANG) == 0;
  // The child is stopped and reaped before the assertions below, since a failing ASSERT returns at
  // once and would leave it running.
  kill(open, SIGTERM);
  waitpid(open, nullptr, 0);
  ASSERT_TRUE(stillOpen) << "the open copy ended before the replay was done; give it more games";
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(ReadAll(out), RuleLinesOfGame(log, 1));
}

TEST_F(ReplayTest, ALogThatCannotBeReplayedIsRefusedAtItsLine) {
  const std::vector<std::string> log = Lines(Autoplay(7, 1, scratch_ / "data"));
  // Gives the index of the first parsed line that matches. When none does, the failure is recorded
  // and 0 returned, so the test goes on but is already marked as failed.
  auto first = [&](const std::function<bool(const eng::Json&)>& match) {
    for (size_t i = 0; i < log.size(); ++i)
      if (auto j = eng::ParseJson(log[i]); j && match(*j)) return i;
    ADD_FAILURE() << "no such line";
    return size_t{0};
  };
  auto isEv = [](const char* ev) { return [ev](const eng::Json& j) { return j["ev"] == ev; }; };
  const size_t table = first(isEv("table")), deal = first(isEv("deal")),
               trick = first(isEv("trick"));
  const size_t bid =
      first([](const eng::Json& j) { return j["ev"] == "speak" && j["action"] == "bid"; });
  const size_t userPlay =
      first([](const eng::Json& j) { return j["ev"] == "play" && j["seat"] == 0; });
  const size_t robotPlay =
      first([](const eng::Json& j) { return j["ev"] == "play" && j["seat"] != 0; });
  // The deal a card was played in.
  auto dealOf = [&](size_t play) {
    // Takes the last deal before the play, because the hands must be those of the deal in
    // progress. With deals at indices 1 and 20, a play at 25 gives 20.
    size_t at = deal;
    for (size_t i = deal; i < play; ++i)
      if (Ev(log[i]) == "deal") at = i;
    return at;
  };
  // A card dealt to seat 2 cannot be in seat 0's hand in the same deal, so putting it in the
  // user's play must be refused.
  const std::string partnerCard =
      (*eng::ParseJson(log[dealOf(userPlay)]))["hands"][2][0].get<std::string>();
  const std::string usersCard =
      (*eng::ParseJson(log[dealOf(robotPlay)]))["hands"][0][7].get<std::string>();
  const std::string robot = std::to_string((*eng::ParseJson(log[robotPlay]))["seat"].get<int>());
  const std::string firstOfDeck = (*eng::ParseJson(log[deal]))["deck"][0].get<std::string>();

  // One change to one line. The edit alters the parsed event in place, and `said` holds the
  // message without its "line N: " prefix, which the loop below adds.
  struct Damage {
    const char* what;
    size_t line;  // index of the line changed
    std::function<void(eng::Json&)> edit;
    std::string said;
  };
  // Each edit leaves well-formed JSON, so the refusal has to come from the event's content. The
  // winner is moved by one modulo 4: seat 3 becomes 0, still a seat number but never the logged
  // one.
  const Damage damages[] = {
      {"a card from another hand", userPlay, [&](eng::Json& j) { j["card"] = partnerCard; },
       partnerCard + " is not in seat 0's hand"},
      {"a bid below the standing one", bid, [](eng::Json& j) { j["value"] = 75; }, "a bid of 75"},
      {"a bid equal to the standing one", bid, [](eng::Json& j) { j["value"] = 70; }, "a bid of 70 over 70"},
      {"another trick winner", trick,
       [](eng::Json& j) { j["winner"] = (j["winner"].get<int>() + 1) % 4; },
       "the log has {\"ev\":\"trick\""},
      {"a card twice in the deck", deal, [](eng::Json& j) { j["deck"][1] = j["deck"][0]; },
       "the deck holds " + firstOfDeck + " twice"},
      {"a robot of another roster", table, [](eng::Json& j) { j["seats"][1]["id"] = 999; },
       "seat 1's robot 999 is not in this game's roster"},
      {"a robot's card from the player's hand", robotPlay,
       [&](eng::Json& j) { j["card"] = usersCard; },
       usersCard + " is not in seat " + robot + "'s hand"},
  };
  const fs::path bad = scratch_ / "bad.jsonl";
  // Writes the lines to a file, replays it, and expects exit code 1 with `said` somewhere in the
  // error output. Extra options in `more` go at the end of the command.
  auto refused = [&](const std::vector<std::string>& lines, const std::string& said,
                     std::vector<std::string> more = {}) {
    {
      std::ofstream out(bad, std::ios::binary);
      for (const auto& l : lines) out << l << "\n";
    }
    const fs::path out = scratch_ / "out.jsonl";
    std::vector<std::string> args = {"--data-dir", (scratch_ / "replay").string(),
                                     "--headless", "--replay",
                                     bad.string(), "--game-log",
                                     out.string()};
    args.insert(args.end(), more.begin(), more.end());
    Outcome o = Run(args);
    EXPECT_EQ(o.exitCode, 1) << said;
    EXPECT_NE(o.err.find(said), std::string::npos) << o.err;
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    // Every case starts from a new copy of the good log, so damage does not pile up from one case
    // to the next.
    std::vector<std::string> lines = log;
    auto j = eng::ParseJson(lines[d.line]);
    ASSERT_TRUE(j);
    d.edit(*j);
    lines[d.line] = j->dump();
    refused(lines, "line " + std::to_string(d.line + 1) + ": " + d.said);
  }
  {
    SCOPED_TRACE("a line that is not JSON");
    std::vector<std::string> lines = log;
    // The object is never closed, so this line fails in the parser, before its content can be
    // judged.
    lines[bid] = "{\"ev\":\"speak\",";
    refused(lines, "line " + std::to_string(bid + 1) + ": not a game-log event");
  }
  {
    SCOPED_TRACE("a log cut short");
    std::vector<std::string> lines(log.begin(), log.begin() + static_cast<long>(trick) + 1);
    refused(lines, "line " + std::to_string(trick + 1) + ": the log ends before game 1 has ended");
  }
  // The log is undamaged here. The fault lies in the request, so the message carries no line
  // number.
  refused(log, "the log holds 1 game, not a game 2", {"--game", "2"});
}

// The viewer's keys, played in from a script: Space holds the game where it is,
// and Right then plays on to the end of the next trick and holds again.
TEST_F(ReplayTest, SpacePausesAndRightPlaysOneMoreTrick) {
  const std::string log = Autoplay(7, 1, scratch_ / "data");
  const fs::path logFile = scratch_ / "original.jsonl";
  { std::ofstream(logFile, std::ios::binary) << log; }
  const std::string whole = RuleLinesOfGame(log, 1);
  // Replays the same log under a key script and returns what was logged. A held game does not
  // reach its end by itself, so --quit-after is what lets these runs finish.
  auto played = [&](const std::string& keys, const std::string& name) {
    const fs::path script = scratch_ / (name + ".keys"), out = scratch_ / (name + ".jsonl");
    { std::ofstream(script) << keys; }
    Outcome o = Run({"--data-dir", (scratch_ / "replay").string(), "--headless", "--replay",
                     logFile.string(), "--input-script", script.string(), "--quit-after", "120",
                     "--game-log", out.string()});
    EXPECT_EQ(o.exitCode, 0) << o.err;
    return ReadAll(out);
  };
  auto tricks = [](const std::string& lines) {
    size_t n = 0;
    // Stepping one past each match keeps find from returning the same position forever.
    for (size_t at = 0; (at = lines.find("\"ev\":\"trick\"", at)) != std::string::npos; ++at) ++n;
    return n;
  };
  const std::string paused = played(R"({"t":20.0,"ev":"key","key":"Space"})"
                                    "\n",
                                    "paused");
  // The Space comes at the same time as in the first script, so the two runs should differ only by
  // what the Right key adds.
  const std::string onceMore = played(R"({"t":20.0,"ev":"key","key":"Space"})"
                                      "\n"
                                      R"({"t":60.0,"ev":"key","key":"Right"})"
                                      "\n",
                                      "right");
  // Unless the pause cut the log short, the prefix checks below would hold even if Space did
  // nothing.
  ASSERT_LT(paused.size(), whole.size()) << "the game went on through the pause";
  EXPECT_EQ(whole.compare(0, paused.size(), paused), 0);
  EXPECT_EQ(whole.compare(0, onceMore.size(), onceMore), 0);
  EXPECT_EQ(onceMore.compare(0, paused.size(), paused), 0);
  EXPECT_EQ(tricks(onceMore), tricks(paused) + 1);
  // Searching back from size - 2 skips the final newline and finds the one before the last line:
  // for "a\nb\n" that leaves "b\n". The outer rfind with position 0 is a starts-with test, so the
  // last line must be a trick.
  EXPECT_EQ(
      onceMore.substr(onceMore.rfind('\n', onceMore.size() - 2) + 1).rfind("{\"ev\":\"trick\"", 0),
      0u)
      << "held again right after the trick";
}

}  // namespace
