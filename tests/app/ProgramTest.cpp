// The real program, run as a user would: exit codes and what it prints.
#include <cmath>
#include <fstream>
#include <optional>

#include "ProgramFixture.h"
#include "platform/Json.h"
#include "state/Records.h"

namespace {

using programtest::Outcome;
using programtest::ProgramTest;
using programtest::ReadAll;
namespace fs = std::filesystem;

// Runs whose checks read back the stored profile.
class StoredProgramTest : public ProgramTest {};

TEST_F(ProgramTest, HelpListsEveryOption) {
  Outcome o = Run({"--help"});
  EXPECT_EQ(o.exitCode, 0);
  for (const char* option : {"--data-dir",     "--seed",       "--headless", "--autoplay",
                             "--games",        "--table",      "--game-log", "--screenshot-dir",
                             "--quit-after",   "--now",        "--network",  "--print-store",
                             "--time-scale",   "--store-wait", "--renderer", "--record-input",
                             "--input-script", "--replay",     "--game",     "--version",
                             "--help",         "-v,",          "-h,"})
    EXPECT_NE(o.out.find(option), std::string::npos) << option;
  EXPECT_EQ(Run({"-h"}).out, o.out);
}

TEST_F(ProgramTest, VersionPrintsNameAndVersion) {
  for (const char* flag : {"--version", "-v"}) {
    Outcome o = Run({flag});
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(o.out, std::string("coinche ") + COINCHE_VERSION + "\n") << flag;
  }
}

TEST_F(ProgramTest, BadUsageExitsTwoNamingTheArgument) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--bogus"}, "'--bogus'"},
      {{"--games", "x"}, "--games: 'x'"},
      {{"--", "--table", "0"}, "--table: '0'"},
      {{"--headless", "--quit-after"}, "--quit-after"},
  };
  for (const auto& [args, named] : cases) {
    Outcome o = Run(args);
    EXPECT_EQ(o.exitCode, 2) << named;
    EXPECT_NE(o.err.find(named), std::string::npos) << o.err;
    EXPECT_TRUE(o.out.empty()) << o.out;
  }
  // Usage errors come before anything touches the disk.
  EXPECT_TRUE(fs::is_empty(scratch_ / "home"));
}

TEST_F(ProgramTest, PrintStoreOnAFreshFolderPrintsEmptyObjectAndWritesNothing) {
  const fs::path data = scratch_ / "data";
  fs::create_directories(data);
  Outcome o = Run({"--print-store", "--data-dir", data.string()});
  EXPECT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o.out, "{}\n");
  EXPECT_TRUE(fs::is_empty(data));

  // A folder that does not exist yet is not created either.
  o = Run({"--print-store", "--data-dir=" + (scratch_ / "none").string()});
  EXPECT_EQ(o.out, "{}\n");
  EXPECT_FALSE(fs::exists(scratch_ / "none"));
}

TEST_F(ProgramTest, UnreadableStoreIsReportedAndLeftAsItIs) {
  const fs::path data = scratch_ / "data";
  fs::create_directories(data);
  const std::string junk = "this is not a database, but it is the player's file\n";
  std::ofstream(data / "prefs.sqlite", std::ios::binary) << junk;
  Outcome o = Run({"--print-store", "--data-dir", data.string()});
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_NE(o.err.find("prefs.sqlite"), std::string::npos) << o.err;
  EXPECT_EQ(ReadAll(data / "prefs.sqlite"), junk);
}

TEST_F(StoredProgramTest, ClosingMidGameKeepsWhatThePlayerHasInMemory) {
  // Ten seconds in, the stakes are taken (the profile changed in memory only)
  // and the first deal is under way; the run then ends without any save of its own.
  const fs::path data = scratch_ / "data", log = scratch_ / "game.jsonl";
  Outcome o = Run({"--headless", "--autoplay", "--table", "1000", "--seed", "4", "--quit-after",
                   "10", "--data-dir", data.string(), "--game-log", log.string()});
  ASSERT_EQ(o.exitCode, 0) << o.err;
  const std::string events = ReadAll(log);
  ASSERT_NE(events.find(R"({"ev":"deal",)"), std::string::npos) << "the first deal never started";
  ASSERT_EQ(events.find(R"({"ev":"game_end",)"), std::string::npos);

  const auto profile = StoredProfile(data);
  ASSERT_TRUE(profile.has_value());
  EXPECT_EQ(profile->chip, 49000);
  EXPECT_EQ(profile->highestChip, 49000);
  EXPECT_EQ(profile->gamePlay, 1);

  // The next run sits down with those chips.
  fs::remove(log);
  o = Run({"--headless", "--autoplay", "--table", "1000", "--seed", "5", "--quit-after", "1",
           "--data-dir", data.string(), "--game-log", log.string()});
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_NE(ReadAll(log).find(R"({"id":0,"name":"Guest","chip":49000})"), std::string::npos)
      << ReadAll(log);
}

TEST_F(StoredProgramTest, InterruptedRunSavesAndReportsTheSignal) {
  // Ctrl-C or a kill in the middle of a deal: the stake taken in memory still
  // reaches the disk, and the exit code says the run was cut short.
  const fs::path data = scratch_ / "data", log = scratch_ / "game.jsonl";
  for (int sig : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(sig);
    fs::remove_all(data);
    fs::remove(log);
    Outcome o = Run(
        {"--headless", "--autoplay", "--games", "50", "--table", "1000", "--seed", "4",
         "--time-scale", "0.05", "--data-dir", data.string(), "--game-log", log.string()},
        [&] { return ReadAll(log).find(R"({"ev":"deal",)") != std::string::npos; }, sig);
    EXPECT_EQ(o.exitCode, 128 + sig) << o.err;
    const auto profile = StoredProfile(data);
    ASSERT_TRUE(profile.has_value());
    EXPECT_EQ(profile->chip, 49000);
    EXPECT_EQ(profile->gamePlay, 1);
  }
}

TEST_F(ProgramTest, TableFromTheCommandLineNeedsCoinsForTheStake) {
  struct Case {
    const char* stake;
    int exitCode;
    int64_t chipAfter;
    int gamePlayAfter;
  };
  // A new player holds 50000.
  const Case cases[] = {{"50000", 0, 0, 1}, {"50001", 1, 50000, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("stake ") + c.stake);
    const fs::path data = scratch_ / (std::string("data") + c.stake),
                   log = scratch_ / (std::string("log") + c.stake);
    Outcome o = Run({"--headless", "--autoplay", "--table", c.stake, "--seed", "2", "--quit-after",
                     "5", "--data-dir", data.string(), "--game-log", log.string()});
    EXPECT_EQ(o.exitCode, c.exitCode) << o.err;
    EXPECT_EQ(ReadAll(log).find(R"({"ev":"table",)") != std::string::npos, c.exitCode == 0);
    if (c.exitCode != 0) {
      EXPECT_NE(ReadAll(data / "coinche.log").find("stake of 50001"), std::string::npos);
    }
    o = Run({"--print-store", "--data-dir", data.string()});
    auto store = eng::ParseJson(o.out);
    ASSERT_TRUE(store && store->contains("myProfile")) << o.out;
    auto profile = PlayerDetailFromJson((*store)["myProfile"].get<std::string>());
    ASSERT_TRUE(profile.has_value());
    EXPECT_EQ(profile->chip, c.chipAfter);
    EXPECT_EQ(profile->gamePlay, c.gamePlayAfter);
  }
}

// The autoplayer's taps and swipes are recorded as they reach the game; a
// headless run without the autoplayer plays them back in the same frames,
// so recording the playback gives the same file, and the same game log byte
// for byte: a bug report is the seed and that file.
TEST_F(ProgramTest, RecordedInputPlaysBackInTheSameFrames) {
  const fs::path data = scratch_ / "data", first = scratch_ / "first.jsonl",
                 again = scratch_ / "again.jsonl";
  const fs::path logA = scratch_ / "a.jsonl", logB = scratch_ / "b.jsonl";
  Outcome o =
      Run({"--data-dir", data.string(), "--headless", "--autoplay", "--seed", "7", "--quit-after",
           "150", "--record-input", first.string(), "--game-log", logA.string()});
  ASSERT_EQ(o.exitCode, 0) << o.err;
  const std::string recorded = ReadAll(first);
  ASSERT_FALSE(recorded.empty());
  // Every line is an event the script reader takes, at a headless frame's time.
  size_t lines = 0, pos = 0;
  for (size_t end; (end = recorded.find('\n', pos)) != std::string::npos; pos = end + 1, ++lines) {
    auto j = eng::ParseJson(recorded.substr(pos, end - pos));
    ASSERT_TRUE(j && j->contains("t") && j->contains("ev")) << recorded.substr(pos, end - pos);
    const double frames = (*j)["t"].get<double>() * 60;
    EXPECT_NEAR(frames, std::round(frames), 1e-6) << recorded.substr(pos, end - pos);
  }
  EXPECT_GT(lines, 10u);

  o = Run({"--data-dir", (scratch_ / "data2").string(), "--headless", "--seed", "7", "--quit-after",
           "150", "--input-script", first.string(), "--record-input", again.string(), "--game-log",
           logB.string()});
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(ReadAll(again), recorded);
  const std::string log = ReadAll(logA);
  EXPECT_NE(log.find(R"("ev":"play")"), std::string::npos) << "nothing was played in 150 s";
  EXPECT_EQ(ReadAll(logB), log) << "the playback played another game";
}

TEST_F(ProgramTest, ABadInputScriptStopsBeforeTheGameNamingTheLine) {
  const fs::path script = scratch_ / "bad.jsonl", log = scratch_ / "game.jsonl";
  {
    std::ofstream out(script);
    out << R"({"t":1.0,"ev":"down","x":640,"y":650})"
        << "\n"
        << R"({"t":2.0,"ev":"press","x":1,"y":2})"
        << "\n";
  }
  Outcome o = Run({"--data-dir", (scratch_ / "data").string(), "--headless", "--input-script",
                   script.string(), "--game-log", log.string(), "--quit-after", "5"});
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_NE(o.err.find(script.string() + " line 2: unknown \"ev\" \"press\""), std::string::npos)
      << o.err;
  EXPECT_FALSE(fs::exists(log)) << "the game started";
  o = Run({"--data-dir", (scratch_ / "data").string(), "--headless", "--input-script",
           (scratch_ / "missing.jsonl").string()});
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_NE(o.err.find("missing.jsonl"), std::string::npos) << o.err;
}

}  // namespace
