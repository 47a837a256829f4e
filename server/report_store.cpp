/*
 * Holds the parts of the store that do not depend on a backend: looking up a field by name,
 * checking report ids, stamping the time, building column and placeholder lists for SQL, and
 * choosing the backend from the form of `where`.
 */
#include "report_store.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace lumo::server {

// An unknown name gives a static empty string, so the returned reference is valid in that case as
// well.
const std::string& StoredReport::field(const std::string& name) const {
  for (std::size_t i = 0; i < kReportFields.size(); ++i) {
    if (name == kReportFields[i]) return fields[i];
  }
  static const std::string none;
  return none;
}

bool is_valid_report_id(std::string_view id) {
  if (id.empty() || id.size() > kReportIdMaxBytes) return false;
  for (const char c : id) {
    const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::string utc_timestamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t secs = std::chrono::system_clock::to_time_t(now);
  // Taken from the same `now` as the seconds, so the two parts cannot disagree across a second's
  // turn.
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
  return buf;
}

// `each` is appended directly and must bring its own space: " TEXT" gives "data0 TEXT, data1 TEXT,
// ...".
std::string report_columns(const char* each) {
  std::string out;
  for (const char* f : kReportFields) {
    if (!out.empty()) out += ", ";
    out += f;
    out += each;
  }
  return out;
}

std::string origin_columns(const char* each) {
  std::string out;
  for (const char* f : kOriginFields) {
    if (!out.empty()) out += ", ";
    out += f;
    out += each;
  }
  return out;
}

// Numbering starts at 1: "$" and 3 give "$1, $2, $3".
std::string placeholders(const char* prefix, int n) {
  std::string out;
  for (int i = 1; i <= n; ++i) {
    if (i > 1) out += ", ";
    out += prefix + std::to_string(i);
  }
  return out;
}

bool is_postgres_url(const std::string& where) {
  // rfind from position 0 tests the start of the string only.
  return where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0;
}

std::unique_ptr<ReportStore> open_report_store(const std::string& where) {
  return is_postgres_url(where) ? open_postgres_store(where) : open_sqlite_store(where);
}

}  // namespace lumo::server
