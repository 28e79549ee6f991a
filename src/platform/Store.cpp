#include "platform/Store.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <utility>

#include "platform/Json.h"
#include "platform/Log.h"

namespace eng {

// ---- BufferedStore ----

const StoreValue* BufferedStore::Find(const std::string& key) const {
  auto pending = pending_.writes.find(key);
  if (pending != pending_.writes.end()) {
    return pending->second ? &*pending->second : nullptr;
  }
  if (pending_.clearFirst) return nullptr;
  auto flushed = flushed_.find(key);
  return flushed == flushed_.end() ? nullptr : &flushed->second;
}

bool BufferedStore::HasKey(const std::string& key) const {
  return Find(key) != nullptr;
}

int BufferedStore::GetInt(const std::string& key, int defaultValue) const {
  const StoreValue* value = Find(key);
  if (value == nullptr || !std::holds_alternative<int>(*value)) return defaultValue;
  return std::get<int>(*value);
}

std::string BufferedStore::GetString(const std::string& key,
                                     const std::string& defaultValue) const {
  const StoreValue* value = Find(key);
  if (value == nullptr || !std::holds_alternative<std::string>(*value)) return defaultValue;
  return std::get<std::string>(*value);
}

void BufferedStore::SetInt(const std::string& key, int value) {
  pending_.writes[key] = StoreValue(value);
}

void BufferedStore::SetString(const std::string& key, const std::string& value) {
  pending_.writes[key] = StoreValue(value);
}

void BufferedStore::DeleteKey(const std::string& key) {
  pending_.writes[key] = std::nullopt;
}

void BufferedStore::DeleteAll() {
  pending_.clearFirst = true;
  pending_.writes.clear();
}

bool BufferedStore::HasPendingWrites() const {
  return pending_.clearFirst || !pending_.writes.empty();
}

bool BufferedStore::Flush() {
  if (!HasPendingWrites()) return true;
  bool committed = false;
  try {
    committed = Commit(pending_);
  } catch (const std::exception& e) {
    log::Error(std::string("store: flush failed: ") + e.what());
  } catch (...) {
    log::Error("store: flush failed");
  }
  if (!committed) {
    if (lastError_.empty()) lastError_ = "unknown failure";
    if (onFlushFailed) {
      std::vector<std::string> keys;
      for (const auto& entry : pending_.writes) keys.push_back(entry.first);
      onFlushFailed(keys, lastError_);
    }
    return false;
  }
  lastError_.clear();
  if (pending_.clearFirst) flushed_.clear();
  for (auto& [key, value] : pending_.writes) {
    if (value) {
      flushed_[key] = std::move(*value);
    } else {
      flushed_.erase(key);
    }
  }
  pending_ = Changes{};
  if (onCommitted) onCommitted();
  return true;
}

std::string BufferedStore::ToJson() const {
  try {
    StoreMap view;
    if (!pending_.clearFirst) view = flushed_;
    for (const auto& [key, value] : pending_.writes) {
      if (value) {
        view[key] = *value;
      } else {
        view.erase(key);
      }
    }
    // std::map order is the sorted key order; ordered_json keeps it.
    Json out = Json::object();
    for (const auto& [key, value] : view) {
      if (std::holds_alternative<int>(value)) {
        out[key] = std::get<int>(value);
      } else {
        out[key] = std::get<std::string>(value);
      }
    }
    // Bytes that are not UTF-8 become U+FFFD rather than throwing.
    return out.dump(-1, ' ', false, Json::error_handler_t::replace);
  } catch (const std::exception& e) {
    log::Error(std::string("store: cannot write JSON: ") + e.what());
    return "{}";
  }
}

// ---- MemoryStore ----

bool MemoryStore::Commit(const Changes&) {
  if (flushFails_) {
    lastError_ = failReason_;
    log::Error("store: flush failed: " + failReason_);
    return false;
  }
  return true;
}

// ---- SqliteStore ----

namespace {

constexpr int kKindInt = 0;
constexpr int kKindString = 1;

struct StatementDeleter {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

Statement Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return nullptr;
  }
  return Statement(stmt);
}

bool BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
  return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT,
                             SQLITE_UTF8) == SQLITE_OK;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  if (text == nullptr) return {};
  return std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
}

std::string TooLong(const std::string& path) {
  return "the path is too long for the store (" + std::to_string(path.size()) +
         " characters; at most " + std::to_string(SqliteStore::kMaxPathLength) + ")";
}

}  // namespace

// SQLite's "database is locked" does not say that it waited, nor for whom.
std::string SqliteStore::HeldBusy(const std::string& why) const {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%g", busyTimeoutMs_ / 1000.0);
  return std::string("another program held the file for ") + seconds +
         (busyTimeoutMs_ == 1000 ? " second (" : " seconds (") + why + ")";
}

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path, std::string* error,
                                               std::string* whyOut, int busyTimeoutMs) {
  std::string why;
  try {
    std::unique_ptr<SqliteStore> store(new SqliteStore(path, busyTimeoutMs));
    std::error_code ec;
    bool exists = std::filesystem::exists(path, ec);
    if (path.size() > kMaxPathLength) {
      // SQLite would fail with a bare "unable to open database file" at the first save.
      why = TooLong(path);
    } else if (ec) {
      why = ec.message();
    } else if (!exists) {
      return store;  // created by the first flush that writes something
    } else if (store->OpenExisting(why)) {
      return store;
    }
  } catch (const std::exception& e) {
    why = e.what();
  } catch (...) {
    why = "unknown failure";
  }
  std::string message = "store: cannot read " + path + ": " + why;
  log::Error(message);
  if (error != nullptr) *error = message;
  if (whyOut != nullptr) *whyOut = why;
  return nullptr;
}

SqliteStore::~SqliteStore() {
  Close();
}

void SqliteStore::Close() {
  if (db_ != nullptr) sqlite3_close_v2(db_);
  db_ = nullptr;
  configured_ = false;
}

bool SqliteStore::OpenExisting(std::string& why) {
  // No CREATE flag: the file is there, and a vanished one must not be recreated here.
  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
  if (rc != SQLITE_OK) {
    why = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    Close();
    return false;
  }
  // Before the first read: a copy writing at this moment must delay the load, not fail it.
  sqlite3_busy_timeout(db_, busyTimeoutMs_);
  // Reading only: a bad file must stay byte for byte as it was.
  if (!Load(why)) {
    if (sqlite3_errcode(db_) == SQLITE_BUSY)
      why = HeldBusy(why);
    Close();
    return false;
  }
  // The journal pragmas wait for the first save: on a file in another journal
  // mode they would rewrite it, and opening must leave the file as it is.
  return true;
}

bool SqliteStore::Load(std::string& why) {
  // The first read of the header is what tells a garbage file apart.
  Statement hasTable =
      Prepare(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'kv'");
  if (!hasTable) {
    why = sqlite3_errmsg(db_);
    return false;
  }
  int rc = sqlite3_step(hasTable.get());
  if (rc == SQLITE_DONE) return true;  // a database without our table yet: start empty
  if (rc != SQLITE_ROW) {
    why = sqlite3_errmsg(db_);
    return false;
  }
  // A table made without the key constraint may hold a key twice: the last row written wins.
  Statement rows = Prepare(db_, "SELECT key, kind, ival, sval FROM kv ORDER BY rowid");
  if (!rows) {
    why = sqlite3_errmsg(db_);
    return false;
  }
  StoreMap loaded;
  while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
    if (sqlite3_column_type(rows.get(), 0) == SQLITE_NULL) continue;
    std::string key = ColumnText(rows.get(), 0);
    int kind = sqlite3_column_int(rows.get(), 1);
    if (kind == kKindInt) {
      sqlite3_int64 wide = sqlite3_column_int64(rows.get(), 2);
      if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
        log::Warn("store: value of '" + key + "' out of range, ignored");
        continue;
      }
      loaded[key] = static_cast<int>(wide);
    } else if (kind == kKindString) {
      loaded[key] = ColumnText(rows.get(), 3);
    } else {
      log::Warn("store: key '" + key + "' has unknown kind " + std::to_string(kind) + ", ignored");
    }
  }
  if (rc != SQLITE_DONE) {
    why = sqlite3_errmsg(db_);
    return false;
  }
  flushed_ = std::move(loaded);
  return true;
}

bool SqliteStore::OpenForWrite() {
  int rc =
      sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    lastError_ = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    log::Error("store: cannot create " + path_ + ": " + lastError_);
    Close();
    return false;
  }
  sqlite3_busy_timeout(db_, busyTimeoutMs_);
  return true;
}

void SqliteStore::Configure() {
  configured_ = true;
  // A save must be on disk when Flush says so; a rollback journal keeps it to one file.
  if (!Exec("PRAGMA journal_mode = DELETE") || !Exec("PRAGMA synchronous = FULL")) {
    log::Warn(std::string("store: pragma failed: ") + sqlite3_errmsg(db_));
  }
}

bool SqliteStore::Exec(const char* sql) {
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SqliteStore::WriteChanges(const Changes& changes) {
  if (!Exec("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT "
            "NULL, ival INTEGER, sval TEXT)")) {
    return false;
  }
  if (changes.clearFirst && !Exec("DELETE FROM kv")) return false;
  // Delete, then insert: unlike INSERT OR REPLACE this keeps one row a key even in
  // a kv table that lost its key constraint.
  Statement insert = Prepare(db_, "INSERT INTO kv(key, kind, ival, sval) VALUES(?1, ?2, ?3, ?4)");
  Statement erase = Prepare(db_, "DELETE FROM kv WHERE key = ?1");
  if (!insert || !erase) return false;
  for (const auto& [key, value] : changes.writes) {
    sqlite3_reset(erase.get());
    sqlite3_clear_bindings(erase.get());
    if (!BindText(erase.get(), 1, key) || sqlite3_step(erase.get()) != SQLITE_DONE) return false;
    if (!value) continue;
    sqlite3_stmt* stmt = insert.get();
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    bool bound = BindText(stmt, 1, key);
    if (value && std::holds_alternative<int>(*value)) {
      bound = bound && sqlite3_bind_int(stmt, 2, kKindInt) == SQLITE_OK &&
              sqlite3_bind_int64(stmt, 3, std::get<int>(*value)) == SQLITE_OK &&
              sqlite3_bind_null(stmt, 4) == SQLITE_OK;
    } else {
      bound = bound && sqlite3_bind_int(stmt, 2, kKindString) == SQLITE_OK &&
              sqlite3_bind_null(stmt, 3) == SQLITE_OK &&
              BindText(stmt, 4, std::get<std::string>(*value));
    }
    if (!bound || sqlite3_step(stmt) != SQLITE_DONE) return false;
  }
  return true;
}

bool SqliteStore::Commit(const Changes& changes) {
  if (db_ == nullptr) {
    bool anySet = false;
    for (const auto& entry : changes.writes) anySet = anySet || entry.second.has_value();
    std::error_code ec;
    // Only deletes against a file that was never written: nothing to do on disk.
    if (!anySet && !std::filesystem::exists(path_, ec)) return true;
    if (!OpenForWrite()) return false;
  }
  if (!configured_) Configure();
  lastError_.clear();
  // IMMEDIATE takes the write lock up front, so a busy file fails here, before any change.
  bool ok = Exec("BEGIN IMMEDIATE") && WriteChanges(changes) && Exec("COMMIT");
  if (ok) return true;
  std::string why = sqlite3_errmsg(db_);
  // "disk I/O error" alone does not tell a full disk from a missing permission.
  if (int err = sqlite3_system_errno(db_); err != 0 && sqlite3_errcode(db_) != SQLITE_BUSY)
    why += std::string(" (") + std::strerror(err) + ")";
  if (sqlite3_get_autocommit(db_) == 0) Exec("ROLLBACK");
  if (sqlite3_errcode(db_) == SQLITE_BUSY)
    why = HeldBusy(why);
  lastError_ = why;
  log::Error("store: cannot save " + path_ + ": " + why);
  return false;
}

}  // namespace eng
