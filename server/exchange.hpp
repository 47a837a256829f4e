// One request on its way through the server: the bytes that arrived, who
// sent them, and the answer being built. The connection layer fills the
// request side and sends the answer; the routes (through the HTTP library)
// fill the answer side. An exchange is used by one thread at a time.
#pragma once

#include <sys/uio.h>

#include <chrono>
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "request_framing.hpp"

namespace lumo::server {

// Bytes to send, as a queue of pieces: copied text, or a range of a shared
// buffer (a pack file, a rendered record answer) that is sent from where it
// lies, so a thousand slow readers of one large file hold one copy of it.
class Output {
public:
  void append(std::string_view bytes);
  void append_shared(std::shared_ptr<const std::string> buffer, std::size_t offset, std::size_t size);
  void clear();
  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }

  // Fills up to `max` iovecs with what is left to send; returns how many.
  int gather(iovec* out, int max) const;
  // Drops the first `n` bytes (they were sent).
  void consume(std::size_t n);
  // Everything left, as one text (tests, the in-memory stream of the fuzzers).
  std::string str() const;

private:
  struct Piece {
    std::string owned;
    std::shared_ptr<const std::string> shared;
    std::size_t offset = 0;
    std::size_t size = 0;
    const char* data() const { return shared ? shared->data() + offset : owned.data() + offset; }
  };
  std::deque<Piece> pieces_;
  std::size_t size_ = 0;
};

struct Exchange {
  // What arrived.
  std::string_view request;  // head and body of exactly this request
  const RequestHead* head = nullptr;
  std::string remote_addr;
  int remote_port = 0;
  std::string local_addr;
  int local_port = 0;
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  bool close_requested = false;  // the connection ends after this answer whatever the client says

  // The answer.
  Output out;
  bool close_after = false;         // end the connection once the answer is sent
  const char* taken_over = nullptr;  // "dropped" or "truncated": `out` is replaced by `raw`
  std::string raw;                   // with "truncated": the bytes to send instead
  std::string note;                  // for the log line
  int status = 0;

  // Headers taken out of the request before the HTTP library acts on them
  // (it would compress on its own, or parse a form unbounded); the routes
  // read them here.
  std::vector<std::pair<std::string, std::string>> set_aside;
  const std::string* set_aside_header(std::string_view name) const;

  // The body the routes hand to the library by reference: writes that fall
  // inside it are queued as a range of it, not copied.
  std::shared_ptr<const std::string> body_ref;

  void add_note(const std::string& s) {
    if (!note.empty()) note += "; ";
    note += s;
  }
  double elapsed_ms() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  }

  // The exchange the calling thread is serving, or nullptr.
  static Exchange* current();
  class Scope {
  public:
    explicit Scope(Exchange& ex);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

  private:
    Exchange* previous_;
  };
};

bool iequals_ascii(std::string_view a, std::string_view b);

}  // namespace lumo::server
