// lumo-content-server: serves a content pack to the app on this machine.
//
//   lumo-content-server --pack DIR [--port N] [--bind ADDR] [--db FILE]
//                       [--test-endpoints] [--reports-key KEY]
//
// Prints "listening on http://ADDR:PORT" once it accepts connections, then
// one line per request on stderr.
#include <httplib.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "pack.hpp"
#include "report_store.hpp"
#include "routes.hpp"

namespace {

struct Options {
  std::string pack;
  int port = 8765;
  std::string bind = "127.0.0.1";
  std::string db = "lumo-content-server.db";
  bool test_endpoints = false;
  std::optional<std::string> reports_key;
};

const char* const kUsage =
    "usage: lumo-content-server --pack DIR [--port N] [--bind ADDR] [--db FILE]\n"
    "                           [--test-endpoints] [--reports-key KEY]\n"
    "  --pack DIR         content pack to serve (records/, media/, site/, settings.json)\n"
    "  --port N           port to listen on (default 8765; 0 picks a free one)\n"
    "  --bind ADDR        address to listen on (default 127.0.0.1)\n"
    "  --db FILE          SQLite file for player ids and reports (default lumo-content-server.db)\n"
    "  --test-endpoints   serve /test/requests, /test/reports and /test/reset\n"
    "  --reports-key KEY  key that opens /reports to other machines (or set LUMO_REPORTS_KEY)\n";

[[noreturn]] void usage_error(const std::string& why) {
  std::cerr << "lumo-content-server: " << why << "\n" << kUsage;
  std::exit(2);
}

Options parse_options(int argc, char** argv) {
  Options o;
  auto value = [&](int& i) -> std::string {
    if (i + 1 >= argc) usage_error(std::string(argv[i]) + " needs a value");
    return argv[++i];
  };
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--pack") {
      o.pack = value(i);
    } else if (a == "--port") {
      const std::string v = value(i);
      char* end = nullptr;
      const long p = std::strtol(v.c_str(), &end, 10);
      if (v.empty() || *end != '\0' || p < 0 || p > 65535) usage_error("--port takes a number from 0 to 65535");
      o.port = static_cast<int>(p);
    } else if (a == "--bind") {
      o.bind = value(i);
    } else if (a == "--db") {
      o.db = value(i);
    } else if (a == "--test-endpoints") {
      o.test_endpoints = true;
    } else if (a == "--reports-key") {
      o.reports_key = value(i);
    } else if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      std::exit(0);
    } else {
      usage_error("unknown option " + a);
    }
  }
  if (o.pack.empty()) usage_error("--pack is required");
  if (!o.reports_key) {
    if (const char* env = std::getenv("LUMO_REPORTS_KEY"); env != nullptr && *env != '\0') o.reports_key = env;
  }
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  const Options opt = parse_options(argc, argv);
  std::signal(SIGPIPE, SIG_IGN);

  std::vector<std::string> warnings;
  std::unique_ptr<lumo::server::ContentPack> pack;
  try {
    pack = lumo::server::ContentPack::load(opt.pack, warnings);
  } catch (const lumo::server::PackError& e) {
    std::cerr << "lumo-content-server: pack refused: " << e.what() << "\n";
    return 1;
  }
  for (const auto& w : warnings) std::cerr << "pack: " << w << "\n";

  std::unique_ptr<lumo::server::ReportStore> store;
  try {
    store = std::make_unique<lumo::server::ReportStore>(opt.db);
  } catch (const lumo::server::StoreError& e) {
    std::cerr << "lumo-content-server: " << e.what() << "\n";
    return 1;
  }

  // SIGINT and SIGTERM end the server cleanly; they are taken by one thread
  // with sigwait, so block them before any other thread starts.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  lumo::server::ServerSettings settings;
  settings.bind_address = opt.bind;
  settings.test_endpoints = opt.test_endpoints;
  settings.reports_key = opt.reports_key.value_or("");
  lumo::server::ContentServer content(*pack, *store, settings);

  httplib::Server http;
  // Faults can hold a request for seconds, so keep plenty of workers.
  http.new_task_queue = [] { return new httplib::ThreadPool(64); };
  http.set_keep_alive_max_count(1000);
  // Headers and body go out in separate writes; without this every keep-alive
  // answer waits for the client's delayed ACK.
  http.set_tcp_nodelay(true);
  // Address reuse only: the library's default also sets SO_REUSEPORT, which
  // would let a second server share a port another one holds instead of
  // failing to start.
  http.set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const void*>(&yes), sizeof(yes));
  });
  content.install(http);

  int port = opt.port;
  if (port == 0) {
    port = http.bind_to_any_port(opt.bind);
    if (port < 0) {
      std::cerr << "lumo-content-server: cannot listen on " << opt.bind << "\n";
      return 1;
    }
  } else if (!http.bind_to_port(opt.bind, port)) {
    std::cerr << "lumo-content-server: cannot listen on " << opt.bind << ":" << port << "\n";
    return 1;
  }
  content.set_port(port);

  std::thread stopper([&http, stop_signals] {
    int sig = 0;
    sigwait(&stop_signals, &sig);
    http.stop();
  });

  std::cerr << "pack " << pack->root().string() << ": " << pack->record_count() << " record answers, "
            << pack->file_count() << " files, " << pack->faults().size() << " faults; store " << store->path()
            << "; reports key " << (settings.reports_key.empty() ? "not set" : "set") << "\n";
  const std::string host = opt.bind.find(':') != std::string::npos ? "[" + opt.bind + "]" : opt.bind;
  std::cout << "listening on http://" << host << ":" << port << std::endl;

  const bool ok = http.listen_after_bind();
  // A stop that did not come from a signal (listen failed): wake the stopper.
  if (!ok) pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  return ok ? 0 : 1;
}
