// The server's routes over an in-memory stream: the bytes of one connection
// go through the same request reader as the connection layer, and each
// whole request through the routes (with the test endpoints on, faults and
// the store). Every request gets a well-formed answer or a deliberate drop,
// none ends in the routes' exception handler, and every answer carries
// exactly the body its Content-Length announces (a range answer that said
// another length would put the connection out of step); a 206 says which
// part it is, within the body's size.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "exchange.hpp"
#include "fuzz_support.hpp"
#include "log_sink.hpp"
#include "pack.hpp"
#include "report_store.hpp"
#include "request_framing.hpp"
#include "routes.hpp"

using namespace lumo::server;

namespace {

struct World {
  std::filesystem::path dir = lumo::fuzz::scratch_dir("routes");
  std::unique_ptr<ContentPack> pack;
  LogSink log{-1};
  std::unique_ptr<ReportStore> store;
  std::unique_ptr<ContentServer> server;
  int runs = 0;

  World() {
    std::vector<std::string> warnings;
    pack = ContentPack::load(lumo::fuzz::quick_pack(dir), warnings);
    fresh_store();
  }
  // The store only grows; start over now and then so the reports page and
  // the report dump stay quick.
  void fresh_store() {
    server.reset();
    store.reset();
    std::filesystem::remove(dir / "store.db");
    std::filesystem::remove(dir / "store.db-wal");
    std::filesystem::remove(dir / "store.db-shm");
    store = open_report_store((dir / "store.db").string());
    ServerSettings settings;
    settings.test_endpoints = true;
    settings.port = 8765;
    server = std::make_unique<ContentServer>(*pack, *store, settings, log);
  }
};

World& world() {
  static World* w = new World();
  return *w;
}

bool well_formed_answer(const std::string& out) {
  if (out.rfind("HTTP/1.1 ", 0) != 0 || out.size() < 13) return false;
  for (int i = 9; i < 12; ++i) {
    if (out[i] < '0' || out[i] > '9') return false;
  }
  return out.find("\r\n\r\n") != std::string::npos;
}

std::string header_of(const std::string& head, const std::string& name) {
  std::string lower = head;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const auto at = lower.find("\r\n" + name + ":");
  if (at == std::string::npos) return {};
  const auto from = head.find_first_not_of(' ', at + name.size() + 3);
  return head.substr(from, head.find("\r\n", from) - from);
}

// The final answer (after any "100 Continue") has the body its head announces.
bool answer_in_step(std::string out, bool head_only) {
  while (out.rfind("HTTP/1.1 100", 0) == 0) out.erase(0, out.find("\r\n\r\n") + 4);
  const auto end = out.find("\r\n\r\n");
  if (end == std::string::npos) return false;
  const std::string head = out.substr(0, end);
  const std::size_t body = out.size() - end - 4;
  const std::string length = header_of(head, "content-length");
  if (head_only) return body == 0;
  if (length.empty()) return header_of(head, "transfer-encoding") == "chunked" || body == 0;
  if (length.find_first_not_of("0123456789") != std::string::npos || length.size() > 19) return false;
  if (std::stoull(length) != body) return false;
  if (out.compare(9, 3, "206") == 0) {
    // "bytes FIRST-LAST/SIZE", with LAST - FIRST + 1 the length and LAST below SIZE.
    unsigned long long first = 0, last = 0, size = 0;
    if (std::sscanf(header_of(head, "content-range").c_str(), "bytes %llu-%llu/%llu", &first, &last, &size) != 3) return false;
    if (first > last || last >= size || last - first + 1 != body) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  World& w = world();
  if (++w.runs % 500 == 0) w.fresh_store();
  std::string in(reinterpret_cast<const char*>(data), size);
  RequestReader reader([&w](const RequestHead& h) { return w.server->plan(h); }, FramingLimits{});
  for (int n = 0; n < 8; ++n) {
    if (!reader.has_head()) RequestReader::skip_blank_lines(in);
    if (in.empty()) break;
    const RequestReader::Step step = reader.advance(in);
    if (step == RequestReader::Step::refused) {
      const int status = reader.status();
      if (status != 400 && status != 413 && status != 414 && status != 431 && status != 501 && status != 505) {
        std::abort();
      }
      break;
    }
    if (step == RequestReader::Step::need_more) break;
    Exchange ex;
    ex.request = std::string_view(in).substr(0, reader.size());
    ex.head = &reader.head();
    // Some requests come from this machine, some from elsewhere.
    ex.remote_addr = (n + size) % 3 == 0 ? "192.0.2.7" : "127.0.0.1";
    ex.local_addr = "127.0.0.1";
    ex.remote_port = 40000;
    ex.local_port = 8765;
    w.server->serve(ex);
    const std::string out = ex.taken_over != nullptr ? ex.raw : ex.out.str();
    const bool dropped = ex.taken_over != nullptr && std::string(ex.taken_over) == "dropped";
    if (!dropped && !well_formed_answer(out)) std::abort();
    if (!dropped && ex.taken_over == nullptr && !answer_in_step(out, reader.head().method == "HEAD")) std::abort();
    if (ex.note.find("exception: ") != std::string::npos) std::abort();  // an exception escaped a route
    if (dropped || ex.taken_over != nullptr || ex.close_after) break;
    in.erase(0, reader.size());
    reader.reset();
  }
  return 0;
}
