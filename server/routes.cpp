#include "routes.hpp"

#include <strings.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

#include "reports_page.hpp"

using nlohmann::json;

namespace lumo::server {

namespace {

constexpr std::size_t kRequestLogLimit = 100000;
const char* const kJson = "application/json";
const char* const kText = "text/plain; charset=utf-8";
const char* const kHtml = "text/html; charset=utf-8";

// Per-connection-thread state between the routing hooks and the log line:
// the library runs pre-routing, the handler and the logger of one request on
// the same worker thread.
thread_local std::chrono::steady_clock::time_point t_started;
thread_local std::string t_note;
thread_local const char* t_taken_over = nullptr;  // "dropped" or "truncated"

void note(const std::string& s) {
  if (!t_note.empty()) t_note += "; ";
  t_note += s;
}

std::string raw_query(const httplib::Request& req) {
  const auto q = req.target.find('?');
  return q == std::string::npos ? std::string() : req.target.substr(q + 1);
}

bool is_wildcard(const std::string& addr) { return addr.empty() || addr == "0.0.0.0" || addr == "::"; }

void plain(httplib::Response& res, int status, const std::string& text) {
  res.status = status;
  res.set_content(text + "\n", kText);
}

const char* const kHomePage =
    "<!DOCTYPE html>\n<html lang=\"ar\" dir=\"rtl\"><head><meta charset=\"utf-8\"><title>عالم لومو</title></head>"
    "<body><h1>عالم لومو</h1><p>خادم المحتوى يعمل.</p><p><a href=\"/reports\">تقارير الأداء</a></p></body></html>\n";

}  // namespace

void RequestLog::add(json entry) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (entries_.size() >= kRequestLogLimit) entries_.erase(entries_.begin());
  entries_.push_back(std::move(entry));
}

json RequestLog::snapshot() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return json(entries_);
}

void RequestLog::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  entries_.clear();
}

ContentServer::ContentServer(const ContentPack& pack, ReportStore& store, ServerSettings settings)
    : pack_(pack), store_(store), settings_(std::move(settings)) {}

void ContentServer::install(httplib::Server& http) {
  http.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
    t_started = std::chrono::steady_clock::now();
    t_note.clear();
    t_taken_over = nullptr;
    return httplib::Server::HandlerResponse::Unhandled;
  });
  auto handler = [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); };
  http.Get(".*", handler);
  http.Post(".*", handler);
  http.Put(".*", handler);
  http.Patch(".*", handler);
  http.Delete(".*", handler);
  http.Options(".*", handler);
  http.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
    std::string what = "unknown error";
    try {
      std::rethrow_exception(ep);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    note("error: " + what);
    plain(res, 500, "internal error");
  });
  http.set_logger([](const httplib::Request& req, const httplib::Response& res) {
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t_started).count();
    std::string line =
        req.method + " " + req.target + " " + (t_taken_over != nullptr ? t_taken_over : std::to_string(res.status));
    char dur[32];
    std::snprintf(dur, sizeof dur, " %.1fms", ms);
    line += dur;
    if (!t_note.empty()) line += " (" + t_note + ")";
    line += "\n";
    std::cerr << line << std::flush;
    t_note.clear();
    t_taken_over = nullptr;
  });
}

std::string ContentServer::base_url(const httplib::Request& req) const {
  std::string host = is_wildcard(settings_.bind_address) ? req.local_addr : settings_.bind_address;
  if (host.find(':') != std::string::npos) host = "[" + host + "]";
  return "http://" + host + ":" + std::to_string(settings_.port);
}

void ContentServer::record_request(const httplib::Request& req) {
  json entry;
  entry["time"] = utc_timestamp();
  entry["method"] = req.method;
  entry["path"] = req.path;
  entry["query"] = raw_query(req);
  if (req.has_param("lumo")) entry["lumo"] = req.get_param_value("lumo");
  entry["remote_addr"] = req.remote_addr;
  json headers = json::object();
  for (const auto& [name, value] : req.headers) {
    // The library files the connection's addresses among the headers.
    if (name == "LOCAL_ADDR" || name == "LOCAL_PORT" || name == "REMOTE_ADDR" || name == "REMOTE_PORT") continue;
    // Never keep a credential, not even in the test log.
    const std::string shown = strcasecmp(name.c_str(), "Authorization") == 0 ? "(redacted)" : value;
    if (headers.contains(name)) {
      headers[name] = headers[name].get<std::string>() + ", " + shown;
    } else {
      headers[name] = shown;
    }
  }
  entry["headers"] = std::move(headers);
  if (req.method == "POST") {
    json form = json::object();
    if (req.is_multipart_form_data()) {
      for (const auto& [name, part] : req.files) form[name] = part.content;
    } else {
      for (const auto& [name, value] : req.params) form[name] = value;
    }
    entry["form"] = std::move(form);
  }
  log_.add(std::move(entry));
}

void ContentServer::handle(const httplib::Request& req, httplib::Response& res) {
  const bool test_path = settings_.test_endpoints && req.path.rfind("/test/", 0) == 0;
  if (settings_.test_endpoints && !test_path) record_request(req);
  if (!is_clean_request_path(req.path)) {
    note("refused path");
    plain(res, 400, "bad path");
    return;
  }
  if (test_path) {
    if (!serve_test_endpoint(req, res)) plain(res, 404, "not found");
    return;
  }

  const Fault* fault = req.path == "/App/Get.php" ? pack_.faults().for_game_code(req.get_param_value("game_code"))
                                                  : pack_.faults().for_path(req.path);
  if (fault != nullptr) {
    note("fault: " + fault->describe());
    if (fault->delay_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(fault->delay_ms));
    // A dropped request must not have side effects (a player id, a stored report).
    if (fault->drop) {
      if (drop_connection(req)) {
        t_taken_over = "dropped";
        return;
      }
      note("connection not found, answering normally");
    }
  }
  route(req, res);
  if (res.status == -1) res.status = 200;
  if (fault != nullptr) apply_fault(req, res, *fault);
}

bool ContentServer::apply_fault(const httplib::Request& req, httplib::Response& res, const Fault& fault) {
  if (fault.status) res.status = *fault.status;
  if (fault.body) {
    const std::string type =
        fault.content_type.value_or(res.has_header("Content-Type") ? res.get_header_value("Content-Type") : kText);
    res.set_content(*fault.body, type);
  }
  if (fault.truncate) {
    const std::string type = res.has_header("Content-Type") ? res.get_header_value("Content-Type") : kText;
    if (send_truncated(req, res.status, type, res.body, *fault.truncate)) {
      t_taken_over = "truncated";
      return false;
    }
    note("connection not found, answering normally");
  }
  return true;
}

void ContentServer::route(const httplib::Request& req, httplib::Response& res) {
  const std::string& path = req.path;
  const bool read = req.method == "GET" || req.method == "HEAD";

  if (path == "/api/performance/save") {
    if (req.method == "POST") return save_report(req, res);
    res.set_header("Allow", "POST");
    return plain(res, 405, "reports are sent with POST");
  }
  if (!read) {
    res.set_header("Allow", "GET, HEAD");
    return plain(res, 405, "method not allowed");
  }
  if (path == "/App/Get.php") return serve_records(req, res);
  if (path == "/App/GetLumo.php") return serve_player_id(req, res);
  if (path == "/App/RemoteSettings.json") {
    return res.set_content(substitute_base(pack_.settings(), base_url(req)), kJson);
  }
  if (path == "/reports") return serve_reports_page(req, res);
  if (path.rfind("/media/", 0) == 0) {
    if (const PackFile* f = pack_.media(path)) return serve_file(req, res, *f);
    return plain(res, 404, "not found");
  }
  if (const PackFile* f = pack_.site(path)) return serve_file(req, res, *f);
  // The connectivity probe asks for "/"; it answers even when the pack has no site page.
  if (path == "/") return res.set_content(kHomePage, kHtml);
  plain(res, 404, "not found");
}

void ContentServer::serve_records(const httplib::Request& req, httplib::Response& res) {
  const std::string code = req.get_param_value("game_code");
  if (const std::string* answer = pack_.record(code)) {
    return res.set_content(substitute_base(*answer, base_url(req)), kJson);
  }
  note(code.empty() ? "no game code" : "unknown game code");
  res.set_content("{\"Gdata\":[]}", kJson);
}

void ContentServer::serve_player_id(const httplib::Request& req, httplib::Response& res) {
  // HEAD must not use up an id.
  if (req.method == "HEAD") return res.set_content("{\"id\":0}", kJson);
  try {
    const std::int32_t id = store_.next_player_id(req.get_param_value("os"), req.remote_addr);
    note("player id " + std::to_string(id));
    res.set_content(json{{"id", id}}.dump(), kJson);
  } catch (const StoreError& e) {
    note(std::string("error: ") + e.what());
    plain(res, 500, "cannot hand out a player id");
  }
}

void ContentServer::save_report(const httplib::Request& req, httplib::Response& res) {
  std::array<std::string, 13> fields;
  int present = 0;
  for (std::size_t i = 0; i < kReportFields.size(); ++i) {
    const char* name = kReportFields[i];
    if (req.is_multipart_form_data() && req.has_file(name)) {
      fields[i] = req.get_file_value(name).content;
      ++present;
    } else if (req.has_param(name)) {
      fields[i] = req.get_param_value(name);
      ++present;
    }
  }
  if (present == 0) {
    note("no report fields in the body");
    return plain(res, 400, "a report is a form with the fields data0..data9, _token, code, student_id");
  }
  try {
    const std::int64_t id = store_.save_report(fields, req.remote_addr);
    note("report " + std::to_string(id) + " stored");
    res.set_content(json{{"status", "stored"}, {"id", id}}.dump(), kJson);
  } catch (const StoreError& e) {
    note(std::string("error: ") + e.what());
    plain(res, 500, "the report could not be stored");
  }
}

void ContentServer::serve_reports_page(const httplib::Request& req, httplib::Response& res) {
  switch (check_reports_access(req.remote_addr, req.get_header_value("Authorization"), settings_.reports_key)) {
    case ReportsAccess::allowed: break;
    case ReportsAccess::needs_key:
      note("reports key missing or wrong");
      res.set_header("WWW-Authenticate", "Basic realm=\"Lumo reports\", charset=\"UTF-8\"");
      return plain(res, 401, "the reports page needs the reports key");
    case ReportsAccess::refused:
      note("off-loopback reports request without a configured key");
      return plain(res, 403,
                   "the reports page is only served to this machine; start the server with a reports key to "
                   "open it to others");
  }
  std::optional<std::string> student;
  if (req.has_param("student")) student = req.get_param_value("student");
  try {
    res.set_content(render_reports_page(store_.reports(true, student), student.value_or("")), kHtml);
  } catch (const StoreError& e) {
    note(std::string("error: ") + e.what());
    plain(res, 500, "the reports could not be read");
  }
}

void ContentServer::serve_file(const httplib::Request& req, httplib::Response& res, const PackFile& file) {
  auto data = pack_.contents(file);
  if (!data) {
    note("cannot read " + file.disk_path.string());
    return plain(res, 404, "not found");
  }
  res.set_content(*data, file.content_type);
}

bool ContentServer::serve_test_endpoint(const httplib::Request& req, httplib::Response& res) {
  if (req.path == "/test/requests" && req.method == "GET") {
    res.set_content(log_.snapshot().dump(), kJson);
    return true;
  }
  if (req.path == "/test/reports" && req.method == "GET") {
    json out = json::array();
    for (const StoredReport& r : store_.reports(false)) {
      json e;
      e["id"] = r.id;
      e["received_at"] = r.received_at;
      e["remote_addr"] = r.remote_addr;
      for (std::size_t i = 0; i < kReportFields.size(); ++i) e[kReportFields[i]] = r.fields[i];
      out.push_back(std::move(e));
    }
    res.set_content(out.dump(), kJson);
    return true;
  }
  if (req.path == "/test/reset" && req.method == "POST") {
    log_.clear();
    res.set_content("{\"cleared\":true}", kJson);
    return true;
  }
  return false;
}

}  // namespace lumo::server
