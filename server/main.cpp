// lumo-content-server: serves a content pack to the app.
//
//   lumo-content-server --pack DIR [--port N] [--bind ADDR] [--db FILE|URL] [...]
//
// Prints "listening on http://ADDR:PORT" once it accepts connections, then
// one line per request on stderr.
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "http_front.hpp"
#include "log_sink.hpp"
#include "pack.hpp"
#include "report_store.hpp"
#include "routes.hpp"

namespace {

// The settings as the command line leaves them; a member whose option is not given keeps the
// default written here, and kUsage repeats these defaults in words, so change both together.
struct Options {
  std::string pack;
  int port = 8765;
  std::string bind = "127.0.0.1";
  std::string db = "lumo-content-server.db";
  bool test_endpoints = false;
  std::optional<std::string> reports_key;
  std::string base_url;
  int threads = 0;
  double request_timeout = 10;
  long max_client_connections = 256;
  long max_connections = 10000;
};

const char* const kUsage =
    "usage: lumo-content-server --pack DIR [--port N] [--bind ADDR] [--db FILE|URL]\n"
    "                           [--test-endpoints] [--reports-key KEY] [--base-url URL] [--threads N]\n"
    "                           [--request-timeout SECONDS] [--max-client-connections N]\n"
    "                           [--max-connections N]\n"
    "  --pack DIR         content pack to serve (records/, media/, site/, settings.json)\n"
    "  --port N           port to listen on (default 8765; 0 picks a free one)\n"
    "  --bind ADDR        address to listen on (default 127.0.0.1)\n"
    "  --db FILE|URL      where player ids and reports are kept: an SQLite file (default\n"
    "                     lumo-content-server.db) or a postgresql:// URL, which several\n"
    "                     server processes can share\n"
    "  --test-endpoints   serve /test/requests, /test/reports and /test/reset (to this machine only)\n"
    "  --reports-key KEY  key that opens /reports to other machines (or set LUMO_REPORTS_KEY)\n"
    "  --base-url URL     what {{BASE}} in the pack's answers stands for, e.g. the CDN that\n"
    "                     serves /media/ (default: this server's own address)\n"
    "  --threads N        connection threads (default: by the number of cores)\n"
    "  --request-timeout SECONDS\n"
    "                     time a request has to arrive whole, from its first byte (default 10)\n"
    "  --max-client-connections N\n"
    "                     connections one client address may hold (default 256; 0: no cap)\n"
    "  --max-connections N\n"
    "                     connections in all (default 10000, or what the descriptor limit allows)\n";

[[noreturn]] void usage_error(const std::string& why) {
  std::cerr << "lumo-content-server: " << why << "\n" << kUsage;
  std::exit(2);
}

// Reads a whole decimal number or ends the program through usage_error. For "12x" strtol stops at
// the "x", so *end is not the terminator; an empty string would pass that test with 0 and is
// refused on its own. A number too big for long comes back as the largest long, which is above the
// limits used here.
long whole(const std::string& flag, const std::string& v, long lo, long hi) {
  char* end = nullptr;
  const long n = std::strtol(v.c_str(), &end, 10);
  if (v.empty() || *end != '\0' || n < lo || n > hi) {
    usage_error(flag + " takes a number from " + std::to_string(lo) + " to " + std::to_string(hi));
  }
  return n;
}

Options parse_options(int argc, char** argv) {
  Options o;
  // Moves the caller's index on to the value, so the loop does not take that value for an option
  // next.
  auto value = [&](int& i) -> std::string {
    if (i + 1 >= argc) usage_error(std::string(argv[i]) + " needs a value");
    return argv[++i];
  };
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--pack") {
      o.pack = value(i);
    } else if (a == "--port") {
      o.port = static_cast<int>(whole(a, value(i), 0, 65535));
    } else if (a == "--bind") {
      o.bind = value(i);
    } else if (a == "--db") {
      o.db = value(i);
    } else if (a == "--test-endpoints") {
      o.test_endpoints = true;
    } else if (a == "--reports-key") {
      o.reports_key = value(i);
    } else if (a == "--base-url") {
      o.base_url = value(i);
      // rfind with position 0 can match only at the very start, which makes it a prefix test.
      if (o.base_url.rfind("http://", 0) != 0 && o.base_url.rfind("https://", 0) != 0) {
        usage_error("--base-url takes an http:// or https:// address");
      }
      while (!o.base_url.empty() && o.base_url.back() == '/') o.base_url.pop_back();
    } else if (a == "--threads") {
      o.threads = static_cast<int>(whole(a, value(i), 1, 256));
    } else if (a == "--request-timeout") {
      const std::string v = value(i);
      char* end = nullptr;
      o.request_timeout = std::strtod(v.c_str(), &end);
      // Written as a negated range because every comparison with NaN is false: "nan", which strtod
      // accepts, is refused this way and would slip through "< 0.05 || > 3600".
      if (v.empty() || *end != '\0' || !(o.request_timeout >= 0.05 && o.request_timeout <= 3600)) {
        usage_error("--request-timeout takes seconds from 0.05 to 3600");
      }
    } else if (a == "--max-client-connections") {
      o.max_client_connections = whole(a, value(i), 0, 1000000);
    } else if (a == "--max-connections") {
      o.max_connections = whole(a, value(i), 1, 1000000);
    } else if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      std::exit(0);
    } else {
      usage_error("unknown option " + a);
    }
  }
  if (o.pack.empty()) usage_error("--pack is required");
  if (!o.reports_key) {
    // The environment is asked only when the option was not given, so the command line wins.
    if (const char* env = std::getenv("LUMO_REPORTS_KEY"); env != nullptr && *env != '\0') o.reports_key = env;
  }
  return o;
}

// Raises the descriptor limit as far as allowed; returns how many
// connections it leaves room for.
std::size_t connection_room() {
  rlimit lim{};
  if (getrlimit(RLIMIT_NOFILE, &lim) != 0) return 1000;
  // A process may raise its soft limit up to the hard one without special rights.
  if (lim.rlim_cur < lim.rlim_max) {
    lim.rlim_cur = lim.rlim_max;
    setrlimit(RLIMIT_NOFILE, &lim);
    // Read again, because the raise may have failed and the limit in force is what counts.
    getrlimit(RLIMIT_NOFILE, &lim);
  }
  // Room for the store, the pack's files and the loops' own descriptors.
  return lim.rlim_cur > 256 ? static_cast<std::size_t>(lim.rlim_cur - 128) : 64;
}

}  // namespace

int main(int argc, char** argv) {
  const Options opt = parse_options(argc, argv);
  // Writing to a connection the client has closed then fails with an error instead of ending the
  // whole process.
  std::signal(SIGPIPE, SIG_IGN);
  // SIGINT and SIGTERM end the server cleanly; they are taken by one thread
  // with sigwait, so block them before any other thread starts (the store
  // starts its writer thread).
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  // New threads inherit this mask. A stop signal that comes while the pack is loading stays
  // pending until the stopper thread waits for it.
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);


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
    store = lumo::server::open_report_store(opt.db);
  } catch (const lumo::server::StoreError& e) {
    std::cerr << "lumo-content-server: " << e.what() << "\n";
    return 1;
  }

  // Declared after the pack and the store but before the content server and the front that are
  // handed it; locals are destroyed in reverse order, so it outlives both, and its own destructor
  // writes the last lines.
  lumo::server::LogSink log(2);
  lumo::server::ServerSettings settings;
  settings.bind_address = opt.bind;
  settings.test_endpoints = opt.test_endpoints;
  settings.reports_key = opt.reports_key.value_or("");
  settings.public_base = opt.base_url;
  lumo::server::ContentServer content(*pack, *store, settings, log);

  lumo::server::FrontSettings front_settings;
  front_settings.bind_address = opt.bind;
  front_settings.port = opt.port;
  front_settings.loops = opt.threads;
  // The added half rounds to the nearest millisecond instead of cutting: 0.0996 s is 99.6 ms,
  // becomes 100.1 and is stored as 100.
  front_settings.request_timeout =
      std::chrono::milliseconds(static_cast<long long>(opt.request_timeout * 1000.0 + 0.5));
  front_settings.max_client_connections = static_cast<std::size_t>(opt.max_client_connections);
  // The smaller of the wish and the room wins: with a descriptor limit of 1024 the default of
  // 10000 comes down to 896.
  front_settings.max_connections = std::min(static_cast<std::size_t>(opt.max_connections), connection_room());
  lumo::server::HttpFront front(front_settings, content, log);
  std::string error;
  const int port = front.bind(error);
  // Listening is settled before the stopper thread exists, so this return leaves no running thread
  // behind; destroying a std::thread that was not joined would abort the program.
  if (port < 0) {
    std::cerr << "lumo-content-server: cannot listen on " << opt.bind << ":" << opt.port << ": " << error << "\n";
    return 1;
  }
  // With --port 0 the real port is known only after bind, so it is passed on here, before run()
  // starts serving.
  content.set_port(port);

  // Holds a reference to the front, so it has to be joined before main returns and the front is
  // destroyed.
  std::thread stopper([&front, stop_signals] {
    int sig = 0;
    sigwait(&stop_signals, &sig);
    front.stop();
  });

  // States whether a reports key is set, not the key itself.
  std::cerr << "pack " << pack->root().string() << ": " << pack->record_count() << " record answers, "
            << pack->file_count() << " files, " << pack->faults().size() << " faults; store " << store->describe()
            << "; reports key " << (settings.reports_key.empty() ? "not set" : "set") << "\n";
  // An IPv6 address contains colons itself; the brackets keep them apart from the one before the
  // port.
  const std::string host = opt.bind.find(':') != std::string::npos ? "[" + opt.bind + "]" : opt.bind;
  // std::endl flushes, so a parent process that reads this through a pipe sees the line at once
  // and not when the buffer fills.
  std::cout << "listening on http://" << host << ":" << port << std::endl;

  front.run();  // returns once a stop signal came
  log.flush();
  stopper.join();
  return 0;
}
