/*
 * Converts between UTF-8 bytes and code points, and tells which spaces a line may break after.
 * Decoding does not stop at bad bytes: they become U+FFFD and the result only reports that it
 * happened. Encoding appends one code point at a time. No state is kept between calls.
 */
#include "engine/text/TextInternal.h"

namespace lumo::text::detail {

bool DecodeUtf8(std::string_view in, std::u32string& out) {
  out.clear();
  out.reserve(in.size());
  bool clean = true;
  const auto* p = reinterpret_cast<const unsigned char*>(in.data());
  const std::size_t n = in.size();
  std::size_t i = 0;
  while (i < n) {
    unsigned char b = p[i];
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    int len = 0;
    char32_t cp = 0;
    // The second byte's range depends on the lead (no overlongs, no surrogates, <= U+10FFFF).
    unsigned char lo = 0x80, hi = 0xBF;
    // C0 and C1 match no branch, since they could only start overlong forms; stray continuation
    // bytes and F5 upwards also end in the final else.
    if (b >= 0xC2 && b <= 0xDF) {
      len = 2, cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      len = 3, cp = b & 0x0F;
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      len = 4, cp = b & 0x07;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;
    } else {
      out.push_back(0xFFFD);
      clean = false;
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    bool ok = true;
    for (int k = 1; k < len; ++k, ++j) {
      unsigned char c = j < n ? p[j] : 0;
      unsigned char l = k == 1 ? lo : 0x80, h = k == 1 ? hi : 0xBF;
      // On failure j stays on the offending byte, which is then decoded afresh as a lead: E2 82 41
      // gives one U+FFFD and then 'A'.
      if (j >= n || c < l || c > h) {
        ok = false;
        break;
      }
      // For E2 82 AC, cp goes 0x2, 0x82, 0x20AC.
      cp = (cp << 6) | (c & 0x3F);
    }
    if (!ok) {
      // The bytes consumed so far form one maximal invalid subpart.
      out.push_back(0xFFFD);
      clean = false;
      i = j;
      continue;
    }
    out.push_back(cp);
    i = j;
  }
  return clean;
}

// Callers must pass a valid scalar value: surrogates and values past U+10FFFF are not filtered
// here.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string EncodeUtf8(std::u32string_view s) {
  std::string out;
  out.reserve(s.size() * 2);
  for (char32_t c : s) AppendUtf8(out, c);
  return out;
}

// Tab and the no-break space U+00A0 give false.
bool IsBreakSpace(char32_t c) {
  switch (c) {
    case 0x0020: case 0x1680: case 0x205F: case 0x3000: case 0x200B:
      return true;
    default:
      // En quad .. hair space, except the figure space (no break).
      return c >= 0x2000 && c <= 0x200A && c != 0x2007;
  }
}

}  // namespace lumo::text::detail
