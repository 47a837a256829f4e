// Where one HTTP/1.1 request ends in the bytes a connection received, and
// whether it may be read at all. The connection layer runs this on every
// read, before any handler sees the request, so that a client cannot make
// the server hold more than the limits allow, and so that every later
// reader (the HTTP library) sees exactly the bytes of one request.
//
// It is stricter than the HTTP library behind it: a request it lets through
// is one the library reads the same way (same end of headers, same body).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace lumo::server {

struct FramingLimits {
  std::size_t request_line = 8192;         // longer: 414
  std::size_t header_bytes = 32 * 1024;    // the header lines together: 431
  std::size_t header_count = 100;          // 431
  std::size_t chunk_line = 256;            // one chunk-size line of a chunked body: 400
};

// What the head of a request says about reading the rest of it.
struct RequestHead {
  std::string method;
  std::string target;
  std::string version;           // "HTTP/1.0" or "HTTP/1.1"
  std::size_t size = 0;          // bytes of the head, blank line included
  std::size_t header_count = 0;
  bool has_length = false;
  std::uint64_t content_length = 0;
  bool chunked = false;
  bool expect_continue = false;  // "Expect: 100-continue"
  bool close = false;            // the client ends the connection after this request

  // The path part of the target (before "?").
  std::string_view path() const;
};

enum class Framing { need_more, complete, refused };

struct HeadResult {
  Framing state = Framing::need_more;
  RequestHead head;   // when complete
  int status = 0;     // when refused: 400, 413, 414, 431, 501, 505
  std::string why;    // when refused: for the log line
};

// Looks for a complete head at the start of `data`. `scanned` carries how far
// an earlier call looked, so that a head arriving a byte at a time is not
// searched again from the start each time; start it at 0 for a new request.
HeadResult parse_head(std::string_view data, std::size_t& scanned, const FramingLimits& limits = {});

// Follows a body after its head, as bytes arrive. Feed it the bytes after the
// head (all of them received so far, each time).
class BodyFramer {
public:
  BodyFramer() = default;
  // `limit`: the most body bytes (decoded, for a chunked body) the route takes.
  BodyFramer(const RequestHead& head, std::size_t limit, const FramingLimits& limits = {});

  // need_more, complete (wire_size() is known) or refused (status()/why()).
  Framing advance(std::string_view after_head);

  std::size_t wire_size() const { return wire_size_; }    // body bytes as sent, chunk lines included
  std::size_t body_size() const { return body_size_; }    // body bytes as decoded
  int status() const { return status_; }
  const std::string& why() const { return why_; }

private:
  Framing refuse(int status, std::string why);
  Framing chunk_step(std::string_view data);

  enum class Step { size_line, data, data_end, trailer, done };
  bool chunked_ = false;
  std::uint64_t length_ = 0;
  std::size_t limit_ = 0;
  FramingLimits limits_;
  Step step_ = Step::size_line;
  std::size_t pos_ = 0;           // bytes of the body consumed
  std::uint64_t chunk_left_ = 0;  // data bytes left in the current chunk
  std::size_t trailer_bytes_ = 0;
  std::size_t wire_size_ = 0;
  std::size_t body_size_ = 0;
  int status_ = 0;
  std::string why_;
};

// What a route wants before the body is read.
struct RoutePlan {
  std::size_t body_limit = 8 * 1024;
  bool may_block = false;  // runs on a worker, not on the loop
};

// Follows the requests on one connection's bytes, one after the other: the
// connection layer, and the fuzzer of the routes, read requests through it.
class RequestReader {
public:
  using Planner = std::function<RoutePlan(const RequestHead&)>;
  enum class Step { need_more, ready, refused };

  RequestReader() = default;
  RequestReader(Planner planner, FramingLimits limits) : planner_(std::move(planner)), limits_(limits) {}

  // Empty lines between requests are tolerated: drops them from the start of
  // `in` (call at the start of a request).
  static void skip_blank_lines(std::string& in);

  // Looks at what arrived. ready: the first size() bytes of `in` are one
  // whole request; refused: status()/why() say why.
  Step advance(std::string_view in);
  // Once per request, true when the client waits for "100 Continue" before
  // it sends the body (the head is in and the body may come).
  bool take_continue();
  // After the request was answered (its bytes are dropped from `in`).
  void reset();

  bool has_head() const { return have_head_; }
  const RequestHead& head() const { return head_; }
  const RoutePlan& plan() const { return plan_; }
  std::size_t size() const { return size_; }
  int status() const { return status_; }
  const std::string& why() const { return why_; }

private:
  Step refuse(int status, std::string why);

  Planner planner_;
  FramingLimits limits_;
  std::size_t scanned_ = 0;
  bool have_head_ = false;
  RequestHead head_;
  RoutePlan plan_;
  BodyFramer body_;
  std::size_t size_ = 0;
  bool continue_due_ = false;
  int status_ = 0;
  std::string why_;
};

}  // namespace lumo::server
