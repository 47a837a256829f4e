#include "faults.hpp"

#include <dirent.h>
#include <netdb.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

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
  for (auto it = v.begin(); it != v.end(); ++it) {
    bool known = false;
    for (const char* f : kKnownFields) known = known || it.key() == f;
    if (!known) throw std::invalid_argument(field_error(key, "unknown field \"" + it.key() + "\""));
  }
  Fault f;
  if (v.contains("status")) f.status = static_cast<int>(whole_number(v["status"], key, "status", 100, 599));
  if (v.contains("delay_ms")) f.delay_ms = static_cast<int>(whole_number(v["delay_ms"], key, "delay_ms", 0, 600000));
  if (v.contains("drop")) {
    if (!v["drop"].is_boolean()) throw std::invalid_argument(field_error(key, "\"drop\" must be true or false"));
    f.drop = v["drop"].get<bool>();
  }
  if (v.contains("truncate")) {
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

std::string numeric_host(const sockaddr* sa, socklen_t len, int& port) {
  char host[NI_MAXHOST];
  char serv[NI_MAXSERV];
  if (getnameinfo(sa, len, host, sizeof host, serv, sizeof serv, NI_NUMERICHOST | NI_NUMERICSERV) != 0) {
    port = -1;
    return {};
  }
  port = std::atoi(serv);
  return host;
}

// The socket of the connection that carried `req`: the one whose two ends
// are the request's local and remote address. The HTTP library does not hand
// its sockets to handlers, but each connection's 4-tuple is unique.
int find_connection_socket(const httplib::Request& req) {
  DIR* dir = opendir("/proc/self/fd");
  if (dir == nullptr) return -1;
  int found = -1;
  while (dirent* e = readdir(dir)) {
    char* end = nullptr;
    const long fd = std::strtol(e->d_name, &end, 10);
    if (end == e->d_name || *end != '\0' || fd == dirfd(dir)) continue;
    struct stat st {};
    if (fstat(static_cast<int>(fd), &st) != 0 || !S_ISSOCK(st.st_mode)) continue;
    sockaddr_storage peer{};
    socklen_t peer_len = sizeof peer;
    if (getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &peer_len) != 0) continue;
    sockaddr_storage local{};
    socklen_t local_len = sizeof local;
    if (getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &local_len) != 0) continue;
    int peer_port = -1;
    int local_port = -1;
    const std::string peer_host = numeric_host(reinterpret_cast<sockaddr*>(&peer), peer_len, peer_port);
    const std::string local_host = numeric_host(reinterpret_cast<sockaddr*>(&local), local_len, local_port);
    if (peer_port == req.remote_port && local_port == req.local_port && peer_host == req.remote_addr &&
        local_host == req.local_addr) {
      found = static_cast<int>(fd);
      break;
    }
  }
  closedir(dir);
  return found;
}

const char* reason_phrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
  }
}

bool send_all(int fd, const char* data, std::size_t n) {
  while (n > 0) {
    const ssize_t sent = ::send(fd, data, n, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    data += sent;
    n -= static_cast<std::size_t>(sent);
  }
  return true;
}

}  // namespace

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
  if (auto it = by_key_.find(game_code); it != by_key_.end() && !game_code.empty() && game_code[0] != '/') {
    return &it->second;
  }
  return for_path("/App/Get.php");
}

const Fault* FaultTable::for_path(const std::string& path) const {
  if (path.empty() || path[0] != '/') return nullptr;
  auto it = by_key_.find(path);
  return it == by_key_.end() ? nullptr : &it->second;
}

bool drop_connection(const httplib::Request& req) {
  const int fd = find_connection_socket(req);
  if (fd < 0) return false;
  // The library closes the descriptor itself once its own write fails.
  ::shutdown(fd, SHUT_RDWR);
  return true;
}

bool send_truncated(const httplib::Request& req, int status, const std::string& content_type,
                    const std::string& body, std::size_t keep) {
  const int fd = find_connection_socket(req);
  if (fd < 0) return false;
  std::string head = "HTTP/1.1 " + std::to_string(status) + " " + reason_phrase(status) +
                     "\r\nContent-Type: " + content_type + "\r\nContent-Length: " + std::to_string(body.size()) +
                     "\r\nConnection: close\r\n\r\n";
  bool ok = send_all(fd, head.data(), head.size());
  if (ok && req.method != "HEAD") ok = send_all(fd, body.data(), std::min(keep, body.size()));
  ::shutdown(fd, SHUT_RDWR);
  return ok;
}

}  // namespace lumo::server
