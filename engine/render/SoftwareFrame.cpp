#include "engine/render/SoftwareFrame.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Application.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/Texture.h"

namespace lumo {
namespace {

constexpr int kW = Screen::kReferenceWidth;
constexpr int kH = Screen::kReferenceHeight;

// A corner in window pixels, its colour (0-1) and texel coordinates.
struct Corner {
  float x, y;
  float r, g, b, a;
  float u, v;
};

struct Picture {
  const uint8_t* px = nullptr;  // RGBA, rows top to bottom
  int w = 0, h = 0;
};

// Row range [y0, y1) and column range [x0, x1) a triangle may touch.
struct Box {
  int x0, y0, x1, y1;
};

// x / 255, rounded, for 0 <= x <= 255 * 255.
inline int Div255(int x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

// The two texel rows a sample at `t` reads, and its weight between them.
struct Rows {
  const uint8_t *r0, *r1;
  uint32_t fy;
};

inline Rows RowsAt(const Picture& p, int t) {
  const int ya = t >> 8;
  const int y0 = std::clamp(ya, 0, p.h - 1), y1 = std::clamp(ya + 1, 0, p.h - 1);
  return {p.px + static_cast<std::size_t>(y0) * p.w * 4, p.px + static_cast<std::size_t>(y1) * p.w * 4,
          static_cast<uint32_t>(t & 255)};
}

// Bilinear, clamped at the edges, in premultiplied alpha (so that the colour
// of transparent texels never bleeds in), in fixed point: `s` (across) and the
// rows' `t` (down) in 256ths of a texel from the first texel's centre. Gives
// colour times alpha, and alpha, 0-255.
inline void Sample(const Picture& p, const Rows& rows, int s, int out[4]) {
  const uint32_t fx = static_cast<uint32_t>(s & 255), fy = rows.fy;
  const int xa = s >> 8;
  const int x0 = std::clamp(xa, 0, p.w - 1) * 4, x1 = std::clamp(xa + 1, 0, p.w - 1) * 4;
  const uint8_t *q0 = rows.r0 + x0, *q1 = rows.r0 + x1, *q2 = rows.r1 + x0, *q3 = rows.r1 + x1;
  const uint32_t w0 = (256 - fx) * (256 - fy), w1 = fx * (256 - fy), w2 = (256 - fx) * fy, w3 = fx * fy;
  if ((q0[3] | q1[3] | q2[3] | q3[3]) == 0) {
    out[3] = 0;  // clear all round (most of a label)
    return;
  }
  if ((q0[3] & q1[3] & q2[3] & q3[3]) == 255) {
    // Opaque all round (most of a picture): plain weights.
#if defined(__SSE2__)
    // Across, then down, four channels at once in 16 bits (every sum stays
    // below 65,536).
    const __m128i zero = _mm_setzero_si128();
    auto pair = [&](const uint8_t* l, const uint8_t* r) {
      uint32_t a, b;
      std::memcpy(&a, l, 4);
      std::memcpy(&b, r, 4);
      return _mm_unpacklo_epi8(_mm_set_epi32(0, 0, static_cast<int>(b), static_cast<int>(a)), zero);
    };
    const short gx = static_cast<short>(fx), hx = static_cast<short>(256 - fx);
    const __m128i wx = _mm_set_epi16(gx, gx, gx, gx, hx, hx, hx, hx), half = _mm_set1_epi16(128);
    auto across = [&](__m128i two) {
      const __m128i m = _mm_mullo_epi16(two, wx);
      return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(m, _mm_srli_si128(m, 8)), half), 8);
    };
    const __m128i top = across(pair(q0, q1)), bottom = across(pair(q2, q3));
    const __m128i mix = _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(static_cast<short>(256 - fy))),
                                    _mm_mullo_epi16(bottom, _mm_set1_epi16(static_cast<short>(fy)))),
                      half),
        8);
    const uint64_t c4 = static_cast<uint64_t>(_mm_cvtsi128_si64(mix));
    out[0] = static_cast<int>(c4 & 0xffff);
    out[1] = static_cast<int>((c4 >> 16) & 0xffff);
    out[2] = static_cast<int>((c4 >> 32) & 0xffff);
#else
    for (int c = 0; c < 3; ++c) out[c] = static_cast<int>((q0[c] * w0 + q1[c] * w1 + q2[c] * w2 + q3[c] * w3 + 32768) >> 16);
#endif
    out[3] = 255;
    return;
  }
  // Each texel's weight times its alpha (out of 65,536 in all); the colour
  // is their mean weighted so, then times the alpha, rounded as a blend of
  // it over the background is (so that white over white stays white).
  const uint32_t a0 = (w0 * q0[3]) >> 8, a1 = (w1 * q1[3]) >> 8, a2 = (w2 * q2[3]) >> 8, a3 = (w3 * q3[3]) >> 8;
  const uint32_t sum = a0 + a1 + a2 + a3;
  const int alpha = static_cast<int>((sum + 127) >> 8);
  out[3] = alpha;
  if (alpha == 0) return;
  for (int c = 0; c < 3; ++c) {
    const uint32_t mean = (q0[c] * a0 + q1[c] * a1 + q2[c] * a2 + q3[c] * a3 + sum / 2) / sum;
    out[c] = Div255(static_cast<int>(mean) * alpha);
  }
}

// The whole number at or below `f` (kept within reach of an int: texel
// coordinates that far out are clamped to the picture's edge anyway).
inline int Floor(float f) {
  f = std::clamp(f, -1e9f, 1e9f);
  const int i = static_cast<int>(f);
  return i - (static_cast<float>(i) > f ? 1 : 0);
}

// One edge's test: inside on its positive side, and on the edge itself only
// for edges going one way, so that of two triangles sharing an edge exactly
// one draws the pixels on it.
inline bool Inside(float e, bool tieIn) { return e > 0 || (e == 0 && tieIn); }

// Straight alpha over, from the source colour already times its alpha (`pb`,
// `pg`, `pr`, 0-255) and the alpha `a` (0-255).
inline void Over(uint8_t* d, int pb, int pg, int pr, int a) {
  if (a >= 255) {
    d[0] = static_cast<uint8_t>(std::min(pb, 255));
    d[1] = static_cast<uint8_t>(std::min(pg, 255));
    d[2] = static_cast<uint8_t>(std::min(pr, 255));
    return;
  }
  const int keep = 255 - a;
  d[0] = static_cast<uint8_t>(std::min(255, pb + Div255(d[0] * keep)));
  d[1] = static_cast<uint8_t>(std::min(255, pg + Div255(d[1] * keep)));
  d[2] = static_cast<uint8_t>(std::min(255, pr + Div255(d[2] * keep)));
}

void Triangle(Corner a, Corner b, Corner c, const Picture* pic, const Box& box, uint8_t* bgra, int stride) {
  float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  if (area == 0 || !std::isfinite(area)) return;
  if (area < 0) {
    std::swap(b, c);
    area = -area;
  }
  // Whole pixels, kept within reach of an int whatever the corners.
  auto whole = [](float f) { return static_cast<int>(std::clamp(f, -1e7f, 1e7f)); };
  const int x0 = std::max(box.x0, whole(std::floor(std::min({a.x, b.x, c.x}))));
  const int x1 = std::min(box.x1, whole(std::ceil(std::max({a.x, b.x, c.x}))) + 1);
  const int y0 = std::max(box.y0, whole(std::floor(std::min({a.y, b.y, c.y}))));
  const int y1 = std::min(box.y1, whole(std::ceil(std::max({a.y, b.y, c.y}))) + 1);
  if (x0 >= x1 || y0 >= y1) return;
  // Edge functions, one per edge, opposite the corner they weigh: E_bc is
  // `area` at a and 0 on b-c.
  struct Edge {
    float dx, dy, at;  // per pixel across, per row down, at the box's first pixel centre
    bool tieIn;
  };
  auto edge = [&](const Corner& p, const Corner& q) {
    const float ex = q.x - p.x, ey = q.y - p.y;
    const float px = x0 + 0.5f, py = y0 + 0.5f;
    return Edge{-ey, ex, ex * (py - p.y) - ey * (px - p.x), ey > 0 || (ey == 0 && ex < 0)};
  };
  const Edge e[3] = {edge(b, c), edge(c, a), edge(a, b)};
  // Attributes as planes over the pixels: value at the first centre, and steps.
  const float inv = 1.0f / area;
  struct Plane {
    float at, dx, dy;
  };
  auto plane = [&](float va, float vb, float vc) {
    return Plane{(e[0].at * va + e[1].at * vb + e[2].at * vc) * inv, (e[0].dx * va + e[1].dx * vb + e[2].dx * vc) * inv,
                 (e[0].dy * va + e[1].dy * vb + e[2].dy * vc) * inv};
  };
  const Plane pr = plane(a.r, b.r, c.r), pg = plane(a.g, b.g, c.g), pb = plane(a.b, b.b, c.b), pa = plane(a.a, b.a, c.a);
  // Texel coordinates in 256ths, from the first texel's centre.
  const Plane pu = plane((a.u - 0.5f) * 256, (b.u - 0.5f) * 256, (c.u - 0.5f) * 256);
  const Plane pv = plane((a.v - 0.5f) * 256, (b.v - 0.5f) * 256, (c.v - 0.5f) * 256);
  const bool upright = std::fabs(pv.dx) < 1e-4f;
  // Untinted: the picture as it is.
  const bool white = a.r == 1 && b.r == 1 && c.r == 1 && a.g == 1 && b.g == 1 && c.g == 1 && a.b == 1 && b.b == 1 &&
                     c.b == 1 && a.a == 1 && b.a == 1 && c.a == 1;
  for (int y = y0; y < y1; ++y) {
    const float dy = static_cast<float>(y - y0);
    // The pixels of the row inside all three edges: found from the edges,
    // one pixel wider, then each one tested.
    float lo = static_cast<float>(x0), hi = static_cast<float>(x1 - 1);
    float at[3];
    bool none = false;
    for (int k = 0; k < 3; ++k) {
      at[k] = e[k].at + e[k].dy * dy;
      if (e[k].dx > 0)
        lo = std::max(lo, x0 - at[k] / e[k].dx - 1);
      else if (e[k].dx < 0)
        hi = std::min(hi, x0 - at[k] / e[k].dx + 1);
      else if (!Inside(at[k], e[k].tieIn))
        none = true;
    }
    if (none || lo > hi) continue;
    const int xs = std::max(x0, static_cast<int>(std::floor(lo))), xe = std::min(x1 - 1, static_cast<int>(std::ceil(hi)));
    const float fx0 = static_cast<float>(xs - x0);
    float e0 = at[0] + e[0].dx * fx0, e1 = at[1] + e[1].dx * fx0, e2 = at[2] + e[2].dx * fx0;
    float u = pu.at + pu.dy * dy + pu.dx * fx0, v = pv.at + pv.dy * dy + pv.dx * fx0;
    float cr = pr.at + pr.dy * dy + pr.dx * fx0, cg = pg.at + pg.dy * dy + pg.dx * fx0;
    float cb = pb.at + pb.dy * dy + pb.dx * fx0, ca = pa.at + pa.dy * dy + pa.dx * fx0;
    uint8_t* d = bgra + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(xs) * 4;
    // A picture drawn upright reads the same two rows all along the row.
    Rows rows{};
    if (pic && upright) rows = RowsAt(*pic, Floor(v + 0.5f));
    for (int x = xs; x <= xe; ++x, d += 4, e0 += e[0].dx, e1 += e[1].dx, e2 += e[2].dx, u += pu.dx, v += pv.dx,
             cr += pr.dx, cg += pg.dx, cb += pb.dx, ca += pa.dx) {
      if (!Inside(e0, e[0].tieIn) || !Inside(e1, e[1].tieIn) || !Inside(e2, e[2].tieIn)) continue;
      int s[4] = {255, 255, 255, 255};
      if (pic) Sample(*pic, upright ? rows : RowsAt(*pic, Floor(v + 0.5f)), Floor(u + 0.5f), s);
      if (white) {
        if (s[3] > 0) Over(d, s[2], s[1], s[0], s[3]);
        continue;
      }
      const float k = std::clamp(ca, 0.0f, 1.0f);
      const int alpha = static_cast<int>(s[3] * k + 0.5f);
      if (alpha <= 0) continue;
      Over(d, static_cast<int>(s[2] * std::clamp(cb, 0.0f, 1.0f) * k + 0.5f),
           static_cast<int>(s[1] * std::clamp(cg, 0.0f, 1.0f) * k + 0.5f),
           static_cast<int>(s[0] * std::clamp(cr, 0.0f, 1.0f) * k + 0.5f), alpha);
    }
  }
}

}  // namespace

void SoftwareFrame::Clear(Color color) {
  ops_.emplace_back();
  ops_.back().clear = true;
  ops_.back().color = color;
}

void SoftwareFrame::Submit(const DrawList& list) {
  if (list.vertices().empty()) return;
  ops_.emplace_back();
  ops_.back().list = list;
}

bool SoftwareFrame::Draw(std::vector<uint8_t>& bgra, int width, int height, int threads) {
  // The pictures' pixels are made here, on the calling thread: the bands
  // only read them.
  for (const Op& op : ops_)
    for (const auto& batch : op.list.batches())
      if (batch.texture) {
        if (batch.texture->renderTexture()) return false;
        (void)batch.texture->pixels();
      }
  width = std::max(1, width);
  height = std::max(1, height);
  bgra.assign(static_cast<std::size_t>(width) * height * 4, 0);
  for (std::size_t i = 3; i < bgra.size(); i += 4) bgra[i] = 255;
  const SDL_Rect view = SdlRenderBackend::Letterbox(width, height);
  const Target target{bgra.data(), width, height, view.x, view.y, view.w, view.h};
  const int n = std::clamp(threads, 1, std::max(1, height / 16));
  std::vector<std::thread> others;
  auto band = [&](int k) { DrawBand(target, height * k / n, height * (k + 1) / n); };
  for (int k = 1; k < n; ++k) others.emplace_back(band, k);
  band(0);
  for (std::thread& t : others) t.join();
  return true;
}

void SoftwareFrame::DrawBand(const Target& t, int y0, int y1) const {
  uint8_t* bgra = t.bgra;
  const int stride = t.width * 4;
  const int viewX = t.viewX, viewY = t.viewY;
  const float sx = static_cast<float>(t.viewW) / kW, sy = static_cast<float>(t.viewH) / kH;
  const Box view{t.viewX, std::max(y0, t.viewY), t.viewX + t.viewW, std::min(y1, t.viewY + t.viewH)};
  if (view.y0 >= view.y1) return;
  for (const Op& op : ops_) {
    if (op.clear) {
      auto u8 = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
      const uint8_t px[4] = {u8(op.color.b), u8(op.color.g), u8(op.color.r), 255};
      for (int y = view.y0; y < view.y1; ++y)
        for (int x = view.x0; x < view.x1; ++x) std::memcpy(bgra + static_cast<std::size_t>(y) * stride + x * 4, px, 4);
      continue;
    }
    const auto& verts = op.list.vertices();
    const auto& idx = op.list.indices();
    for (const auto& batch : op.list.batches()) {
      Box box = view;
      if (batch.clip) {
        // As the window's renderer cuts it: whole pixels around the rectangle.
        const Rect& c = *batch.clip;
        box.x0 = std::max(box.x0, viewX + static_cast<int>(std::floor(c.x * sx)));
        box.x1 = std::min(box.x1, viewX + static_cast<int>(std::ceil(c.xMax() * sx)));
        box.y0 = std::max(box.y0, viewY + static_cast<int>(std::floor((kH - c.yMax()) * sy)));
        box.y1 = std::min(box.y1, viewY + static_cast<int>(std::ceil((kH - c.y) * sy)));
        if (box.x0 >= box.x1 || box.y0 >= box.y1) continue;
      }
      Picture pic;
      if (Texture2D* t = batch.texture) pic = {t->pixels().data(), t->width(), t->height()};
      auto corner = [&](const Vertex& v) {
        constexpr float k = 1.0f / 255.0f;
        return Corner{viewX + v.x * sx, viewY + (kH - v.y) * sy, v.r * k, v.g * k, v.b * k, v.a * k,
                      v.u * pic.w, v.v * pic.h};
      };
      for (int i = batch.firstIndex; i + 2 < batch.firstIndex + batch.indexCount; i += 3)
        Triangle(corner(verts[idx[i]]), corner(verts[idx[i + 1]]), corner(verts[idx[i + 2]]),
                 batch.texture ? &pic : nullptr, box, bgra, stride);
    }
  }
}

}  // namespace lumo
