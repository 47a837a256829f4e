/*
 * Answers one request of a connection at a time from a content pack and a report store. serve()
 * first offers the request to serve_static, which writes the head by hand and queues the shared
 * body bytes; what that declines is replayed from memory through the HTTP library, whose handler
 * leads to handle(), then route() and the endpoint methods. The state of one request (queued
 * output, notes, status, headers set aside) lives in its Exchange, which the library side reaches
 * through Exchange::current(). plan() runs on the head alone, so its choice of what may block has
 * to follow what the handlers do. Rendered texts, compressed bodies and the request log are shared
 * between requests.
 */
#include "routes.hpp"

#include <chrono>
#include <cctype>
#include <cstring>
#include <thread>

#include "byte_range.hpp"
#include "http_library.hpp"
#include "push_relay.hpp"
#include "reports_page.hpp"
#include "text_util.hpp"

using nlohmann::json;

namespace lumo::server {

namespace {

// RequestLog::add drops the oldest entries once this count or the byte cap below it is passed.
constexpr std::size_t kRequestLogEntries = 100000;
constexpr std::size_t kRequestLogBytes = 64u << 20;
// Past this many rendered texts, rendered() still makes the text for each caller but stops keeping
// it, so the map cannot grow without end.
constexpr std::size_t kRenderedEntries = 100000;
const char* const kJson = "application/json";
const char* const kText = "text/plain; charset=utf-8";
const char* const kHtml = "text/html; charset=utf-8";

const char* const kHomePage =
    "<!DOCTYPE html>\n<html lang=\"ar\" dir=\"rtl\"><head><meta charset=\"utf-8\"><title>عالم لومو</title></head>"
    "<body><h1>عالم لومو</h1><p>خادم المحتوى يعمل.</p><p><a href=\"/reports\">تقارير الأداء</a></p></body></html>\n";

// Headers the HTTP library would act on by itself: it would compress an
// answer on the fly (slow for a large one), parse a form body without bounds,
// or answer "100 Continue" a second time. The routes read them from the
// exchange instead.
const char* const kSetAside[] = {"Accept-Encoding", "Content-Type", "Expect"};

// Null outside an exchange; callers treat null as if the client had not sent the header. The
// routes have to ask here, because serve() takes these headers out of the library's request.
const std::string* set_aside(const char* name) {
  const Exchange* ex = Exchange::current();
  return ex != nullptr ? ex->set_aside_header(name) : nullptr;
}

// Notes end up in the request's log line, not in the answer, so details such as a store error can
// go here while the client gets a general text. Without a current exchange the note is dropped.
void note(const std::string& s) {
  if (Exchange* ex = Exchange::current()) ex->add_note(s);
}

// Cuts at the first "?", so "/a?x=1?y" gives "x=1?y". Nothing is decoded, and the request log
// shows the query as it was sent.
std::string raw_query(const httplib::Request& req) {
  const auto q = req.target.find('?');
  return q == std::string::npos ? std::string() : req.target.substr(q + 1);
}

// Such an address means "every interface" and cannot stand in a link, so base_url() uses the
// connection's own local address in its place.
bool is_wildcard(const std::string& addr) { return addr.empty() || addr == "0.0.0.0" || addr == "::"; }

void plain(httplib::Response& res, int status, const std::string& text) {
  res.status = status;
  res.set_content(text + "\n", kText);
}

// The first value of `key` in a target's query, decoded; empty when absent.
std::string query_value(std::string_view target, std::string_view key) {
  // A key without "=" gives an empty string too, the same as an absent key; query_has() tells the
  // two apart. With "/a?x=1&game_code=7" the first pair is "x=1", the rest becomes "game_code=7",
  // and the answer is "7".
  const auto q = target.find('?');
  if (q == std::string_view::npos) return {};
  std::string_view rest = target.substr(q + 1);
  while (!rest.empty()) {
    const auto amp = rest.find('&');
    const std::string_view pair = rest.substr(0, amp);
    // The npos test is what ends the loop: npos + 1 wraps to 0, so a plain substr would hand back
    // the same last pair again and again.
    rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
    const auto eq = pair.find('=');
    if (form_decode(pair.substr(0, eq)) == key) {
      return eq == std::string_view::npos ? std::string() : form_decode(pair.substr(eq + 1));
    }
  }
  return {};
}

// The request path as the library decodes it ("%2E" is "."; "+" stays).
std::string decoded_path(std::string_view path) {
  // Decodes in a single pass, so "%252E" becomes "%2E" and not ".". An escape that is cut short or
  // has other characters than hex digits, as in "/a%2" or "/%zz", is kept as it stands.
  std::string out;
  out.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '%' && i + 2 < path.size() && std::isxdigit(static_cast<unsigned char>(path[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(path[i + 2]))) {
      // Both characters were checked to be hex digits, so stoi cannot throw here. The step of 2
      // below and the loop's own step pass the whole escape.
      out += static_cast<char>(std::stoi(std::string(path.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += path[i];
    }
  }
  return out;
}

// Serves the hand-written head of a truncated answer in apply_fault(). Clients go by the number,
// so a neutral word is enough for a status not listed.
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

// Whether `key` appears in a target's query (with or without a value).
bool query_has(std::string_view target, std::string_view key) {
  // Walks the pairs as query_value() does, but compares names alone, so "?lumo" and "?lumo=" both
  // count as present.
  const auto q = target.find('?');
  if (q == std::string_view::npos) return false;
  std::string_view rest = target.substr(q + 1);
  while (!rest.empty()) {
    const auto amp = rest.find('&');
    const std::string_view pair = rest.substr(0, amp);
    rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
    if (form_decode(pair.substr(0, pair.find('='))) == key) return true;
  }
  return false;
}

// Calls `fn(name, value)` for every header line of the exchange's request,
// as it arrived.
template <typename Fn>
void for_each_header(const Exchange& ex, Fn&& fn) {
  // Needs ex.head to be set and the head to be one that framing accepted: the loop relies on each
  // line ending in CRLF and holding a colon. The views given to `fn` point into the request's
  // bytes, so a caller that keeps a value has to copy it.
  std::string_view head = ex.request.substr(0, ex.head->size);
  head.remove_prefix(std::min(head.size(), head.find("\r\n") + 2));
  // The two bytes left at the end are the CRLF of the blank line, which is no header.
  while (head.size() > 2) {
    const auto eol = head.find("\r\n");
    const std::string_view line = head.substr(0, eol);
    head.remove_prefix(eol + 2);
    const auto colon = line.find(':');
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    fn(line.substr(0, colon), value);
  }
}

bool has_header(const Exchange& ex, std::string_view name) {
  bool found = false;
  for_each_header(ex, [&](std::string_view n, std::string_view) { found = found || iequals_ascii(n, name); });
  return found;
}

// The request's bytes with every header line of `name` left out.
std::string request_without_header(const Exchange& ex, std::string_view name) {
  // The first line is kept whatever it holds, since a target may contain a colon too. Only the
  // head is filtered; the body bytes follow unchanged, so the Content-Length in the head still
  // fits.
  const std::string_view head = ex.request.substr(0, ex.head->size);
  std::string out;
  out.reserve(ex.request.size());
  std::size_t pos = 0;
  bool first_line = true;
  while (pos < head.size()) {
    std::size_t eol = head.find("\r\n", pos);
    eol = eol == std::string_view::npos ? head.size() : eol + 2;
    const std::string_view line = head.substr(pos, eol - pos);
    const auto colon = line.find(':');
    const bool drop = !first_line && colon != std::string_view::npos && iequals_ascii(line.substr(0, colon), name);
    if (!drop) out.append(line);
    first_line = false;
    pos = eol;
  }
  out.append(ex.request.substr(head.size()));
  return out;
}

// Header values, paths and form fields can hold arbitrary bytes, while a JSON string has to be
// UTF-8.
json to_json_text(std::string_view s) { return valid_utf8(s); }

// The library's default is to throw on invalid UTF-8 when writing; the replace handler puts in a
// replacement character, so one odd byte cannot cost the whole answer. The -1 asks for compact
// output without line breaks.
std::string dump_json(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

}  // namespace

// --- the HTTP library, reading one request from memory ----------------------------------

// Reads the request of an exchange and writes the answer into it. Writes
// that fall inside the exchange's body_ref are queued as a range of it.
class ExchangeStream final : public httplib::Stream {
public:
  // `request`: the bytes the library reads (the exchange's request, or a copy of it with some header lines left out).
  ExchangeStream(Exchange& ex, std::string_view request) : ex_(ex), request_(request) {}
  // The whole request is in memory already and the output is a queue, so the library has nothing
  // to wait for.
  bool is_readable() const override { return true; }
  bool is_writable() const override { return true; }
  // Returns 0 once the request is used up, which the library takes as the end of the stream. pos_
  // grows by what was copied and so cannot pass the size, which keeps the subtraction from
  // wrapping.
  ssize_t read(char* ptr, size_t size) override {
    const std::size_t n = std::min(size, request_.size() - pos_);
    std::memcpy(ptr, request_.data() + pos_, n);
    pos_ += n;
    return static_cast<ssize_t>(n);
  }
  // Tells body bytes from head bytes by address: a write lying wholly inside body_ref is queued as
  // offset and length with a share in the body's ownership, which keeps it alive while queued. For
  // a body starting at address 1000, a write of 50 bytes from 1200 becomes the range (200, 50).
  // Anything else is appended as bytes. It reports the full size as written, so the library does
  // not retry.
  ssize_t write(const char* ptr, size_t size) override {
    const std::string* body = ex_.body_ref.get();
    if (body != nullptr && size > 0 && ptr >= body->data() && ptr + size <= body->data() + body->size()) {
      ex_.out.append_shared(ex_.body_ref, static_cast<std::size_t>(ptr - body->data()), size);
    } else {
      ex_.out.append(std::string_view(ptr, size));
    }
    return static_cast<ssize_t>(size);
  }
  // The library fills req.remote_addr and req.local_addr from these two methods. The loopback test
  // in handle(), the access check of the reports page and the links made by base_url() rest on
  // them.
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip = ex_.remote_addr;
    port = ex_.remote_port;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    ip = ex_.local_addr;
    port = ex_.local_port;
  }
  socket_t socket() const override { return INVALID_SOCKET; }

private:
  Exchange& ex_;
  std::string_view request_;
  std::size_t pos_ = 0;
};

class ContentServer::Engine : public LibraryServer {};

// --- the request log of the test endpoints ---------------------------------------------

void RequestLog::add(json entry, std::size_t weight) {
  // `weight` is the caller's estimate of the entry's size, and weight_ stays the sum over the
  // entries held. The test for more than one entry keeps the newest even when it is over the byte
  // cap by itself; the next add then pushes it out.
  std::lock_guard<std::mutex> lock(mutex_);
  entries_.emplace_back(std::move(entry), weight);
  weight_ += weight;
  while (entries_.size() > kRequestLogEntries || (weight_ > kRequestLogBytes && entries_.size() > 1)) {
    weight_ -= entries_.front().second;
    entries_.pop_front();
  }
}

// The lock is held while everything is written out, so requests being recorded wait for it. The
// size test puts a comma before each entry but the first, and an empty log gives "[]".
std::string RequestLog::dump() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::string out = "[";
  for (const auto& [e, w] : entries_) {
    if (out.size() > 1) out += ',';
    out += dump_json(e);
  }
  return out + "]";
}

void RequestLog::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  entries_.clear();
  // Has to go back to 0 together with the entries: a leftover sum would make later adds evict
  // entries long before the cap is reached.
  weight_ = 0;
}

// --- the content server ---------------------------------------------------------------

ContentServer::ContentServer(const ContentPack& pack, ReportStore& store, ServerSettings settings, LogSink& log)
    : pack_(pack),
      store_(store),
      settings_(std::move(settings)),
      log_(log),
      home_page_(std::make_shared<const std::string>(kHomePage)),
      engine_(std::make_unique<Engine>()) {
  // One handler takes every path, and handle() and route() choose by path and method. The library
  // sends HEAD requests to the GET handler, so the routes have to expect both methods there.
  auto handler = [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); };
  engine_->Get(".*", handler);
  engine_->Post(".*", handler);
  engine_->Put(".*", handler);
  engine_->Patch(".*", handler);
  engine_->Delete(".*", handler);
  engine_->Options(".*", handler);
  // The same 1000 stands in the Keep-Alive lines that serve_static() and serve_range() write by
  // hand; change them together, or the two ways of answering promise different things.
  engine_->set_keep_alive_max_count(1000);
  // Catches what a route lets through, so one bad request becomes a 500 and the server goes on.
  // The text of the exception goes into the note; the client sees a general message.
  engine_->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
    std::string what = "unknown error";
    try {
      std::rethrow_exception(ep);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    // (The fuzzer of the routes looks for this note: no route may throw.)
    note("exception: " + what);
    plain(res, 500, "internal error");
  });
  // Runs for answers that went through the library; serve_static() and serve_range() log their own
  // line. The method and target come from the framed head when there is one, and a request that
  // was taken over shows "dropped" or "truncated" in place of its status.
  engine_->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
    Exchange* ex = Exchange::current();
    if (ex == nullptr) return;
    ex->status = res.status;
    const std::string outcome = ex->taken_over != nullptr ? ex->taken_over : std::to_string(res.status);
    const std::string_view method = ex->head != nullptr ? std::string_view(ex->head->method) : req.method;
    const std::string_view target = ex->head != nullptr ? std::string_view(ex->head->target) : req.target;
    log_.line(log_line(method, target, outcome, ex->elapsed_ms(), ex->note));
  });
}

// Defaulted here and not in the header because Engine is a complete type only in this file, and
// destroying engine_ needs the complete type.
ContentServer::~ContentServer() = default;

// Looks at the head alone, because the body limit must be known before the body is read. The path
// is decoded first, so "/App/%47et.php" gets the same plan as "/App/Get.php". A new route that
// sleeps, reads the disk or uses the store needs a branch here, or it would run on the loop and
// hold up other connections.
RoutePlan ContentServer::plan(const RequestHead& head) {
  RoutePlan p;
  p.body_limit = settings_.body_limit;
  const std::string path = decoded_path(head.path());
  if (path == "/api/performance/save") {
    p.body_limit = settings_.report_body_limit;
    p.may_block = true;
  } else if (path == "/App/GetLumo.php" || path.rfind("/reports", 0) == 0 || path.rfind("/test/", 0) == 0) {
    p.may_block = true;  // the store
  } else if (path == "/App/Get.php") {
    // This path takes its faults by game code, as in handle(); a fault set for the path itself is
    // not looked up for it.
    p.may_block = pack_.faults().for_game_code(query_value(head.target, "game_code")) != nullptr;
  } else if (pack_.faults().for_path(path) != nullptr) {
    p.may_block = true;  // a delay
  } else if (const PackFile* f = path.rfind("/media/", 0) == 0 ? pack_.media(path) : pack_.site(path)) {
    p.may_block = !pack_.is_loaded(*f);  // its first read is from the disk
  }
  return p;
}

void ContentServer::serve(Exchange& ex) {
  // A false answer means nothing was written yet, so the library can still serve the request from
  // its first byte.
  if (serve_static(ex)) return;
  Exchange::Scope scope(ex);
  // Ranges are served by serve_static alone; every other answer is whole (a
  // server may ignore Range), so the library never sees the header.
  std::string without_range;
  // The stream keeps a view of these bytes, so without_range is declared outside the `if` and
  // lives until serve_one has returned. Requests without a Range header are read in place, with no
  // copy.
  std::string_view request = ex.request;
  if (ex.head != nullptr && has_header(ex, "Range")) {
    without_range = request_without_header(ex, "Range");
    request = without_range;
  }
  ExchangeStream strm(ex, request);
  bool closed = false;
  // The callback moves each listed header, repeats included, from the library's request to the
  // exchange, where set_aside() finds it. erase returns the next position, so the loop goes on
  // from there.
  const bool ok = engine_->serve_one(strm, ex.close_requested, closed, [&ex](httplib::Request& req) {
    for (const char* name : kSetAside) {
      for (auto [it, end] = req.headers.equal_range(name); it != end;) {
        ex.set_aside.emplace_back(it->first, it->second);
        it = req.headers.erase(it);
      }
    }
  });
  // After a failed or closed exchange the connection cannot be used for another request.
  if (!ok || closed) ex.close_after = true;
}

// The configured public base wins, then the bind address, then, for a wildcard bind, the address
// the client reached. The links in an answer thus lead back to a host the client can use.
std::string ContentServer::base_url(const std::string& local_addr) const {
  if (!settings_.public_base.empty()) return settings_.public_base;
  std::string host = is_wildcard(settings_.bind_address) ? local_addr : settings_.bind_address;
  if (host.find(':') != std::string::npos) host = "[" + host + "]";
  return "http://" + host + ":" + std::to_string(settings_.port);
}

std::shared_ptr<const std::string> ContentServer::rendered(const std::string& text, const std::string& base) {
  // The key holds the address of the text, not its content, so `text` has to stay in place and
  // unchanged as long as this server runs; a temporary string must not be passed.
  const auto key = std::make_pair(&text, base);
  {
    std::shared_lock<std::shared_mutex> lock(rendered_mutex_);
    if (auto it = rendered_.find(key); it != rendered_.end()) return it->second;
  }
  // Rendered with no lock held, so slow work does not stop readers. Two threads may both miss and
  // render the same text; emplace keeps the first, and the second caller gets its own equal copy.
  auto out = std::make_shared<const std::string>(substitute_base(text, base));
  std::unique_lock<std::shared_mutex> lock(rendered_mutex_);
  if (rendered_.size() < kRenderedEntries) rendered_.emplace(key, out);
  return out;
}

void ContentServer::send_shared(const httplib::Request& req, httplib::Response& res,
                                std::shared_ptr<const std::string> body, const std::string& type) {
  Exchange* ex = Exchange::current();
  if (is_compressible_type(type)) {
    // Set even when the body goes out uncompressed, since a cache has to know that the answer
    // depends on this header.
    res.set_header("Vary", "Accept-Encoding");
    const std::string* accept = set_aside("Accept-Encoding");
    const Encoding e = accept != nullptr ? choose_encoding(*accept) : Encoding::identity;
    // A null result leaves the body as it is, and then no Content-Encoding may be sent.
    if (auto encoded = compressed_.get(body, e)) {
      res.set_header("Content-Encoding", encoding_name(e));
      body = std::move(encoded);
    }
  }
  if (ex == nullptr) return res.set_content(*body, type);
  // This is what lets ExchangeStream::write recognise the body's bytes and queue them by
  // reference. It must name the same string the provider writes from, which is why it is set after
  // the encoded copy was chosen.
  ex->body_ref = body;
  // The lambda holds its own share of the body, because the library calls it after this method has
  // returned.
  res.set_content_provider(body->size(), type, [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
    return sink.write(body->data() + offset, length);
  });
}

void ContentServer::record_request(const Exchange& ex, const std::string& method, const std::string& path,
                                   std::string_view query, const std::string* lumo, const std::string* body) {
  // `lumo` and `body` are null when there is nothing to record, which leaves their keys out of the
  // entry; an empty `lumo` is still recorded as an empty string.
  json entry;
  entry["time"] = utc_timestamp();
  entry["method"] = to_json_text(method);
  entry["path"] = to_json_text(path);
  entry["query"] = to_json_text(query);
  if (lumo != nullptr) entry["lumo"] = to_json_text(*lumo);
  entry["remote_addr"] = ex.remote_addr;
  // The headers as they arrived (the library drops empty ones, and some
  // are set aside before the routes see them).
  json headers = json::object();
  std::string content_type;
  if (ex.head != nullptr) {
    for_each_header(ex, [&](std::string_view name_raw, std::string_view value) {
      const std::string name = valid_utf8(name_raw);
      // Never keep a credential, not even in the test log.
      const bool secret = iequals_ascii(name, "Authorization") || iequals_ascii(name, "TOKEN");
      const std::string shown = secret && !value.empty() ? "(redacted)" : valid_utf8(value);
      // Read from the raw head, since the library's copy of this header was set aside. parse_form
      // below needs it to read the body.
      if (iequals_ascii(name, "Content-Type")) content_type = std::string(value);
      // A header sent twice is joined into one value with a comma, so "a" and "b" become "a, b".
      // The key is the name as spelled, so "Accept" and "accept" stay two entries.
      if (headers.contains(name)) {
        headers[name] = headers[name].get<std::string>() + ", " + shown;
      } else {
        headers[name] = shown;
      }
    });
  }
  entry["headers"] = std::move(headers);
  if (body != nullptr) {
    const ParsedForm form = parse_form(content_type, *body, {}, settings_.form);
    json fields = json::object();
    for (const FormField& f : form.fields) fields[valid_utf8(f.name)] = valid_utf8(f.value);
    entry["form"] = std::move(fields);
  }
  // The flat 256 makes small requests count as well. At 100000 entries the 64 MiB cap allows about
  // 671 bytes each, so the byte cap takes over when requests average more than about 415 bytes.
  requests_.add(std::move(entry), ex.request.size() + 256);
}

// The short way for a plain GET or HEAD of content in the pack. False means the request needs the
// library, and neither output nor a log entry has been made; true means the answer is queued and
// logged.
bool ContentServer::serve_static(Exchange& ex) {
  const RequestHead& h = *ex.head;
  const bool head_only = h.method == "HEAD";
  // A request that carries a body is left to the library, whatever its method.
  if ((h.method != "GET" && !head_only) || h.chunked || h.content_length > 0) return false;
  std::string accept;
  std::string range;
  int ranges = 0;
  bool if_range = false;
  bool plain_request = true;
  for_each_header(ex, [&](std::string_view name, std::string_view value) {
    if (iequals_ascii(name, "Accept-Encoding")) accept = value;
    if (iequals_ascii(name, "Range")) {
      range = value;
      ++ranges;
    }
    // This server sends no validators, so no If-Range matches: the whole body.
    if (iequals_ascii(name, "If-Range")) if_range = true;
    // Expectations are the library's business.
    if (iequals_ascii(name, "Expect")) plain_request = false;
  });
  const std::string_view raw_path = h.path();
  // decoded_path() does not decode "%u" escapes, so such a path goes to the library, to be read in
  // one way only.
  if (!plain_request || raw_path.find("%u") != std::string_view::npos || raw_path.find("%U") != std::string_view::npos) {
    return false;
  }
  const std::string path = decoded_path(raw_path);
  // handle() gives the 400 for a bad path and checks who may use the test endpoints, so both are
  // left to it.
  if (!is_clean_request_path(path) || path.rfind("/test/", 0) == 0) return false;
  const std::string_view target = h.target;
  const std::string_view query = target.size() > raw_path.size() ? target.substr(raw_path.size() + 1) : "";

  std::shared_ptr<const std::string> body;
  std::string type;
  if (path == "/App/Get.php") {
    const std::string code = query_value(target, "game_code");
    // Delays, drops and changed answers are carried out in handle(), so a request with a fault
    // must not be answered here. An unknown code is declined as well and gets its empty list from
    // serve_records().
    if (pack_.faults().for_game_code(code) != nullptr) return false;
    const std::string* answer = pack_.record(code);
    if (answer == nullptr) return false;
    body = rendered(*answer, base_url(ex.local_addr));
    type = kJson;
  } else if (pack_.faults().for_path(path) != nullptr) {
    return false;
  } else if (path == "/App/RemoteSettings.json") {
    body = rendered(pack_.settings(), base_url(ex.local_addr));
    type = kJson;
  } else if (const PackFile* f = path.rfind("/media/", 0) == 0 ? pack_.media(path) : pack_.site(path)) {
    body = pack_.contents(*f);
    type = f->content_type;
  } else if (path == "/") {
    body = home_page_;
    type = kHtml;
  }
  // Either no branch knew the path or the file's contents could not be had; the routes then give
  // the 404 and its note.
  if (!body) return false;

  // Recorded only now that this method is sure to answer. Had it recorded earlier and then
  // returned false, handle() would record the same request a second time.
  if (settings_.test_endpoints) {
    const std::string lumo = query_value(target, "lumo");
    const bool has_lumo = query_has(target, "lumo");
    record_request(ex, h.method, path, query, has_lumo ? &lumo : nullptr, nullptr);
  }
  // Range applies to GET only; two Range headers are read as none.
  const ByteRange br = ranges == 1 && !if_range && !head_only ? parse_byte_range(range, body->size()) : ByteRange{};
  // Has to come before the compression below: the offsets of a range were worked out on the stored
  // body's size, and `body` may be swapped for a shorter copy there.
  if (br.kind != ByteRange::Kind::whole) return serve_range(ex, body, type, br);
  const bool compressible = is_compressible_type(type);
  Encoding e = Encoding::identity;
  if (compressible) {
    const Encoding wanted = choose_encoding(accept);
    if (auto encoded = compressed_.get(body, wanted)) {
      body = std::move(encoded);
      e = wanted;
    }
  }
  const bool close = h.close || ex.close_requested;
  // The same head the library writes (its headers in name order).
  std::string out = "HTTP/1.1 200 OK\r\n";
  if (head_only) out += "Accept-Ranges: bytes\r\n";
  if (close) out += "Connection: close\r\n";
  if (e != Encoding::identity) out += std::string("Content-Encoding: ") + encoding_name(e) + "\r\n";
  out += "Content-Length: " + std::to_string(body->size()) + "\r\nContent-Type: " + type + "\r\n";
  if (!close) out += "Keep-Alive: timeout=5, max=1000\r\n";
  if (compressible) out += "Vary: Accept-Encoding\r\n";
  out += "\r\n";
  ex.out.append(out);
  // HEAD gets the Content-Length a GET would get, but none of the bytes.
  if (!head_only) ex.out.append_shared(body, 0, body->size());
  ex.close_after = close;
  ex.status = 200;
  log_.line(log_line(h.method, h.target, "200", ex.elapsed_ms(), ex.note));
  return true;
}

// Answers 206 for a part and 416 for a range that cannot be met, and returns true in both cases.
// For "bytes=0-99" of a 1000-byte body the length is 100 and the bytes from offset 0 are queued; a
// 416 has length 0, no type and no body.
bool ContentServer::serve_range(Exchange& ex, const std::shared_ptr<const std::string>& body, const std::string& type,
                                const ByteRange& range) {
  const RequestHead& h = *ex.head;
  const bool close = h.close || ex.close_requested;
  const bool part = range.kind == ByteRange::Kind::part;
  // A part of the body as it is stored (never of a compressed copy).
  std::string out = part ? "HTTP/1.1 206 Partial Content\r\n" : "HTTP/1.1 416 Range Not Satisfiable\r\n";
  out += "Accept-Ranges: bytes\r\n";
  if (close) out += "Connection: close\r\n";
  out += "Content-Length: " + std::to_string(part ? range.length() : 0) + "\r\n";
  out += "Content-Range: " + range.content_range(body->size()) + "\r\n";
  if (part) out += "Content-Type: " + type + "\r\n";
  if (!close) out += "Keep-Alive: timeout=5, max=1000\r\n";
  out += "\r\n";
  ex.out.append(out);
  if (part) ex.out.append_shared(body, static_cast<std::size_t>(range.first), static_cast<std::size_t>(range.length()));
  ex.close_after = close;
  ex.status = part ? 206 : 416;
  log_.line(log_line(h.method, h.target, std::to_string(ex.status), ex.elapsed_ms(), ex.note));
  return true;
}

void ContentServer::handle(const httplib::Request& req, httplib::Response& res) {
  // The test endpoints hand out what clients sent; only this machine gets them.
  const bool test_path = settings_.test_endpoints && req.path.rfind("/test/", 0) == 0 &&
                         is_loopback_address(req.remote_addr);
  // Calls to the test endpoints are left out of the log, so reading it does not change it. A
  // "/test/" path from another machine is recorded and then treated like any other path. This
  // comes before the path check, so refused paths are in the log too.
  if (settings_.test_endpoints && !test_path) {
    const Exchange* ex = Exchange::current();
    const std::string lumo = req.has_param("lumo") ? req.get_param_value("lumo") : std::string();
    if (ex != nullptr) {
      record_request(*ex, req.method, req.path, raw_query(req), req.has_param("lumo") ? &lumo : nullptr,
                     req.method == "POST" ? &req.body : nullptr);
    }
  }
  if (!is_clean_request_path(req.path)) {
    note("refused path");
    plain(res, 400, "bad path");
    return;
  }
  if (test_path) {
    if (!serve_test_endpoint(req, res)) plain(res, 404, "not found");
    return;
  }

  // For this path the game code picks the fault, for the others the path does; plan() and
  // serve_static() make the same choice.
  const Fault* fault = req.path == "/App/Get.php" ? pack_.faults().for_game_code(req.get_param_value("game_code"))
                                                  : pack_.faults().for_path(req.path);
  if (fault != nullptr) {
    note("fault: " + fault->describe());
    // Blocks the thread it runs on, which is why plan() marks paths with a fault as ones that may
    // block.
    if (fault->delay_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(fault->delay_ms));
    // A dropped request must not have side effects (a player id, a stored report).
    if (fault->drop) {
      if (Exchange* ex = Exchange::current()) ex->taken_over = "dropped";
      return;
    }
  }
  route(req, res);
  // The library uses -1 for "not set". apply_fault() may write the status into a head of its own,
  // so it needs the real number.
  if (res.status == -1) res.status = 200;
  if (fault != nullptr) apply_fault(req, res, *fault);
}

void ContentServer::apply_fault(const httplib::Request& req, httplib::Response& res, const Fault& fault) {
  // A fault with only a status changes the number and leaves the body and its headers alone.
  if (fault.status) res.status = *fault.status;
  if (!fault.body && !fault.truncate) return;
  // These need the answer as text.
  Exchange* ex = Exchange::current();
  std::string body = res.body;
  // An answer sent through a provider has an empty res.body; its bytes are in body_ref.
  if (has_content_provider(res) && ex != nullptr && ex->body_ref) body = *ex->body_ref;
  std::string type = res.has_header("Content-Type") ? res.get_header_value("Content-Type") : kText;
  if (fault.body) {
    body = *fault.body;
    type = fault.content_type.value_or(type);
  }
  // The provider and body_ref go together, so that the text set below is what gets sent and
  // nothing still refers to the former body.
  drop_content_provider(res);
  if (ex != nullptr) ex->body_ref.reset();
  res.headers.erase("Content-Encoding");
  res.set_content(body, type);
  if (fault.truncate && ex != nullptr) {
    // The headers promise the whole body; only the first bytes come, then the connection closes.
    ex->raw = "HTTP/1.1 " + std::to_string(res.status) + " " + reason_phrase(res.status) +
              "\r\nContent-Type: " + type + "\r\nContent-Length: " + std::to_string(body.size()) +
              "\r\nConnection: close\r\n\r\n";
    // With a body of 500 bytes and a cut at 100, the head says Content-Length: 500 and 100 bytes
    // follow. The min covers a cut beyond the end of the body, which then goes out whole.
    if (req.method != "HEAD") ex->raw += body.substr(0, std::min(*fault.truncate, body.size()));
    ex->taken_over = "truncated";
  }
}

// The order matters: the paths that take POST come first, then everything but GET and HEAD is
// turned away, so the routes below that check need not look at the method for writes. Each 405
// names the allowed methods in its Allow header.
void ContentServer::route(const httplib::Request& req, httplib::Response& res) {
  const std::string& path = req.path;
  const bool read = req.method == "GET" || req.method == "HEAD";

  if (serve_push_poll(req, res)) return;
  if (path == "/api/performance/save") {
    if (req.method == "POST") return save_report(req, res);
    res.set_header("Allow", "POST");
    return plain(res, 405, "reports are sent with POST");
  }
  if (path == "/reports/name") {
    if (req.method == "POST") return serve_reports_page(req, res);
    res.set_header("Allow", "POST");
    return plain(res, 405, "a name is given with POST");
  }
  if (!read) {
    res.set_header("Allow", "GET, HEAD");
    return plain(res, 405, "method not allowed");
  }
  if (path == "/App/Get.php") return serve_records(req, res);
  if (path == "/App/GetLumo.php") return serve_player_id(req, res);
  if (path == "/App/RemoteSettings.json") return send_shared(req, res, rendered(pack_.settings(), base_url(req.local_addr)), kJson);
  if (path == "/reports" || path == "/reports/csv") return serve_reports_page(req, res);
  if (path.rfind("/media/", 0) == 0) {
    if (const PackFile* f = pack_.media(path)) return serve_file(req, res, *f);
    return plain(res, 404, "not found");
  }
  // Asked before "/", so a front page in the pack wins over the built-in one.
  if (const PackFile* f = pack_.site(path)) return serve_file(req, res, *f);
  // The connectivity probe asks for "/"; it answers even when the pack has no site page.
  if (path == "/") return send_shared(req, res, home_page_, kHtml);
  plain(res, 404, "not found");
}

void ContentServer::serve_records(const httplib::Request& req, httplib::Response& res) {
  const std::string code = req.get_param_value("game_code");
  // An unknown or missing code is no error for the client: it gets a 200 with an empty list, and
  // the note in the log tells the two cases apart.
  if (const std::string* answer = pack_.record(code)) return send_shared(req, res, rendered(*answer, base_url(req.local_addr)), kJson);
  note(code.empty() ? "no game code" : "unknown game code");
  res.set_content("{\"Gdata\":[]}", kJson);
}

void ContentServer::serve_player_id(const httplib::Request& req, httplib::Response& res) {
  // HEAD must not use up an id.
  if (req.method == "HEAD") return res.set_content("{\"id\":0}", kJson);
  // Only store failures are turned into an answer here; any other exception goes on to the handler
  // set in the constructor.
  try {
    const std::int32_t id = store_.next_player_id(valid_utf8(req.get_param_value("os")), req.remote_addr);
    note("player id " + std::to_string(id));
    res.set_content(json{{"id", id}}.dump(), kJson);
  } catch (const StoreError& e) {
    note(std::string("error: ") + e.what());
    plain(res, 500, "cannot hand out a player id");
  }
}

void ContentServer::save_report(const httplib::Request& req, httplib::Response& res) {
  const std::string* type = set_aside("Content-Type");
  const ReportForm form = parse_report_form(type != nullptr ? *type : "", req.body, settings_.form);
  if (!form.ok) {
    note(form.why);
    return plain(res, form.status, "the report form cannot be read: " + form.why);
  }
  // A body that parses but holds none of the report fields is refused, so that an empty report is
  // not stored.
  if (form.present == 0) {
    note("no report fields in the body");
    return plain(res, 400, "a report is a form with the fields data0..data9, _token, code, student_id");
  }
  // A report without an id is accepted. An id that is given has to be well formed before it
  // reaches the store.
  if (!form.report_id.empty() && !is_valid_report_id(form.report_id)) {
    note("bad report id");
    return plain(res, 400, std::string("the field ") + kReportIdField + " is not a report id");
  }
  try {
    const SavedReport saved = store_.save_report(form.fields, req.remote_addr, form.report_id, form.origin);
    note("report " + std::to_string(saved.id) + (saved.repeat ? " stored before (a repeat)" : " stored"));
    // A repeat gets the confirmation the first copy got: the app can only
    // tell that its report is stored.
    res.set_content(json{{"status", "stored"}, {"id", saved.id}}.dump(), kJson);
  } catch (const StoreError& e) {
    note(std::string("error: ") + e.what());
    plain(res, 500, "the report could not be stored");
  }
}

void ContentServer::serve_reports_page(const httplib::Request& req, httplib::Response& res) {
  // Comes before any parameter is read or the store is touched, and covers all pages here, the
  // naming of a child included.
  switch (check_reports_access(req.remote_addr, req.get_header_value("Authorization"), settings_.reports_key)) {
    case ReportsAccess::allowed: break;
    case ReportsAccess::needs_key:
      note("reports key missing or wrong");
      // With this header a browser asks the user for the key. The 403 below has no such header,
      // since no key is configured that could be given.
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
    if (req.path == "/reports/name") {
      // A grown-up names a child: kept on the server, shown only behind the key.
      const std::string* type = set_aside("Content-Type");
      const ParsedForm form = parse_form(type != nullptr ? *type : "", req.body, {"child", "name"});
      std::string child, name;
      // A field sent twice keeps its last value. The limits below count bytes, and they are
      // checked before the name is trimmed.
      for (const FormField& f : form.fields) (f.name == "child" ? child : name) = f.value;
      if (!form.ok || child.empty() || child.size() > 64 || name.size() > 200) {
        note("bad child name form");
        return plain(res, 400, "a name is a form with the fields child and name");
      }
      while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
      // For an empty name find_first_not_of gives npos, and the min turns that into erasing
      // nothing. A name of blanks alone was already emptied by the loop above.
      name.erase(0, std::min(name.size(), name.find_first_not_of(" \t\r\n")));
      store_.set_child_name(child, name);
      note("child " + child + " named");
      // 303 makes the browser fetch the child's page with GET, so reloading that page does not
      // send the form again.
      res.status = 303;
      res.set_header("Location", "/reports?child=" + child);
      return plain(res, 303, "named");
    }
    // `child` is looked at before `student`. With neither, the list of children is shown; a
    // `student` that is present but empty still counts as given and leads to the report list at
    // the end.
    if (req.has_param("child")) {
      const std::string child = req.get_param_value("child");
      const auto names = store_.child_names();
      const auto it = names.find(child);
      if (req.path == "/reports/csv") {
        res.set_header("Content-Disposition", "attachment; filename=\"reports.csv\"");
        return res.set_content(render_child_csv(child, store_.reports(false)), "text/csv; charset=utf-8");
      }
      return res.set_content(render_child_page(child, store_.reports(true), it == names.end() ? "" : it->second,
                                               pack_.game_titles()),
                             kHtml);
    }
    if (!student) return res.set_content(render_children_page(store_.reports(true), store_.child_names(), pack_.game_titles()),
                                          kHtml);
    res.set_content(render_reports_page(store_.reports(true, student), student.value_or("")), kHtml);
  } catch (const StoreError& e) {
    note(std::string("error: ") + e.what());
    plain(res, 500, "the reports could not be read");
  }
}

void ContentServer::serve_file(const httplib::Request& req, httplib::Response& res, const PackFile& file) {
  auto data = pack_.contents(file);
  if (!data) {
    // The path on disk goes into the log note, while the client sees an ordinary 404.
    note("cannot read " + file.disk_path.string());
    return plain(res, 404, "not found");
  }
  send_shared(req, res, std::move(data), file.content_type);
}

// True means an answer was set, an error included; false makes handle() answer 404.
bool ContentServer::serve_test_endpoint(const httplib::Request& req, httplib::Response& res) {
  if (serve_push_send(req, res)) return true;
  if (req.path == "/test/requests" && req.method == "GET") {
    res.set_content(requests_.dump(), kJson);
    return true;
  }
  if (req.path == "/test/reports" && req.method == "GET") {
    json out = json::array();
    try {
      for (const StoredReport& r : store_.reports(false)) {
        json e;
        e["id"] = r.id;
        e["received_at"] = to_json_text(r.received_at);
        e["remote_addr"] = to_json_text(r.remote_addr);
        e["report_id"] = to_json_text(r.report_id);
        // The name lists and the values of a report run in parallel, so position i has to mean the
        // same field in both.
        for (std::size_t i = 0; i < kReportFields.size(); ++i) e[kReportFields[i]] = to_json_text(r.fields[i]);
        for (std::size_t i = 0; i < kOriginFields.size(); ++i) e[kOriginFields[i]] = to_json_text(r.origin[i]);
        out.push_back(std::move(e));
      }
    } catch (const StoreError& e) {
      note(std::string("error: ") + e.what());
      plain(res, 500, "the reports could not be read");
      // True although the read failed: with false, handle() would replace this 500 by a 404.
      return true;
    }
    res.set_content(dump_json(out), kJson);
    return true;
  }
  if (req.path == "/test/reset" && req.method == "POST") {
    // Clears the request log alone; reports and player ids in the store stay.
    requests_.clear();
    res.set_content("{\"cleared\":true}", kJson);
    return true;
  }
  return false;
}

}  // namespace lumo::server
