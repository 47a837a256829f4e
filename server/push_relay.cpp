/*
 * Keeps a queue of JSON messages for each device token in memory and serves the two HTTP paths
 * that fill and empty it. Sending checks a message and appends it to one queue or to all; polling
 * moves a device's queue into the answer. Both handlers share one table under one mutex, and both
 * return false with the response untouched when the path is not theirs.
 */
#include "push_relay.hpp"

#include <deque>
#include <map>
#include <mutex>
#include <string>

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace lumo::server {

namespace {

using nlohmann::json;

const char* const kJson = "application/json";

struct Relay {
  std::mutex mutex;
  std::map<std::string, std::deque<json>> waiting;  // by token
};

Relay& relay() {
  // A function-local static is set up once, on the first call, even when several threads arrive
  // together.
  static Relay r;
  return r;
}

// A registration token is 16 to 64 letters and digits.
bool is_token(const std::string& t) {
  if (t.size() < 16 || t.size() > 64) return false;
  for (char c : t)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  return true;
}

void answer(httplib::Response& res, int status, const json& body) {
  res.status = status;
  res.set_content(body.dump() + "\n", kJson);
}

void queue(std::deque<json>& q, const json& message) {
  // Appended before trimming, so the newest message stays: the 101st pushes out the first.
  q.push_back(message);
  while (q.size() > kPushKept) q.pop_front();
}

}  // namespace

bool serve_push_poll(const httplib::Request& req, httplib::Response& res) {
  if (req.path != "/push/poll") return false;
  if (req.method != "GET") {
    res.set_header("Allow", "GET");
    answer(res, 405, {{"error", "the messages are fetched with GET"}});
    return true;
  }
  const std::string token = req.get_header_value("TOKEN");
  if (!is_token(token)) {
    answer(res, 400, {{"error", "the header TOKEN holds no registration token"}});
    return true;
  }
  json out = json::array();
  {
    Relay& r = relay();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.waiting.find(token);
    if (it == r.waiting.end()) {
      // The limit stops only new tokens; a device already in the table is served even when it is
      // full.
      if (r.waiting.size() >= kPushDevices) {
        answer(res, 503, {{"error", "too many devices registered"}});
        return true;
      }
      r.waiting.emplace(token, std::deque<json>());
    } else {
      // Moved out and cleared under the same lock as the lookup, so two polls with one token
      // cannot both get a message.
      for (json& m : it->second) out.push_back(std::move(m));
      it->second.clear();
    }
  }
  answer(res, 200, {{"messages", out}});
  return true;
}

bool serve_push_send(const httplib::Request& req, httplib::Response& res) {
  if (req.path != "/test/push") return false;
  if (req.method != "POST") {
    res.set_header("Allow", "POST");
    answer(res, 405, {{"error", "a message is posted"}});
    return true;
  }
  const json doc = json::parse(req.body, nullptr, false);
  // Type and presence are tested before each access, as operator[] on a const document must not
  // meet a missing key.
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("to") || !doc["to"].is_string() ||
      !doc.contains("from") || !doc["from"].is_string()) {
    answer(res, 400, {{"error", "a message is a JSON object with the strings \"to\" and \"from\""}});
    return true;
  }
  json message = {{"from", doc["from"]}};
  for (const char* key : {"title", "body"}) {
    if (!doc.contains(key)) continue;
    if (!doc[key].is_string()) {
      answer(res, 400, {{"error", std::string("\"") + key + "\" is not a string"}});
      return true;
    }
    message[key] = doc[key];
  }
  // Passed on as it is, whatever its JSON type.
  if (doc.contains("data")) message["data"] = doc["data"];
  const std::string to = doc["to"].get<std::string>();
  // Stays 0, still with status 200, when the token is malformed or is new while the table is full.
  int queued = 0;
  {
    Relay& r = relay();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Cannot clash with a real token, which has at least 16 characters.
    if (to == "all") {
      for (auto& [token, q] : r.waiting) {
        queue(q, message);
        ++queued;
      }
    } else if (is_token(to) && (r.waiting.contains(to) || r.waiting.size() < kPushDevices)) {
      // A device not heard from yet gets it at its first fetch.
      queue(r.waiting[to], message);
      queued = 1;
    }
  }
  answer(res, 200, {{"queued", queued}});
  return true;
}

}  // namespace lumo::server
