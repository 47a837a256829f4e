/*
 * Checks the small text helpers that turn stored strings into numbers, lists and timer text and
 * back. Each test feeds literal inputs to free functions and compares the results, with no state
 * shared between tests. Unreadable numbers must come back as an empty optional, while the timer
 * and cut helpers fall back to a fixed text.
 */
#include <gtest/gtest.h>

#include <limits>

#include "content/Formats.h"

namespace lumo::content {
namespace {

TEST(Formats, PaddedNumbers) {
  EXPECT_EQ(D3(7), "007");
  EXPECT_EQ(D3(12), "012");
  EXPECT_EQ(D3(1000), "1000");
  EXPECT_EQ(D2(5), "05");
  EXPECT_EQ(D2(123), "123");
}

TEST(Formats, WholeNumbersAreStrict) {
  // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int literal.
  // One past the top must be refused, not wrapped.
  struct Case {
    const char* text;
    std::optional<int> want;
  } cases[] = {
      {"42", 42},          {"  7 \n", 7},      {"-3", -3},          {"+5", 5},         {"007", 7},
      {"2147483647", 2147483647},             {"-2147483648", -2147483647 - 1},      {"2147483648", std::nullopt},
      {"1.5", std::nullopt}, {"12a", std::nullopt}, {"", std::nullopt}, {"  ", std::nullopt}, {"-", std::nullopt},
      {"1 2", std::nullopt}, {"٣", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseWholeNumber(c.text), c.want) << '"' << c.text << '"';
}

TEST(Formats, InvariantFloats) {
  EXPECT_FLOAT_EQ(*ParseInvariantFloat(" 1.5 "), 1.5f);
  EXPECT_FLOAT_EQ(*ParseInvariantFloat("2"), 2.0f);
  EXPECT_FALSE(ParseInvariantFloat("1,5"));
  EXPECT_FALSE(ParseInvariantFloat("abc"));
  EXPECT_FALSE(ParseInvariantFloat("nan"));
}

TEST(Formats, LetterListsKeepEmptyPieces) {
  auto v = SplitLetters("ب،ت،");
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0], "ب");
  EXPECT_EQ(v[1], "ت");
  EXPECT_EQ(v[2], "");
  EXPECT_EQ(SplitLetters("").size(), 1u);
  EXPECT_EQ(SplitList("a,b,,c", ",").size(), 4u);
  // A plain comma is not the Arabic comma.
  EXPECT_EQ(SplitLetters("ب,ت").size(), 1u);
}

TEST(Formats, TimerText) {
  EXPECT_EQ(TimerText(0), "00:00");
  EXPECT_EQ(TimerText(67.9f), "01:07");
  EXPECT_EQ(TimerText(599.5f), "09:59");
  // 3661 seconds are 61 minutes and 1 second; 61 wraps to 1.
  EXPECT_EQ(TimerText(3600 + 61), "01:01") << "minutes wrap at 60";
  for (float odd : {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()}) {
    EXPECT_EQ(TimerText(odd), "00:00") << odd;
  }
}

TEST(Formats, CutRule) {
  EXPECT_EQ(GetBetween("abc", "x", "c"), "");
  // The cut ends at the first end mark after the start, so the later } is ignored.
  EXPECT_EQ(GetBetween("a{b}c}", "{", "}"), "b");
  EXPECT_EQ(GetBetween("Android OS 9 / API-28 (PKQ1)", "OS", "/ API"), " 9 ");
  // The end occurs only before the start: nothing follows the start.
  EXPECT_EQ(GetBetween("}x{", "{", "}"), "");
  EXPECT_EQ(GetBetween("studentId:\"12\"}", "studentId:", "}"), "\"12\"");
}

}  // namespace
}  // namespace lumo::content
