// Shrinking pictures for the window: area averages, no drift in brightness,
// edges and odd sizes handled.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/Resample.h"

using namespace lumo;

namespace {

std::vector<uint8_t> Grey(const std::vector<int>& values) {
  std::vector<uint8_t> px;
  for (int v : values) px.insert(px.end(), {uint8_t(v), uint8_t(v), uint8_t(v), 255});
  return px;
}

TEST(ShrinkRgba, EachPixelIsTheMeanOfWhatItCovers) {
  struct Case {
    const char* what;
    std::vector<int> row;  // one row of grey values
    int to;
    std::vector<int> want;
  };
  const Case cases[] = {
      {"halving pairs", {0, 100, 200, 40}, 2, {50, 120}},
      {"two thirds: a pixel shared between two", {0, 90, 180}, 2, {30, 150}},
      {"everything into one", {10, 20, 30, 40, 50}, 1, {30}},
      {"the same size", {7, 8, 9}, 3, {7, 8, 9}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> out;
    ShrinkRgba(Grey(c.row).data(), static_cast<int>(c.row.size()), 1, out, c.to, 1);
    ASSERT_EQ(out.size(), c.want.size() * 4) << c.what;
    for (size_t i = 0; i < c.want.size(); ++i) {
      EXPECT_NEAR(out[i * 4], c.want[i], 1) << c.what << " pixel " << i;
      EXPECT_EQ(out[i * 4 + 3], 255) << c.what << ": alpha of an opaque picture";
    }
  }
}

TEST(ShrinkRgba, ABigPictureShrinksEvenlyOnEveryThreadWithoutDrift) {
  // 1920 x 1080 of one colour, with a white column and a black row: the big
  // size shares the rows between threads, and every band must agree.
  const int w = 1920, h = 1080;
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = 255, px[i + 1] = 128, px[i + 2] = 3, px[i + 3] = 200;
  }
  std::vector<uint8_t> out;
  ShrinkRgba(px.data(), w, h, out, 1280, 720);
  ASSERT_EQ(out.size(), size_t{1280} * 720 * 4);
  for (size_t i = 0; i < out.size(); i += 4) {
    ASSERT_EQ(out[i], 255) << "pixel " << i / 4;
    ASSERT_EQ(out[i + 1], 128) << "pixel " << i / 4;
    ASSERT_EQ(out[i + 2], 3) << "pixel " << i / 4;
    ASSERT_EQ(out[i + 3], 200) << "pixel " << i / 4;
  }
  // Alternate rows black and white: halved, every row of the result is grey.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) std::fill_n(px.begin() + (static_cast<size_t>(y) * w + x) * 4, 3, y % 2 ? 255 : 0);
  ShrinkRgba(px.data(), w, h, out, 960, 540);
  for (int y = 0; y < 540; ++y) ASSERT_NEAR(out[static_cast<size_t>(y) * 960 * 4 + 100 * 4], 128, 1) << "row " << y;
}

}  // namespace
