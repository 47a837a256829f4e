/*
 * Turns the text of a Range header and a body size into a ByteRange, and writes the matching
 * Content-Range value. The parser starts from the answer "whole" and falls back to it for text it
 * cannot read, so only a well-formed single range becomes a part. A part it returns has first <=
 * last < size, which length() relies on.
 */
#include "byte_range.hpp"

#include <limits>

#include "exchange.hpp"

namespace lumo::server {

namespace {

std::string_view trim_ows(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Decimal digits only; a number past 2^64 - 1 saturates (it is past any end).
bool read_number(std::string_view s, std::uint64_t& out) {
  if (s.empty()) return false;
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t n = 0;
  for (const char c : s) {
    if (c < '0' || c > '9') return false;
    const auto d = static_cast<std::uint64_t>(c - '0');
    // The test comes before the multiplication, so n cannot wrap; once it is kMax it stays there
    // for further digits.
    n = n > (kMax - d) / 10 ? kMax : n * 10 + d;
  }
  out = n;
  return true;
}

}  // namespace

std::string ByteRange::content_range(std::uint64_t size) const {
  if (kind == Kind::part) {
    return "bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" + std::to_string(size);
  }
  return "bytes */" + std::to_string(size);
}

ByteRange parse_byte_range(std::string_view header, std::uint64_t size) {
  ByteRange whole;
  header = trim_ows(header);
  const auto eq = header.find('=');
  if (eq == std::string_view::npos || !iequals_ascii(trim_ows(header.substr(0, eq)), "bytes")) return whole;
  const std::string_view asked = trim_ows(header.substr(eq + 1));
  if (asked.find(',') != std::string_view::npos) return whole;
  const auto dash = asked.find('-');
  if (dash == std::string_view::npos) return whole;
  const std::string_view a = asked.substr(0, dash);
  const std::string_view b = asked.substr(dash + 1);

  ByteRange r;
  r.kind = ByteRange::Kind::part;
  if (a.empty()) {
    // "-N": the last N bytes.
    std::uint64_t n = 0;
    if (!read_number(b, n)) return whole;
    if (n == 0 || size == 0) return ByteRange{ByteRange::Kind::unsatisfiable};
    // Of 1234 bytes, "-500" gives 734 to 1233, and "-5000" gives 0 to 1233, still as a part.
    r.first = n >= size ? 0 : size - n;
    r.last = size - 1;
    return r;
  }
  if (!read_number(a, r.first)) return whole;
  if (b.empty()) {
    // An open end such as "100-" is cut to size - 1 below.
    r.last = std::numeric_limits<std::uint64_t>::max();
  } else if (!read_number(b, r.last) || r.last < r.first) {
    return whole;  // not a range at all: ignored
  }
  // Catches size 0 too, so size - 1 below cannot wrap.
  if (r.first >= size) return ByteRange{ByteRange::Kind::unsatisfiable};
  if (r.last >= size) r.last = size - 1;
  return r;
}

}  // namespace lumo::server
