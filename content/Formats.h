#pragma once
// Text conventions shared across the app: number formats of game codes and file
// names, strict whole numbers, letter lists, the game timer text and the cut rule.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumo::content {

// The Arabic comma that separates letter lists ("TrueLettres", "AllLettres").
inline constexpr std::string_view kArabicComma = "\xD8\x8C";  // U+060C

// "D3": at least three digits, zero-padded (7 -> "007", 1000 -> "1000"); "D2": two.
std::string D3(int n);
std::string D2(int n);
std::string PadNumber(int n, int digits);

// A decimal 32-bit signed integer with optional surrounding white space and an
// optional sign; anything else (dots, trailing letters, overflow) is rejected.
std::optional<int> ParseWholeNumber(std::string_view text);
// A float in the invariant culture ("1.5", " -2 "); rejects anything else.
std::optional<float> ParseInvariantFloat(std::string_view text);

// Splits at every separator, keeping empty pieces ("a،b،" -> "a", "b", "").
std::vector<std::string> SplitList(std::string_view text, std::string_view separator);
inline std::vector<std::string> SplitLetters(std::string_view text) { return SplitList(text, kArabicComma); }

// Leading and trailing white space removed (spaces, tabs, line breaks).
std::string Trim(std::string_view text);

// Elapsed time as "MM:SS": minutes = whole part of ((t / 60) mod 60), seconds =
// whole part of (t mod 60), each at least two digits. A negative time, NaN or
// an infinity shows "00:00".
std::string TimerText(float seconds);

// The cut rule: empty unless `source` contains both `start` and `end`;
// otherwise the text after the first `start` up to the first `end` after it
// (empty when no `end` follows it).
std::string GetBetween(std::string_view source, std::string_view start, std::string_view end);

// Ordinal, case-sensitive containment (the splash's version test).
inline bool ContainsOrdinal(std::string_view haystack, std::string_view needle) {
  return haystack.find(needle) != std::string_view::npos;
}

}  // namespace lumo::content
