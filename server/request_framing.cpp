/*
 * Works out where one HTTP/1.x request ends in a growing buffer and refuses malformed or oversized
 * ones with a status and a reason. RequestReader drives it: parse_head finds and checks the head,
 * the planner picks a body limit from that head, and BodyFramer measures the body by length or by
 * chunks. Nothing is consumed while bytes are missing; the caller passes the same buffer again,
 * longer, because positions reached earlier are kept between calls. Once a request is ready, its
 * size tells where the next one begins, and reset() must come before reading that one.
 */
#include "request_framing.hpp"

#include <algorithm>

namespace lumo::server {

namespace {

bool is_tchar(unsigned char c) {
  if (c >= '0' && c <= '9') return true;
  // Setting bit 0x20 folds A-Z onto a-z; bytes above 0x7F stay above 'z', so they are not taken
  // for letters.
  if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') return true;
  switch (c) {
    case '!': case '#': case '$': case '%': case '&': case '\'': case '*': case '+': case '-': case '.':
    case '^': case '_': case '`': case '|': case '~':
      return true;
    default:
      return false;
  }
}

// Folds ASCII letters by hand, so the result does not depend on the locale.
bool iequals(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
         });
}

std::string_view trim_ows(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

HeadResult refused(int status, std::string why) {
  HeadResult r;
  r.state = Framing::refused;
  r.status = status;
  r.why = std::move(why);
  return r;
}

// Parses the request line into `head`; returns an empty text, or why not.
std::string read_request_line(std::string_view line, RequestHead& head, int& status) {
  // Preset for the malformed cases below; only a well-formed but unsupported version changes it,
  // to 505.
  status = 400;
  const auto sp1 = line.find(' ');
  // The test for npos matters: npos + 1 wraps to 0, and the search would start again from the
  // front of the line.
  const auto sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
  // Exactly two spaces are accepted, so "GET  / HTTP/1.1" with a doubled space is refused rather
  // than read as an empty target.
  if (sp2 == std::string_view::npos || line.find(' ', sp2 + 1) != std::string_view::npos) {
    return "request line is not METHOD TARGET VERSION";
  }
  const std::string_view method = line.substr(0, sp1);
  const std::string_view target = line.substr(sp1 + 1, sp2 - sp1 - 1);
  const std::string_view version = line.substr(sp2 + 1);
  if (method.empty() || !std::all_of(method.begin(), method.end(), [](char c) { return is_tchar(c); })) {
    return "bad method";
  }
  // Bytes above 0x7F are let through (a client may send a raw UTF-8 path);
  // control characters and spaces are not.
  if (target.empty() || std::any_of(target.begin(), target.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7F;
      })) {
    return "bad target";
  }
  if (version != "HTTP/1.1" && version != "HTTP/1.0") {
    // "HTTP/2.0" has the right shape and gets 505, while "HTTP/2" or "http/1.1" falls through to
    // 400.
    if (version.size() == 8 && version.substr(0, 5) == "HTTP/" && version[5] >= '0' && version[5] <= '9' &&
        version[6] == '.' && version[7] >= '0' && version[7] <= '9') {
      status = 505;
      return "HTTP version not supported";
    }
    return "bad HTTP version";
  }
  head.method = method;
  head.target = target;
  head.version = version;
  return {};
}

}  // namespace

// Gives "/reports" for "/reports?child=7", and the whole target when there is no '?', since substr
// accepts npos as a length. The result is a view of the target's characters, not a copy, and must
// not outlive them.
std::string_view RequestHead::path() const {
  std::string_view t = target;
  return t.substr(0, t.find('?'));
}

// Looks for the head's end from `scanned` onwards, so bytes already checked are not walked again
// when more arrive. The buffer must still start at the same byte as before, because the checks
// look back up to three bytes, across the point where the last call stopped.
HeadResult parse_head(std::string_view data, std::size_t& scanned, const FramingLimits& limits) {
  // Find the blank line that ends the head, checking every line end on the way.
  std::size_t end = std::string_view::npos;
  std::size_t i = scanned;
  for (; i < data.size(); ++i) {
    if (data[i] != '\n') continue;
    if (i == 0 || data[i - 1] != '\r') return refused(400, "line ends without CR");
    if (i >= 3 && data[i - 2] == '\n' && data[i - 3] == '\r') {
      end = i + 1;
      break;
    }
    // The first line is just CRLF; without this the search would run on and take a later blank
    // line as the end.
    if (i == 1) return refused(400, "empty request line");
  }
  scanned = end == std::string_view::npos ? data.size() : end;

  const std::size_t line_end = data.find("\r\n");
  // Until the first CRLF arrives, everything received counts as request line, so an endless line
  // is stopped early.
  const std::size_t line_size = line_end == std::string_view::npos ? data.size() : line_end;
  if (line_size > limits.request_line) return refused(414, "request line too long");
  const std::size_t head_size = end == std::string_view::npos ? data.size() : end;
  // The 4 extra bytes are the CRLF that ends the request line and the CRLF of the blank line;
  // header_bytes covers the header lines with their own line ends.
  if (head_size - line_size > limits.header_bytes + 4) return refused(431, "header lines too large");
  if (end == std::string_view::npos) return {};

  HeadResult out;
  RequestHead& head = out.head;
  int status = 400;
  if (std::string why = read_request_line(data.substr(0, line_end), head, status); !why.empty()) {
    return refused(status, why);
  }
  head.size = end;

  bool keep_alive_token = false;
  bool has_te = false;
  std::size_t pos = line_end + 2;
  // end - 2 is where the blank line's CRLF starts. The first blank line ends the head, so each
  // line seen here has at least one character and front() is valid.
  while (pos < end - 2) {
    const std::size_t eol = data.find("\r\n", pos);
    const std::string_view line = data.substr(pos, eol - pos);
    pos = eol + 2;
    if (++head.header_count > limits.header_count) return refused(431, "too many header lines");
    if (line.front() == ' ' || line.front() == '\t') return refused(400, "folded header line");
    const auto colon = line.find(':');
    if (colon == 0 || colon == std::string_view::npos) return refused(400, "header line without a name");
    const std::string_view name = line.substr(0, colon);
    // A space is not a name character, so "Host : x" is refused here as well.
    if (!std::all_of(name.begin(), name.end(), [](char c) { return is_tchar(c); })) {
      return refused(400, "bad header name");
    }
    const std::string_view value = trim_ows(line.substr(colon + 1));
    // A lone CR inside a value is caught here, because lines are split only at CRLF. Tabs and
    // bytes above 0x7F pass.
    if (std::any_of(value.begin(), value.end(), [](char c) {
          const auto u = static_cast<unsigned char>(c);
          return (u < 0x20 && u != '\t') || u == 0x7F;
        })) {
      return refused(400, "control character in a header value");
    }
    if (iequals(name, "Content-Length")) {
      // Two lengths are how a request is smuggled past a proxy that reads
      // the other one: refused, even when they agree.
      if (head.has_length) return refused(400, "more than one Content-Length");
      // Eighteen digits keep the value below 10^18, which fits 64 bits, so the sum below cannot
      // overflow. Signs, inner spaces and lists such as "5, 5" fail the digit test.
      if (value.empty() || value.size() > 18 ||
          !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return refused(400, "bad Content-Length");
      }
      head.has_length = true;
      head.content_length = 0;
      for (char c : value) head.content_length = head.content_length * 10 + static_cast<unsigned>(c - '0');
    } else if (iequals(name, "Transfer-Encoding")) {
      if (has_te) return refused(400, "more than one Transfer-Encoding");
      has_te = true;
      // The whole value must be "chunked"; "gzip, chunked" gets 501, since no other coding is
      // undone here.
      if (!iequals(value, "chunked")) return refused(501, "transfer coding not supported");
      head.chunked = true;
    } else if (iequals(name, "Expect")) {
      head.expect_continue = iequals(value, "100-continue");
    } else if (iequals(name, "Connection")) {
      std::string_view rest = value;
      while (!rest.empty()) {
        const auto comma = rest.find(',');
        const std::string_view token = trim_ows(rest.substr(0, comma));
        // Nothing clears close again, so it wins when both tokens are sent, in either order.
        if (iequals(token, "close")) head.close = true;
        if (iequals(token, "keep-alive")) keep_alive_token = true;
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
      }
    }
  }
  // Checked after the loop so that the order of the two headers does not matter. BodyFramer can
  // then choose one way of measuring.
  if (head.has_length && head.chunked) return refused(400, "both Content-Length and Transfer-Encoding");
  if (head.version == "HTTP/1.0" && !keep_alive_token) head.close = true;
  out.state = Framing::complete;
  return out;
}

BodyFramer::BodyFramer(const RequestHead& head, std::size_t limit, const FramingLimits& limits)
    : chunked_(head.chunked), length_(head.has_length ? head.content_length : 0), limit_(limit), limits_(limits) {}

Framing BodyFramer::refuse(int status, std::string why) {
  status_ = status;
  why_ = std::move(why);
  return Framing::refused;
}

// Takes all bytes after the head on each call, not just the new ones. A refusal is final: a
// non-zero status_ answers later calls. With neither a length nor chunks the length is 0, and the
// body is complete at once.
Framing BodyFramer::advance(std::string_view after_head) {
  if (status_ != 0) return Framing::refused;
  if (!chunked_) {
    // A length past the route's limit is refused before a byte of the body is read.
    if (length_ > limit_) return refuse(413, "body of " + std::to_string(length_) + " bytes is over the limit");
    if (after_head.size() < length_) return Framing::need_more;
    wire_size_ = body_size_ = static_cast<std::size_t>(length_);
    return Framing::complete;
  }
  return chunk_step(after_head);
}

// Walks size line, data, CRLF and back to the size line; a zero size leads to the trailer and then
// done. step_, pos_ and chunk_left_ survive a need_more, so the next call goes on from there. For
// "3\r\nabc\r\n0\r\n\r\n" pos_ goes 3, 6, 8, 11, 13, giving a wire size of 13 and a body size of
// 3.
Framing BodyFramer::chunk_step(std::string_view data) {
  while (step_ != Step::done) {
    // Chunk lines cost bytes too: a body of one-byte chunks with long
    // extensions must not get past the limit that way.
    if (pos_ > 2 * limit_ + 2 * limits_.header_bytes) return refuse(413, "chunked body over the limit");
    if (step_ == Step::data) {
      const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(chunk_left_, data.size() - pos_));
      pos_ += take;
      chunk_left_ -= take;
      if (chunk_left_ > 0) return Framing::need_more;
      step_ = Step::data_end;
      continue;
    }
    if (step_ == Step::data_end) {
      // The CRLF may arrive split; pos_ stays put until both bytes are there.
      if (data.size() - pos_ < 2) return Framing::need_more;
      if (data[pos_] != '\r' || data[pos_ + 1] != '\n') return refuse(400, "chunk data not followed by CRLF");
      pos_ += 2;
      step_ = Step::size_line;
      continue;
    }
    // A chunk-size line or a trailer line.
    const std::size_t eol = data.find("\r\n", pos_);
    const std::size_t bound = step_ == Step::size_line ? limits_.chunk_line : limits_.header_bytes;
    if (eol == std::string_view::npos) {
      if (data.size() - pos_ > bound) return refuse(400, "chunk line too long");
      // A bare LF is refused now; waiting for a CRLF could otherwise swallow later bytes into this
      // line.
      if (data.find('\n', pos_) != std::string_view::npos) return refuse(400, "chunk line ends without CR");
      return Framing::need_more;
    }
    const std::string_view line = data.substr(pos_, eol - pos_);
    pos_ = eol + 2;
    if (step_ == Step::trailer) {
      if (line.empty()) {
        step_ = Step::done;
        break;
      }
      // Trailer lines are counted with their CRLF and then dropped; their content is not looked
      // at.
      trailer_bytes_ += line.size() + 2;
      if (trailer_bytes_ > limits_.header_bytes) return refuse(431, "trailer too large");
      continue;
    }
    // A long line that arrives whole in one call never meets the bound for unfinished lines above,
    // so it is measured again.
    if (line.size() > limits_.chunk_line) return refuse(400, "chunk line too long");
    std::uint64_t size = 0;
    std::size_t digits = 0;
    for (; digits < line.size(); ++digits) {
      const char c = line[digits];
      int v = -1;
      if (c >= '0' && c <= '9') v = c - '0';
      else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
      if (v < 0) break;
      // Fifteen hex digits are 60 bits, so size cannot overflow; leading zeros count towards the
      // fifteen. "1A" gives 1 * 16 + 10 = 26.
      if (digits >= 15) return refuse(400, "chunk size too large");
      size = size * 16 + static_cast<unsigned>(v);
    }
    if (digits == 0) return refuse(400, "bad chunk size");
    const std::string_view rest = trim_ows(line.substr(digits));
    if (!rest.empty() && rest.front() != ';') return refuse(400, "bad chunk size");
    // Compares with the room left instead of adding, which could overflow. With a limit of 100 and
    // 80 bytes so far, a chunk of 20 passes and 21 is refused before its data is read.
    if (size > limit_ - std::min<std::size_t>(limit_, body_size_)) {
      return refuse(413, "chunked body over the limit");
    }
    body_size_ += static_cast<std::size_t>(size);
    if (size == 0) {
      step_ = Step::trailer;
    } else {
      chunk_left_ = size;
      step_ = Step::data;
    }
  }
  wire_size_ = pos_;
  return Framing::complete;
}

// Drops CRLF pairs ahead of a request, which parse_head would refuse as an empty request line.
// Erasing shifts the buffer, so this belongs before the first advance() of a request, while no
// positions are held.
void RequestReader::skip_blank_lines(std::string& in) {
  std::size_t skip = 0;
  while (in.size() >= skip + 2 && in[skip] == '\r' && in[skip + 1] == '\n') skip += 2;
  if (skip > 0) in.erase(0, skip);
}

RequestReader::Step RequestReader::refuse(int status, std::string why) {
  status_ = status;
  why_ = std::move(why);
  return Step::refused;
}

RequestReader::Step RequestReader::advance(std::string_view in) {
  if (status_ != 0) return Step::refused;
  if (!have_head_) {
    HeadResult r = parse_head(in, scanned_, limits_);
    if (r.state == Framing::refused) return refuse(r.status, std::move(r.why));
    if (r.state == Framing::need_more) return Step::need_more;
    have_head_ = true;
    head_ = std::move(r.head);
    // Runs once per request, as soon as the head is complete, so the body limit is known before
    // the body is measured.
    plan_ = planner_ ? planner_(head_) : RoutePlan();
    body_ = BodyFramer(head_, plan_.body_limit, limits_);
    // A client that asked whether to send its body hears "no" (413) at once,
    // or "go on".
    if (head_.expect_continue && in.size() == head_.size) {
      // An empty view tests a declared length against the limit without using up body bytes. If
      // body bytes came along with the head, the client did not wait and this branch is skipped.
      if (body_.advance({}) == Framing::refused) return refuse(body_.status(), body_.why());
      continue_due_ = true;
    }
  }
  const Framing b = body_.advance(in.substr(head_.size));
  if (b == Framing::refused) return refuse(body_.status(), body_.why());
  if (b == Framing::need_more) return Step::need_more;
  // Bytes of the buffer past this size belong to the next request.
  size_ = head_.size + body_.wire_size();
  return Step::ready;
}

// Reading clears the flag, so the go-ahead is reported once per request.
bool RequestReader::take_continue() {
  const bool due = continue_due_;
  continue_due_ = false;
  return due;
}

// Clears the state of one request, a refusal included, but keeps the limits and the planner.
// Scanning restarts at 0, so the finished request's bytes must be gone from the buffer by the next
// advance(); size_ is cleared too and has to be read first.
void RequestReader::reset() {
  scanned_ = 0;
  have_head_ = false;
  head_ = RequestHead();
  plan_ = RoutePlan();
  body_ = BodyFramer();
  size_ = 0;
  continue_due_ = false;
  status_ = 0;
  why_.clear();
}

}  // namespace lumo::server
