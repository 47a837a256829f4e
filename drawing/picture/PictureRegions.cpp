/*
 * Splits a line drawing into fillable areas and separates its ink. FindRegions labels connected
 * bright pixels and gives each large enough area a mask, which MaskTexture turns into a white
 * sprite image. InkOf turns darkness into transparency so the lines can lie over the colours, and
 * Enlarge smooths them at a higher resolution. KeepPixels and PixelsOf share a list that pairs a
 * displayed texture with a readable copy of its pixels.
 */
#include "drawing/picture/PictureRegions.h"

#include <algorithm>
#include <cmath>

namespace lumo::drawing {

namespace {

// Luminance of a pixel laid over white paper.
float PaperLuminance(const uint8_t* p) {
  // A fully transparent pixel comes out white whatever its colour bytes hold, so it counts as
  // paper.
  const float a = p[3] / 255.0f;
  auto over = [a](uint8_t c) { return c / 255.0f * a + (1 - a); };
  return 0.299f * over(p[0]) + 0.587f * over(p[1]) + 0.114f * over(p[2]);
}

// Grows the set pixels of a w x h mask by r pixels in every direction (a square).
std::vector<uint8_t> Grow(const std::vector<uint8_t>& in, int w, int h, int r) {
  // Rows are grown first, then columns of that result, which together give a square of side 2r +
  // 1. Each line is swept once in both directions, so the cost doesn't depend on r. With r = 2 and
  // a set pixel at 5, the forward sweep marks 5 to 7 and the backward one 3 to 5.
  std::vector<uint8_t> across(in.size(), 0), out(in.size(), 0);
  for (int y = 0; y < h; ++y) {
    // Starts far outside the row so that nothing counts as near before a set pixel has been met.
    int last = -1000000;  // last set pixel seen left of x
    for (int x = 0; x < w; ++x) {
      if (in[static_cast<std::size_t>(y) * w + x]) last = x;
      if (x - last <= r) across[static_cast<std::size_t>(y) * w + x] = 1;
    }
    last = 1000000;
    for (int x = w - 1; x >= 0; --x) {
      if (in[static_cast<std::size_t>(y) * w + x]) last = x;
      if (last - x <= r) across[static_cast<std::size_t>(y) * w + x] = 1;
    }
  }
  for (int x = 0; x < w; ++x) {
    int last = -1000000;
    for (int y = 0; y < h; ++y) {
      if (across[static_cast<std::size_t>(y) * w + x]) last = y;
      if (y - last <= r) out[static_cast<std::size_t>(y) * w + x] = 1;
    }
    last = 1000000;
    for (int y = h - 1; y >= 0; --y) {
      if (across[static_cast<std::size_t>(y) * w + x]) last = y;
      if (last - y <= r) out[static_cast<std::size_t>(y) * w + x] = 1;
    }
  }
  return out;
}

}  // namespace

PictureRegions FindRegions(const Texture2D& picture, const RegionOptions& options) {
  PictureRegions out;
  const int w = picture.width(), h = picture.height();
  out.width = w;
  out.height = h;
  const std::vector<uint8_t>& px = picture.pixels();
  // Too few bytes for four channels per pixel gives a result with its size set but no labels or
  // regions.
  if (w <= 0 || h <= 0 || px.size() < static_cast<std::size_t>(w) * h * 4) return out;
  const std::size_t n = static_cast<std::size_t>(w) * h;

  // -2: paper not yet visited; -1: ink (or a speck).
  out.label.assign(n, -1);
  for (std::size_t i = 0; i < n; ++i)
    if (PaperLuminance(&px[i * 4]) >= options.paperLuminance) out.label[i] = -2;

  std::vector<int> stack, members;
  for (std::size_t start = 0; start < n; ++start) {
    if (out.label[start] != -2) continue;
    // The id is the region's future index. A speck adds no region, so its id is used again and the
    // indices stay without gaps.
    const int id = static_cast<int>(out.regions.size());
    members.clear();
    // The fill keeps its own stack, as recursion over a large area could exhaust the call stack.
    // Pixels are labelled when pushed, so each enters it once.
    stack.assign(1, static_cast<int>(start));
    out.label[start] = id;
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    while (!stack.empty()) {
      const int i = stack.back();
      stack.pop_back();
      members.push_back(i);
      const int x = i % w, y = i / w;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
      auto visit = [&](int j) {
        if (out.label[j] == -2) {
          out.label[j] = id;
          stack.push_back(j);
        }
      };
      // Only the four direct neighbours join, so a diagonal line one pixel thick still separates
      // two areas.
      if (x > 0) visit(i - 1);
      if (x + 1 < w) visit(i + 1);
      if (y > 0) visit(i - w);
      if (y + 1 < h) visit(i + w);
    }
    if (static_cast<int>(members.size()) < options.minPixels) {
      for (int i : members) out.label[i] = -3;  // a speck: not a part, and not visited again
      continue;
    }
    PictureRegions::Region r;
    r.pixels = static_cast<int>(members.size());
    // The box is widened by reach to give the grown mask room, then cut at the picture's edges.
    // With x0 = 1, x1 = 10, reach 3 and w = 100, it starts at 0 and is 14 wide.
    r.x = std::max(0, x0 - options.reach);
    r.y = std::max(0, y0 - options.reach);
    r.width = std::min(w - 1, x1 + options.reach) - r.x + 1;
    r.height = std::min(h - 1, y1 + options.reach) - r.y + 1;
    std::vector<uint8_t> own(static_cast<std::size_t>(r.width) * r.height, 0);
    for (int i : members) own[static_cast<std::size_t>(i / w - r.y) * r.width + (i % w - r.x)] = 1;
    std::vector<uint8_t> grown = options.reach > 0 ? Grow(own, r.width, r.height, options.reach) : own;
    auto mask = std::make_shared<PartMask>();
    mask->width = r.width;
    mask->height = r.height;
    mask->alpha.assign(own.size(), 0);
    for (int y = 0; y < r.height; ++y)
      for (int x = 0; x < r.width; ++x) {
        const std::size_t m = static_cast<std::size_t>(y) * r.width + x;
        if (own[m]) {
          mask->alpha[m] = 255;
        } else if (grown[m] && out.label[static_cast<std::size_t>(r.y + y) * w + (r.x + x)] < 0) {
          mask->alpha[m] = 160;  // under the ink, never into another part
        }
      }
    r.mask = std::move(mask);
    out.regions.push_back(std::move(r));
  }
  // The working values -2 and -3 end here: a final label is a region index or -1.
  for (int& l : out.label)
    if (l < 0) l = -1;
  return out;
}

std::shared_ptr<Texture2D> InkOf(const Texture2D& picture) {
  const int w = picture.width(), h = picture.height();
  const std::vector<uint8_t>& px = picture.pixels();
  auto ink = std::make_shared<Texture2D>(w, h);
  if (px.size() < static_cast<std::size_t>(w) * h * 4) return ink;
  const std::size_t n = static_cast<std::size_t>(w) * h;
  float darkest = 1;
  for (std::size_t i = 0; i < n; ++i) darkest = std::min(darkest, PaperLuminance(&px[i * 4]));
  // The darkest pixel becomes fully opaque, so grey line art still gives solid ink. The floor of
  // 0.2 keeps a nearly blank picture faint: with a darkest luminance of 0.95, its alpha is 0.25
  // rather than 1.
  const float span = std::max(0.2f, 1 - darkest);
  std::vector<uint8_t>& out = ink->mutablePixels();
  for (std::size_t i = 0; i < n; ++i) {
    const uint8_t* p = &px[i * 4];
    const float a = std::clamp((1 - PaperLuminance(p)) / span, 0.0f, 1.0f);
    uint8_t* o = &out[i * 4];
    // Also keeps the division by a below away from zero.
    if (a <= 0.004f) continue;  // paper: transparent
    // The ink's own colour: the pixel is the ink laid over white with coverage a.
    const float pa = p[3] / 255.0f;
    for (int c = 0; c < 3; ++c) {
      const float over = p[c] / 255.0f * pa + (1 - pa);
      // Solves over = ink * a + (1 - a) for ink: over 0.75 at coverage 0.5 gives 0.5. The clamp is
      // needed because a comes from luminance, so a single channel can fall outside 0 to 1.
      o[c] = static_cast<uint8_t>(std::lround(std::clamp((over - (1 - a)) / a, 0.0f, 1.0f) * 255));
    }
    o[3] = static_cast<uint8_t>(std::lround(a * 255));
  }
  ink->name = "ink";
  return ink;
}

std::shared_ptr<Texture2D> Enlarge(const Texture2D& src, int factor) {
  const int w = src.width(), h = src.height();
  factor = std::max(1, factor);
  const int W = w * factor, H = h * factor;
  std::vector<uint8_t> out(static_cast<std::size_t>(W) * H * 4, 0);
  const std::vector<uint8_t>& px = src.pixels();
  if (px.size() < static_cast<std::size_t>(w) * h * 4) return std::make_shared<Texture2D>(W, H);
  auto at = [&](int x, int y) { return &px[(static_cast<std::size_t>(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1)) * 4]; };
  for (int Y = 0; Y < H; ++Y) {
    // Pixel centres are matched, so the enlarged image doesn't shift. At factor 2, row 0 samples
    // at -0.25: floor gives -1 and fy 0.75, and at() clamps row -1 to the edge. A plain cast would
    // round to 0 and make fy negative.
    const float sy = (Y + 0.5f) / factor - 0.5f;
    const int y0 = static_cast<int>(std::floor(sy));
    const float fy = sy - y0;
    for (int X = 0; X < W; ++X) {
      const float sx = (X + 0.5f) / factor - 0.5f;
      const int x0 = static_cast<int>(std::floor(sx));
      const float fx = sx - x0;
      const uint8_t* q[4] = {at(x0, y0), at(x0 + 1, y0), at(x0, y0 + 1), at(x0 + 1, y0 + 1)};
      const float wt[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
      float a = 0, c[3] = {0, 0, 0};
      for (int k = 0; k < 4; ++k) {
        // Colours are weighted by alpha so that transparent pixels don't bleed in: opaque black
        // and transparent white in equal parts stay black, at alpha 128.
        const float qa = q[k][3] * wt[k];
        a += qa;
        for (int ch = 0; ch < 3; ++ch) c[ch] += q[k][ch] * qa;
      }
      uint8_t* o = &out[(static_cast<std::size_t>(Y) * W + X) * 4];
      if (a > 0)
        for (int ch = 0; ch < 3; ++ch) o[ch] = static_cast<uint8_t>(std::lround(std::clamp(c[ch] / a, 0.0f, 255.0f)));
      o[3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 255.0f)));
    }
  }
  auto t = std::make_shared<Texture2D>(W, H, std::move(out));
  t->name = src.name;
  return t;
}

std::shared_ptr<Texture2D> MaskTexture(const PartMask& mask) {
  std::vector<uint8_t> px(static_cast<std::size_t>(mask.width) * mask.height * 4, 255);
  // Both mask levels, 255 and 160, become fully opaque here.
  for (std::size_t i = 0; i < mask.alpha.size(); ++i) px[i * 4 + 3] = mask.alpha[i] ? 255 : 0;
  auto t = std::make_shared<Texture2D>(mask.width, mask.height, std::move(px));
  t->name = "part";
  return t;
}

namespace {
struct Kept {
  // Weak, so an entry doesn't keep the displayed texture alive; the pixel copy is held until a
  // later call drops the entry.
  std::weak_ptr<Texture2D> shown;
  const Texture2D* key;
  std::shared_ptr<const Texture2D> pixels;
};
std::vector<Kept>& KeptPixels() {
  static std::vector<Kept> v;
  return v;
}
}  // namespace

void KeepPixels(const std::shared_ptr<Texture2D>& shown, std::shared_ptr<const Texture2D> pixels) {
  auto& v = KeptPixels();
  // Removing the entry with the same key makes a second call replace the copy; passing null pixels
  // just forgets it.
  std::erase_if(v, [&](const Kept& k) { return k.shown.expired() || k.key == shown.get(); });
  if (shown && pixels) v.push_back({shown, shown.get(), std::move(pixels)});
}

std::shared_ptr<const Texture2D> PixelsOf(const Texture2D* shown) {
  auto& v = KeptPixels();
  // Expired entries must go before the search, since a new texture may get the address of a
  // destroyed one and would match its old pixels.
  std::erase_if(v, [](const Kept& k) { return k.shown.expired(); });
  for (const Kept& k : v)
    if (k.key == shown) return k.pixels;
  return nullptr;
}

}  // namespace lumo::drawing
