/*
 * Paints a board picture in software, layer over layer, and returns it as an opaque texture.
 * RasterBoard sorts the layers, fills a float canvas with the paper colour and sends each layer to
 * PaintImage or PaintMesh, then rounds the canvas to bytes. View converts between board units,
 * where y runs up, and canvas pixels, where rows run down, while Affine carries board points into
 * a layer's texels. Strokes share one StrokeBuffer, which PaintMesh must leave zeroed for the
 * next. Shrink stands apart and averages a finished texture down.
 */
#include "drawing/saving/BoardRaster.h"

#include <algorithm>
#include <cmath>

#include "drawing/board/StrokeGeometry.h"

namespace lumo::drawing {

// Keeps the x and y parts of the two axis rows and of the translation row, and drops depth. A
// point maps to x' = a*x + c*y + tx and y' = b*x + d*y + ty, the convention that Inverse and Then
// follow.
Affine Affine::Of(const Mat4& m) { return {m.m[0][0], m.m[0][1], m.m[1][0], m.m[1][1], m.m[3][0], m.m[3][1]}; }

Affine Affine::Inverse() const {
  const float det = a * d - b * c;
  // A map that flattens the plane, such as a scale of 0, has no inverse; a default Affine comes
  // back instead of a division by zero.
  if (std::fabs(det) < 1e-12f) return {};
  Affine r;
  r.a = d / det;
  r.b = -b / det;
  r.c = -c / det;
  r.d = a / det;
  // The translation uses the inverted a to d, so it comes after them. For a scale of 2 and tx = 6,
  // r.a is 0.5 and r.tx is -3, which takes 8 back to 1.
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

// The result applies this map first and n second; swapping the two generally gives a different
// map.
Affine Affine::Then(const Affine& n) const {
  Affine r;
  r.a = n.a * a + n.c * b;
  r.b = n.b * a + n.d * b;
  r.c = n.a * c + n.c * d;
  r.d = n.b * c + n.d * d;
  r.tx = n.a * tx + n.c * ty + n.tx;
  r.ty = n.b * tx + n.d * ty + n.ty;
  return r;
}

namespace {

// Three floats a pixel and no alpha, because the paper beneath is opaque. Floats keep many thin
// translucent layers from piling up rounding errors.
struct Canvas {
  int w, h;
  std::vector<float> rgb;
  // Moves each channel towards the new colour by the share a: white paper under black at 0.25
  // becomes 0.75. The position is not checked, so callers clip to the canvas first.
  void Blend(int x, int y, float r, float g, float b, float a) {
    if (a <= 0) return;
    a = std::min(a, 1.0f);
    float* p = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
    p[0] += (r - p[0]) * a;
    p[1] += (g - p[1]) * a;
    p[2] += (b - p[2]) * a;
  }
};

struct Sample {
  float r = 0, g = 0, b = 0, a = 0;
};

Sample Texel(const Texture2D& t, int x, int y) {
  // Positions outside the texture repeat its border texel, which lets Bilinear ask for neighbours
  // past the edge. The texture must have pixels; both painters test for that before sampling.
  x = std::clamp(x, 0, t.width() - 1);
  y = std::clamp(y, 0, t.height() - 1);
  const uint8_t* p = &t.pixels()[(static_cast<std::size_t>(y) * t.width() + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Bilinear, with colours weighted by their alpha so that transparent texels
// lend no colour to the edge.
Sample Bilinear(const Texture2D& t, float x, float y) {
  // Texel centres lie at half units: x = 2.5 reads texel 2 alone, while x = 3.0 mixes texels 2 and
  // 3 equally.
  x -= 0.5f;
  y -= 0.5f;
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - x0, fy = y - y0;
  Sample out;
  const float w[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
  const Sample s[4] = {Texel(t, x0, y0), Texel(t, x0 + 1, y0), Texel(t, x0, y0 + 1), Texel(t, x0 + 1, y0 + 1)};
  for (int i = 0; i < 4; ++i) {
    out.r += s[i].r * s[i].a * w[i];
    out.g += s[i].g * s[i].a * w[i];
    out.b += s[i].b * s[i].a * w[i];
    out.a += s[i].a * w[i];
  }
  // Dividing by the alpha turns the weighted sum back into a plain colour: opaque red beside a
  // transparent texel, half each, gives red 1 with alpha 0.5. Where alpha is almost 0 the colour
  // cannot show, and the division is left out.
  if (out.a > 1e-6f) {
    out.r /= out.a;
    out.g /= out.a;
    out.b /= out.a;
  }
  return out;
}

float MaskValue(const PartMask& m, float x, float y) {
  x -= 0.5f;
  y -= 0.5f;
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - x0, fy = y - y0;
  // Every non-zero mask value counts as full, so the pixels that reach under the ink are painted
  // as strongly as the part's own; softness comes only from the interpolation between neighbours.
  auto at = [&](int xx, int yy) { return m.At(xx, yy) > 0 ? 1.0f : 0.0f; };
  return at(x0, y0) * (1 - fx) * (1 - fy) + at(x0 + 1, y0) * fx * (1 - fy) + at(x0, y0 + 1) * (1 - fx) * fy +
         at(x0 + 1, y0 + 1) * fx * fy;
}

struct View {
  const BoardPicture& pic;
  Vec2 ToPixel(Vec2 board) const {
    // Measuring from yMax turns the picture over: with an area from -220 to 220 and 880 rows, y =
    // 220 falls on row 0 and y = 0 on row 440. ToBoard undoes exactly this.
    return {(board.x - pic.area.x) / pic.area.width * pic.width, (pic.area.yMax() - board.y) / pic.area.height * pic.height};
  }
  Vec2 ToBoard(float px, float py) const {
    return {pic.area.x + px / pic.width * pic.area.width, pic.area.yMax() - py / pic.height * pic.area.height};
  }
};

void PaintImage(Canvas& cv, const View& view, const RasterLayer& L) {
  int tw = 0, th = 0;
  if (L.kind == RasterLayer::Kind::Picture) {
    if (!L.pixels || L.pixels->pixels().empty()) return;
    tw = L.pixels->width();
    th = L.pixels->height();
  } else {
    if (!L.mask) return;
    tw = L.mask->width;
    th = L.mask->height;
  }
  // The inverse serves only to find which canvas pixels the layer can touch. The painting itself
  // goes the other way, from each canvas pixel to a texel, so an enlarged layer shows no holes.
  const Affine toBoard = L.toTexel.Inverse();
  const Rect texels(0, 0, static_cast<float>(tw), static_cast<float>(th));
  const Rect on = BoundsOf(4, [&](std::size_t i) { return view.ToPixel(toBoard(CornerOf(texels, i))); });
  const float x0 = on.x, x1 = on.xMax(), y0 = on.y, y1 = on.yMax();
  // Limiting the range to the canvas is what keeps Blend within its buffer; a layer wholly outside
  // gives an empty range and paints nothing.
  const int px0 = std::max(0, static_cast<int>(std::floor(x0))), px1 = std::min(cv.w - 1, static_cast<int>(std::ceil(x1)));
  const int py0 = std::max(0, static_cast<int>(std::floor(y0))), py1 = std::min(cv.h - 1, static_cast<int>(std::ceil(y1)));
  for (int y = py0; y <= py1; ++y)
    for (int x = px0; x <= px1; ++x) {
      const Vec2 t = L.toTexel(view.ToBoard(x + 0.5f, y + 0.5f));
      // The bounds are those of an upright box, so a turned layer leaves corners that map outside
      // its texels and are skipped here. Half a texel of slack is kept at the border.
      if (t.x < -0.5f || t.y < -0.5f || t.x > tw + 0.5f || t.y > th + 0.5f) continue;
      if (L.kind == RasterLayer::Kind::Picture) {
        const Sample s = Bilinear(*L.pixels, t.x, t.y);
        cv.Blend(x, y, s.r * L.tint.r, s.g * L.tint.g, s.b * L.tint.b, s.a * L.tint.a);
      } else {
        // A mask supplies coverage alone; the colour is the tint.
        cv.Blend(x, y, L.tint.r, L.tint.g, L.tint.b, MaskValue(*L.mask, t.x, t.y) * L.tint.a);
      }
    }
}

// The coverage of one stroke, gathered over the pixels it touches: the
// triangles of a stroke overlap and share edges, and are blended once, so no
// seam shows between them. The buffers span the canvas and are reused.
struct StrokeBuffer {
  std::vector<float> cover;
  std::vector<Sample> colour;
  std::vector<int> touched;
  void Fit(std::size_t n) {
    // An unchanged size keeps the old contents, which works only because PaintMesh sets every
    // touched cover back to 0 before it returns.
    if (cover.size() != n) {
      cover.assign(n, 0);
      colour.assign(n, {});
    }
  }
};

void PaintMesh(Canvas& cv, const View& view, const RasterLayer& L, StrokeBuffer& buf) {
  if (L.indices.size() < 3) return;
  buf.Fit(static_cast<std::size_t>(cv.w) * cv.h);
  std::vector<Vec2> pts(L.vertices.size());
  for (std::size_t i = 0; i < pts.size(); ++i) pts[i] = view.ToPixel({L.vertices[i].x, L.vertices[i].y});
  // Without readable pixels the stroke is painted with its vertex colours alone.
  const Texture2D* tex = L.pixels && !L.pixels->pixels().empty() ? L.pixels.get() : nullptr;
  for (std::size_t t = 0; t + 2 < L.indices.size(); t += 3) {
    int ia = L.indices[t], ib = L.indices[t + 1], ic = L.indices[t + 2];
    Vec2 A = pts[ia], B = pts[ib], C = pts[ic];
    float area = (B.x - A.x) * (C.y - A.y) - (B.y - A.y) * (C.x - A.x);
    if (std::fabs(area) < 1e-6f) continue;  // the fading rim lies on the outline: nothing here
    // Triangles arrive in either winding. Swapping two corners gives them all a positive area, on
    // which the signs of the edge distances and weights below depend; the indices are swapped too,
    // so that colours stay with their corners.
    if (area < 0) {
      std::swap(ib, ic);
      std::swap(B, C);
      area = -area;
    }
    const Vec2 P[3] = {A, B, C};
    float len[3];
    for (int e = 0; e < 3; ++e) len[e] = std::max(1e-6f, Vec2::Distance(P[e], P[(e + 1) % 3]));
    // One pixel more on each side, since pixels whose centre lies just outside the triangle still
    // receive partial coverage.
    const int tx0 = std::max(0, static_cast<int>(std::floor(std::min({A.x, B.x, C.x}))) - 1);
    const int tx1 = std::min(cv.w - 1, static_cast<int>(std::ceil(std::max({A.x, B.x, C.x}))) + 1);
    const int ty0 = std::max(0, static_cast<int>(std::floor(std::min({A.y, B.y, C.y}))) - 1);
    const int ty1 = std::min(cv.h - 1, static_cast<int>(std::ceil(std::max({A.y, B.y, C.y}))) + 1);
    const Vertex& va = L.vertices[ia];
    const Vertex& vb = L.vertices[ib];
    const Vertex& vc = L.vertices[ic];
    // Each edge's signed distance (positive inside; y runs down here) is
    // linear along a row: dist = ka * x + kb(y). A row is scanned only where
    // every edge is within half a pixel of the inside.
    float ka[3], kc[3], k0[3];
    for (int e = 0; e < 3; ++e) {
      const Vec2 p0 = P[e], p1 = P[(e + 1) % 3];
      // The edge direction turned by a right angle and divided by its length, so that the result
      // is a distance in pixels. For (0,0), (4,0), (0,4) the first edge gives ka = 0 and kc = 1:
      // the distance is simply y.
      ka[e] = -(p1.y - p0.y) / len[e];
      kc[e] = (p1.x - p0.x) / len[e];
      k0[e] = -(ka[e] * p0.x + kc[e] * p0.y);
    }
    for (int y = ty0; y <= ty1; ++y) {
      const float qy = y + 0.5f;
      float lo = -1e30f, hi = 1e30f;
      float rowB[3];
      for (int e = 0; e < 3; ++e) {
        rowB[e] = kc[e] * qy + k0[e];
        // ka * x + rowB > -0.5
        if (std::fabs(ka[e]) < 1e-9f) {
          if (rowB[e] <= -0.5f) lo = 1e30f;
        } else if (ka[e] > 0) {
          lo = std::max(lo, (-0.5f - rowB[e]) / ka[e]);
        } else {
          // Dividing by a negative ka turns the inequality round, so this edge limits the right
          // end. In the same triangle the slanted edge stops the row at y = 1.5 near x = 3.2.
          hi = std::min(hi, (-0.5f - rowB[e]) / ka[e]);
        }
      }
      const int xs = std::max(tx0, static_cast<int>(std::floor(lo - 0.5f)));
      const int xe = std::min(tx1, static_cast<int>(std::ceil(hi - 0.5f)));
      for (int x = xs; x <= xe; ++x) {
        const float qx = x + 0.5f;
        float dist[3];
        for (int e = 0; e < 3; ++e) dist[e] = ka[e] * qx + rowB[e];
        // The nearest edge decides: a centre right on it counts 0.5, half a pixel inside counts 1
        // and half a pixel outside counts 0.
        const float cov = std::clamp(std::min({dist[0], dist[1], dist[2]}) + 0.5f, 0.0f, 1.0f);
        if (cov <= 0) continue;
        // Barycentric weights: the distance to the opposite edge over the height.
        const float wa = std::max(0.0f, dist[1] * len[1] / area), wb = std::max(0.0f, dist[2] * len[2] / area),
                    wc = std::max(0.0f, dist[0] * len[0] / area);
        // Outside the triangle a weight is negative and is cut to 0, so the rest no longer sum to
        // 1: -0.1, 0.6 and 0.5 become 0, 0.6 and 0.5. Dividing by 1.1 keeps the colour in range.
        const float sum = std::max(1e-6f, wa + wb + wc);
        auto mix = [&](uint8_t a, uint8_t b, uint8_t c) { return (a * wa + b * wb + c * wc) / sum / 255.0f; };
        Sample s{mix(va.r, vb.r, vc.r), mix(va.g, vb.g, vc.g), mix(va.b, vb.b, vc.b), mix(va.a, vb.a, vc.a)};
        if (tex) {
          const float u = (va.u * wa + vb.u * wb + vc.u * wc) / sum, v = (va.v * wa + vb.v * wb + vc.v * wc) / sum;
          const Sample ts = Bilinear(*tex, u * tex->width(), v * tex->height());
          s = {s.r * ts.r, s.g * ts.g, s.b * ts.b, s.a * ts.a};
        }
        const int i = y * cv.w + x;
        // A cover of 0 means not yet seen in this stroke, so the test must precede the addition;
        // each pixel then enters the list once.
        if (buf.cover[i] == 0) buf.touched.push_back(i);
        // Two triangles that share an edge each give 0.5 to a pixel centred on it and together
        // make 1, while overlaps stop at 1. The colour is that of the last triangle to reach the
        // pixel.
        buf.cover[i] = std::min(1.0f, buf.cover[i] + cov);
        buf.colour[i] = s;
      }
    }
  }
  // One blend per pixel for the whole stroke, so a translucent stroke does not darken where its
  // own triangles overlap.
  for (int i : buf.touched) {
    const Sample& s = buf.colour[i];
    cv.Blend(i % cv.w, i / cv.w, s.r, s.g, s.b, s.a * buf.cover[i]);
    buf.cover[i] = 0;
  }
  buf.touched.clear();
}

}  // namespace

// Taken by value because the layers are sorted in place. An empty picture or area returns null,
// which also protects the divisions in View.
std::shared_ptr<Texture2D> RasterBoard(BoardPicture pic) {
  if (pic.width <= 0 || pic.height <= 0 || pic.area.width <= 0 || pic.area.height <= 0) return nullptr;
  // The sort is stable, so layers of equal order keep the sequence in which they were listed, and
  // later ones cover earlier ones.
  std::stable_sort(pic.layers.begin(), pic.layers.end(),
                   [](const RasterLayer& a, const RasterLayer& b) { return a.order < b.order; });
  Canvas cv{pic.width, pic.height, {}};
  cv.rgb.resize(static_cast<std::size_t>(pic.width) * pic.height * 3);
  for (std::size_t i = 0; i < cv.rgb.size(); i += 3) {
    cv.rgb[i] = pic.paper.r;
    cv.rgb[i + 1] = pic.paper.g;
    cv.rgb[i + 2] = pic.paper.b;
  }
  const View view{pic};
  StrokeBuffer strokes;
  for (const RasterLayer& L : pic.layers) {
    if (L.kind == RasterLayer::Kind::Mesh) {
      PaintMesh(cv, view, L, strokes);
    } else {
      PaintImage(cv, view, L);
    }
  }
  std::vector<uint8_t> px(static_cast<std::size_t>(cv.w) * cv.h * 4);
  for (std::size_t i = 0, j = 0; i < cv.rgb.size(); i += 3, j += 4) {
    // Colours are limited to 0 to 1 before rounding, since a value outside would wrap round in the
    // byte; 0.5 becomes 128.
    px[j] = static_cast<uint8_t>(std::lround(std::clamp(cv.rgb[i], 0.0f, 1.0f) * 255));
    px[j + 1] = static_cast<uint8_t>(std::lround(std::clamp(cv.rgb[i + 1], 0.0f, 1.0f) * 255));
    px[j + 2] = static_cast<uint8_t>(std::lround(std::clamp(cv.rgb[i + 2], 0.0f, 1.0f) * 255));
    px[j + 3] = 255;
  }
  return std::make_shared<Texture2D>(cv.w, cv.h, std::move(px));
}

std::shared_ptr<Texture2D> Shrink(const Texture2D& src, int width, int height) {
  if (width <= 0 || height <= 0 || src.width() <= 0 || src.height() <= 0) return nullptr;
  std::vector<uint8_t> px(static_cast<std::size_t>(width) * height * 4);
  const float sx = static_cast<float>(src.width()) / width, sy = static_cast<float>(src.height()) / height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Each output pixel averages its own block of source pixels: from 5 columns to 2 the step is
      // 2.5, giving columns 0 to 1 and 2 to 4. The minimum of one column keeps a block from being
      // empty when the target is larger than the source.
      const int x0 = static_cast<int>(x * sx), x1 = std::max(x0 + 1, static_cast<int>((x + 1) * sx));
      const int y0 = static_cast<int>(y * sy), y1 = std::max(y0 + 1, static_cast<int>((y + 1) * sy));
      float acc[4] = {0, 0, 0, 0};
      int n = 0;
      for (int yy = y0; yy < std::min(y1, src.height()); ++yy)
        for (int xx = x0; xx < std::min(x1, src.width()); ++xx) {
          const uint8_t* p = &src.pixels()[(static_cast<std::size_t>(yy) * src.width() + xx) * 4];
          for (int c = 0; c < 4; ++c) acc[c] += p[c];
          ++n;
        }
      uint8_t* o = &px[(static_cast<std::size_t>(y) * width + x) * 4];
      for (int c = 0; c < 4; ++c) o[c] = static_cast<uint8_t>(n ? std::lround(acc[c] / n) : 0);
    }
  return std::make_shared<Texture2D>(width, height, std::move(px));
}

}  // namespace lumo::drawing
