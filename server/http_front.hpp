// The server's connections: accepts them, reads each request whole under a
// deadline and the framing limits, hands complete requests to the routes and
// sends the answers. A few event-loop threads carry every connection, so a
// client that sends slowly only holds a connection, never a thread; answers
// that may wait (the store, a fault's delay) run on a pool of workers while
// the loops go on serving everybody else.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "exchange.hpp"
#include "log_sink.hpp"
#include "request_framing.hpp"

namespace lumo::server {

struct FrontSettings {
  std::string bind_address = "127.0.0.1";
  int port = 0;              // 0: any free port
  int loops = 0;             // event-loop threads; 0: by the number of cores
  // Threads for answers that may wait; as many as a heavy load has requests
  // in flight, so that they all share the next commit.
  int workers = 256;
  FramingLimits framing;
  // A request must arrive whole (head and body) this long after its first byte.
  std::chrono::milliseconds request_timeout{10000};
  // A kept-alive connection with no request in sight is closed after this.
  std::chrono::milliseconds idle_timeout{5000};
  // An answer that makes no progress towards the client for this long is given up.
  std::chrono::milliseconds write_timeout{30000};
  std::size_t max_connections = 10000;
  // Connections one client address may hold at once (0: no cap).
  std::size_t max_client_connections = 256;
};

class RequestHandler {
public:
  virtual ~RequestHandler() = default;
  virtual RoutePlan plan(const RequestHead& head) = 0;
  // Answers `ex` into ex.out (or takes the connection over, see Exchange).
  virtual void serve(Exchange& ex) = 0;
};

class HttpFront {
public:
  HttpFront(FrontSettings settings, RequestHandler& handler, LogSink& log);
  ~HttpFront();
  HttpFront(const HttpFront&) = delete;
  HttpFront& operator=(const HttpFront&) = delete;

  // Opens the listening socket; returns the port, or -1 with `error` set.
  int bind(std::string& error);
  // Serves until stop(); requests in progress are finished first.
  void run();
  // From any thread.
  void stop();

  struct Counters {
    std::atomic<std::uint64_t> accepted{0}, refused_busy{0}, timed_out{0}, requests{0};
  };
  const Counters& counters() const { return counters_; }

private:
  class Loop;
  struct Connection;
  friend class Loop;

  bool admit(const std::string& addr);
  void release(const std::string& addr);

  FrontSettings settings_;
  RequestHandler& handler_;
  LogSink& log_;
  int listen_fd_ = -1;
  std::mutex loops_mutex_;
  std::vector<std::unique_ptr<Loop>> loops_;
  class Workers;
  std::unique_ptr<Workers> workers_;
  std::atomic<bool> stopping_{false};
  Counters counters_;

  std::mutex clients_mutex_;
  std::unordered_map<std::string, std::size_t> clients_;
  std::size_t open_connections_ = 0;
};

}  // namespace lumo::server
