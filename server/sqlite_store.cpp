// The SQLite backend: one file, in WAL mode so that the reports page reads
// while reports arrive. The writer connection belongs to the group-commit
// thread; readers have a connection of their own.
#include <sqlite3.h>

#include <limits>
#include <mutex>

#include "group_commit.hpp"
#include "report_store.hpp"
#include "text_util.hpp"

namespace lumo::server {

namespace {

// Owns one prepared statement from construction to finalize. It can't be copied, since two owners
// would finalize the same handle twice. The connection has to outlive it, which is why close_all()
// drops the statements before it closes the connections.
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
    // SQLITE_TRANSIENT makes SQLite take its own copy during the call. set_child_name() needs
    // this: it binds the temporary returned by valid_utf8(), which is gone before step() runs.
    if (sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK) {
      throw StoreError(std::string("cannot bind value: ") + sqlite3_errmsg(db_));
    }
  }
  void bind(int index, std::int64_t n) { sqlite3_bind_int64(stmt_, index, n); }
  void bind_null(int index) { sqlite3_bind_null(stmt_, index); }

  // SQLITE_ROW or SQLITE_DONE; anything else throws.
  int step() {
    const int rc = sqlite3_step(stmt_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) throw StoreError(std::string("query failed: ") + sqlite3_errmsg(db_));
    return rc;
  }
  void reset() {
    // The return code is left alone because sqlite3_reset only repeats the error of the last step,
    // which step() has already thrown. Clearing the bindings keeps a value of the previous job
    // from reaching the next one.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  std::string text(int col) const {
    // NULL comes back as an empty string, so rows without a report id or origin read as empty
    // fields. The text is fetched before its byte count, since fetching may convert the value;
    // using the count keeps embedded NULs.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    return p == nullptr ? std::string() : std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col)));
  }
  std::int64_t integer(int col) const { return sqlite3_column_int64(stmt_, col); }

private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

// Run at every start, so each statement has to do nothing on a file that already has the table or
// index. The origin columns are not named here: the constructor adds them, to new files as well as
// old ones.
std::string schema() {
  return "CREATE TABLE IF NOT EXISTS players (\n"
         "  id          INTEGER PRIMARY KEY AUTOINCREMENT,\n"
         "  issued_at   TEXT NOT NULL,\n"
         "  os          TEXT NOT NULL DEFAULT '',\n"
         "  remote_addr TEXT NOT NULL DEFAULT ''\n"
         ");\n"
         "CREATE TABLE IF NOT EXISTS reports (\n"
         "  id          INTEGER PRIMARY KEY AUTOINCREMENT,\n"
         "  received_at TEXT NOT NULL,\n"
         "  remote_addr TEXT NOT NULL DEFAULT '',\n  " +
         report_columns(" TEXT NOT NULL") +
         ",\n  report_id   TEXT\n);\n"
         "CREATE INDEX IF NOT EXISTS reports_by_student ON reports (student_id, id);\n";
}

// A report is stored once per report id (NULL, for reports sent without
// one, never collides). Stores made before report ids get the column; their
// rows keep NULL and read as before.
const char* const kReportIdIndex = "CREATE UNIQUE INDEX IF NOT EXISTS reports_by_report_id ON reports (report_id);";

const char* const kChildrenTable =
    "CREATE TABLE IF NOT EXISTS children (player_id TEXT PRIMARY KEY, name TEXT NOT NULL);";

// Runs SQL that takes no values and returns no rows of interest. The message belongs to SQLite, so
// it is copied before being freed.
void exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::string why = err != nullptr ? err : sqlite3_errmsg(db);
    sqlite3_free(err);
    throw StoreError(why);
  }
}

// SQLITE_OPEN_NOMUTEX leaves locking to the caller: two threads must not use one connection at the
// same time. A failed open can still return a handle, which holds the error text and has to be
// closed after that text is copied.
sqlite3* open_connection(const std::string& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    const std::string why = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    throw StoreError(path + ": cannot open the database: " + why);
  }
  // Waits up to 5000 ms for a lock held by another connection before failing. It matters within
  // this class too, because commit() and set_child_name() write through different connections.
  sqlite3_busy_timeout(db, 5000);
  return db;
}

// The table name is pasted into the SQL, so pass only fixed names. Column 1 of each table_info row
// is the column's name.
bool has_column(sqlite3* db, const char* table, const char* column) {
  Statement st(db, (std::string("PRAGMA table_info(") + table + ")").c_str());
  while (st.step() == SQLITE_ROW) {
    if (st.text(1) == column) return true;
  }
  return false;
}

// The constructor brings the file to the current layout, prepares the statements and only then
// starts the base class, which hands batches to commit(). Child names take another way: they are
// written at once through reader_, outside the batches.
class SqliteStore final : public GroupCommitStore {
public:
  explicit SqliteStore(const std::string& path) : path_(path) {
    writer_ = open_connection(path);
    try {
      exec(writer_, "PRAGMA journal_mode=WAL;");
      // Every commit is on disk before its requests are answered.
      exec(writer_, "PRAGMA synchronous=FULL;");
      exec(writer_, schema().c_str());
      // The column has to exist before the index on it is created, and the unique index before
      // add_report is prepared, because ON CONFLICT (report_id) is refused without a matching
      // unique constraint.
      if (!has_column(writer_, "reports", "report_id")) exec(writer_, "ALTER TABLE reports ADD COLUMN report_id TEXT;");
      exec(writer_, kReportIdIndex);
      exec(writer_, kChildrenTable);
      // Stores made before the origin fields get their columns; old rows read them empty.
      for (const char* column : kOriginFields) {
        if (!has_column(writer_, "reports", column))
          exec(writer_, (std::string("ALTER TABLE reports ADD COLUMN ") + column + " TEXT;").c_str());
      }
      reader_ = open_connection(path);
      add_player_ = std::make_unique<Statement>(writer_,
                                                "INSERT INTO players (issued_at, os, remote_addr) VALUES (?1, ?2, ?3)");
      // The 21 placeholders are the time, the address, 13 form fields, the report id and 5 origin
      // fields. Changing a column list means changing this number, the indexes in commit() and the
      // columns read in reports().
      const std::string add_report = "INSERT INTO reports (received_at, remote_addr, " + report_columns() +
                                     ", report_id, " + origin_columns() + ") VALUES (" + placeholders("?", 21) +
                                     ") ON CONFLICT (report_id) DO NOTHING";
      add_report_ = std::make_unique<Statement>(writer_, add_report.c_str());
      find_report_ = std::make_unique<Statement>(writer_, "SELECT id FROM reports WHERE report_id = ?1");
    } catch (const StoreError& e) {
      // The destructor does not run for an object whose constructor threw, so the connections are
      // closed here.
      close_all();
      throw StoreError(path + ": " + e.what());
    }
    start(1024);
  }

  ~SqliteStore() override {
    // Stops the base class while the writer and its statements still exist; its own destructor
    // would run too late for that.
    stop();
    close_all();
  }

  std::vector<StoredReport> reports(bool newest_first, const std::optional<std::string>& student_id,
                                    int limit) override {
    std::lock_guard<std::mutex> lock(read_mutex_);
    std::string sql = "SELECT id, received_at, remote_addr, " + report_columns() + ", report_id, " + origin_columns() + " FROM reports";
    if (student_id) sql += " WHERE student_id = ?1";
    sql += newest_first ? " ORDER BY id DESC" : " ORDER BY id ASC";
    sql += " LIMIT " + std::to_string(limit);
    Statement st(reader_, sql.c_str());
    if (student_id) st.bind(1, *student_id);
    std::vector<StoredReport> out;
    while (st.step() == SQLITE_ROW) {
      StoredReport r;
      r.id = st.integer(0);
      r.received_at = st.text(1);
      r.remote_addr = st.text(2);
      // Columns 3 to 15 are the form fields, 16 the report id and 17 to 21 the origin fields, in
      // the order of the SELECT above.
      for (int i = 0; i < 13; ++i) r.fields[static_cast<std::size_t>(i)] = st.text(3 + i);
      r.report_id = st.text(16);
      for (int i = 0; i < 5; ++i) r.origin[static_cast<std::size_t>(i)] = st.text(17 + i);
      out.push_back(std::move(r));
    }
    return out;
  }

  // An empty name removes the entry; any other name inserts it or replaces the old one.
  void set_child_name(const std::string& player_id, const std::string& name) override {
    std::lock_guard<std::mutex> lock(read_mutex_);
    Statement st(reader_, name.empty() ? "DELETE FROM children WHERE player_id = ?1"
                                       : "INSERT INTO children (player_id, name) VALUES (?1, ?2) "
                                         "ON CONFLICT (player_id) DO UPDATE SET name = excluded.name");
    st.bind(1, valid_utf8(player_id));
    if (!name.empty()) st.bind(2, valid_utf8(name));
    if (st.step() != SQLITE_DONE) throw StoreError(std::string("the name could not be stored: ") + sqlite3_errmsg(reader_));
  }

  std::map<std::string, std::string> child_names() override {
    std::lock_guard<std::mutex> lock(read_mutex_);
    Statement st(reader_, "SELECT player_id, name FROM children");
    std::map<std::string, std::string> out;
    while (st.step() == SQLITE_ROW) out[st.text(0)] = st.text(1);
    return out;
  }

  std::string describe() const override { return path_; }

private:
  // Stores the whole batch in one transaction and writes each outcome into its job. If it throws,
  // nothing of the batch is stored, even for jobs that were already given an id.
  void commit(const std::vector<WriteJob*>& batch) override {
    // Takes the write lock at the start, so waiting for another writer happens here and not
    // halfway through the batch.
    exec(writer_, "BEGIN IMMEDIATE");
    try {
      for (WriteJob* job : batch) {
        if (job->kind == WriteJob::Kind::player) {
          Statement& st = *add_player_;
          st.reset();
          st.bind(1, job->at);
          st.bind(2, *job->os);
          st.bind(3, job->remote_addr);
          st.step();
          job->id = sqlite3_last_insert_rowid(writer_);
          // The app reads the id as a 32-bit signed integer.
          if (job->id <= 0 || job->id > std::numeric_limits<std::int32_t>::max()) {
            job->error = "player ids are used up (next would be " + std::to_string(job->id) + ")";
          }
        } else {
          Statement& st = *add_report_;
          st.reset();
          st.bind(1, job->at);
          st.bind(2, job->remote_addr);
          // Bind indexes start at 1, and the time and address take 1 and 2, so field 0 goes to ?3
          // and field 12 to ?15.
          for (std::size_t i = 0; i < job->fields->size(); ++i) st.bind(static_cast<int>(i) + 3, (*job->fields)[i]);
          const bool has_id = job->report_id != nullptr && !job->report_id->empty();
          if (has_id) {
            st.bind(16, *job->report_id);
          } else {
            st.bind_null(16);
          }
          for (std::size_t i = 0; i < kOriginFields.size(); ++i) {
            const std::string& v = (*job->origin)[i];
            if (v.empty()) {
              st.bind_null(static_cast<int>(i) + 17);
            } else {
              st.bind(static_cast<int>(i) + 17, v);
            }
          }
          st.step();
          // DO NOTHING inserts no row and leaves the last rowid at an older value, so the change
          // count has to be checked before that id is used.
          if (sqlite3_changes(writer_) == 1) {
            job->id = sqlite3_last_insert_rowid(writer_);
          } else {
            // Stored before (or earlier in this batch): the same id again.
            Statement& find = *find_report_;
            find.reset();
            find.bind(1, *job->report_id);
            const bool found = find.step() == SQLITE_ROW;
            job->id = found ? find.integer(0) : 0;
            // Done with it: a statement left on a row would hold its read snapshot past the commit.
            find.reset();
            if (!found) throw StoreError("a report id neither stored nor new");
            job->repeat = true;
          }
        }
      }
      exec(writer_, "COMMIT");
    } catch (const StoreError&) {
      // Called directly and not through exec(), so that a failing rollback can't replace the error
      // being rethrown.
      sqlite3_exec(writer_, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  }

  void close_all() {
    // Statements go first, since sqlite3_close refuses a connection that still has some. Closing a
    // null handle does nothing, so this also works after a half-finished constructor.
    add_player_.reset();
    add_report_.reset();
    find_report_.reset();
    sqlite3_close(reader_);
    sqlite3_close(writer_);
    reader_ = writer_ = nullptr;
  }

  std::string path_;
  sqlite3* writer_ = nullptr;
  sqlite3* reader_ = nullptr;
  // Held for every use of reader_, which has no locking of its own.
  std::mutex read_mutex_;
  std::unique_ptr<Statement> add_player_;
  std::unique_ptr<Statement> add_report_;
  std::unique_ptr<Statement> find_report_;
};

}  // namespace

std::unique_ptr<ReportStore> open_sqlite_store(const std::string& path) { return std::make_unique<SqliteStore>(path); }

}  // namespace lumo::server
