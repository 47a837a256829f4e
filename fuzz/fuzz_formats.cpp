// The text formats of the content protocol: whole numbers, floats, lists,
// trimming, the cut rule, zero-padded numbers and the game clock, fed with
// arbitrary text and arbitrary numbers.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "content/Formats.h"

namespace {

bool is_two_digits_clock(const std::string& s) {
  return s.size() == 5 && s[2] == ':' && std::isdigit(static_cast<unsigned char>(s[0])) &&
         std::isdigit(static_cast<unsigned char>(s[1])) && std::isdigit(static_cast<unsigned char>(s[3])) &&
         std::isdigit(static_cast<unsigned char>(s[4])) && s.substr(0, 2) < "60" && s.substr(3, 2) < "60";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lumo::content;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  if (auto n = ParseWholeNumber(text)) {
    // What was accepted reads back as the same number.
    if (ParseWholeNumber(std::to_string(*n)) != n) std::abort();
  }
  if (auto f = ParseInvariantFloat(text)) {
    if (!std::isfinite(*f)) std::abort();
  }
  const auto parts = SplitLetters(text);
  std::size_t joined = 0;
  for (const auto& p : parts) joined += p.size();
  if (joined + (parts.size() - 1) * kArabicComma.size() != text.size()) std::abort();
  const std::string trimmed = Trim(text);
  if (trimmed.size() > text.size()) std::abort();
  const auto half = text.size() / 2;
  (void)GetBetween(text, text.substr(0, half / 2), text.substr(half, 2));

  // The first bytes as a float and an int: every value a game clock or a
  // counter can hold, NaN and infinities included.
  float seconds = 0;
  int number = 0;
  if (size >= sizeof seconds) std::memcpy(&seconds, data, sizeof seconds);
  if (size >= sizeof seconds + sizeof number) std::memcpy(&number, data + sizeof seconds, sizeof number);
  const std::string clock = TimerText(seconds);
  if (!is_two_digits_clock(clock)) std::abort();
  if (!(seconds > 0) && clock != "00:00") std::abort();  // negative or not a number
  const std::string padded = D3(number);
  if (padded.size() < 3 || ParseWholeNumber(padded) != number) std::abort();
  return 0;
}
