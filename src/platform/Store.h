// Key-value storage for settings and progress: ints and strings by key, buffered
// in memory and committed in one go so a crash never leaves half a save.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

namespace eng {

// Ints and strings by key. Writes stay in memory until Flush, which commits them
// in one transaction. No function throws.
class IKeyValueStore {
 public:
  virtual ~IKeyValueStore() = default;
  virtual bool HasKey(const std::string& key) const = 0;
  // A key holding a string gives the default.
  virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
  // A key holding an int gives the default.
  virtual std::string GetString(const std::string& key,
                                const std::string& defaultValue = "") const = 0;
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void DeleteAll() = 0;
  // False (and logged) if the commit failed; pending writes are kept for a retry.
  virtual bool Flush() = 0;
  // Every key, flushed or pending, as one JSON object with sorted keys, ints as
  // numbers and strings as strings. "{}" when empty.
  virtual std::string ToJson() const = 0;
};

using StoreValue = std::variant<int, std::string>;
using StoreMap = std::map<std::string, StoreValue>;

// The part shared by every store: what readers see is the committed contents
// overlaid with the pending sets and deletes; Flush hands the pending part to
// Commit and folds it in only when Commit succeeds.
class BufferedStore : public IKeyValueStore {
 public:
  bool HasKey(const std::string& key) const final;
  int GetInt(const std::string& key, int defaultValue = 0) const final;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const final;
  void SetInt(const std::string& key, int value) final;
  void SetString(const std::string& key, const std::string& value) final;
  void DeleteKey(const std::string& key) final;
  void DeleteAll() final;
  bool Flush() final;
  std::string ToJson() const final;

  bool HasPendingWrites() const;
  // Why the last failed Flush failed ("" after a success), for the player's message.
  const std::string& LastError() const { return lastError_; }
  // Told of every failed Flush with the keys it could not store and why.
  std::function<void(const std::vector<std::string>& keys, const std::string& why)> onFlushFailed;
  // Told after every Flush that committed something (the web build copies
  // the file to the browser's storage then).
  std::function<void()> onCommitted;
  // What the last successful Flush left committed (without pending writes).
  const StoreMap& Flushed() const { return flushed_; }

 protected:
  struct Changes {
    bool clearFirst = false;                                  // DeleteAll since the last flush
    std::map<std::string, std::optional<StoreValue>> writes;  // nullopt: delete
  };
  // Applies `changes` to durable storage atomically; logs and returns false on failure.
  virtual bool Commit(const Changes& changes) = 0;

  StoreMap flushed_;
  std::string lastError_;  // set by Commit when it fails

 private:
  const StoreValue* Find(const std::string& key) const;

  Changes pending_;
};

// In-memory store for tests: Flush moves pending writes into Flushed().
class MemoryStore final : public BufferedStore {
 public:
  // Makes every Flush fail until cleared, to exercise save-failure paths.
  void SetFlushFails(bool fails, std::string why = "set to fail") {
    flushFails_ = fails;
    failReason_ = std::move(why);
  }

 protected:
  bool Commit(const Changes& changes) override;

 private:
  bool flushFails_ = false;
  std::string failReason_;
};

// Store kept in an SQLite file (table kv). The file is created by the first Flush
// that has something to write, so opening and reading never leave a file behind.
// Unflushed writes are dropped on destruction.
class SqliteStore final : public BufferedStore {
 public:
  // Opens the file, or starts empty when it does not exist yet. A file that cannot
  // be read (corrupt, not a database, unreadable) is reported once, through the
  // log and *error, and gives nullptr; it is never deleted or rewritten.
  // *why gets the bare cause, without the path.
  // busyTimeoutMs: how long a save or a load waits for another process holding the file.
  static std::unique_ptr<SqliteStore> Open(const std::string& path, std::string* error = nullptr,
                                           std::string* why = nullptr,
                                           int busyTimeoutMs = kDefaultBusyTimeoutMs);
  // Longest store path SQLite can work with: its rollback journal's name must fit too.
  static constexpr size_t kMaxPathLength = 512 - sizeof("-journal");
  static constexpr int kDefaultBusyTimeoutMs = 5000;
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  const std::string& Path() const { return path_; }

 protected:
  bool Commit(const Changes& changes) override;

 private:
  SqliteStore(std::string path, int busyTimeoutMs) : path_(std::move(path)), busyTimeoutMs_(busyTimeoutMs) {}
  bool OpenExisting(std::string& why);
  bool Load(std::string& why);
  bool OpenForWrite();
  void Configure();
  bool Exec(const char* sql);
  bool WriteChanges(const Changes& changes);
  void Close();

  std::string HeldBusy(const std::string& why) const;

  std::string path_;
  int busyTimeoutMs_;
  sqlite3* db_ = nullptr;
  bool configured_ = false;
};

}  // namespace eng
