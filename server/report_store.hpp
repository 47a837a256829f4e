// What the server keeps: the player-id sequence and the performance
// reports. One interface, two backends: an SQLite file (the default, for one
// server on one machine) and PostgreSQL (for several stateless server
// processes on one database). Every value from a request is bound as a
// statement parameter.
//
// Writes are committed in groups: the requests that arrive while one commit
// is being made share the next one, and each request is answered only once
// its commit is durable.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lumo::server {

class StoreError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The thirteen fields of a performance report, in the order the app sends them.
inline constexpr std::array<const char*, 13> kReportFields = {
    "data0", "data1", "data2", "data3", "data4", "data5", "data6",
    "data7", "data8", "data9", "_token", "code", "student_id"};

using ReportFields = std::array<std::string, 13>;  // by kReportFields

// The field of our own after the thirteen: an id the device gives each
// report (128 random bits as 32 hexadecimal digits). A report is stored once
// per id; sending it again (after an answer that was lost) stores nothing and
// gets the same confirmation. Reports without one (older apps) are stored
// each time they arrive.
inline constexpr const char* kReportIdField = "report_id";
inline constexpr std::size_t kReportIdMaxBytes = 64;
// Whether `id` may be a report id: 1 to kReportIdMaxBytes letters, digits, '-' or '_'.
bool is_valid_report_id(std::string_view id);

// Fields of our own after the report id, which say who played what: the
// installation's player id, the game (its scene name), the letter, picture
// or story it was played on, the app's version and the device's time at the
// game's end (ISO 8601 with its offset). Each is its own column; a report
// sent without them (an older app) stores NULL there and reads them empty.
inline constexpr std::array<const char*, 5> kOriginFields = {"player_id", "game", "played_on", "app_version",
                                                             "ended_at"};
using OriginFields = std::array<std::string, 5>;  // by kOriginFields
// The origin columns, "player_id, game, ...", with `each` after every name.
std::string origin_columns(const char* each = "");

struct SavedReport {
  std::int64_t id = 0;
  bool repeat = false;  // the report id was already stored: nothing new was written
};

struct StoredReport {
  std::int64_t id = 0;
  std::string received_at;  // UTC, ISO 8601 with milliseconds
  std::string remote_addr;
  std::string report_id;  // empty for a report sent without one
  ReportFields fields;
  OriginFields origin;  // empty texts for a report sent without them

  const std::string& field(const std::string& name) const;
};

class ReportStore {
public:
  virtual ~ReportStore() = default;

  // Hands out the next player id; ids are never reused, also across restarts
  // and between server processes sharing a database.
  virtual std::int32_t next_player_id(const std::string& os, const std::string& remote_addr) = 0;

  // Stores one report and returns once it is durable. With a report id
  // (is_valid_report_id) a report already stored under it is not stored
  // again: the answer is that report's id, marked as a repeat.
  virtual SavedReport save_report(const ReportFields& fields, const std::string& remote_addr,
                                  const std::string& report_id = {}, const OriginFields& origin = {}) = 0;

  // Reports, newest first (or oldest first), optionally of one student id.
  virtual std::vector<StoredReport> reports(bool newest_first, const std::optional<std::string>& student_id = {},
                                            int limit = 5000) = 0;

  // The names grown-ups gave children on the reports page, by player id
  // (the app never sends one). An empty name removes the child's name.
  virtual void set_child_name(const std::string& player_id, const std::string& name) = 0;
  virtual std::map<std::string, std::string> child_names() = 0;

  // Where the store is, for the start-up line (never a password).
  virtual std::string describe() const = 0;
};

// `where` is an SQLite file path, or a "postgresql://" (or "postgres://")
// connection URL. Throws StoreError naming the store when it cannot be
// opened or is not this server's database.
std::unique_ptr<ReportStore> open_report_store(const std::string& where);

bool is_postgres_url(const std::string& where);

std::unique_ptr<ReportStore> open_sqlite_store(const std::string& path);
std::unique_ptr<ReportStore> open_postgres_store(const std::string& url);

// The report table's field columns, "data0, data1, ..., student_id", with
// `each` after every name (a column type, in a table definition).
std::string report_columns(const char* each = "");
// "P1, P2, ..., Pn": the placeholders of a statement with n parameters,
// `prefix` being "?" (SQLite) or "$" (PostgreSQL).
std::string placeholders(const char* prefix, int n);

// Current time as "2024-05-01T12:34:56.789Z".
std::string utc_timestamp();

}  // namespace lumo::server
