// The real program with the data and saved-games folders in hostile hands:
// links to secrets, named pipes, folders, /dev/zero and huge sparse files in
// place of each file it reads or appends to; a replay log nested past reason;
// a stored profile it cannot read; the lock file deleted under a running copy;
// a log that lost its last coins line; two copies sharing one saves folder.
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "ProgramFixture.h"
#include "platform/Json.h"

namespace {

using programtest::Outcome;
using programtest::ReadAll;
namespace fs = std::filesystem;

constexpr const char* kSecret = "-----BEGIN OPENSSH PRIVATE KEY----- not for the sync folder";

class HostileFolderTest : public programtest::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    std::ofstream(scratch_ / "secret", std::ios::binary) << kSecret;
  }

  // One signed-in game through the lobby, as the player's own run would go.
  std::vector<std::string> SignedInGame(const fs::path& data, const fs::path& saves, const char* seed = "7") {
    return {"--headless", "--autoplay", "--sign-in",    "--games",   "1",
            "--seed",     seed,         "--network",    "on",        "--data-dir",
            data.string(), "--saves-dir", saves.string(), "--game-log", (data.parent_path() / "game.jsonl").string()};
  }

  // Whether any regular file under `dir` holds the secret (links are not followed).
  static std::string HolderOfTheSecret(const fs::path& dir) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
      if (fs::file_size(it->path(), ec) > (1 << 20)) continue;  // a planted sparse file
      if (ReadAll(it->path()).find(kSecret) != std::string::npos) return it->path().string();
    }
    return {};
  }

  static void PutKv(const fs::path& store, const std::string& key, const std::string& json) {
    fs::create_directories(store.parent_path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ival INTEGER, sval TEXT)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* put = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv VALUES(?1, ?2, ?3, ?4)", -1, &put, nullptr), SQLITE_OK);
    sqlite3_bind_text(put, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    // "=N" stores the number N as an int row.
    if (!json.empty() && json[0] == '=') {
      sqlite3_bind_int(put, 2, 0);
      sqlite3_bind_int64(put, 3, std::stoll(json.substr(1)));
      sqlite3_bind_null(put, 4);
    } else {
      sqlite3_bind_int(put, 2, 1);
      sqlite3_bind_null(put, 3);
      sqlite3_bind_text(put, 4, json.c_str(), -1, SQLITE_TRANSIENT);
    }
    EXPECT_EQ(sqlite3_step(put), SQLITE_DONE);
    sqlite3_finalize(put);
    sqlite3_close(db);
  }

  std::optional<eng::Json> PrintedStore(const fs::path& data) {
    const Outcome o = Run({"--print-store", "--data-dir", data.string()});
    EXPECT_EQ(o.exitCode, 0) << o.err;
    return eng::ParseJson(o.out);
  }
};

struct Planted {
  const char* what;
  void (*make)(const fs::path& at, const fs::path& secret);
};

const Planted kPlanted[] = {
    {"a link to a secret", [](const fs::path& at, const fs::path& s) { fs::create_symlink(s, at); }},
    {"a named pipe", [](const fs::path& at, const fs::path&) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }},
    {"a folder", [](const fs::path& at, const fs::path&) { fs::create_directory(at); }},
    {"a link to /dev/zero", [](const fs::path& at, const fs::path&) { fs::create_symlink("/dev/zero", at); }},
    {"a sparse file of 2 GB",
     [](const fs::path& at, const fs::path&) {
       std::ofstream(at).close();
       fs::resize_file(at, 2ull << 30);
     }},
};

struct Target {
  const char* file;  // under the scratch folder: d/ is the data folder, s/ the saves folder
  int exitCode;      // what the run ends with when the file is refused
  bool sparseIsFine;  // a file only appended to may be as large as it likes
};

const Target kTargets[] = {
    {"s/QuorvelCoinche", 0, false},        {"s/QuorvelCoinche.meta.json", 0, false},
    {"d/leaderboard.json", 0, false},      {"d/coinche.log", 0, true},
    {"d/analytics.jsonl", 0, true},        {"d/prefs.sqlite", 1, false},
};

// Every file the program reads or appends to in its folders, with every kind of
// planted file in its place. The runs go side by side, each in a folder of its own.
TEST_F(HostileFolderTest, APlantedFileIsRefusedNamedAndWhatItPointsToIsUntouched) {
  struct Case {
    std::string name;
    const Target* target;
    const Planted* planted;
    fs::path root;
    pid_t pid = 0;
  };
  std::vector<Case> cases;
  for (const Target& t : kTargets)
    for (const Planted& p : kPlanted) {
      Case c{std::string(t.file) + " as " + p.what, &t, &p, scratch_ / ("case" + std::to_string(cases.size()))};
      fs::create_directories(c.root / "d");
      fs::create_directories(c.root / "s");
      p.make(c.root / t.file, scratch_ / "secret");
      cases.push_back(std::move(c));
    }
  // Six at a time: one of each file.
  for (size_t from = 0; from < cases.size(); from += 6) {
    for (size_t i = from; i < std::min(cases.size(), from + 6); ++i)
      cases[i].pid = Spawn(SignedInGame(cases[i].root / "d", cases[i].root / "s"), cases[i].root / "out",
                           cases[i].root / "err");
    for (size_t i = from; i < std::min(cases.size(), from + 6); ++i) {
      Case& c = cases[i];
      SCOPED_TRACE(c.name);
      int status = 0;
      ASSERT_EQ(waitpid(c.pid, &status, 0), c.pid);
      const std::string err = ReadAll(c.root / "err");
      const bool sparse = std::string(c.planted->what).find("sparse") != std::string::npos;
      const bool refused = !(sparse && c.target->sparseIsFine);
      ASSERT_TRUE(WIFEXITED(status)) << status << "\n" << err;
      EXPECT_EQ(WEXITSTATUS(status), refused ? c.target->exitCode : 0) << err;
      const std::string name = fs::path(c.target->file).filename().string();
      if (refused) {
        EXPECT_NE(err.find(name), std::string::npos) << "the message names the file:\n" << err;
      }
      EXPECT_EQ(ReadAll(scratch_ / "secret"), kSecret);
      EXPECT_EQ(HolderOfTheSecret(c.root), "") << "a copy of what the link points to";
      // The game itself was played.
      EXPECT_NE(ReadAll(c.root / "game.jsonl").find("\"ev\":\"game_end\""), std::string::npos) << err;
    }
  }
}

TEST_F(HostileFolderTest, AReplayLogNestedPastReasonIsRefusedWithItsLine) {
  const fs::path deep = scratch_ / "deep.jsonl", crlf = scratch_ / "crlf.jsonl";
  std::ofstream(deep) << std::string(90000, '[') << std::string(90000, ']') << "\n";
  // Under the line cap, but nested past any event's depth.
  std::ofstream(crlf) << "{\"ev\":\"table\",\"x\":" << std::string(20000, '[') << std::string(20000, ']')
                      << "}\r\n";
  const Outcome a = Run({"--headless", "--replay", deep.string(), "--data-dir", (scratch_ / "d").string()});
  EXPECT_EQ(a.exitCode, 1);
  EXPECT_NE(a.err.find("line 1: longer than 65536 bytes"), std::string::npos) << a.err;
  const Outcome b = Run({"--headless", "--replay", crlf.string(), "--data-dir", (scratch_ / "d").string()});
  EXPECT_EQ(b.exitCode, 1);
  EXPECT_NE(b.err.find("line 1: not a game-log event"), std::string::npos) << b.err;
  EXPECT_EQ(b.err.find('\r'), std::string::npos) << "no raw CR in the message";
}

TEST_F(HostileFolderTest, AStoredProfileThatCannotBeReadIsKeptAsideAndReported) {
  const char* unreadable[] = {
      R"({"userId":0,"username":"Ann","chip":1.5,"gamePlay":3})",
      R"({"userId":0,"username":"Ann","chip":9223372036854775808,"gamePlay":3})",
      R"({"userId":0,"username":"Ann","chip":1e30,"gamePlay":3})",
      R"({"userId":0,"username":"Ann","chip":"50000","gamePlay":3})",
      R"({"userId":0,"username":"Ann","chip":12)",
      "=1234",  // a row of the wrong kind
  };
  int n = 0;
  for (const char* stored : unreadable) {
    SCOPED_TRACE(stored);
    const fs::path data = scratch_ / ("p" + std::to_string(n++));
    PutKv(data / "prefs.sqlite", "myProfile", stored);
    const Outcome o = Run({"--headless", "--data-dir", data.string(), "--quit-after", "3"});
    EXPECT_EQ(o.exitCode, 1) << "a run that lost the player's record ends as one that lost progress";
    EXPECT_NE(o.err.find("the stored profile (coins and games) could not be read; a new profile begins"),
              std::string::npos)
        << o.err;
    auto store = PrintedStore(data);
    ASSERT_TRUE(store);
    std::string keptKey;
    for (auto& [key, value] : store->items())
      if (key.rfind("myProfile.unreadable-", 0) == 0) keptKey = key;
    ASSERT_FALSE(keptKey.empty()) << store->dump();
    EXPECT_NE(o.err.find("'" + keptKey + "'"), std::string::npos) << o.err;
    const eng::Json& kept = (*store)[keptKey];
    if (stored[0] == '=') {
      EXPECT_EQ(kept, 1234);
    } else {
      EXPECT_EQ(kept, stored);
    }
  }
  // An empty store file says so too: a profile was there and is gone.
  const fs::path empty = scratch_ / "empty";
  fs::create_directories(empty);
  std::ofstream(empty / "prefs.sqlite").close();
  const Outcome o = Run({"--headless", "--data-dir", empty.string(), "--quit-after", "3"});
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_NE(o.err.find("the file is empty (0 bytes)"), std::string::npos) << o.err;
}

TEST_F(HostileFolderTest, StoredValuesAreReadWithinTheirBounds) {
  const fs::path data = scratch_ / "d";
  PutKv(data / "prefs.sqlite", "myProfile",
        R"({"userId":0,"username":"Ann","chip":-9223372036854775808,"highestChip":-5,"gamePlay":4,"gameWon":-1})");
  PutKv(data / "prefs.sqlite", "Quest",
        R"({"DailyQuest":[{"Name":"Play Games","questType":0,"Bonus":9223372036854775807,"TargetValue":1,"AchievedValue":5,"isCompleted":false}],"MilestoneQuest":[]})");
  const Outcome o = Run({"--headless", "--data-dir", data.string(), "--quit-after", "3"});
  // The quest record is beyond what play gives: kept aside, and the run says so.
  EXPECT_EQ(o.exitCode, 1) << o.err;
  EXPECT_NE(o.err.find("the stored quests could not be read"), std::string::npos) << o.err;
  auto profile = StoredProfile(data);
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->chip, 0);
  EXPECT_EQ(profile->highestChip, 0);
  EXPECT_EQ(profile->gameWon, 0);
  EXPECT_EQ(profile->gamePlay, 4);
  EXPECT_EQ(profile->username, "Ann");
  const std::string log = ReadAll(data / "coinche.log");
  EXPECT_NE(log.find("the stored profile's chip is negative (-9223372036854775808); read as 0"), std::string::npos);
}

TEST_F(HostileFolderTest, ADeletedLockFileDoesNotLetASecondCopyIn) {
  const fs::path data = scratch_ / "d", log = scratch_ / "game.jsonl";
  pid_t first = Spawn({"--headless", "--autoplay", "--games", "200", "--table", "500:500", "--seed", "3",
                       "--data-dir", data.string(), "--game-log", log.string()},
                      scratch_ / "first.out", scratch_ / "first.err");
  // Once the first copy is at its table, its lock file goes.
  for (int i = 0; i < 6000 && ReadAll(log).find("\"ev\":\"table\"") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(fs::remove(data / "coinche.lock"));
  const Outcome second = Run({"--headless", "--autoplay", "--data-dir", data.string(), "--quit-after", "5"});
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_NE(second.err.find("is using the data folder"), std::string::npos) << second.err;
  kill(first, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(first, &status, 0), first);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << status;
}

// The state a kill between the wallet's save and its log line leaves: the store
// one change ahead of the log. The next run on that log tells and mends it.
TEST_F(HostileFolderTest, TheNextRunMendsALedgerThatLostItsLastLine) {
  const fs::path data = scratch_ / "d", log = scratch_ / "game.jsonl";
  auto play = [&](const char* seed) {
    return Run({"--headless", "--autoplay", "--games", "1", "--table", "500:500", "--seed", seed, "--data-dir",
                data.string(), "--game-log", log.string()});
  };
  ASSERT_EQ(play("11").exitCode, 0);
  std::vector<std::string> lines;
  {
    std::istringstream in(ReadAll(log));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  size_t last = lines.size();
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].rfind("{\"ev\":\"coins\"", 0) == 0) last = i;
  ASSERT_LT(last, lines.size());
  const auto lost = eng::ParseJson(lines[last]);
  lines.erase(lines.begin() + static_cast<long>(last));
  {
    std::ofstream out(log, std::ios::trunc);
    for (const auto& l : lines) out << l << "\n";
  }
  const Outcome second = play("12");
  EXPECT_EQ(second.exitCode, 0) << second.err;
  EXPECT_NE(second.err.find("a change was saved but not logged"), std::string::npos) << second.err;
  // Read whole, the ledger adds up line by line across both runs.
  std::optional<int64_t> balance;
  int mended = 0;
  std::istringstream in(ReadAll(log));
  for (std::string line; std::getline(in, line);) {
    auto j = eng::ParseJson(line);
    ASSERT_TRUE(j) << line;
    if ((*j)["ev"] != "coins") continue;
    const int64_t delta = (*j)["delta"].get<int64_t>(), after = (*j)["balance"].get<int64_t>();
    if (balance) {
      EXPECT_EQ(*balance + delta, after) << line;
    }
    if ((*j)["reason"] == "unlogged") {
      ++mended;
      EXPECT_EQ(delta, (*lost)["delta"].get<int64_t>()) << line;
    }
    balance = after;
  }
  EXPECT_EQ(mended, 1);
  ASSERT_TRUE(balance);
  EXPECT_EQ(StoredProfile(data)->chip, *balance);
}

TEST_F(HostileFolderTest, AFileSizeLimitIsReportedLikeAFullDisk) {
  const fs::path data = scratch_ / "d", log = scratch_ / "game.jsonl";
  // The log is at the limit (ulimit -f 300) before the run writes a line to it.
  std::ofstream(log) << std::string(300 * 1024, '\n');
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit limited = before;
  limited.rlim_cur = 300 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const pid_t pid = Spawn({"--headless", "--autoplay", "--games", "1", "--table", "500:500", "--data-dir",
                           data.string(), "--game-log", log.string()},
                          scratch_ / "out", scratch_ / "err");
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &before), 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  const std::string err = ReadAll(scratch_ / "err");
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 1) << err;
  EXPECT_NE(err.find("cannot write the game log " + log.string() + ": File too large"), std::string::npos) << err;
}

TEST_F(HostileFolderTest, TwoCopiesSharingASavesFolderBothFinishTheirGames) {
  const fs::path saves = scratch_ / "synced";
  auto args = [&](const char* name, const char* seed) {
    std::vector<std::string> a = SignedInGame(scratch_ / name / "d", saves, seed);
    a[4] = "3";  // --games 3
    fs::create_directories(scratch_ / name);
    return a;
  };
  const pid_t a = Spawn(args("a", "21"), scratch_ / "a.out", scratch_ / "a.err");
  const pid_t b = Spawn(args("b", "22"), scratch_ / "b.out", scratch_ / "b.err");
  for (auto [pid, name] : {std::pair{a, "a"}, std::pair{b, "b"}}) {
    SCOPED_TRACE(name);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    const std::string err = ReadAll(scratch_ / (std::string(name) + ".err"));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << err;
    const std::string log = ReadAll(scratch_ / name / "game.jsonl");
    int ends = 0;
    for (size_t at = log.find("\"ev\":\"game_end\""); at != std::string::npos; at = log.find("\"ev\":\"game_end\"", at + 1))
      ++ends;
    EXPECT_EQ(ends, 3);
  }
  // Nothing half-written is left in the shared folder.
  for (const auto& e : fs::directory_iterator(saves))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

}  // namespace
