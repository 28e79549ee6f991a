// Runs the real program as a user would, in a scratch home folder, and
// collects its exit code and what it printed.
#pragma once
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <thread>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/Json.h"
#include "state/Records.h"

extern char** environ;

namespace programtest {

namespace fs = std::filesystem;

struct Outcome {
  int exitCode = -1;
  std::string out, err;
};

inline std::string ReadAll(const fs::path& p) {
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

  // Starts the program with its output in the two files; 0 if it could not start.
  static pid_t Spawn(const std::vector<std::string>& args, const fs::path& outFile, const fs::path& errFile) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> all{COINCHE_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, COINCHE_BINARY, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(rc, 0) << "cannot start " << COINCHE_BINARY;
    return rc == 0 ? pid : 0;
  }

  // With stopWhen, the program gets `sig` as soon as stopWhen() holds
  // (checked every 10 ms, for at most 60 s).
  Outcome Run(const std::vector<std::string>& args, const std::function<bool()>& stopWhen = {},
              int sig = SIGTERM) {
    const fs::path outFile = scratch_ / "stdout", errFile = scratch_ / "stderr";
    Outcome o;
    pid_t pid = Spawn(args, outFile, errFile);
    if (pid <= 0) return o;
    if (stopWhen) {
      for (int i = 0; i < 6000 && !stopWhen(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      kill(pid, sig);
    }
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status)) << "status " << status;
    if (WIFEXITED(status)) o.exitCode = WEXITSTATUS(status);
    o.out = ReadAll(outFile);
    o.err = ReadAll(errFile);
    return o;
  }

  // The profile a later run would read, through the program's own --print-store.
  std::optional<PlayerDetail> StoredProfile(const fs::path& data) {
    const Outcome o = Run({"--print-store", "--data-dir", data.string()});
    EXPECT_EQ(o.exitCode, 0) << o.err;
    auto store = eng::ParseJson(o.out);
    EXPECT_TRUE(store && store->contains("myProfile")) << o.out;
    if (!store || !store->contains("myProfile")) return std::nullopt;
    return PlayerDetailFromJson((*store)["myProfile"].get<std::string>());
  }

  fs::path scratch_;
};

}  // namespace programtest
