/*
 * Reads a JSON document of faults into a table and looks them up by game code or request path.
 * from_json() checks each entry through parse_fault() and throws at the first bad one, so no
 * half-read table comes out. Both kinds of key share one map, and a leading slash tells paths from
 * game codes. Lookups return pointers into that map, so the table must outlive them.
 */
#include "faults.hpp"

#include <cstdlib>
#include <stdexcept>

namespace lumo::server {

namespace {

const char* const kKnownFields[] = {"status", "delay_ms", "drop", "truncate", "body", "content_type"};

std::string field_error(const std::string& key, const std::string& what) {
  return "fault \"" + key + "\": " + what;
}

long long whole_number(const nlohmann::json& v, const std::string& key, const char* field, long long lo,
                       long long hi) {
  // A number written with a fraction, even 3.0, is refused here rather than rounded.
  if (!v.is_number_integer()) {
    throw std::invalid_argument(field_error(key, std::string("\"") + field + "\" must be a whole number"));
  }
  const long long n = v.get<long long>();
  if (n < lo || n > hi) {
    throw std::invalid_argument(field_error(key, std::string("\"") + field + "\" must lie between " +
                                                     std::to_string(lo) + " and " + std::to_string(hi)));
  }
  return n;
}

Fault parse_fault(const std::string& key, const nlohmann::json& v) {
  if (!v.is_object()) throw std::invalid_argument(field_error(key, "must be a JSON object"));
  // Unknown fields are errors, so a misspelt "delay_ms" is reported instead of leaving a fault
  // without its delay.
  for (auto it = v.begin(); it != v.end(); ++it) {
    bool known = false;
    for (const char* f : kKnownFields) known = known || it.key() == f;
    if (!known) throw std::invalid_argument(field_error(key, "unknown field \"" + it.key() + "\""));
  }
  Fault f;
  // The contains() test is required: v is const, and operator[] on a const JSON object must not be
  // given a missing key.
  if (v.contains("status")) f.status = static_cast<int>(whole_number(v["status"], key, "status", 100, 599));
  if (v.contains("delay_ms")) f.delay_ms = static_cast<int>(whole_number(v["delay_ms"], key, "delay_ms", 0, 600000));
  if (v.contains("drop")) {
    if (!v["drop"].is_boolean()) throw std::invalid_argument(field_error(key, "\"drop\" must be true or false"));
    f.drop = v["drop"].get<bool>();
  }
  if (v.contains("truncate")) {
    // Zero is allowed and differs from leaving the field out: the optional is then set and holds
    // 0.
    f.truncate = static_cast<std::size_t>(whole_number(v["truncate"], key, "truncate", 0, 1LL << 40));
  }
  if (v.contains("body")) {
    if (!v["body"].is_string()) throw std::invalid_argument(field_error(key, "\"body\" must be a string"));
    f.body = v["body"].get<std::string>();
  }
  if (v.contains("content_type")) {
    if (!v["content_type"].is_string()) {
      throw std::invalid_argument(field_error(key, "\"content_type\" must be a string"));
    }
    f.content_type = v["content_type"].get<std::string>();
  }
  return f;
}

}  // namespace

// The order is fixed whatever the order in the JSON: status 500 with a delay of 3000 gives "delay
// 3000ms, status 500".
std::string Fault::describe() const {
  std::string out;
  auto add = [&out](const std::string& s) {
    if (!out.empty()) out += ", ";
    out += s;
  };
  if (delay_ms > 0) add("delay " + std::to_string(delay_ms) + "ms");
  if (drop) add("drop");
  if (status) add("status " + std::to_string(*status));
  if (body) add("raw body");
  if (truncate) add("truncate " + std::to_string(*truncate));
  return out.empty() ? "none" : out;
}

FaultTable FaultTable::from_json(const nlohmann::json& doc) {
  if (!doc.is_object()) throw std::invalid_argument("must be a JSON object of faults by game code or path");
  FaultTable t;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (it.key().empty()) throw std::invalid_argument("a fault has an empty key");
    t.by_key_.emplace(it.key(), parse_fault(it.key(), it.value()));
  }
  return t;
}

const Fault* FaultTable::for_game_code(const std::string& game_code) const {
  // A code that is empty or starts with a slash skips the direct match, so a query cannot pick up
  // a path's fault by naming that path as its game code.
  if (auto it = by_key_.find(game_code); it != by_key_.end() && !game_code.empty() && game_code[0] != '/') {
    return &it->second;
  }
  return for_path("/App/Get.php");
}

const Fault* FaultTable::for_path(const std::string& path) const {
  // Keeps a path without its slash from matching a game code's entry.
  if (path.empty() || path[0] != '/') return nullptr;
  auto it = by_key_.find(path);
  return it == by_key_.end() ? nullptr : &it->second;
}

}  // namespace lumo::server
