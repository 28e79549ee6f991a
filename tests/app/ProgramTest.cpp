// The real program, run as a user would: exit codes and what it prints.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int exitCode = -1;
  std::string out, err;
};

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(testing::TempDir()) / "coinche-app-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    scratch_ = pattern;
    fs::create_directories(scratch_ / "home");
    // Nothing a test runs may touch the real home folder.
    setenv("HOME", (scratch_ / "home").c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(scratch_, ec);
  }

  Outcome Run(const std::vector<std::string>& args) {
    const fs::path outFile = scratch_ / "stdout", errFile = scratch_ / "stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> all{COINCHE_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    Outcome o;
    pid_t pid = 0;
    int rc = posix_spawn(&pid, COINCHE_BINARY, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(rc, 0) << "cannot start " << COINCHE_BINARY;
    if (rc != 0) return o;
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status)) << "status " << status;
    if (WIFEXITED(status)) o.exitCode = WEXITSTATUS(status);
    o.out = ReadAll(outFile);
    o.err = ReadAll(errFile);
    return o;
  }

  fs::path scratch_;
};

TEST_F(ProgramTest, HelpListsEveryOption) {
  Outcome o = Run({"--help"});
  EXPECT_EQ(o.exitCode, 0);
  for (const char* option :
       {"--data-dir", "--seed", "--headless", "--autoplay", "--games", "--table", "--game-log",
        "--screenshot-dir", "--quit-after", "--now", "--network", "--print-store",
        "--time-scale", "--renderer", "--version", "--help"})
    EXPECT_NE(o.out.find(option), std::string::npos) << option;
}

TEST_F(ProgramTest, VersionPrintsNameAndVersion) {
  Outcome o = Run({"--version"});
  EXPECT_EQ(o.exitCode, 0);
  EXPECT_EQ(o.out, std::string("coinche ") + COINCHE_VERSION + "\n");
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

}  // namespace
