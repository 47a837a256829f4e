/*
 * Gathers finished lines in one string under a mutex and lets a single thread write them to a
 * descriptor in batches. Callers append and return; the thread swaps the string out and releases
 * that mutex before it writes, so a slow descriptor does not hold up appenders. A second mutex
 * keeps the thread and a flushing caller from writing at the same time.
 */
#include "log_sink.hpp"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

namespace lumo::server {

namespace {
constexpr std::size_t kTargetShown = 1024;
// Past this much unwritten text the writer is woken at once.
constexpr std::size_t kWakeAt = 64 * 1024;
constexpr auto kInterval = std::chrono::milliseconds(5);

void append_clean(std::string& out, std::string_view s) {
  for (char c : s) {
    // Where char is signed, byte 0xC3 would read as -61 and pass for a control character; as
    // unsigned it is 195, so UTF-8 text goes through unchanged.
    const auto u = static_cast<unsigned char>(c);
    out += (u < 0x20 || u == 0x7F) ? '?' : c;
  }
}
}  // namespace

LogSink::LogSink(int fd) : fd_(fd) {
  if (fd_ >= 0) writer_ = std::thread([this] { run(); });
}

LogSink::~LogSink() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the mutex, so the writer cannot miss it between testing its condition and falling
    // asleep.
    stopping_ = true;
  }
  wake_.notify_all();
  if (writer_.joinable()) writer_.join();
}

void LogSink::line(std::string_view text) {
  if (fd_ < 0) return;
  bool wake = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    wake = pending_.empty() || pending_.size() + text.size() >= kWakeAt;
    pending_.append(text);
    pending_ += '\n';
  }
  if (wake) wake_.notify_one();
}

void LogSink::flush() {
  if (fd_ < 0) return;
  std::string out;
  std::lock_guard<std::mutex> writing(write_mutex_);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    out.swap(pending_);
  }
  write_out(out);
}

void LogSink::run() {
  std::string out;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
    if (!stopping_ && pending_.size() < kWakeAt) {
      // Let a few more lines gather before the write.
      lock.unlock();
      std::this_thread::sleep_for(kInterval);
      lock.lock();
    }
    out.clear();
    out.swap(pending_);
    const bool stop = stopping_;
    lock.unlock();
    {
      std::lock_guard<std::mutex> writing(write_mutex_);
      write_out(out);
    }
    lock.lock();
    // Only a stop seen when the batch was taken ends the loop; one set during the write makes the
    // next wait return at once for a last round.
    if (stop && pending_.empty()) return;
  }
}

void LogSink::write_out(const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // nowhere to log to; the server goes on
    // A write may take only part of the text; the next one starts behind it.
    done += static_cast<std::size_t>(n);
  }
}

std::string log_line(std::string_view method, std::string_view target, std::string_view outcome, double ms,
                     std::string_view note) {
  std::string line;
  line.reserve(method.size() + std::min(target.size(), kTargetShown) + note.size() + 32);
  append_clean(line, method.empty() ? "-" : method);
  line += ' ';
  if (target.empty()) {
    line += '-';
  } else if (target.size() > kTargetShown) {
    append_clean(line, target.substr(0, kTargetShown));
    line += "...";
  } else {
    append_clean(line, target);
  }
  line += ' ';
  line += outcome;
  char dur[32];
  std::snprintf(dur, sizeof dur, " %.1fms", ms);
  line += dur;
  if (!note.empty()) {
    line += " (";
    append_clean(line, note);
    line += ')';
  }
  return line;
}

}  // namespace lumo::server
