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

}  // namespace lumo::test
