#include "report_store.hpp"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <limits>

namespace lumo::server {

namespace {

// Finalises a prepared statement on every path out of a scope.
class Statement {
public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
      throw StoreError(std::string("cannot prepare statement: ") + sqlite3_errmsg(db));
    }
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  void bind(int index, const std::string& text) {
    if (sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK) {
      throw StoreError(std::string("cannot bind value: ") + sqlite3_errmsg(db_));
    }
  }
  void bind(int index, std::int64_t n) { sqlite3_bind_int64(stmt_, index, n); }

  // SQLITE_ROW or SQLITE_DONE; anything else throws.
  int step() {
    const int rc = sqlite3_step(stmt_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) throw StoreError(std::string("query failed: ") + sqlite3_errmsg(db_));
    return rc;
  }
  std::string text(int col) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    return p == nullptr ? std::string() : std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col)));
  }
  std::int64_t integer(int col) const { return sqlite3_column_int64(stmt_, col); }

private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players (
  id          INTEGER PRIMARY KEY AUTOINCREMENT,
  issued_at   TEXT NOT NULL,
  os          TEXT NOT NULL DEFAULT '',
  remote_addr TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS reports (
  id          INTEGER PRIMARY KEY AUTOINCREMENT,
  received_at TEXT NOT NULL,
  remote_addr TEXT NOT NULL DEFAULT '',
  data0 TEXT NOT NULL, data1 TEXT NOT NULL, data2 TEXT NOT NULL, data3 TEXT NOT NULL, data4 TEXT NOT NULL,
  data5 TEXT NOT NULL, data6 TEXT NOT NULL, data7 TEXT NOT NULL, data8 TEXT NOT NULL, data9 TEXT NOT NULL,
  _token TEXT NOT NULL, code TEXT NOT NULL, student_id TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS reports_by_student ON reports (student_id, id);
)sql";

}  // namespace

const std::string& StoredReport::field(const std::string& name) const {
  for (std::size_t i = 0; i < kReportFields.size(); ++i) {
    if (name == kReportFields[i]) return fields[i];
  }
  static const std::string none;
  return none;
}

std::string utc_timestamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t secs = std::chrono::system_clock::to_time_t(now);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
  return buf;
}

ReportStore::ReportStore(const std::string& path) : path_(path) {
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    const std::string why = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw StoreError(path + ": cannot open the database: " + why);
  }
  sqlite3_busy_timeout(db_, 5000);
  try {
    // WAL lets readers (the reports page, a sqlite3 shell) look while reports arrive.
    exec("PRAGMA journal_mode=WAL;");
    exec(kSchema);
  } catch (const StoreError& e) {
    sqlite3_close(db_);
    db_ = nullptr;
    throw StoreError(path + ": " + e.what());
  }
}

ReportStore::~ReportStore() { sqlite3_close(db_); }

void ReportStore::exec(const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::string why = err != nullptr ? err : sqlite3_errmsg(db_);
    sqlite3_free(err);
    throw StoreError(why);
  }
}

std::int32_t ReportStore::next_player_id(const std::string& os, const std::string& remote_addr) {
  std::lock_guard<std::mutex> lock(mutex_);
  Statement st(db_, "INSERT INTO players (issued_at, os, remote_addr) VALUES (?1, ?2, ?3)");
  st.bind(1, utc_timestamp());
  st.bind(2, os);
  st.bind(3, remote_addr);
  st.step();
  const sqlite3_int64 id = sqlite3_last_insert_rowid(db_);
  // The app reads the id as a 32-bit signed integer.
  if (id <= 0 || id > std::numeric_limits<std::int32_t>::max()) {
    throw StoreError("player ids are used up (next would be " + std::to_string(id) + ")");
  }
  return static_cast<std::int32_t>(id);
}

std::int64_t ReportStore::save_report(const std::array<std::string, 13>& fields, const std::string& remote_addr) {
  std::lock_guard<std::mutex> lock(mutex_);
  Statement st(db_,
               "INSERT INTO reports (received_at, remote_addr, data0, data1, data2, data3, data4, data5, data6, "
               "data7, data8, data9, _token, code, student_id) "
               "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15)");
  st.bind(1, utc_timestamp());
  st.bind(2, remote_addr);
  for (std::size_t i = 0; i < fields.size(); ++i) st.bind(static_cast<int>(i) + 3, fields[i]);
  st.step();
  return sqlite3_last_insert_rowid(db_);
}

std::vector<StoredReport> ReportStore::reports(bool newest_first, const std::optional<std::string>& student_id,
                                               int limit) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::string sql =
      "SELECT id, received_at, remote_addr, data0, data1, data2, data3, data4, data5, data6, data7, data8, "
      "data9, _token, code, student_id FROM reports";
  if (student_id) sql += " WHERE student_id = ?1";
  sql += newest_first ? " ORDER BY id DESC" : " ORDER BY id ASC";
  sql += " LIMIT " + std::to_string(limit);
  Statement st(db_, sql.c_str());
  if (student_id) st.bind(1, *student_id);
  std::vector<StoredReport> out;
  while (st.step() == SQLITE_ROW) {
    StoredReport r;
    r.id = st.integer(0);
    r.received_at = st.text(1);
    r.remote_addr = st.text(2);
    for (int i = 0; i < 13; ++i) r.fields[static_cast<std::size_t>(i)] = st.text(3 + i);
    out.push_back(std::move(r));
  }
  return out;
}

}  // namespace lumo::server
