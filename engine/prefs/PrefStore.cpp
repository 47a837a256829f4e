/*
 * Keeps typed preference values in memory and mirrors them to a single SQLite table. Set,
 * DeleteKey and DeleteAll change values_ and note what changed; Commit later replays those notes
 * into the file inside one transaction and forgets them only once it succeeds. Open runs TryOpen,
 * which checks the file and prepares the statements, then LoadAll, which uses one of them, and
 * finally lays changes made before the open over the loaded rows. With no database open, the same
 * calls work on memory alone. The static functions at the end forward to an attached store or to a
 * built-in memory one.
 */
#include "engine/prefs/PrefStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;

// One row per key. The value column holds a string as a BLOB of its bytes, an
// int as an INTEGER and a float as an INTEGER holding its 32 IEEE-754 bits
// (SQLite's REAL would turn NaN into NULL). Keys compare bytewise, so they are
// case-sensitive.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"  // 0 string, 1 int, 2 float
    " value NOT NULL"
    ") WITHOUT ROWID";
// Written to the file's user_version once the table exists. It must not be 0, because TryOpen
// takes 0 to mean that the table has not been set up yet.
constexpr int kSchemaVersion = 1;

// These numbers are stored in the type column, so changing one would make existing rows load as
// another type or be dropped as unreadable.
constexpr int kTypeString = 0;
constexpr int kTypeInt = 1;
constexpr int kTypeFloat = 2;

// Extended result codes keep the primary code in their low eight bits, so the mask lets variants
// match too: 267 & 0xff is 11, which is SQLITE_CORRUPT.
bool IsCorruptCode(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// Moves the store file (and its write-ahead log, which belongs to it) out of
// the way under a name that does not exist yet. Returns the new name, or ""
// when the file could not be moved.
std::string MoveAside(const std::string& path, std::string& error) {
  std::string base = path + ".corrupt-" + Timestamp();
  std::string aside = base;
  std::error_code ec;
  // Two moves within the same second share a timestamp, so the second gets "-2", the next "-3".
  // The "-wal" name is tested as well, so a moved file is never paired with a log left by an
  // earlier move.
  for (int n = 2; fs::exists(aside, ec) || fs::exists(aside + "-wal", ec); ++n) {
    aside = base + "-" + std::to_string(n);
  }
  fs::rename(path, aside, ec);
  if (ec) {
    error = ec.message();
    return "";
  }
  // SQLite finds a log by the database's file name. Left behind, this one would sit next to the
  // fresh store that Open creates at the same path.
  if (fs::exists(path + "-wal", ec)) fs::rename(path + "-wal", aside + "-wal", ec);
  fs::remove(path + "-shm", ec);  // only an index of the log, rebuilt on open
  return aside;
}

// Steps a statement that returns no rows and makes it ready for the next use.
int Run(sqlite3_stmt* st) {
  // The result is taken from the step, before the reset. Clearing the bindings matters because
  // callers bind with SQLITE_STATIC: the statement would otherwise keep pointers into strings that
  // may be gone by its next use. A row counts as done, so callers compare with SQLITE_DONE alone.
  int rc = sqlite3_step(st);
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
  return rc == SQLITE_ROW ? SQLITE_DONE : rc;
}

}  // namespace

PrefValue PrefValue::OfString(std::string v) {
  PrefValue p;
  p.type = String;
  p.s = std::move(v);
  return p;
}

PrefValue PrefValue::OfInt(int32_t v) {
  PrefValue p;
  p.type = Int;
  p.i = v;
  return p;
}

PrefValue PrefValue::OfFloat(float v) {
  PrefValue p;
  p.type = Float;
  p.f = v;
  return p;
}

// Set relies on this to skip unchanged writes. Comparing floats with == would make a stored NaN
// look changed on every write, and would lose a change from 0.0 to -0.0.
bool operator==(const PrefValue& a, const PrefValue& b) {
  if (a.type != b.type) return false;
  switch (a.type) {
    case PrefValue::String: return a.s == b.s;
    case PrefValue::Int: return a.i == b.i;
    case PrefValue::Float: return std::bit_cast<uint32_t>(a.f) == std::bit_cast<uint32_t>(b.f);
  }
  return false;
}

const char* ToString(PrefValue::Type type) {
  switch (type) {
    case PrefValue::String: return "string";
    case PrefValue::Int: return "int";
    case PrefValue::Float: return "float";
  }
  return "string";
}

PrefStore::~PrefStore() { Close(); }

bool PrefStore::Exec(const char* sql, std::string& error) {
  char* msg = nullptr;
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &msg);
  if (rc != SQLITE_OK) {
    error = msg ? msg : sqlite3_errstr(rc);
    sqlite3_free(msg);
    return false;
  }
  return true;
}

// Opens and checks the file in steps, and sorts a failure into Corrupt, after which Open replaces
// the file, or Failed, which leaves it in place. On failure db_ and some statements may still be
// set; the caller must run CloseDb.
PrefStore::OpenResult PrefStore::TryOpen(const std::string& path, std::string& error) {
  auto fail = [&](int rc) {
    error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return IsCorruptCode(rc) ? OpenResult::Corrupt : OpenResult::Failed;
  };
  // NOMUTEX turns off SQLite's own locking of the connection, so two threads must not use this
  // store at the same time.
  int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) return fail(sqlite3_extended_errcode(db_));
  sqlite3_extended_result_codes(db_, 1);
  // A lock held by another connection is waited for up to 250 ms. After that the result is a busy
  // code, which counts as Failed and not Corrupt, so a file in use is not moved away.
  sqlite3_busy_timeout(db_, 250);

  // journal_mode is the first statement that reads the file: a file that is
  // not a database fails here.
  sqlite3_stmt* st = nullptr;
  rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &st, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) {
    const char* mode = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    if (!mode || std::string(mode) != "wal") {
      Log::Warning(std::string("Preference store: write-ahead log not available, journal mode is ") +
                   (mode ? mode : "unknown"));
    }
    rc = SQLITE_OK;
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_OK) return fail(rc);

  // NORMAL keeps every committed transaction across a process kill (the log
  // is synced before each checkpoint); Save() raises it to FULL for its commit.
  std::string err;
  if (!Exec("PRAGMA synchronous=NORMAL", err)) return fail(sqlite3_extended_errcode(db_));

  // A file cut short or damaged can still open; quick_check reads every page.
  st = nullptr;
  rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) {
    const char* res = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    // Copied before the finalize, which frees the text that res points to. Only the first row is
    // read: it is either "ok" or the first problem found.
    std::string result = res ? res : "";
    sqlite3_finalize(st);
    if (result != "ok") {
      error = "integrity check failed: " + result;
      return OpenResult::Corrupt;
    }
  } else {
    sqlite3_finalize(st);
    return fail(rc);
  }

  st = nullptr;
  // Stays -1 when no row could be read, which keeps a failed query apart from a new file's 0.
  int version = -1;
  rc = sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &st, nullptr);
  if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) version = sqlite3_column_int(st, 0);
  sqlite3_finalize(st);
  if (version < 0) return fail(rc);
  if (version == 0) {
    // A new file.
    if (!Exec(kSchema, err)) return fail(sqlite3_extended_errcode(db_));
    if (!Exec(("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str(), err)) {
      return fail(sqlite3_extended_errcode(db_));
    }
  }

  struct {
    sqlite3_stmt** stmt;
    const char* sql;
  } statements[] = {
      {&upsert_, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"},
      {&remove_, "DELETE FROM prefs WHERE key = ?1"},
      {&removeAll_, "DELETE FROM prefs"},
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
  };
  // Preparing also tests the table's shape, because SQLite resolves table and column names here.
  // If one fails, the statements after it stay null, which CloseDb accepts.
  for (auto& s : statements) {
    rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
    if (rc != SQLITE_OK) {
      error = sqlite3_errmsg(db_);
      // A "prefs" table of another shape: this file is not one of our stores.
      return (rc & 0xff) == SQLITE_ERROR || IsCorruptCode(rc) ? OpenResult::Corrupt : OpenResult::Failed;
    }
  }
  return OpenResult::Ok;
}

// Reads every row into out; on failure out may hold part of them. A row is accepted only if its
// type number and its SQLite storage class agree and the value is in range. TryOpen must have
// succeeded first, as remove_ is used below.
bool PrefStore::LoadAll(std::unordered_map<std::string, PrefValue>& out, std::string& error) {
  std::vector<std::string> unreadable;
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &st, nullptr);
  if (rc != SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const char* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    // The length comes from SQLite and not from a terminator, so a key with a zero byte inside is
    // kept whole.
    std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
    int type = sqlite3_column_int(st, 1);
    int storage = sqlite3_column_type(st, 2);
    PrefValue v;
    bool ok = false;
    if (type == kTypeString && (storage == SQLITE_BLOB || storage == SQLITE_TEXT)) {
      const void* b = sqlite3_column_blob(st, 2);
      int n = sqlite3_column_bytes(st, 2);
      // SQLite returns a null pointer for a zero-length blob, which is a valid stored string, so
      // null is not taken as an error.
      v = PrefValue::OfString(std::string(b ? static_cast<const char*>(b) : "", static_cast<std::size_t>(n)));
      ok = true;
    } else if (type == kTypeInt && storage == SQLITE_INTEGER) {
      int64_t n = sqlite3_column_int64(st, 2);
      // SQLite integers have 64 bits. A stored 3000000000 exceeds INT32_MAX (2147483647), so the
      // row is treated as unreadable rather than cut down to another number.
      ok = n >= INT32_MIN && n <= INT32_MAX;
      v = PrefValue::OfInt(static_cast<int32_t>(n));
    } else if (type == kTypeFloat && storage == SQLITE_INTEGER) {
      int64_t n = sqlite3_column_int64(st, 2);
      // The integer is a bit pattern, not a numeric value: 1065353216 is 0x3F800000 and loads as
      // 1.0f. Anything outside 32 bits cannot be such a pattern.
      ok = n >= 0 && n <= UINT32_MAX;
      v = PrefValue::OfFloat(std::bit_cast<float>(static_cast<uint32_t>(n)));
    }
    if (ok) {
      out.insert_or_assign(std::move(key), std::move(v));
    } else {
      unreadable.push_back(std::move(key));
    }
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  // A row no reader can use would be warned about at every start: drop it
  // once. The value is gone either way; a reader gets its default.
  for (const std::string& key : unreadable) {
    // The SELECT is finalized by now, so no delete happens under a running read. No transaction is
    // open either, so each delete commits by itself.
    sqlite3_bind_text(remove_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (Run(remove_) == SQLITE_DONE)
      Log::Warning("Preference store: key \"" + key + "\" had an unreadable value; dropped it");
    else
      Log::Warning("Preference store: key \"" + key + "\" has an unreadable value and could not be dropped (" +
                   std::string(sqlite3_errmsg(db_)) + "); it is ignored");
  }
  return true;
}

bool PrefStore::Open(const std::string& path) {
  // Closing commits to the old file and empties memory, so keys of one store do not leak into the
  // next. A store that was running in memory skips this, and its keys are merged in below.
  if (db_) Close();
  if (path.empty()) {
    Log::Error("Preference store: no file given; keys are kept in memory only");
    return false;
  }

  std::error_code ec;
  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  if (ec) {
    Log::Error("Preference store: cannot create the folder " + parent.string() + ": " + ec.message() +
               "; keys are kept in memory only");
    return false;
  }

  // SQLite takes an empty file for a new database; it is rather a store that
  // lost everything (a disk that was full, a copy cut short), worth a line.
  const bool wasEmpty = fs::is_regular_file(path, ec) && fs::file_size(path, ec) == 0 && !ec;

  std::unordered_map<std::string, PrefValue> loaded;
  std::string error;
  OpenResult r = TryOpen(path, error);
  if (r == OpenResult::Ok && !LoadAll(loaded, error)) {
    r = IsCorruptCode(sqlite3_extended_errcode(db_)) ? OpenResult::Corrupt : OpenResult::Failed;
  }
  if (r == OpenResult::Corrupt) {
    // The connection must be closed before its files are moved, and rows read before the damage
    // was met must not end up in the fresh store.
    CloseDb();
    loaded.clear();
    std::string moveError;
    std::string aside = MoveAside(path, moveError);
    if (aside.empty()) {
      Log::Error("Preference store: " + path + " is corrupt (" + error + ") and cannot be moved aside (" +
                 moveError + "); keys are kept in memory only");
      return false;
    }
    Log::Error("Preference store: " + path + " is corrupt (" + error + "); moved it to " + aside +
               " and started a fresh store");
    // Tried once more only: any failure on the fresh file ends in the memory-only branch below, so
    // there is no loop of moving files aside.
    r = TryOpen(path, error);
    if (r == OpenResult::Ok && !LoadAll(loaded, error)) r = OpenResult::Failed;
  }
  if (r != OpenResult::Ok) {
    Log::Error("Preference store: cannot open " + path + " (" + error + "); keys are kept in memory only");
    CloseDb();
    return false;
  }
  path_ = path;
  if (wasEmpty) Log::Warning("Preference store: " + path + " was empty; starting with fresh defaults");

  // Keys written while the store ran in memory are newer than the file's.
  std::unordered_map<std::string, PrefValue> before = std::move(values_);
  // Starts from the file's rows and replays what memory changed. A pending key still present in
  // before overrides the file; one that is absent was deleted and is erased. With file {a=1, b=2},
  // a set to 5 and b deleted, the result is {a=5}. pending_ is kept, so the next commit writes
  // this to the file.
  values_ = std::move(loaded);
  if (deleteAllPending_) values_.clear();
  for (const std::string& key : pending_) {
    auto it = before.find(key);
    if (it != before.end()) {
      values_.insert_or_assign(key, std::move(it->second));
    } else {
      values_.erase(key);
    }
  }
  return true;
}

void PrefStore::CloseDb() {
  // Statements are finalized before their connection is closed. SQLite ignores a null statement,
  // and every pointer is reset, so this can run after a partial open or twice in a row.
  for (sqlite3_stmt** s : {&upsert_, &remove_, &removeAll_, &begin_, &commit_, &rollback_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

void PrefStore::Close() {
  // Has to come first, since it needs the statements, values_ and pending_ that the lines below
  // take away.
  if (db_) Commit(true);
  CloseDb();
  values_.clear();
  pending_.clear();
  deleteAllPending_ = false;
  commitFailing_ = false;
  path_.clear();
}

void PrefStore::Set(const std::string& key, PrefValue value) {
  auto it = values_.find(key);
  if (it != values_.end()) {
    // An unchanged value does not mark the key, so code that writes the same value every frame
    // causes no transactions.
    if (it->second == value) return;
    it->second = std::move(value);
  } else {
    values_.emplace(key, std::move(value));
  }
  pending_.insert(key);
}

void PrefStore::SetString(const std::string& key, const std::string& value) { Set(key, PrefValue::OfString(value)); }
void PrefStore::SetInt(const std::string& key, int32_t value) { Set(key, PrefValue::OfInt(value)); }
void PrefStore::SetFloat(const std::string& key, float value) { Set(key, PrefValue::OfFloat(value)); }

std::string PrefStore::GetString(const std::string& key, const std::string& def) const {
  auto it = values_.find(key);
  return it != values_.end() && it->second.type == PrefValue::String ? it->second.s : def;
}

int32_t PrefStore::GetInt(const std::string& key, int32_t def) const {
  auto it = values_.find(key);
  return it != values_.end() && it->second.type == PrefValue::Int ? it->second.i : def;
}

float PrefStore::GetFloat(const std::string& key, float def) const {
  auto it = values_.find(key);
  return it != values_.end() && it->second.type == PrefValue::Float ? it->second.f : def;
}

bool PrefStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void PrefStore::DeleteKey(const std::string& key) {
  // A pending key that values_ lacks is how Commit recognises a delete. A key that was not there
  // needs none.
  if (values_.erase(key) != 0) pending_.insert(key);
}

void PrefStore::DeleteAll() {
  if (values_.empty()) return;  // the file holds nothing that memory does not
  values_.clear();
  // Emptying the whole table covers these keys. Those set afterwards become pending again and are
  // written after the table is emptied.
  pending_.clear();
  deleteAllPending_ = true;
}

std::vector<std::string> PrefStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& [k, v] : values_) keys.push_back(k);
  std::sort(keys.begin(), keys.end());
  return keys;
}

std::optional<PrefValue> PrefStore::Find(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void PrefStore::Save() { Commit(true); }

void PrefStore::EndOfFrame() {
  // In a memory-only store Commit returns at once and the changes stay pending, ready for a later
  // Open to merge.
  if (dirty()) Commit(false);
}

// Writes all pending changes or none. durable asks for the data to be synced to disk as well,
// which is slower and therefore left to Save and Close. Returns false when there is no file or the
// transaction failed; the pending changes are then kept.
bool PrefStore::Commit(bool durable) {
  if (!db_) return false;  // in memory only: nothing to persist to
  std::string err;
  if (!dirty()) {
    // Earlier frames were committed without a sync; a checkpoint syncs the log.
    if (durable) Exec("PRAGMA wal_checkpoint(PASSIVE)", err);
    return true;
  }
  // SQLite refuses to change this setting inside a transaction, so it is raised before BEGIN and
  // lowered again only after the commit or rollback.
  if (durable) Exec("PRAGMA synchronous=FULL", err);

  // BEGIN IMMEDIATE takes the write lock up front, so a locked file fails here, before any row has
  // been touched.
  int rc = Run(begin_);
  // Must run before the keys are written: after DeleteAll and then SetInt("a", 1), the other order
  // would delete the new row too.
  if (rc == SQLITE_DONE && deleteAllPending_) rc = Run(removeAll_);
  // Stops at the first statement that fails; rc then carries that failure past the commit to the
  // rollback.
  for (auto it = pending_.begin(); rc == SQLITE_DONE && it != pending_.end(); ++it) {
    const std::string& key = *it;
    auto v = values_.find(key);
    if (v == values_.end()) {
      sqlite3_bind_text(remove_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      rc = Run(remove_);
      continue;
    }
    // SQLITE_STATIC makes no copy, so the key and value must stay unchanged until Run has stepped
    // the statement and cleared its bindings.
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const PrefValue& pv = v->second;
    switch (pv.type) {
      case PrefValue::String:
        sqlite3_bind_int(upsert_, 2, kTypeString);
        sqlite3_bind_blob(upsert_, 3, pv.s.data(), static_cast<int>(pv.s.size()), SQLITE_STATIC);
        break;
      case PrefValue::Int:
        sqlite3_bind_int(upsert_, 2, kTypeInt);
        sqlite3_bind_int64(upsert_, 3, pv.i);
        break;
      case PrefValue::Float:
        sqlite3_bind_int(upsert_, 2, kTypeFloat);
        sqlite3_bind_int64(upsert_, 3, std::bit_cast<uint32_t>(pv.f));
        break;
    }
    rc = Run(upsert_);
  }
  if (rc == SQLITE_DONE) rc = Run(commit_);
  bool ok = rc == SQLITE_DONE;
  if (!ok) {
    // Read before the rollback, which would replace the message with its own.
    err = sqlite3_errmsg(db_);
    // SQLite ends the transaction itself on some errors, and BEGIN may have failed, so ROLLBACK
    // runs only if a transaction is still open.
    if (!sqlite3_get_autocommit(db_)) Run(rollback_);
  }
  if (durable) {
    std::string ignored;
    Exec("PRAGMA synchronous=NORMAL", ignored);
  }

  if (!ok) {
    // Memory still holds every change; the next commit tries them again.
    if (!commitFailing_) {
      Log::Error("Preference store: cannot save " + std::to_string(pending_.size() + (deleteAllPending_ ? 1 : 0)) +
                 " changes to " + path_ + " (" + err + "); they are kept in memory and saved again later");
    }
    commitFailing_ = true;
    return false;
  }
  if (commitFailing_) Log::Info("Preference store: saving to " + path_ + " works again");
  commitFailing_ = false;
  // Forgotten only now that the commit has succeeded; clearing them earlier would lose the changes
  // of a failed commit.
  pending_.clear();
  deleteAllPending_ = false;
  return true;
}

// ---------------------------------------------------------------------------

namespace {

// Not owned. Whoever attached the store has to attach another or nullptr before destroying it.
PrefStore* attached = nullptr;

// The fallback store is made on first use and lives until the process exits. Attaching a store
// does not copy the fallback's keys into it, and they show up again once it is detached.
PrefStore& Current() {
  static PrefStore memoryStore;
  return attached ? *attached : memoryStore;
}

}  // namespace

void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Current().SetString(key, value); }
void PlayerPrefs::SetInt(const std::string& key, int32_t value) { Current().SetInt(key, value); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Current().SetFloat(key, value); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& def) {
  return Current().GetString(key, def);
}
int32_t PlayerPrefs::GetInt(const std::string& key, int32_t def) { return Current().GetInt(key, def); }
float PlayerPrefs::GetFloat(const std::string& key, float def) { return Current().GetFloat(key, def); }
bool PlayerPrefs::HasKey(const std::string& key) { return Current().HasKey(key); }
void PlayerPrefs::DeleteKey(const std::string& key) { Current().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Current().DeleteAll(); }
void PlayerPrefs::Save() { Current().Save(); }
void PlayerPrefs::Attach(PrefStore* store) { attached = store; }
// Never null, as the memory store stands in when nothing is attached.
PrefStore* PlayerPrefs::Store() { return &Current(); }

}  // namespace lumo
