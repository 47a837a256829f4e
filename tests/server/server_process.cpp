/*
 * Runs the server as a child process for the tests and talks to it over plain sockets.
 * ServerProcess::start() forks, waits for the line in which the server names its address, and
 * takes the host, port and base address from it; only then can a client connect. The child's
 * stderr goes to a temporary file, which log() and wait_for_log() read while it runs.
 * run_to_exit() starts a program in the same way but collects both its streams until it ends.
 * raw_exchange() and RawConnection send bytes exactly as given.
 */
#include "server_process.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono;

namespace lumo::test {

namespace {

// The result points into both parameters, so they must stay alive and unchanged until execv() has
// run. The null at the end is how execv() finds the end of the list.
std::vector<char*> c_args(const std::string& binary, std::vector<std::string>& args) {
  std::vector<char*> out;
  out.push_back(const_cast<char*>(binary.c_str()));
  for (auto& a : args) out.push_back(a.data());
  out.push_back(nullptr);
  return out;
}

// Reads what is available on `fd` into `into` until `limit`; stops at EOF.
// Returns false on EOF.
bool read_some(int fd, std::string& into, milliseconds limit) {
  pollfd p{fd, POLLIN, 0};
  // A timeout also returns true, with nothing added, because the stream is still open. Callers
  // therefore need a deadline of their own.
  if (poll(&p, 1, static_cast<int>(limit.count())) <= 0) return true;
  char buf[4096];
  const ssize_t n = ::read(fd, buf, sizeof buf);
  if (n <= 0) return false;
  into.append(buf, static_cast<std::size_t>(n));
  return true;
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Returns the exit code, or 128 plus the signal number as shells do, so an end by SIGTERM (15)
// gives 143. A process still running at the limit is killed and gives -1; the last waitpid() reaps
// it so that no zombie stays behind.
int wait_for(pid_t pid, milliseconds limit) {
  const auto until = steady_clock::now() + limit;
  int status = 0;
  while (steady_clock::now() < until) {
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::this_thread::sleep_for(milliseconds(10));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

// In a forked child: die with the test. The kernel sends SIGKILL when the
// thread that forked ends (a test that crashes or is killed), so no server
// outlives its test; a parent gone before this ran is caught by getppid().
void tie_to_parent(pid_t parent) {
  // The order matters: a parent that ends after this call triggers the signal, and one that ended
  // before it is found by the check that follows.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(127);
}

}  // namespace

std::string server_binary(const std::string& built) {
  // A variable that is set but empty counts as not set.
  const char* other = std::getenv("LUMO_TEST_SERVER");
  return other != nullptr && *other != '\0' ? other : built;
}

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  // mkdtemp() writes the final name over the X's, so the template has to be a string of its own
  // that can be changed.
  std::string tmpl = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/lumo-test-XXXXXX";
  if (mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("cannot make a temporary directory");
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

ServerProcess::~ServerProcess() {
  // The server is stopped before its log is removed. The error code keeps a failed removal from
  // throwing out of the destructor.
  if (pid_ > 0) stop();
  std::error_code ec;
  if (!log_path_.empty()) fs::remove(log_path_, ec);
}

bool ServerProcess::start(const std::string& binary, std::vector<std::string> args,
                          const std::map<std::string, std::string>& env) {
  bool has_port = false;
  // Port 0 lets the system choose a free port, so several servers can run at once. An argument
  // counts as a port option only when it is exactly "--port".
  for (const auto& a : args) has_port = has_port || a == "--port";
  if (!has_port) {
    args.push_back("--port");
    args.push_back("0");
  }
  const char* base = std::getenv("TMPDIR");
  std::string log_tmpl = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/lumo-server-log-XXXXXX";
  const int log_fd = mkstemp(log_tmpl.data());
  if (log_fd < 0) {
    error_ = "cannot make a log file";
    return false;
  }
  log_path_ = log_tmpl;
  int out_pipe[2];
  if (pipe(out_pipe) != 0) {
    error_ = "pipe failed";
    close(log_fd);
    return false;
  }
  auto argv = c_args(binary, args);
  // Taken before the fork, because the child could already have lost its parent by the time it
  // asked.
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    tie_to_parent(parent);
    dup2(out_pipe[1], STDOUT_FILENO);
    // A file needs no reader, so a server that logs a lot cannot block on a full pipe.
    dup2(log_fd, STDERR_FILENO);
    close(out_pipe[0]);
    close(out_pipe[1]);
    close(log_fd);
    for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
    execv(binary.c_str(), argv.data());
    // Reached only when execv() fails. The parent then sees the end of the pipe without an address
    // line.
    _exit(127);
  }
  // While the parent held this end open, reading would never reach the end of the stream after the
  // child had died.
  close(out_pipe[1]);
  close(log_fd);
  if (pid_ < 0) {
    error_ = "fork failed";
    close(out_pipe[0]);
    return false;
  }
  std::string out;
  const auto until = steady_clock::now() + seconds(10);
  // The line break at the end is needed: output can arrive in pieces, and without it the first
  // digits of a port would match as the whole number.
  static const std::regex line(R"(listening on (http://(\[[^\]]+\]|[^:/\s]+):(\d+))\n)");
  std::smatch m;
  bool open = true;
  while (open && steady_clock::now() < until && !std::regex_search(out, m, line)) {
    open = read_some(out_pipe[0], out, milliseconds(100));
  }
  close(out_pipe[0]);  // the server prints nothing else on stdout
  // Searched again because the loop can end on its deadline or at the end of the stream right
  // after the text arrived.
  if (!std::regex_search(out, m, line)) {
    // Stopping first lets the log in the message hold everything the server wrote.
    stop();
    error_ = "server did not start; stdout: " + out + " stderr: " + log();
    return false;
  }
  base_url_ = m[1];
  host_ = m[2];
  // Clients take an IPv6 host without brackets, so "[::1]" becomes "::1"; the base address keeps
  // them.
  if (host_.size() > 2 && host_.front() == '[') host_ = host_.substr(1, host_.size() - 2);
  port_ = std::stoi(m[3]);
  return true;
}

int ServerProcess::stop() {
  if (pid_ <= 0) return -1;
  kill(pid_, SIGTERM);
  const int code = wait_for(pid_, seconds(5));
  // Cleared so that a later call does not signal a process number the system may have given to
  // another process.
  pid_ = -1;
  return code;
}

void ServerProcess::kill_now() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

std::string ServerProcess::log() const { return log_path_.empty() ? std::string() : slurp(log_path_); }

ExitResult run_to_exit(const std::string& binary, const std::vector<std::string>& args_in,
                       milliseconds limit) {
  std::vector<std::string> args = args_in;
  int out_pipe[2], err_pipe[2];
  ExitResult r;
  if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) return r;
  auto argv = c_args(binary, args);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    tie_to_parent(parent);
    dup2(out_pipe[1], STDOUT_FILENO);
    dup2(err_pipe[1], STDERR_FILENO);
    close(out_pipe[0]);
    close(err_pipe[0]);
    close(out_pipe[1]);
    close(err_pipe[1]);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  close(out_pipe[1]);
  close(err_pipe[1]);
  const auto until = steady_clock::now() + limit;
  bool out_open = true, err_open = true;
  // The two pipes are read in turns, since a child that fills one nobody reads would block.
  while ((out_open || err_open) && steady_clock::now() < until) {
    if (out_open) out_open = read_some(out_pipe[0], r.out, milliseconds(20));
    if (err_open) err_open = read_some(err_pipe[0], r.err, milliseconds(20));
  }
  close(out_pipe[0]);
  close(err_pipe[0]);
  // A program still running at the limit gets two more seconds before it is killed and reported as
  // -1.
  r.exit_code = wait_for(pid, milliseconds(2000));
  return r;
}

std::string raw_exchange(const std::string& host, int port, const std::string& request, milliseconds limit) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* res = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &res) != 0) return {};
  const int fd = socket(res->ai_family, res->ai_socktype, res->ai_protocol);
  std::string out;
  if (fd >= 0 && connect(fd, res->ai_addr, res->ai_addrlen) == 0) {
    std::size_t sent = 0;
    while (sent < request.size()) {
      // MSG_NOSIGNAL turns a connection closed by the server into an error instead of a SIGPIPE
      // that would end the test. The reply is still read after such an error, as the server may
      // have answered early.
      const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    const auto until = steady_clock::now() + limit;
    // Ends when the server closes the connection; if it keeps it open, the call lasts the whole
    // limit.
    while (steady_clock::now() < until && read_some(fd, out, milliseconds(50))) {
    }
  }
  if (fd >= 0) close(fd);
  freeaddrinfo(res);
  return out;
}

RawConnection::RawConnection(const std::string& host, int port, const std::string& source) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* res = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &res) != 0) return;
  fd_ = socket(res->ai_family, res->ai_socktype, res->ai_protocol);
  bool ok = fd_ >= 0;
  if (ok && !source.empty()) {
    // Binding to a given IPv4 address makes the connection come from it; port 0 leaves the choice
    // of port to the system. On any failure fd_ ends up as -1, which send() reports as false.
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, source.c_str(), &local.sin_addr);
    ok = ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0;
  }
  ok = ok && connect(fd_, res->ai_addr, res->ai_addrlen) == 0;
  freeaddrinfo(res);
  if (!ok && fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
}

RawConnection::~RawConnection() {
  if (fd_ >= 0) close(fd_);
}

bool RawConnection::send(const std::string& bytes) {
  std::size_t sent = 0;
  while (fd_ >= 0 && sent < bytes.size()) {
    const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return fd_ >= 0;
}

// Collects until the other side closes or the limit is over, so on an open connection it takes the
// full time.
std::string RawConnection::receive(milliseconds limit) {
  const auto until = steady_clock::now() + limit;
  std::string out;
  while (fd_ >= 0 && !closed_) {
    const auto left = duration_cast<milliseconds>(until - steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char buf[16384];
    const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
    if (n <= 0) {
      closed_ = true;
      break;
    }
    out.append(buf, static_cast<std::size_t>(n));
  }
  return out;
}

std::string RawConnection::receive_until(const std::string& needle, milliseconds limit) {
  const auto until = steady_clock::now() + limit;
  std::string out;
  while (!closed_ && out.find(needle) == std::string::npos && steady_clock::now() < until) {
    // Short turns let a match be noticed soon after it arrives, and the extra millisecond keeps
    // the last turn from rounding down to zero. The result may run on past the needle, or lack it
    // after a timeout.
    out += receive(std::min(milliseconds(50), duration_cast<milliseconds>(until - steady_clock::now()) + milliseconds(1)));
  }
  return out;
}

bool wait_for_log(const ServerProcess& server, const std::string& needle, milliseconds limit) {
  const auto until = steady_clock::now() + limit;
  // The log is read from its start each time, so a line written before the call counts too, and it
  // is searched at least once even with a limit of zero.
  while (server.log().find(needle) == std::string::npos) {
    if (steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(milliseconds(10));
  }
  return true;
}

}  // namespace lumo::test
