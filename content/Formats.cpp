/*
 * Turns small values into text and text back into values, with no shared state and no exception
 * for bad input. The two number parsers cut white space through Trim first, then demand that the
 * whole remainder is a number and answer nullopt otherwise. D2, D3 and TimerText all pad through
 * PadNumber. Results own their characters, so they outlive the views passed in.
 */
#include "content/Formats.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace lumo::content {
namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
}  // namespace

std::string PadNumber(int n, int digits) {
  // Widened before negating, because the lowest int has no positive counterpart in int. The sign
  // goes on after padding and is not counted: PadNumber(-7, 3) gives "-007".
  std::string s = std::to_string(n < 0 ? -static_cast<long long>(n) : static_cast<long long>(n));
  if (static_cast<int>(s.size()) < digits) s.insert(0, static_cast<std::size_t>(digits) - s.size(), '0');
  return n < 0 ? "-" + s : s;
}

std::string D3(int n) { return PadNumber(n, 3); }
std::string D2(int n) { return PadNumber(n, 2); }

std::string Trim(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && IsSpace(text[b])) ++b;
  while (e > b && IsSpace(text[e - 1])) --e;
  return std::string(text.substr(b, e - b));
}

std::optional<int> ParseWholeNumber(std::string_view text) {
  std::string t = Trim(text);
  if (t.empty()) return std::nullopt;
  std::string_view v = t;
  bool neg = false;
  if (v.front() == '+' || v.front() == '-') {
    neg = v.front() == '-';
    v.remove_prefix(1);
  }
  if (v.empty()) return std::nullopt;
  long long value = 0;
  for (char c : v) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // Checked after each digit, so a long run of digits cannot overflow value. One past the int
    // maximum passes here because 2147483648 is valid behind a minus; the range test below refuses
    // it without one.
    if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return std::nullopt;
  }
  if (neg) value = -value;
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(value);
}

std::optional<float> ParseInvariantFloat(std::string_view text) {
  std::string t = Trim(text);
  if (t.empty()) return std::nullopt;
  std::string_view v = t;
  // from_chars does not accept a leading plus.
  if (v.front() == '+') v.remove_prefix(1);
  float out = 0;
  auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), out, std::chars_format::general);
  // "1.5x" parses up to the x, so ptr must have reached the end. "inf" and "nan" parse too, and
  // isfinite turns them away.
  if (ec != std::errc() || ptr != v.data() + v.size() || !std::isfinite(out)) return std::nullopt;
  return out;
}

std::vector<std::string> SplitList(std::string_view text, std::string_view separator) {
  std::vector<std::string> out;
  // An empty separator would match at start without advancing it, and the loop would never end.
  if (separator.empty()) {
    out.emplace_back(text);
    return out;
  }
  std::size_t start = 0;
  while (true) {
    std::size_t pos = text.find(separator, start);
    if (pos == std::string_view::npos) {
      out.emplace_back(text.substr(start));
      break;
    }
    out.emplace_back(text.substr(start, pos - start));
    start = pos + separator.size();
  }
  return out;
}

std::string TimerText(float seconds) {
  // A clock that is not a number, infinite or negative shows no time at all
  // (converting it to int would be undefined).
  double t = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
  // Whole hours drop out: 3725 s is 62.08 minutes, which wraps to 2, and 5 s remain, giving
  // "02:05".
  int minutes = static_cast<int>(std::floor(std::fmod(t / 60.0, 60.0)));
  int secs = static_cast<int>(std::floor(std::fmod(t, 60.0)));
  return D2(minutes) + ":" + D2(secs);
}

std::string GetBetween(std::string_view source, std::string_view start, std::string_view end) {
  if (source.find(start) == std::string_view::npos || source.find(end) == std::string_view::npos) return "";
  std::size_t from = source.find(start) + start.size();
  // Only an end after the start counts: "]a[b" cut between "[" and "]" passes the test above and
  // still gives "".
  std::size_t to = source.find(end, from);
  if (to == std::string_view::npos) return "";
  return std::string(source.substr(from, to - from));
}

}  // namespace lumo::content
