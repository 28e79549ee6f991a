// What another program or person may leave in our folders: each is refused at
// once, named, and what a link points to is neither read nor written.
#include "platform/Files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/Json.h"

namespace {

namespace fs = std::filesystem;

// Puts harmful or awkward files in a folder and checks how the file helpers refuse, read, replace,
// clean up and append, then checks the limits of the JSON parser and the UTF-8 test. Each file
// test gets a fresh temporary folder from the fixture, holding a file named secret that links
// point to, and several read it again afterwards to show it is unchanged. That check uses a plain
// stream, which follows links and gives an empty string if the file cannot be opened, so it does
// not depend on the code under test.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FilesTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp fills in the X's in place, so the string must be writable, and afterwards it holds
    // the real path.
    std::string pattern = (fs::temp_directory_path() / "coinche_files_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // test starts.
    std::ofstream(dir_ / "secret", std::ios::binary) << "someone's private key";
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code form does not throw during teardown, and remove_all deletes links themselves
    // without following them.
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

struct Hostile {
  const char* what;
  // Creates the hostile entry at the first path; the second is only used by the case that links to
  // it.
  std::function<void(const fs::path& at, const fs::path& secret)> make;
  const char* because;  // in the refusal
};

const std::vector<Hostile>& HostileFiles() {
  static const std::vector<Hostile> cases = {
      {"a link to a secret", [](const fs::path& at, const fs::path& s) { fs::create_symlink(s, at); },
       "symbolic link"},
      {"a named pipe", [](const fs::path& at, const fs::path&) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); },
       "named pipe"},
      {"a folder", [](const fs::path& at, const fs::path&) { fs::create_directory(at); }, "folder"},
      {"a link to /dev/zero", [](const fs::path& at, const fs::path&) { fs::create_symlink("/dev/zero", at); },
       "symbolic link"},
      {"a sparse file of 2 GB",
       [](const fs::path& at, const fs::path&) {
         std::ofstream(at).close();
         // Growing an empty file sets its size without writing the data, so the size check is
         // tested without filling the disk where sparse files are supported.
         fs::resize_file(at, 2ull << 30);
       },
       "larger than 1048576 bytes"},
  };
  return cases;
}

TEST_F(FilesTest, AHostileFileIsRefusedNamedAndNothingBehindItIsRead) {
  for (const Hostile& h : HostileFiles()) {
    SCOPED_TRACE(h.what);
    const fs::path at = dir_ / "leaderboard.json";
    h.make(at, dir_ / "secret");
    // Starts with old content so that the check for an empty string proves a refusal clears the
    // output.
    std::string bytes = "stale", why;
    // The cap of 1 << 20 is the 1048576 in the expected message. A plain open of the pipe for
    // reading would wait for a writer, so the refusal must come without that wait.
    EXPECT_EQ(eng::ReadFileSafely(at.string(), {1 << 20}, &bytes, &why), eng::ReadStatus::Refused);
    EXPECT_EQ(bytes, "");
    EXPECT_NE(why.find(at.string()), std::string::npos) << why;
    EXPECT_NE(why.find(h.because), std::string::npos) << why;
    EXPECT_EQ(Read(dir_ / "secret"), "someone's private key");
    // Removes the entry itself, link or empty folder, so the next case can use the same name.
    fs::remove(at);
  }
}

TEST_F(FilesTest, ARegularFileIsReadWholeAndAMissingOneIsSaidToBe) {
  std::ofstream(dir_ / "window.json", std::ios::binary) << "{\"x\":1}\n";
  std::string bytes, why;
  EXPECT_EQ(eng::ReadFileSafely((dir_ / "window.json").string(), {4096}, &bytes, &why), eng::ReadStatus::Read);
  EXPECT_EQ(bytes, "{\"x\":1}\n");
  EXPECT_EQ(eng::ReadFileSafely((dir_ / "none").string(), {4096}, &bytes, &why), eng::ReadStatus::Missing);
  // Exactly at the cap is read; one byte past it is not.
  std::ofstream(dir_ / "eight", std::ios::binary) << "12345678";
  EXPECT_EQ(eng::ReadFileSafely((dir_ / "eight").string(), {8}, &bytes, &why), eng::ReadStatus::Read);
  EXPECT_EQ(eng::ReadFileSafely((dir_ / "eight").string(), {7}, &bytes, &why), eng::ReadStatus::Refused);
}

TEST_F(FilesTest, AFileThePlayerNamedMayBeALinkButOnlyToARegularFile) {
  fs::create_symlink(dir_ / "secret", dir_ / "mine.log");
  fs::create_symlink("/dev/zero", dir_ / "zero.log");
  std::string bytes, why;
  // The second option lets a link be followed; the file it leads to must still be a regular one,
  // as the device below shows.
  EXPECT_EQ(eng::ReadFileSafely((dir_ / "mine.log").string(), {1 << 20, true}, &bytes, &why),
            eng::ReadStatus::Read);
  EXPECT_EQ(bytes, "someone's private key");
  EXPECT_EQ(eng::ReadFileSafely((dir_ / "zero.log").string(), {1 << 20, true}, &bytes, &why),
            eng::ReadStatus::Refused);
  EXPECT_NE(why.find("a device"), std::string::npos) << why;
}

TEST_F(FilesTest, AWriteReplacesALinkAndLeavesNoTemporaryBehind) {
  const fs::path at = dir_ / "window.json";
  fs::create_symlink(dir_ / "secret", at);
  std::string why;
  // Renaming over the path replaces the link itself; opening the path to write would have gone
  // through to the secret.
  ASSERT_TRUE(eng::WriteFileByRename(at.string(), "{}\n", &why)) << why;
  EXPECT_EQ(Read(dir_ / "secret"), "someone's private key");
  EXPECT_FALSE(fs::is_symlink(at));
  EXPECT_EQ(Read(at), "{}\n");
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++entries;
  // The secret and the new file; a leftover temporary would be a third entry.
  EXPECT_EQ(entries, 2u);
}

TEST_F(FilesTest, StaleTemporariesOfOursGoAndEverythingElseStays) {
  // Only the first two have the full shape: a leading dot, then .tmp- and six characters. The
  // others lack the suffix, have five characters in it, or lack the dot.
  for (const char* name : {".QuorvelCoinche.tmp-a1B2c3", ".window.json.tmp-Zz9x8Y", "QuorvelCoinche",
                           ".QuorvelCoinche.tmp-short", "notes.tmp-abcdef"})
    std::ofstream(dir_ / name) << "x";
  // The name has the right shape, but a link is not one of our temporaries and must stay.
  fs::create_symlink(dir_ / "secret", dir_ / ".secret.tmp-abcdef");
  // Passing a time one hour ahead makes the files older than the 600 second limit without touching
  // their timestamps.
  const std::time_t later = std::time(nullptr) + 3600;
  // Young ones may be another copy's save under way.
  EXPECT_EQ(eng::RemoveStaleTemporaries(dir_.string(), std::time(nullptr), 600), 0);
  EXPECT_EQ(eng::RemoveStaleTemporaries(dir_.string(), later, 600), 2);
  EXPECT_FALSE(fs::exists(dir_ / ".QuorvelCoinche.tmp-a1B2c3"));
  EXPECT_FALSE(fs::exists(dir_ / ".window.json.tmp-Zz9x8Y"));
  for (const char* kept : {"QuorvelCoinche", ".QuorvelCoinche.tmp-short", "notes.tmp-abcdef", "secret"})
    EXPECT_TRUE(fs::exists(dir_ / kept)) << kept;
  EXPECT_TRUE(fs::is_symlink(dir_ / ".secret.tmp-abcdef"));
}

TEST_F(FilesTest, AnAppendedLogIsNeverALinkNorAPipe) {
  fs::create_symlink(dir_ / "secret", dir_ / "coinche.log");
  ASSERT_EQ(mkfifo((dir_ / "analytics.jsonl").c_str(), 0600), 0);
  eng::AppendFile f;
  std::string why;
  EXPECT_FALSE(f.Open((dir_ / "coinche.log").string(), &why));
  EXPECT_NE(why.find("symbolic link"), std::string::npos) << why;
  // The same object is tried again after a refusal, and below it must still open a good file.
  EXPECT_FALSE(f.Open((dir_ / "analytics.jsonl").string(), &why));
  EXPECT_NE(why.find("named pipe"), std::string::npos) << why;
  EXPECT_EQ(Read(dir_ / "secret"), "someone's private key");
  ASSERT_TRUE(f.Open((dir_ / "fresh.log").string(), &why)) << why;
  EXPECT_TRUE(f.Append("one\n"));
  EXPECT_TRUE(f.Append("two\n"));
  // Read while f is still open, so each Append must have reached the file and not wait in a
  // buffer.
  EXPECT_EQ(Read(dir_ / "fresh.log"), "one\ntwo\n");
}

TEST(JsonLimits, ADocumentNestedPastTheCapIsRefusedBeforeItIsParsed) {
  // The brackets balance, so depth is the only fault; a recursive parser could run out of stack on
  // this.
  const std::string deep = std::string(90000, '[') + std::string(90000, ']');
  std::string why;
  EXPECT_FALSE(eng::ParseJson(deep, &why).has_value());
  // The message spells out the cap, so changing kMaxJsonDepth means changing this text too.
  EXPECT_EQ(why, "nested deeper than 64");
  const std::string atCap = std::string(eng::kMaxJsonDepth, '[') + std::string(eng::kMaxJsonDepth, ']');
  EXPECT_TRUE(eng::ParseJson(atCap).has_value());
  // Brackets inside strings are text, not nesting.
  EXPECT_TRUE(eng::ParseJson("{\"name\":\"" + std::string(200, '[') + "\"}").has_value());
  // The syntax is valid JSON, but a double ends near 1.8e308, so the value must be refused and not
  // become infinity.
  EXPECT_FALSE(eng::ParseJson("{\"t\":1e400}", &why).has_value());
  EXPECT_EQ(why, "a number out of range");
}

TEST(JsonLimits, Utf8IsToldFromBytesThatAreNot) {
  for (const char* good : {"", "Guest", "Zoé", "日本", "\xF0\x9F\x82\xA1"}) EXPECT_TRUE(eng::IsUtf8(good)) << good;
  // These cover a byte that never occurs in UTF-8, sequences cut short, an overlong form, a
  // surrogate and a value past the last code point.
  for (const char* bad : {"\xFF", "Zo\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE6\x97"})
    EXPECT_FALSE(eng::IsUtf8(bad)) << bad;
}

}  // namespace
