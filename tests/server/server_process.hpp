// Runs the real lumo-content-server binary for a test, on a free loopback
// port, and stops it again.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace lumo::test {

// A fresh directory under $TMPDIR (or /tmp), removed when the object goes.
class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

private:
  std::filesystem::path path_;
};

class ServerProcess {
public:
  ServerProcess() = default;
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // Starts `binary` with `args` (plus `--port 0` unless args name a port) and
  // waits for its "listening on" line. Returns false (with the reason in
  // `error()`) when the process ends or stays silent instead.
  bool start(const std::string& binary, std::vector<std::string> args,
             const std::map<std::string, std::string>& env = {});
  // SIGTERM, then wait; SIGKILL after a few seconds. Returns the exit status.
  int stop();
  // SIGKILL: the server dies wherever it is, as in a crash.
  void kill_now();

  const std::string& host() const { return host_; }
  int port() const { return port_; }
  // "http://host:port", as the server prints it.
  const std::string& base_url() const { return base_url_; }
  // Everything the server wrote to stderr so far.
  std::string log() const;
  const std::string& error() const { return error_; }

private:
  pid_t pid_ = -1;
  std::string host_;
  int port_ = 0;
  std::string base_url_;
  std::string error_;
  std::filesystem::path log_path_;
};

// The server binary under test: `built` (the one of this build), or the one
// LUMO_TEST_SERVER names (to run the suite against another build of it).
std::string server_binary(const std::string& built);

struct ExitResult {
  int exit_code = -1;      // -1 when it had to be killed
  std::string out, err;
};

// Runs a program to its end (killing it after `limit`) and returns its output.
ExitResult run_to_exit(const std::string& binary, const std::vector<std::string>& args,
                       std::chrono::milliseconds limit = std::chrono::seconds(10));

// Sends `request` as it stands on a new connection and returns everything the
// server sent until it closed the connection (or `limit` passed).
std::string raw_exchange(const std::string& host, int port, const std::string& request,
                         std::chrono::milliseconds limit = std::chrono::seconds(5));

// One TCP connection driven byte by byte, for clients that misbehave.
class RawConnection {
public:
  // Connects to host:port, from `source` (a local address such as
  // "127.0.0.2") when it is given.
  RawConnection(const std::string& host, int port, const std::string& source = "");
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool connected() const { return fd_ >= 0; }
  // False once the server no longer takes bytes (it closed or reset).
  bool send(const std::string& bytes);
  // What arrives within `limit`, until the server closes (closed() is then true).
  std::string receive(std::chrono::milliseconds limit);
  // Reads until `needle` arrived, the server closed, or `limit` passed.
  std::string receive_until(const std::string& needle, std::chrono::milliseconds limit);
  bool closed() const { return closed_; }
  int fd() const { return fd_; }

private:
  int fd_ = -1;
  bool closed_ = false;
  std::string got_;
};

// Waits until the server's stderr log contains `needle` (lines are written
// a few milliseconds after their request).
bool wait_for_log(const ServerProcess& server, const std::string& needle,
                  std::chrono::milliseconds limit = std::chrono::seconds(5));

}  // namespace lumo::test
