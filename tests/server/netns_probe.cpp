// Asks the reports page from off the loopback network, for real: this helper
// moves into a network namespace of its own, gives it a second address
// (192.0.2.1, a documentation address that exists only inside the namespace),
// starts the server there on all addresses and calls it from 127.0.0.1 and
// from 192.0.2.1. No packet leaves the namespace.
//
//   lumo-netns-probe SERVER PACK DB [KEY]
//
// Prints one "CASE STATUS" line per request (the reports page, then the
// test endpoints) and "key-in-log yes|no". Exits
// 77 when the system does not allow a new network namespace.
#include <arpa/inet.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include <httplib.h>

#include "server_process.hpp"

namespace {

constexpr const char* kOffLoopback = "192.0.2.1";

bool set_up_network() {
  const int s = socket(AF_INET, SOCK_DGRAM, 0);
  if (s < 0) return false;
  ifreq lo{};
  std::strncpy(lo.ifr_name, "lo", IFNAMSIZ - 1);
  bool ok = ioctl(s, SIOCGIFFLAGS, &lo) == 0;
  lo.ifr_flags |= IFF_UP | IFF_RUNNING;
  ok = ok && ioctl(s, SIOCSIFFLAGS, &lo) == 0;
  ifreq alias{};
  std::strncpy(alias.ifr_name, "lo:1", IFNAMSIZ - 1);
  auto* sin = reinterpret_cast<sockaddr_in*>(&alias.ifr_addr);
  sin->sin_family = AF_INET;
  inet_pton(AF_INET, kOffLoopback, &sin->sin_addr);
  ok = ok && ioctl(s, SIOCSIFADDR, &alias) == 0;
  ok = ok && ioctl(s, SIOCGIFFLAGS, &alias) == 0;
  alias.ifr_flags |= IFF_UP | IFF_RUNNING;
  ok = ok && ioctl(s, SIOCSIFFLAGS, &alias) == 0;
  close(s);
  return ok;
}

int status_of(const std::string& host, int port, const httplib::Headers& headers, const char* path = "/reports") {
  httplib::Client cli(host, port);
  cli.set_connection_timeout(5);
  auto res = cli.Get(path, headers);
  return res ? res->status : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: lumo-netns-probe SERVER PACK DB [KEY]\n";
    return 2;
  }
  if (unshare(CLONE_NEWNET) != 0) {
    std::cout << "unavailable: " << std::strerror(errno) << "\n";
    return 77;
  }
  if (!set_up_network()) {
    std::cout << "unavailable: cannot configure the namespace's network: " << std::strerror(errno) << "\n";
    return 77;
  }
  const std::string key = argc > 4 ? argv[4] : "";
  std::map<std::string, std::string> env;
  if (!key.empty()) env["LUMO_REPORTS_KEY"] = key;
  lumo::test::ServerProcess server;
  if (!server.start(argv[1], {"--pack", argv[2], "--db", argv[3], "--bind", "0.0.0.0", "--test-endpoints"}, env)) {
    std::cout << "server-failed " << server.error() << "\n";
    return 1;
  }
  const int port = server.port();
  std::cout << "loopback " << status_of("127.0.0.1", port, {}) << "\n";
  std::cout << "remote-no-key " << status_of(kOffLoopback, port, {}) << "\n";
  std::cout << "remote-wrong-key "
            << status_of(kOffLoopback, port, {httplib::make_basic_authentication_header("parent", key + "x")})
            << "\n";
  std::cout << "remote-basic-key "
            << status_of(kOffLoopback, port, {httplib::make_basic_authentication_header("parent", key)}) << "\n";
  std::cout << "remote-bearer-key "
            << status_of(kOffLoopback, port, {{"Authorization", "Bearer " + key}}) << "\n";
  // The test endpoints hand out what clients sent: this machine only.
  std::cout << "loopback-test-requests " << status_of("127.0.0.1", port, {}, "/test/requests") << "\n";
  std::cout << "remote-test-requests " << status_of(kOffLoopback, port, {}, "/test/requests") << "\n";
  server.stop();
  std::cout << "key-in-log " << (!key.empty() && server.log().find(key) != std::string::npos ? "yes" : "no") << "\n";
  return 0;
}
