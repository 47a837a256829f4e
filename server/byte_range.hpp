// Byte ranges of a GET (RFC 9110, 14.2): what a "Range" header asks of a
// body of a given size. One range is served as asked, its end clamped to the
// body; a first byte past the end is the only unsatisfiable request (416); a
// header that cannot be read, a unit other than bytes, or more than one
// range gets the whole body (a server may ignore Range, and several ranges
// would need a multipart answer no client of ours asks for).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lumo::server {

struct ByteRange {
  enum class Kind { whole, part, unsatisfiable };
  Kind kind = Kind::whole;
  std::uint64_t first = 0;  // part: the first and last byte, both included
  std::uint64_t last = 0;

  std::uint64_t length() const { return last - first + 1; }
  // "bytes 0-99/1234" (part) or "bytes */1234" (unsatisfiable).
  std::string content_range(std::uint64_t size) const;
};

ByteRange parse_byte_range(std::string_view header, std::uint64_t size);

}  // namespace lumo::server
