// The cache folder is the user's own and files there are never written
// through a link someone planted.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/Files.h"
#include "platform/Services.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the six X characters, so it needs the string's own
    // writable buffer, and dir_ may be taken from the string only after the call.
    std::string pattern = (fs::temp_directory_path() / "coinche_cache_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    for (const char* v : {"HOME", "XDG_CACHE_HOME"})
      if (const char* old = std::getenv(v)) saved_.emplace_back(v, old);
  }
  void TearDown() override {
    unsetenv("XDG_CACHE_HOME");
    for (auto& [k, v] : saved_) setenv(k.c_str(), v.c_str(), 1);
    // The error code overload keeps a failed removal from throwing out of the teardown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  static void Env(const char* name, const std::optional<std::string>& value) {
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  fs::path dir_;
  std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(CacheTest, TheFolderComesFromTheUsersOwnPlacesOrThereIsNone) {
  const std::string home = (dir_ / "home").string(), xdg = (dir_ / "xdg").string();
  struct Case {
    std::optional<std::string> xdgCache, home;
    std::string expected;
  };
  // A relative XDG_CACHE_HOME is passed over and the folder falls back to .cache under HOME. With
  // neither variable set the answer is an empty path and there is no folder to examine.
  for (const Case& c : {Case{xdg, home, xdg + "/coinche"}, Case{std::nullopt, home, home + "/.cache/coinche"},
                        Case{std::string("relative/cache"), home, home + "/.cache/coinche"},
                        Case{std::nullopt, std::nullopt, ""}, Case{std::string(""), std::string(""), ""}}) {
    Env("XDG_CACHE_HOME", c.xdgCache);
    Env("HOME", c.home);
    eng::DesktopDevice device(eng::DesktopDevice::Network::Off);
    const std::string got = device.CacheDir();
    EXPECT_EQ(got, c.expected);
    if (got.empty()) continue;
    struct stat st {};
    // CacheDir must have created the folder by the time it returns. lstat examines the entry
    // itself, without following a link, and the mask drops the file type bits, leaving 0700: the
    // owner alone may enter.
    ASSERT_EQ(lstat(got.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << got;
  }
}

TEST_F(CacheTest, ACopyReplacesALinkInsteadOfWritingThroughIt) {
  const fs::path source = dir_ / "icon-source.png", victim = dir_ / "victim", dest = dir_ / "icon.png";
  std::ofstream(source, std::ios::binary) << "picture";
  std::ofstream(victim, std::ios::binary) << "someone else's file";
  // An ordinary open for writing on dest would follow this link and overwrite victim. Renaming a
  // finished copy onto dest replaces the link itself.
  fs::create_symlink(victim, dest);
  std::string why;
  ASSERT_TRUE(eng::CopyFileByRename(source.string(), dest.string(), {}, &why)) << why;
  EXPECT_EQ(Read(victim), "someone else's file");
  EXPECT_FALSE(fs::is_symlink(dest));
  EXPECT_EQ(Read(dest), "picture");
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++entries;
  // The three are the source, the victim and the new icon.
  EXPECT_EQ(entries, 3u) << "no temporary file is left behind";
}

}  // namespace
