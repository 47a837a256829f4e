// Faults a pack can ask for, so that tests and demos can see how the app
// copes with a server that misbehaves. A pack without faults.json gets a
// well-behaved server.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace lumo::server {

// One entry of faults.json. Everything is optional; an empty fault changes
// nothing.
struct Fault {
  std::optional<int> status;          // replaces the HTTP status
  int delay_ms = 0;                   // wait before answering
  bool drop = false;                  // close the connection without answering
  std::optional<std::size_t> truncate;  // send only this many body bytes, then close
  std::optional<std::string> body;    // serve this text instead of the normal body
  std::optional<std::string> content_type;  // with `body`: its content type

  // Short human text for the request log line, e.g. "status 500, delay 3000ms".
  std::string describe() const;
};

// Faults by game code ("AppData-006") or by request path ("/media/x.mp3").
class FaultTable {
public:
  // Parses the faults.json document. Throws std::invalid_argument with a
  // message that names the offending key or field.
  static FaultTable from_json(const nlohmann::json& doc);

  // The fault for a record query of `game_code`, falling back to one on the
  // path "/App/Get.php".
  const Fault* for_game_code(const std::string& game_code) const;
  // The fault on an exact request path.
  const Fault* for_path(const std::string& path) const;

  std::size_t size() const { return by_key_.size(); }

private:
  std::map<std::string, Fault> by_key_;
};

}  // namespace lumo::server
