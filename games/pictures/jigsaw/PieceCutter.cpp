#include "games/pictures/jigsaw/PieceCutter.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace lumo::pictures {

namespace {

float Box(float x, float y, float cx, float cy, float hx, float hy) {
  const float dx = std::abs(x - cx) - hx, dy = std::abs(y - cy) - hy;
  const float ox = std::max(dx, 0.0f), oy = std::max(dy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(dx, dy), 0.0f);
}

float SmoothUnion(float a, float b, float k) {
  const float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
  return b + (a - b) * h - k * h * (1 - h);
}

// A tab in its edge's frame: u points out of the piece, v runs along the
// edge from its middle. R is the radius of the tab's round head.
float Tab(float u, float v, float R) {
  const float head = std::hypot(u - 1.15f * R, v) - R;
  const float neck = Box(u, v, 0.5f * R, 0, 0.7f * R, 0.55f * R);
  return SmoothUnion(head, neck, 0.35f * R);
}

}  // namespace

PieceCutter::PieceCutter(PieceStyle style, uint32_t seed)
    : style_(style), vertical_(kRows * (kColumns - 1)), horizontal_((kRows - 1) * kColumns) {
  std::mt19937 rng(seed);
  for (int& s : vertical_) s = (rng() & 1) ? 1 : -1;
  for (int& s : horizontal_) s = (rng() & 1) ? 1 : -1;
}

int PieceCutter::VerticalEdge(int row, int col) const {
  if (style_ == PieceStyle::Square || row < 0 || row >= kRows || col < 0 || col >= kColumns - 1) return 0;
  return vertical_[static_cast<std::size_t>(row * (kColumns - 1) + col)];
}

int PieceCutter::HorizontalEdge(int row, int col) const {
  if (style_ == PieceStyle::Square || row < 0 || row >= kRows - 1 || col < 0 || col >= kColumns) return 0;
  return horizontal_[static_cast<std::size_t>(row * kColumns + col)];
}

float PieceCutter::SignedDistance(int k, float x, float y, float cw, float ch) const {
  const int row = k / kColumns, col = k % kColumns;
  float d = Box(x, y, cw / 2, ch / 2, cw / 2, ch / 2);
  if (style_ == PieceStyle::Square) return d;
  const float R = 0.16f * std::min(cw, ch);
  // Each edge: its sign seen from this piece (+1 a tab out, -1 a blank in)
  // and the point in that edge's frame.
  struct Edge {
    int sign;
    float u, v;
  };
  const Edge edges[4] = {
      {VerticalEdge(row, col), x - cw, y - ch / 2},        // right: the left piece owns the sign
      {-VerticalEdge(row, col - 1), -x, y - ch / 2},       // left
      {HorizontalEdge(row, col), y - ch, x - cw / 2},      // bottom: the upper piece owns the sign
      {-HorizontalEdge(row - 1, col), -y, x - cw / 2},     // top
  };
  for (const Edge& e : edges) {
    if (e.sign > 0) d = SmoothUnion(d, Tab(e.u, e.v, R), 0.25f * R);
  }
  for (const Edge& e : edges) {
    if (e.sign < 0) d = std::max(d, -Tab(-e.u, e.v, R));
  }
  return d;
}

std::shared_ptr<Texture2D> PieceCutter::Cut(const Texture2D& picture, int k) const {
  const int W = picture.width(), H = picture.height();
  const int row = k / kColumns, col = k % kColumns;
  const int x0 = col * W / kColumns, x1 = (col + 1) * W / kColumns;
  const int y0 = row * H / kRows, y1 = (row + 1) * H / kRows;
  const int cw = x1 - x0, ch = y1 - y0;
  const int m = static_cast<int>(std::ceil(marginFraction() * std::min(cw, ch)));
  const int w = cw + 2 * m, h = ch + 2 * m;
  std::vector<uint8_t> out(static_cast<std::size_t>(w) * h * 4, 0);
  const std::vector<uint8_t>& src = picture.pixels();
  const bool tabs = style_ == PieceStyle::Tabs;
  for (int py = 0; py < h; ++py) {
    const int sy = y0 - m + py;
    for (int px = 0; px < w; ++px) {
      const int sx = x0 - m + px;
      // Pixel centres, in the cell's own frame.
      const float d = SignedDistance(k, px - m + 0.5f, py - m + 0.5f, static_cast<float>(cw), static_cast<float>(ch));
      const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
      if (coverage <= 0 || sx < 0 || sy < 0 || sx >= W || sy >= H) continue;
      const uint8_t* s = &src[(static_cast<std::size_t>(sy) * W + sx) * 4];
      uint8_t* o = &out[(static_cast<std::size_t>(py) * w + px) * 4];
      // A thin darker line just inside the cut, a touch of light inside it.
      float shade = 1;
      if (d > -2.5f) shade = tabs ? 0.62f : 0.8f;
      else if (d > -5.0f) shade = 1.12f;
      for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>(std::clamp(s[c] * shade, 0.0f, 255.0f));
      o[3] = static_cast<uint8_t>(s[3] * coverage);
    }
  }
  auto t = std::make_shared<Texture2D>(w, h, std::move(out));
  t->name = "piece " + std::to_string(k + 1);
  return t;
}

}  // namespace lumo::pictures
