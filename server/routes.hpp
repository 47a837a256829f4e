// The server's HTTP surface: which path answers what, faults, the request
// log of the test endpoints and the per-request log line. Requests reach it
// whole from the connection layer (http_front.hpp); the HTTP library reads
// each one from memory and writes the answer back into the exchange.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "compression.hpp"
#include "http_front.hpp"
#include "log_sink.hpp"
#include "pack.hpp"
#include "report_form.hpp"
#include "report_store.hpp"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace lumo::server {

struct ByteRange;

struct ServerSettings {
  std::string bind_address = "127.0.0.1";
  int port = 0;  // the real port, once bound
  bool test_endpoints = false;
  std::string reports_key;  // empty: the reports page is for this machine only
  // What the pack's {{BASE}} stands for (a CDN, a proxy's public address);
  // empty: this server's own address.
  std::string public_base;
  std::size_t report_body_limit = 64 * 1024;  // a report form is a few kB
  std::size_t body_limit = 8 * 1024;          // every other route takes no body to speak of
  FormLimits form;
};

// Every request received, for "/test/requests". Kept only with
// --test-endpoints, and bounded: the oldest entries go first.
class RequestLog {
public:
  void add(nlohmann::json entry, std::size_t weight);
  std::string dump() const;
  void clear();

private:
  mutable std::mutex mutex_;
  std::deque<std::pair<nlohmann::json, std::size_t>> entries_;
  std::size_t weight_ = 0;
};

class ContentServer : public RequestHandler {
public:
  ContentServer(const ContentPack& pack, ReportStore& store, ServerSettings settings, LogSink& log);
  ~ContentServer() override;

  RoutePlan plan(const RequestHead& head) override;
  void serve(Exchange& ex) override;

  // Call once the port is known (with --port 0 it is only known after bind).
  void set_port(int port) { settings_.port = port; }

  // Waits for background compression (tests and fuzzers).
  void drain() { compressed_.drain(); }

private:
  class Engine;

  void handle(const httplib::Request& req, httplib::Response& res);
  void route(const httplib::Request& req, httplib::Response& res);

  void serve_records(const httplib::Request& req, httplib::Response& res);
  void serve_player_id(const httplib::Request& req, httplib::Response& res);
  void save_report(const httplib::Request& req, httplib::Response& res);
  void serve_reports_page(const httplib::Request& req, httplib::Response& res);
  void serve_file(const httplib::Request& req, httplib::Response& res, const PackFile& file);
  bool serve_test_endpoint(const httplib::Request& req, httplib::Response& res);
  void apply_fault(const httplib::Request& req, httplib::Response& res, const Fault& fault);

  // Answers with a body that stays where it is (see Exchange::body_ref),
  // compressed when the client takes it and it is worth it.
  void send_shared(const httplib::Request& req, httplib::Response& res, std::shared_ptr<const std::string> body,
                   const std::string& type);
  // `text` with {{BASE}} replaced, made once per base.
  std::shared_ptr<const std::string> rendered(const std::string& text, const std::string& base);

  // A GET or HEAD of a pack answer (a record list, the settings, a file, the
  // home page) with nothing special about it (no fault, no range) is
  // answered here, without the HTTP library: one head written at once and
  // the body by reference. False when the library has to answer.
  bool serve_static(Exchange& ex);
  // The 206 or 416 answer of a GET with one byte range of a pack answer.
  bool serve_range(Exchange& ex, const std::shared_ptr<const std::string>& body, const std::string& type,
                   const ByteRange& range);

  void record_request(const Exchange& ex, const std::string& method, const std::string& path, std::string_view query,
                      const std::string* lumo, const std::string* body);
  std::string base_url(const std::string& local_addr) const;

  const ContentPack& pack_;
  ReportStore& store_;
  ServerSettings settings_;
  LogSink& log_;
  RequestLog requests_;
  CompressedCache compressed_;
  std::shared_ptr<const std::string> home_page_;
  std::shared_mutex rendered_mutex_;
  std::map<std::pair<const std::string*, std::string>, std::shared_ptr<const std::string>> rendered_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace lumo::server
