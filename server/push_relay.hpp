// The stand-in push service: what a push messaging service does for the app,
// small enough to run on this machine. A device fetches the messages waiting
// for it with "GET /push/poll", its registration token in the header "TOKEN"
// (never in the address, and shown as "(redacted)" in the test request log);
// its first fetch registers it. The operator's side, "POST /test/push" (with
// --test-endpoints, to this machine only), takes one message as JSON,
// {"to": TOKEN or "all", "from": "...", "title": "...", "body": "...",
// "data": {...}}, and answers {"queued": devices it was queued for}.
// Messages wait in memory, at most kPushKept per device (kPushDevices devices), oldest dropped first;
// a fetch hands each out once, in the order sent.
#pragma once

#include <cstddef>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace lumo::server {

constexpr std::size_t kPushKept = 100;
constexpr std::size_t kPushDevices = 10000;

// "/push/poll": true when it answered.
bool serve_push_poll(const httplib::Request& req, httplib::Response& res);
// "/test/push": true when it answered.
bool serve_push_send(const httplib::Request& req, httplib::Response& res);

}  // namespace lumo::server
