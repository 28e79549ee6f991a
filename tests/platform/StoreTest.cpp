/*
 * Exercises the key-value stores through their public calls, then the JSON readers. The first
 * suite runs each shared test twice, on a memory store and on an SQLite one, and checks that reads
 * see pending writes over flushed values. The SQLite tests then work on a real file in a temporary
 * folder: they write and flush, close the store by ending its scope or resetting it, and open the
 * same path again to see what reached the disk. Several use a raw sqlite3 connection to prepare,
 * lock or inspect that file behind the store's back.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>
#include <utility>
#include <vector>
#include <chrono>

#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Store.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class TempDir {
 public:
  // mkdtemp overwrites the six X characters in place, so after the call pattern holds the real
  // folder name. If it fails, the path is left empty.
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "coinche_store_XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
  }
  ~TempDir() {
    std::error_code ec;
    // A test may have taken away write permission on the folder, and its files could not then be
    // removed, so the owner's rights are added back first. The error_code overloads report failure
    // without throwing, which matters in a destructor.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  // Only builds a path inside the folder; nothing is created, so a test can still check that the
  // file is absent.
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// Reads in binary mode so that the comparison is byte for byte. A file that cannot be opened gives
// an empty string.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Resumes one character after each hit, so overlapping matches count too: "aa" is found three
// times in "aaaa".
size_t CountOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// Records a failure with the store's own error text if opening fails. It uses EXPECT because
// gtest's ASSERT macros return without a value and cannot be used in a function that returns one,
// so the caller still receives the null pointer.
std::unique_ptr<SqliteStore> MustOpen(const std::string& path,
                                      int busyTimeoutMs = SqliteStore::kDefaultBusyTimeoutMs) {
  std::string error;
  auto store = SqliteStore::Open(path, &error, nullptr, busyTimeoutMs);
  EXPECT_NE(store, nullptr) << error;
  return store;
}

// ---- Behaviour every store shares ----

struct StoreKind {
  // Becomes the suffix of the generated test names, so it must be unique among the kinds and use
  // only characters gtest accepts in a name.
  const char* name;
  // Builds the store under test. The folder is passed for kinds that need a file; the memory one
  // ignores it.
  std::function<std::unique_ptr<BufferedStore>(const TempDir&)> make;
};

// Gives each test a new store in a new folder. The folder is declared before the store, so the
// store is destroyed first and has let go of its file when the folder is removed.
class AnyStoreTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override {
    store_ = GetParam().make(dir_);
    // A fatal failure here makes gtest skip the test body, which dereferences the store without
    // checking it.
    ASSERT_NE(store_, nullptr);
  }
  TempDir dir_;
  std::unique_ptr<BufferedStore> store_;
};

// A key holds one value of one kind: setting the other kind replaces it, and the getter of the
// wrong kind returns the caller's default instead of converting.
TEST_P(AnyStoreTest, IntAndStringKeysAreKeptApart) {
  store_->SetInt("coins", 500);
  EXPECT_TRUE(store_->HasKey("coins"));
  EXPECT_EQ(store_->GetInt("coins", -1), 500);
  EXPECT_EQ(store_->GetString("coins", "none"), "none");

  store_->SetString("coins", "lots");
  EXPECT_EQ(store_->GetInt("coins", -1), -1);
  EXPECT_EQ(store_->GetString("coins", "none"), "lots");

  ASSERT_TRUE(store_->Flush());
  // The string is flushed by now, so this pending int has to hide a stored value of the other
  // kind, not just a pending one.
  store_->SetInt("coins", 7);
  EXPECT_EQ(store_->GetInt("coins", -1), 7);
  EXPECT_EQ(store_->GetString("coins", "none"), "none");
}

TEST_P(AnyStoreTest, MissingKeysGiveTheDefault) {
  EXPECT_FALSE(store_->HasKey("absent"));
  EXPECT_EQ(store_->GetInt("absent", 42), 42);
  EXPECT_EQ(store_->GetString("absent", "fallback"), "fallback");
}

// Deletes must act on reads at once, before any flush, although the flushed copy still holds the
// values.
TEST_P(AnyStoreTest, PendingDeletesHideFlushedValues) {
  store_->SetInt("a", 1);
  store_->SetInt("b", 2);
  ASSERT_TRUE(store_->Flush());

  store_->DeleteKey("a");
  EXPECT_FALSE(store_->HasKey("a"));
  EXPECT_EQ(store_->GetInt("b"), 2);

  store_->DeleteAll();
  EXPECT_FALSE(store_->HasKey("b"));
  // Written after the DeleteAll and before the flush, so the clearing must not swallow it. Of a, b
  // and c, only c is left in the flushed data.
  store_->SetString("c", "after");
  EXPECT_EQ(store_->GetString("c"), "after");
  ASSERT_TRUE(store_->Flush());
  EXPECT_FALSE(store_->HasKey("a"));
  EXPECT_FALSE(store_->HasKey("b"));
  EXPECT_EQ(store_->GetString("c"), "after");
  EXPECT_EQ(store_->Flushed().size(), 1u);
}

// The JSON merges both layers and sorts by key: alpha comes from the flushed data, mid and the
// quoted key from pending writes, and the flushed zeta is hidden by its pending delete.
TEST_P(AnyStoreTest, ToJsonListsFlushedAndPendingSorted) {
  EXPECT_EQ(store_->ToJson(), "{}");
  store_->SetString("zeta", "last");
  store_->SetInt("alpha", -3);
  ASSERT_TRUE(store_->Flush());
  store_->SetInt("mid", 10);
  store_->SetString("quote\"key", "line\nbreak");
  store_->DeleteKey("zeta");

  EXPECT_EQ(store_->ToJson(), R"({"alpha":-3,"mid":10,"quote\"key":"line\nbreak"})");

  // Parsing the text back shows that the escapes stand for the original quote and line break, not
  // merely that they look right.
  std::optional<Json> parsed = ParseJson(store_->ToJson());
  ASSERT_TRUE(parsed.has_value());
  std::string text;
  EXPECT_TRUE(ReadString(*parsed, "quote\"key", text));
  EXPECT_EQ(text, "line\nbreak");

  store_->DeleteAll();
  EXPECT_EQ(store_->ToJson(), "{}");
}

// The bytes 0xFF and 0xFE cannot occur in UTF-8. The output must still parse and keep the key;
// what becomes of the value is left open.
TEST_P(AnyStoreTest, ToJsonDoesNotThrowOnBytesThatAreNotUtf8) {
  store_->SetString("bad", std::string("\xff\xfe", 2));
  std::optional<Json> parsed = ParseJson(store_->ToJson());
  ASSERT_TRUE(parsed.has_value());
  EXPECT_TRUE(parsed->contains("bad"));
}

INSTANTIATE_TEST_SUITE_P(
    Stores, AnyStoreTest,
    ::testing::Values(StoreKind{"Memory",
                                [](const TempDir&) -> std::unique_ptr<BufferedStore> {
                                  return std::make_unique<MemoryStore>();
                                }},
                      StoreKind{"Sqlite",
                                [](const TempDir& dir) -> std::unique_ptr<BufferedStore> {
                                  return SqliteStore::Open(dir.File("store.db"));
                                }}),
    [](const ::testing::TestParamInfo<StoreKind>& info) { return std::string(info.param.name); });

// ---- MemoryStore ----

TEST(MemoryStoreTest, FailedFlushKeepsPendingWritesForARetry) {
  // The switch makes Flush fail on demand, so the retry rules can be tested without a file. After
  // the failure the value is still readable but absent from the flushed data; after the second
  // call it has moved there.
  MemoryStore store;
  store.SetInt("score", 80);
  store.SetFlushFails(true);
  // The capture is emptied first, so an error logged earlier cannot satisfy the search below.
  log::ClearCapture();
  EXPECT_FALSE(store.Flush());
  EXPECT_NE(log::Captured().find("error: "), std::string::npos);
  EXPECT_TRUE(store.Flushed().empty());
  EXPECT_EQ(store.GetInt("score"), 80);

  store.SetFlushFails(false);
  EXPECT_TRUE(store.Flush());
  EXPECT_FALSE(store.HasPendingWrites());
  ASSERT_EQ(store.Flushed().count("score"), 1u);
  EXPECT_EQ(std::get<int>(store.Flushed().at("score")), 80);
}

// ---- SqliteStore ----

TEST(SqliteStoreTest, FlushedValuesSurviveAReopenAndUnflushedOnesDoNot) {
  // The inner scope closes the first store, so the second one can only know what is in the file.
  TempDir dir;
  const std::string path = dir.File("store.db");
  {
    auto store = MustOpen(path);
    store->SetInt("level", 12);
    store->SetString("name", "Margaux");
    // Flushed first as an int and then as a string, so the second flush must replace the kind in
    // the file along with the value.
    store->SetInt("wasString", 0);
    ASSERT_TRUE(store->Flush());
    store->SetString("wasString", "now a string");
    ASSERT_TRUE(store->Flush());
    store->SetInt("unsaved", 1);
    // Left pending on purpose: level was flushed as 12, and 12 is what the reopened store must
    // give.
    store->SetInt("level", 13);
  }
  auto store = MustOpen(path);
  EXPECT_EQ(store->GetInt("level"), 12);
  EXPECT_EQ(store->GetString("name"), "Margaux");
  EXPECT_EQ(store->GetString("wasString"), "now a string");
  EXPECT_EQ(store->GetInt("wasString", -1), -1);
  EXPECT_FALSE(store->HasKey("unsaved"));
}

// Covers both ways of deleting, one key and everything, with a reopen after each so that the file
// itself is checked.
TEST(SqliteStoreTest, DeletesReachTheFile) {
  TempDir dir;
  const std::string path = dir.File("store.db");
  {
    auto store = MustOpen(path);
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->SetInt("c", 3);
    ASSERT_TRUE(store->Flush());
    store->DeleteKey("a");
    ASSERT_TRUE(store->Flush());
  }
  {
    auto store = MustOpen(path);
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("b"), 2);
    store->DeleteAll();
    // Shares a flush with the DeleteAll before it. The file must end up with d alone, so the
    // clearing has to take effect before this write.
    store->SetInt("d", 4);
    ASSERT_TRUE(store->Flush());
  }
  auto store = MustOpen(path);
  EXPECT_EQ(store->ToJson(), R"({"d":4})");
}

TEST(SqliteStoreTest, KeysAndValuesWithSqlMetacharactersRoundTrip) {
  // The keys include the empty string, quotes, a statement terminator, pattern wildcards, control
  // characters, text beyond ASCII, the table's own name and a parameter marker. Each must be
  // stored as plain data.
  const std::vector<std::string> keys = {
      "",        "it's",       "\"double\"", "'; DROP TABLE kv; --", "a%_b*?",
      "x\ny\tz", "clé ♣ 東京", "kv",         "key with spaces ",     "?1",
  };
  TempDir dir;
  const std::string path = dir.File("store.db");
  {
    auto store = MustOpen(path);
    for (size_t i = 0; i < keys.size(); ++i) {
      if (i % 2 == 0) {
        store->SetString(keys[i], "value of " + keys[i] + " '\"); --");
      } else {
        // The cast comes before the multiplication because size_t is unsigned and times -1000
        // would wrap. Odd indexes store ints, so index 3 holds -3000; even ones store strings.
        store->SetInt(keys[i], static_cast<int>(i) * -1000);
      }
    }
    ASSERT_TRUE(store->Flush());
  }
  auto store = MustOpen(path);
  // An equal count shows that no two keys were merged and no extra row was made, which the lookups
  // below could not tell.
  EXPECT_EQ(store->Flushed().size(), keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE("key [" + keys[i] + "]");
    ASSERT_TRUE(store->HasKey(keys[i]));
    if (i % 2 == 0) {
      EXPECT_EQ(store->GetString(keys[i]), "value of " + keys[i] + " '\"); --");
    } else {
      EXPECT_EQ(store->GetInt(keys[i]), static_cast<int>(i) * -1000);
    }
  }
}

// Opening a missing path gives an empty store without touching the disk. Flushing nothing, or
// deletes that have nothing to remove, must not create the file either.
TEST(SqliteStoreTest, TheFileIsCreatedOnlyByAFlushThatWrites) {
  TempDir dir;
  const std::string path = dir.File("store.db");
  auto store = MustOpen(path);
  EXPECT_EQ(store->ToJson(), "{}");
  EXPECT_TRUE(store->Flush());
  store->DeleteKey("nothing");
  store->DeleteAll();
  EXPECT_TRUE(store->Flush());
  EXPECT_FALSE(fs::exists(path));

  store->SetInt("first", 1);
  EXPECT_TRUE(store->Flush());
  EXPECT_TRUE(fs::exists(path));
}

TEST(SqliteStoreTest, ExtremeIntsRoundTrip) {
  TempDir dir;
  const std::string path = dir.File("store.db");
  {
    auto store = MustOpen(path);
    // The two ends of the int range show that nothing is narrowed or loses its sign on the way
    // through the file.
    store->SetInt("min", std::numeric_limits<int>::min());
    store->SetInt("max", std::numeric_limits<int>::max());
    ASSERT_TRUE(store->Flush());
  }
  auto store = MustOpen(path);
  EXPECT_EQ(store->GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(store->GetInt("max"), std::numeric_limits<int>::max());
}

TEST(SqliteStoreTest, ACorruptFileIsReportedOnceAndLeftAlone) {
  TempDir dir;
  const std::string path = dir.File("store.db");
  std::string garbage;
  // A fixed pattern, so each run sees the same bytes. They start 11, 48, 85, which is not the
  // header of an SQLite database.
  for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 37 + 11) % 256);
  { std::ofstream(path, std::ios::binary) << garbage; }

  log::ClearCapture();
  std::string error;
  auto store = SqliteStore::Open(path, &error);
  EXPECT_EQ(store, nullptr);
  EXPECT_NE(error.find(path), std::string::npos) << error;
  // Exactly one error line: the failure must not be logged again at another level.
  EXPECT_EQ(CountOf(log::Captured(), "error: "), 1u) << log::Captured();

  EXPECT_EQ(ReadBytes(path), garbage);
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.Path())) ++entries;
  EXPECT_EQ(entries, 1u) << "no journal or replacement file may appear";
}

// A file left in another journal mode (by a tool, or an older build) is read
// as it is: only a save may change it.
TEST(SqliteStoreTest, OpeningAFileInWalModeLeavesItByteForByte) {
  TempDir dir;
  const std::string path = dir.File("store.db");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // Writes a row of kind 0 with its value in ival, which the store must read back as the int 5.
  // The journal mode is kept in the file, so it is still WAL when the store opens it.
  ASSERT_EQ(sqlite3_exec(db,
                         "PRAGMA journal_mode = WAL; CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT "
                         "NULL, ival INTEGER, sval TEXT); INSERT INTO kv VALUES('coins', 0, 5, NULL);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // Closing the last connection moves the WAL content into the main file, so the bytes read next
  // are the complete database.
  sqlite3_close(db);
  const std::string before = ReadBytes(path);
  {
    auto store = MustOpen(path);
    EXPECT_EQ(store->GetInt("coins"), 5);
  }
  // Compared inside EXPECT_TRUE so that a failure does not print two binary files.
  EXPECT_TRUE(ReadBytes(path) == before);
  auto store = MustOpen(path);
  store->SetInt("coins", 6);
  ASSERT_TRUE(store->Flush());
  store.reset();
  EXPECT_EQ(MustOpen(path)->GetInt("coins"), 6);
}

TEST(SqliteStoreTest, AFolderInPlaceOfTheFileIsReported) {
  TempDir dir;
  const std::string path = dir.File("store.db");
  // SQLite cannot open a folder as a database. The store must give a reason and leave the folder
  // in place.
  fs::create_directory(path);
  std::string error;
  EXPECT_EQ(SqliteStore::Open(path, &error), nullptr);
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(fs::is_directory(path));
}

// Another process holding the write lock makes the commit fail; nothing is lost.
TEST(SqliteStoreTest, FlushFailsWhileTheFileIsLockedAndSucceedsOnRetry) {
  TempDir dir;
  const std::string path = dir.File("store.db");
  // The wait is cut to 300 ms to keep the test short, and it is the 0.3 seconds expected in the
  // message below.
  auto store = MustOpen(path, 300);
  store->SetInt("kept", 1);
  ASSERT_TRUE(store->Flush());

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // A second connection takes the exclusive lock, which stands in for another process even though
  // both live in this one.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

  store->SetInt("kept", 2);
  store->SetString("added", "yes");
  std::vector<std::string> toldKeys;
  std::string toldWhy;
  store->onFlushFailed = [&](const std::vector<std::string>& keys, const std::string& why) {
    toldKeys = keys;
    toldWhy = why;
  };
  log::ClearCapture();
  EXPECT_FALSE(store->Flush());
  EXPECT_NE(log::Captured().find("error: "), std::string::npos);
  // The failed keys arrive sorted, not in the order they were set, which was kept and then added.
  EXPECT_EQ(toldKeys, (std::vector<std::string>{"added", "kept"}));
  EXPECT_NE(toldWhy.find("another program held the file for 0.3 seconds"), std::string::npos) << toldWhy;
  EXPECT_EQ(store->LastError(), toldWhy);
  EXPECT_TRUE(store->HasPendingWrites());
  // Reads give the pending 2 while the flushed copy stays at 1, so a failed commit must not update
  // the flushed copy.
  EXPECT_EQ(store->GetInt("kept"), 2);
  EXPECT_EQ(std::get<int>(store->Flushed().at("kept")), 1);

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // Nothing is set again before this call, so both values must come from the writes kept after the
  // failure.
  EXPECT_TRUE(store->Flush());
  store.reset();

  auto reopened = MustOpen(path);
  EXPECT_EQ(reopened->GetInt("kept"), 2);
  EXPECT_EQ(reopened->GetString("added"), "yes");
}

// A copy that is saving while another starts must delay that start, not make
// it play on an empty store.
TEST(SqliteStoreTest, OpeningWaitsForACopyThatIsWriting) {
  TempDir dir;
  const std::string path = dir.File("store.db");
  {
    auto store = MustOpen(path);
    store->SetInt("coins", 700);
    ASSERT_TRUE(store->Flush());
  }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // The update to 800 stays uncommitted under the exclusive lock until the thread commits it about
  // 400 ms later. Open must wait that long and then read 800, not fail or give the old 700.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; UPDATE kv SET ival = 800", nullptr, nullptr, nullptr), SQLITE_OK);
  std::thread writer([other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  });
  std::string error;
  auto store = SqliteStore::Open(path, &error);
  // Joined before any ASSERT can return, since destroying a joinable std::thread ends the program.
  // It also means the connection is no longer in use when it is closed.
  writer.join();
  sqlite3_close(other);
  ASSERT_NE(store, nullptr) << error;
  EXPECT_EQ(store->GetInt("coins"), 800);
}

TEST(SqliteStoreTest, APathTooLongIsReportedAsSuch) {
  TempDir dir;
  // Folders that exist, so only the length can be the problem.
  fs::path deep = dir.Path();
  while (deep.string().size() + 41 <= SqliteStore::kMaxPathLength - 20) deep /= std::string(40, 'd');
  // Each folder adds 41 characters, a separator and 40 letters, and the loop stops while there is
  // still room for a file name.
  fs::create_directories(deep);
  // With the separator, the first name makes the path exactly kMaxPathLength long and must open;
  // the second is one character longer and must be refused.
  for (const auto& [name, opens] : {std::pair{std::string(SqliteStore::kMaxPathLength - deep.string().size() - 1, 'p'), true},
                                    std::pair{std::string(SqliteStore::kMaxPathLength - deep.string().size(), 'p'), false}}) {
    const std::string path = (deep / name).string();
    std::string error;
    auto store = SqliteStore::Open(path, &error);
    ASSERT_EQ(store != nullptr, opens) << path.size();
    if (opens) {
      store->SetInt("coins", 1);
      EXPECT_TRUE(store->Flush()) << "a path at the limit must work, journal and all";
    } else {
      EXPECT_NE(error.find("too long"), std::string::npos) << error;
    }
  }
}

// A kv table made without its key constraint (by hand, or an old tool) must
// still give one value a key and keep one row a key.
TEST(SqliteStoreTest, AKvTableWithoutItsKeyConstraintKeepsOneRowAKey) {
  TempDir dir;
  const std::string path = dir.File("store.db");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE kv(key TEXT, kind INTEGER, ival INTEGER, sval TEXT);"
                         "INSERT INTO kv VALUES('coins', 0, 1, NULL);"
                         "INSERT INTO kv VALUES('coins', 0, 2, NULL);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  {
    auto store = MustOpen(path);
    EXPECT_EQ(store->GetInt("coins"), 2) << "the row written last wins";
    // Two flushes, because a store that only appended rows would still read the right value but
    // leave more rows each time.
    for (int v : {3, 4}) {
      store->SetInt("coins", v);
      ASSERT_TRUE(store->Flush());
    }
  }
  EXPECT_EQ(MustOpen(path)->GetInt("coins"), 4);
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* count = nullptr;
  // Counted with plain SQL because the store shows one value a key however many rows there are.
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM kv WHERE key = 'coins'", -1, &count, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(count, 0), 1);
  sqlite3_finalize(count);
  sqlite3_close(db);
}

TEST(SqliteStoreTest, FlushFailsInAReadOnlyFolderAndKeepsPendingWrites) {
  if (geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
  TempDir dir;
  const std::string path = dir.File("store.db");
  auto store = MustOpen(path);
  // Without the write bit no file can be created in the folder, but entering it and opening files
  // already there still works.
  const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec;

  // The file cannot be created.
  fs::permissions(dir.Path(), readOnly);
  store->SetInt("coins", 100);
  EXPECT_FALSE(store->Flush());
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(store->GetInt("coins"), 100);
  fs::permissions(dir.Path(), fs::perms::owner_all);
  // Succeeds with the value left over from the failed flush; it is not set again.
  EXPECT_TRUE(store->Flush());

  // The file exists but its journal cannot be created next to it.
  fs::permissions(dir.Path(), readOnly);
  store->SetInt("coins", 200);
  EXPECT_FALSE(store->Flush());
  EXPECT_EQ(std::get<int>(store->Flushed().at("coins")), 100);
  fs::permissions(dir.Path(), fs::perms::owner_all);
  EXPECT_TRUE(store->Flush());

  store.reset();
  EXPECT_EQ(MustOpen(path)->GetInt("coins"), 200);
}

// ---- Json helpers ----

TEST(JsonTest, ParseJsonRejectsBadTextWithoutThrowing) {
  // Covers empty and unfinished text, extra text after a complete value, a trailing comma, a byte
  // that is not UTF-8 and a literal cut short.
  for (const std::string text : {"", "{", "{\"a\":1} trailing", "[1,]", "\"\xff\"", "nul"}) {
    EXPECT_FALSE(ParseJson(text).has_value()) << text;
  }
  std::optional<Json> parsed = ParseJson(R"({"z":1,"a":[true,null]})");
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(parsed->dump(), R"({"z":1,"a":[true,null]})") << "field order is kept";
}

// The value decides, not how it is written: 3.0 reads as 3, while 3.5 and 1e300 are refused.
// 18446744073709551615 fits only an unsigned 64-bit integer and is refused too. An array instead
// of an object must give false.
TEST(JsonTest, ReadInt64AcceptsEveryWholeNumberThatFits) {
  struct Case {
    const char* json;
    bool ok;
    int64_t value;
  };
  const Case cases[] = {
      {R"({"n":5})", true, 5},
      {R"({"n":-5})", true, -5},
      {R"({"n":9223372036854775807})", true, INT64_MAX},
      {R"({"n":-9223372036854775808})", true, INT64_MIN},
      {R"({"n":18446744073709551615})", false, 0},
      {R"({"n":3.0})", true, 3},
      {R"({"n":3.5})", false, 0},
      {R"({"n":1e300})", false, 0},
      {R"({"n":"5"})", false, 0},
      {R"({"n":null})", false, 0},
      {R"({"n":true})", false, 0},
      {R"({"other":5})", false, 0},
      {R"([5])", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::optional<Json> obj = ParseJson(c.json);
    ASSERT_TRUE(obj.has_value());
    // A marker that no case expects, so any write to the output on a failed read shows up.
    int64_t out = 777;
    EXPECT_EQ(ReadInt64(*obj, "n", out), c.ok);
    EXPECT_EQ(out, c.ok ? c.value : 777) << "untouched on failure";
  }
}

// 2147483648 and -2147483649 lie one step outside the int range and must fail without being cut
// down to fit; the minimum itself is accepted.
TEST(JsonTest, ReadIntRefusesValuesOutsideInt) {
  int out = 1;
  EXPECT_FALSE(ReadInt(*ParseJson(R"({"n":2147483648})"), "n", out));
  EXPECT_FALSE(ReadInt(*ParseJson(R"({"n":-2147483649})"), "n", out));
  EXPECT_EQ(out, 1);
  EXPECT_TRUE(ReadInt(*ParseJson(R"({"n":-2147483648})"), "n", out));
  EXPECT_EQ(out, INT32_MIN);
}

TEST(JsonTest, StringBoolAndDoubleReadersCheckTheType) {
  Json obj = *ParseJson(R"({"s":"hi","b":false,"d":2.5,"i":4})");
  std::string s = "keep";
  bool b = true;
  double d = 0;
  // Each reader meets a value of the wrong type first. It must return false and leave the variable
  // as it was.
  EXPECT_FALSE(ReadString(obj, "i", s));
  EXPECT_FALSE(ReadBool(obj, "i", b));
  EXPECT_FALSE(ReadDouble(obj, "s", d));
  EXPECT_EQ(s, "keep");
  EXPECT_TRUE(b);

  EXPECT_TRUE(ReadString(obj, "s", s));
  EXPECT_EQ(s, "hi");
  EXPECT_TRUE(ReadBool(obj, "b", b));
  EXPECT_FALSE(b);
  EXPECT_TRUE(ReadDouble(obj, "d", d));
  EXPECT_EQ(d, 2.5);
  // An integer is accepted where a double is wanted, so 4 reads as 4.0. It is the one change of
  // type allowed here.
  EXPECT_TRUE(ReadDouble(obj, "i", d));
  EXPECT_EQ(d, 4.0);
}

}  // namespace
}  // namespace eng
