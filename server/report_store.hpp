// The server's SQLite file: the player-id counter and the performance reports.
// One connection, serialised by a mutex; every value from a request is bound
// as a statement parameter.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;

namespace lumo::server {

class StoreError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The thirteen fields of a performance report, in the order the app sends them.
inline constexpr std::array<const char*, 13> kReportFields = {
    "data0", "data1", "data2", "data3", "data4", "data5", "data6",
    "data7", "data8", "data9", "_token", "code", "student_id"};

struct StoredReport {
  std::int64_t id = 0;
  std::string received_at;  // UTC, ISO 8601 with milliseconds
  std::string remote_addr;
  std::array<std::string, 13> fields;  // by kReportFields

  const std::string& field(const std::string& name) const;
};

class ReportStore {
public:
  // Opens (or creates) the store. Throws StoreError naming the file when it
  // cannot be opened or is not this server's database.
  explicit ReportStore(const std::string& path);
  ~ReportStore();
  ReportStore(const ReportStore&) = delete;
  ReportStore& operator=(const ReportStore&) = delete;

  // Hands out the next player id; ids are never reused, also across restarts.
  std::int32_t next_player_id(const std::string& os, const std::string& remote_addr);

  // Stores one report; returns its row id.
  std::int64_t save_report(const std::array<std::string, 13>& fields, const std::string& remote_addr);

  // Reports, newest first (or oldest first), optionally of one student id.
  std::vector<StoredReport> reports(bool newest_first, const std::optional<std::string>& student_id = {},
                                    int limit = 5000) const;

  const std::string& path() const { return path_; }

private:
  void exec(const char* sql);

  std::string path_;
  sqlite3* db_ = nullptr;
  mutable std::mutex mutex_;
};

// Current time as "2024-05-01T12:34:56.789Z".
std::string utc_timestamp();

}  // namespace lumo::server
