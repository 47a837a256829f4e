// The per-request log on stderr, buffered: request threads append whole
// lines to a buffer, and one writer thread sends what gathered every few
// milliseconds in one write. A busy server then costs one system call per
// batch of lines instead of one locked, flushed stream write per request,
// and lines of different threads never interleave.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace lumo::server {

class LogSink {
public:
  // `fd` < 0 discards every line (the fuzzers).
  explicit LogSink(int fd);
  ~LogSink();  // writes what is left
  LogSink(const LogSink&) = delete;
  LogSink& operator=(const LogSink&) = delete;

  // One line; a line end is added.
  void line(std::string_view text);
  // Writes everything appended so far before it returns.
  void flush();

private:
  void run();
  void write_out(const std::string& text);

  int fd_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::string pending_;
  bool stopping_ = false;
  std::thread writer_;
  std::mutex write_mutex_;
};

// "GET /path 200 1.2ms (note)". Bytes that could forge a line of their own
// (control characters) are shown as "?", and a very long target is cut.
std::string log_line(std::string_view method, std::string_view target, std::string_view outcome, double ms,
                     std::string_view note);

}  // namespace lumo::server
