// The real program under the ways a player loses progress: saves that fail,
// kills at any moment, two copies on one folder, balances at the limits,
// very long runs. Whatever happens, the store holds what the log's last
// "coins" line says, or the program says why it could not.
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <random>
#include <sstream>

#include "ProgramFixture.h"
#include "platform/Json.h"
#include "state/Records.h"

namespace {

using programtest::Outcome;
using programtest::ReadAll;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class ReliabilityTest : public programtest::ProgramTest {
 public:
  fs::path Data() const { return folder_ / "data"; }
  fs::path Log() const { return folder_ / "game.jsonl"; }
  // Where Data() and Log() lie from now on.
  void UseFolder(const fs::path& dir) {
    fs::create_directories(dir);
    folder_ = dir;
  }

  // A copy running beside the test, its output in <name>.out / <name>.err.
  pid_t Start(const std::vector<std::string>& args, const std::string& name) {
    return Spawn(args, scratch_ / (name + ".out"), scratch_ / (name + ".err"));
  }
  static int Wait(pid_t pid) {
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    return status;
  }
  std::string Err(const std::string& name) const { return ReadAll(scratch_ / (name + ".err")); }

  // Waits (at most 60 s) until the game log holds `count` lines containing `text`.
  bool WaitForLog(const std::string& text, int count) {
    for (int i = 0; i < 6000; ++i) {
      if (Count(ReadAll(Log()), text) >= count) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  static int Count(const std::string& haystack, const std::string& text) {
    int n = 0;
    for (size_t at = haystack.find(text); at != std::string::npos; at = haystack.find(text, at + 1)) ++n;
    return n;
  }

  // The balance after the log's last "coins" line, or the table's first chips
  // when no coin has moved yet. Only whole lines count: a kill may cut the last.
  std::optional<int64_t> LoggedBalance() {
    std::optional<int64_t> balance;
    std::istringstream in(ReadAll(Log()));
    std::string line;
    while (std::getline(in, line)) {
      if (in.eof()) break;  // no newline: the line being written when the kill came
      auto e = eng::ParseJson(line);
      if (!e) continue;
      if ((*e)["ev"] == "coins") balance = (*e)["balance"].get<int64_t>();
      if ((*e)["ev"] == "table" && !balance) balance = (*e)["seats"][0]["chip"].get<int64_t>();
    }
    return balance;
  }

  std::optional<PlayerDetail> StoredProfile() { return ProgramTest::StoredProfile(Data()); }

  void WriteProfile(const std::string& json) {
    fs::create_directories(Data());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((Data() / "prefs.sqlite").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* put = nullptr;
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ival INTEGER, sval TEXT)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO kv VALUES('myProfile', 1, NULL, ?1)", -1, &put, nullptr), SQLITE_OK);
    sqlite3_bind_text(put, 1, json.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(put), SQLITE_DONE);
    sqlite3_finalize(put);
    sqlite3_close(db);
  }

  std::vector<std::string> Autoplay(int games, uint64_t seed) const {
    return {"--headless", "--autoplay", "--games", std::to_string(games), "--table", "500:500",
            "--seed", std::to_string(seed), "--data-dir", Data().string(), "--game-log", Log().string()};
  }

 protected:
  void SetUp() override {
    programtest::ProgramTest::SetUp();
    folder_ = scratch_;
  }
  void TearDown() override {
    if (folder_ != scratch_ && !folder_.empty()) {
      std::error_code ec;
      fs::remove_all(folder_, ec);
    }
    programtest::ProgramTest::TearDown();
  }

 private:
  fs::path folder_;
};

TEST_F(ReliabilityTest, ASecondCopyOnTheSameFolderSaysSoAndExits1) {
  pid_t first = Start(Autoplay(200, 5), "first");
  ASSERT_TRUE(WaitForLog("\"ev\":\"table\"", 1));
  Outcome second = Run({"--headless", "--autoplay", "--data-dir", Data().string(), "--quit-after", "5"});
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_NE(second.err.find("another copy of coinche (process " + std::to_string(first) + ") is using the data folder"),
            std::string::npos)
      << second.err;
  kill(first, SIGTERM);
  const int status = Wait(first);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << status;
  // The lock dies with its holder, however it dies.
  pid_t third = Start(Autoplay(200, 6), "third");
  ASSERT_TRUE(WaitForLog("\"ev\":\"table\"", 2));
  kill(third, SIGKILL);
  Wait(third);
  EXPECT_EQ(Run({"--headless", "--data-dir", Data().string(), "--quit-after", "1"}).exitCode, 0);
}

// kill -9 at random moments of seeded runs: the store always holds the
// balance of the log's last whole "coins" line; a kill never undoes a loss.
// The runs go side by side, each in its own folder, and each is killed once
// its own log shows a given number of cards played, so the kill lands mid-run
// however fast the build or the machine is.
TEST_F(ReliabilityTest, AKillAtAnyMomentLeavesTheStoreAtTheLoggedBalance) {
  std::mt19937 rng(20261224);
  struct Round {
    int plays;  // cards played when the kill comes
    pid_t pid;
    fs::path log;
    int status = 0;
    bool killed = false;
  };
  std::vector<Round> rounds;
  const fs::path base = Data().parent_path();
  for (int round = 0; round < 6; ++round) {
    const int plays = 20 + static_cast<int>(rng() % 3000);  // 100 games hold over 20,000
    UseFolder(base / ("round" + std::to_string(round)));
    const pid_t pid = Start(Autoplay(100, 40 + round), "run" + std::to_string(round));
    rounds.push_back({plays, pid, Log()});
  }
  const auto giveUp = Clock::now() + std::chrono::seconds(120);
  for (size_t left = rounds.size(); left > 0 && Clock::now() < giveUp;) {
    for (Round& r : rounds) {
      if (r.killed) continue;
      const bool reached = Count(ReadAll(r.log), "\"ev\":\"play\"") >= r.plays;
      const bool ended = !reached && waitpid(r.pid, &r.status, WNOHANG) == r.pid;
      if (!reached && !ended) continue;
      if (reached) {
        kill(r.pid, SIGKILL);
        r.status = Wait(r.pid);
      }
      r.killed = true;
      --left;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  for (Round& r : rounds)
    if (!r.killed) {
      kill(r.pid, SIGKILL);
      r.status = Wait(r.pid);
    }
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const Round& r = rounds[static_cast<size_t>(round)];
    UseFolder(base / ("round" + std::to_string(round)));
    ASSERT_TRUE(WIFSIGNALED(r.status)) << "the run ended before its " << r.plays << " cards were played: "
                                       << Err("run" + std::to_string(round)).substr(0, 2000);
    const auto logged = LoggedBalance();
    const auto stored = StoredProfile();
    if (!logged) {
      EXPECT_FALSE(stored.has_value() && stored->chip != 50000);
      continue;
    }
    ASSERT_TRUE(stored.has_value()) << "coins moved but no profile was stored";
    // The wallet stores a change, then logs it: a kill in the moment between
    // the two leaves the store one change (a 500 stake or a 1000 payout) ahead
    // of the log, never behind it and never further.
    const int64_t ahead = stored->chip - *logged;
    EXPECT_TRUE(ahead == 0 || ahead == -500 || ahead == 1000)
        << "stored " << stored->chip << ", logged " << *logged << "; killed after " << r.plays
        << " cards; the run said:\n"
        << Err("run" + std::to_string(round)).substr(0, 2000);
  }
}

TEST_F(ReliabilityTest, SighupSavesLikeSigterm) {
  pid_t pid = Start(Autoplay(100, 9), "run");
  ASSERT_TRUE(WaitForLog("\"reason\":\"payout\"", 1) || WaitForLog("\"ev\":\"coins\"", 3));
  kill(pid, SIGHUP);
  const int status = Wait(pid);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGHUP);
  auto stored = StoredProfile();
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->chip, LoggedBalance());
}

TEST_F(ReliabilityTest, ABalanceAtTheLimitWinsWithoutWrapping) {
  const int64_t start = INT64_MAX - 100;
  WriteProfile(R"({"userId":0,"username":"Rich","chip":)" + std::to_string(start) +
               R"(,"highestChip":0,"gamePlay":2147483647,"gameWon":2147483647,"isFBLogin":false})");
  Outcome o = Run(Autoplay(4, 11));
  ASSERT_EQ(o.exitCode, 0) << o.err;
  const std::string log = ReadAll(Log());
  ASSERT_GE(Count(log, "\"reason\":\"payout\""), 1) << "this seed must win a game";
  auto stored = StoredProfile();
  ASSERT_TRUE(stored.has_value());
  EXPECT_GT(stored->chip, start - 4 * 500);
  EXPECT_EQ(stored->chip, LoggedBalance());
  EXPECT_NE(log.find("\"balance\":" + std::to_string(INT64_MAX)), std::string::npos) << "a win from the limit stays at it";
  EXPECT_EQ(stored->gamePlay, INT32_MAX);
  EXPECT_EQ(stored->gameWon, INT32_MAX);
  // And the next run starts from it.
  EXPECT_EQ(Run(Autoplay(1, 12)).exitCode, 0);
}

// Another program holding the store's lock for the whole run: every save waits
// its time (shortened here from the default 5 s), then says what was lost and
// why; the run ends with 1.
TEST_F(ReliabilityTest, AStoreHeldByAnotherProgramIsReportedAndTheRunExits1) {
  WriteProfile(R"({"userId":0,"username":"Held","chip":9000,"highestChip":0,"gamePlay":0,"gameWon":0,"isFBLogin":false})");
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open((Data() / "prefs.sqlite").c_str(), &holder), SQLITE_OK);
  // The write lock: the program can still read its profile, but never write.
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  std::vector<std::string> args = Autoplay(1, 3);
  args.insert(args.end(), {"--quit-after", "20", "--store-wait", "0.4"});
  Outcome o = Run(args);
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_NE(o.err.find("could not save your coins and profile, your quest progress and your settings: another program held the file for 0.4 seconds"), std::string::npos)
      << o.err;
  EXPECT_NE(o.err.find("progress of this run could not be saved"), std::string::npos) << o.err;
  EXPECT_NE(ReadAll(Data() / "coinche.log").find("could not save your coins and profile"), std::string::npos);
}

// A full disk: the program runs with a file-size limit at the store's size, so
// the first save that needs one more page fails the way a full disk does.
TEST_F(ReliabilityTest, AFullDiskIsReportedAndTheRunExits1) {
  WriteProfile(R"({"userId":0,"username":"Full","chip":9000,"highestChip":0,"gamePlay":0,"gameWon":0,"isFBLogin":false})");
  const auto limit = static_cast<rlim_t>(fs::file_size(Data() / "prefs.sqlite"));
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // The child inherits both: writes past the limit fail with EFBIG instead of killing it.
  auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = limit;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  pid_t pid = Start(Autoplay(1, 3), "full");
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldSignal);
  const int status = Wait(pid);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string err = Err("full");
  EXPECT_NE(err.find("could not save your coins and profile"), std::string::npos) << err.substr(0, 2000);
  EXPECT_NE(err.find("progress of this run could not be saved"), std::string::npos) << err.substr(0, 2000);
  auto stored = StoredProfile();
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->chip, 9000) << "a save that failed leaves the last one whole";
}

// A store file or folder the program may not write: as a user, the permission
// bits; as root, which ignores them, the immutable flag where the file system has one.
TEST_F(ReliabilityTest, AStoreThatMayNotBeWrittenIsReportedAndTheRunExits1) {
  WriteProfile(R"({"userId":0,"username":"Locked","chip":9000,"highestChip":0,"gamePlay":0,"gameWon":0,"isFBLogin":false})");
  const fs::path file = Data() / "prefs.sqlite";
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const bool root = geteuid() == 0;
  if (root && std::system(("chattr +i '" + file.string() + "' 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "root writes any file here, and this file system has no immutable flag";
  std::vector<std::string> args = Autoplay(1, 3);
  Outcome o = Run(args);
  if (root) std::system(("chattr -i '" + file.string() + "'").c_str());
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_NE(o.err.find("could not save your coins and profile"), std::string::npos) << o.err.substr(0, 2000);
  EXPECT_NE(o.err.find("readonly database"), std::string::npos) << o.err.substr(0, 2000);
  auto stored = StoredProfile();
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->chip, 9000);
}

// The failure cases that end the run with 1 and a message naming the cause.
TEST_F(ReliabilityTest, FailuresEndWith1AndSayWhy) {
  struct Case {
    const char* name;
    std::function<void(ReliabilityTest&)> prepare;
    std::vector<std::string> args;
    std::string message;
    bool storeUntouched = false;
  };
  const std::string data = Data().string();
  const std::string longDir = (scratch_ / std::string(200, 'a') / std::string(200, 'b') / std::string(120, 'c')).string();
  const std::vector<Case> cases = {
      {"unreadable store",
       [](ReliabilityTest& t) {
         fs::create_directories(t.Data());
         std::ofstream(t.Data() / "prefs.sqlite") << std::string(3000, 'x');
       },
       {"--headless", "--autoplay", "--table", "500:500", "--seed", "1", "--data-dir", data},
       "could not save your coins and profile, your quest progress and your settings: the store could not be read at start: "
       "file is not a database",
       true},
      {"path too long", nullptr, {"--headless", "--autoplay", "--table", "500:500", "--data-dir", longDir},
       "the path is too long for the store"},
      {"game log on a full disk", nullptr,
       {"--headless", "--autoplay", "--table", "500:500", "--data-dir", data, "--game-log", "/dev/full"},
       "cannot write the game log /dev/full: No space left on device"},
      {"stake above the balance",
       [](ReliabilityTest& t) {
         t.WriteProfile(R"({"userId":0,"username":"Poor","chip":100,"highestChip":0,"gamePlay":0,"gameWon":0,"isFBLogin":false})");
       },
       {"--headless", "--autoplay", "--table", "500", "--data-dir", data},
       "cannot sit at a table with a stake of 500 holding 100 coins"},
      {"a headless run that stalls", nullptr, {"--headless", "--time-scale", "50", "--data-dir", data},
       "nothing happened for an hour of game time"},
      {"screenshots into a folder that takes no files", nullptr,
       {"--headless", "--autoplay", "--data-dir", data, "--screenshot-dir", "/proc/self"},
       "cannot write screenshots in /proc/self"},
      {"no display",
       [](ReliabilityTest&) {
         for (const char* v : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) unsetenv(v);
       },
       {"--data-dir", data},
       "no display to open a window on"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    fs::remove_all(Data(), ec);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (c.prepare) c.prepare(*this);
    const std::string before = ReadAll(Data() / "prefs.sqlite");
    Outcome o = Run(c.args);
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err.substr(0, 2000);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (c.storeUntouched) {
      EXPECT_TRUE(ReadAll(Data() / "prefs.sqlite") == before) << "a store that cannot be read is left as it is";
    }
  }
}

TEST_F(ReliabilityTest, AHugeBadValueIsQuotedShort) {
  Outcome o = Run({"--seed", std::string(100000, '9')});
  EXPECT_EQ(o.exitCode, 2);
  EXPECT_NE(o.err.find("bad value for --seed: '" + std::string(80, '9') + "...' (100000 characters)"), std::string::npos)
      << o.err.substr(0, 300);
  EXPECT_LT(o.err.size(), 300u);
}

// A thousand games in one headless run: no cap on game time stops it, and the
// store ends at the logged balance.
TEST_F(ReliabilityTest, AThousandGamesInOneRun) {
  // Thousands of saves, each synced to disk: where the system has a memory
  // file system the store lives there, since this run is about its length,
  // not the disk (the kill and full-disk runs are about that).
  if (fs::is_directory("/dev/shm") && access("/dev/shm", W_OK) == 0) {
    std::string memory = "/dev/shm/coinche-long-XXXXXX";
    ASSERT_NE(mkdtemp(memory.data()), nullptr);
    UseFolder(memory);
  }
  // Rich enough that no losing streak ends the run early.
  WriteProfile(R"({"userId":0,"username":"Long","chip":1000000000,"highestChip":0,"gamePlay":0,"gameWon":0,"isFBLogin":false})");
  std::vector<std::string> args = Autoplay(1000, 77);
  // Short games (mostly one deal each) keep the thousand within the suite's time.
  args[std::find(args.begin(), args.end(), "500:500") - args.begin()] = "500:100";
  args.insert(args.end(), {"--time-scale", "20"});
  Outcome o = Run(args);
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(Count(ReadAll(Log()), "\"ev\":\"game_end\""), 1000);
  auto stored = StoredProfile();
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->chip, LoggedBalance());
  EXPECT_EQ(stored->gamePlay, 1000);
}

}  // namespace
