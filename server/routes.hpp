// The server's HTTP surface: which path answers what, faults, the request
// log of the test endpoints and the per-request log line.
#pragma once

#include <httplib.h>

#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pack.hpp"
#include "report_store.hpp"

namespace lumo::server {

struct ServerSettings {
  std::string bind_address = "127.0.0.1";
  int port = 0;  // the real port, once bound
  bool test_endpoints = false;
  std::string reports_key;  // empty: the reports page is for this machine only
};

// Every request received, for "/test/requests". Kept only with
// --test-endpoints.
class RequestLog {
public:
  void add(nlohmann::json entry);
  nlohmann::json snapshot() const;
  void clear();

private:
  mutable std::mutex mutex_;
  std::vector<nlohmann::json> entries_;
};

class ContentServer {
public:
  ContentServer(const ContentPack& pack, ReportStore& store, ServerSettings settings);

  // Registers every route and the request logger on `http`.
  void install(httplib::Server& http);

  // Call once the port is known (with --port 0 it is only known after bind).
  void set_port(int port) { settings_.port = port; }

private:
  void handle(const httplib::Request& req, httplib::Response& res);
  void route(const httplib::Request& req, httplib::Response& res);

  void serve_records(const httplib::Request& req, httplib::Response& res);
  void serve_player_id(const httplib::Request& req, httplib::Response& res);
  void save_report(const httplib::Request& req, httplib::Response& res);
  void serve_reports_page(const httplib::Request& req, httplib::Response& res);
  void serve_file(const httplib::Request& req, httplib::Response& res, const PackFile& file);
  bool serve_test_endpoint(const httplib::Request& req, httplib::Response& res);

  // Applies the fault for this request, if any, after the normal answer has
  // been built. Returns false when the connection was taken over (drop or
  // truncate) and nothing more may be sent.
  bool apply_fault(const httplib::Request& req, httplib::Response& res, const Fault& fault);

  void record_request(const httplib::Request& req);
  std::string base_url(const httplib::Request& req) const;

  const ContentPack& pack_;
  ReportStore& store_;
  ServerSettings settings_;
  RequestLog log_;
};

}  // namespace lumo::server
