#include "drawing/board/StrokeGeometry.h"

#include <algorithm>
#include <cmath>

namespace lumo::drawing {

// ---------------------------------------------------------------------------
// Smoothing

void SmoothPath::Clear() {
  samples_.clear();
  pointAt_.clear();
}

Vec2 SmoothPath::Tangent(const std::vector<Vec2>& p, int i) const {
  const int n = static_cast<int>(p.size());
  if (n < 2) return {};
  if (i == 0) return (p[1] - p[0]).normalized();
  if (i == n - 1) return (p[n - 1] - p[n - 2]).normalized();
  return (p[i + 1] - p[i - 1]).normalized();
}

namespace {

float DistanceToLine(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  float len = ab.magnitude();
  if (len < 1e-9f) return Vec2::Distance(p, a);
  return std::fabs((p.x - a.x) * ab.y - (p.y - a.y) * ab.x) / len;
}

void Flatten(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float tol, int depth, std::vector<Vec2>& out) {
  if (depth >= 10 || (DistanceToLine(p1, p0, p3) <= tol && DistanceToLine(p2, p0, p3) <= tol)) {
    out.push_back(p3);
    return;
  }
  // de Casteljau at the middle.
  Vec2 a = (p0 + p1) * 0.5f, b = (p1 + p2) * 0.5f, c = (p2 + p3) * 0.5f;
  Vec2 d = (a + b) * 0.5f, e = (b + c) * 0.5f;
  Vec2 m = (d + e) * 0.5f;
  Flatten(p0, a, d, m, tol, depth + 1, out);
  Flatten(m, e, c, p3, tol, depth + 1, out);
}

}  // namespace

void SmoothPath::AppendSegment(const std::vector<Vec2>& p, int i) {
  const Vec2 a = p[i], b = p[i + 1];
  const float len = Vec2::Distance(a, b);
  const Vec2 c1 = a + Tangent(p, i) * (scale * len);
  const Vec2 c2 = b - Tangent(p, i + 1) * (scale * len);
  Flatten(a, c1, c2, b, tolerance, 0, samples_);
}

void SmoothPath::Update(const std::vector<Vec2>& points) {
  const int n = static_cast<int>(points.size());
  if (n == 0) {
    Clear();
    return;
  }
  const int known = static_cast<int>(pointAt_.size());
  // Appending a point bends the segment before it (its end tangent changes),
  // so the last two segments are sampled again; anything else starts over.
  int from = (known == n - 1 || known == n) ? std::max(0, n - 3) : 0;
  from = std::min(from, std::max(0, known - 1));
  if (known == 0) from = 0;
  if (from == 0) {
    samples_.clear();
    pointAt_.clear();
    samples_.push_back(points[0]);
    pointAt_.push_back(0);
  } else {
    samples_.resize(static_cast<std::size_t>(pointAt_[from]) + 1);
    pointAt_.resize(static_cast<std::size_t>(from) + 1);
    samples_.back() = points[from];
  }
  for (int i = from; i + 1 < n; ++i) {
    AppendSegment(points, i);
    pointAt_.push_back(static_cast<int>(samples_.size()) - 1);
  }
}

// ---------------------------------------------------------------------------
// Meshes

float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b, float* along) {
  Vec2 ab = b - a;
  float len2 = ab.sqrMagnitude();
  float t = len2 > 1e-12f ? std::clamp(Vec2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  if (along) *along = t;
  return Vec2::Distance(p, a + ab * t);
}

namespace {

Vec2 Rotate(Vec2 v, float rad) {
  float c = std::cos(rad), s = std::sin(rad);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Angle between the points of a round edge of this radius, so that the edge
// strays from a true circle by a third of a pixel at the closest zoom.
float ArcStep(float radius) {
  const float px = radius * kFinestPixelsPerUnit;
  if (px < 1) return 1.0f;
  const float step = 2.0f * std::acos(1.0f - std::min(0.9f, 0.35f / px));
  return std::clamp(step, 0.06f, 1.0f);
}

struct Builder {
  StrokeMesh& m;
  int Add(Vec2 p, Color c, Vec2 uv) {
    m.vertices.push_back(Vertex::Make(p, c, uv));
    return static_cast<int>(m.vertices.size()) - 1;
  }
  void Tri(int a, int b, int c) { m.indices.insert(m.indices.end(), {a, b, c}); }
  // A fan around `center` from direction `from` (unit) turning by `angle` radians.
  void Fan(Vec2 center, float radius, Color c, Vec2 from, float angle, Vec2 uv = {0, 0}) {
    const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(angle) / ArcStep(radius))));
    const int mid = Add(center, c, uv);
    int prev = Add(center + from * radius, c, uv);
    for (int k = 1; k <= steps; ++k) {
      int cur = Add(center + Rotate(from, angle * k / steps) * radius, c, uv);
      Tri(mid, prev, cur);
      prev = cur;
    }
  }
  void Quad(Vec2 a0, Vec2 a1, Vec2 b1, Vec2 b0, Color ca, Color cb, Vec2 uva0, Vec2 uva1, Vec2 uvb1, Vec2 uvb0) {
    int i0 = Add(a0, ca, uva0), i1 = Add(b0, cb, uvb0), i2 = Add(b1, cb, uvb1), i3 = Add(a1, ca, uva1);
    Tri(i0, i1, i2);
    Tri(i0, i2, i3);
  }
};

}  // namespace

void BuildStrokeMesh(const std::vector<Vec2>& input, const StrokeStyle& style, StrokeMesh& mesh) {
  std::vector<Vec2> p;
  p.reserve(input.size());
  for (const Vec2& q : input)
    if (p.empty() || (q - p.back()).sqrMagnitude() > 1e-12f) p.push_back(q);
  const int n = static_cast<int>(p.size());
  if (n == 0) return;
  Builder b{mesh};

  std::vector<float> len(n, 0);
  for (int i = 1; i < n; ++i) len[i] = len[i - 1] + Vec2::Distance(p[i], p[i - 1]);
  const float total = len[n - 1];
  auto frac = [&](int i) { return total > 0 ? len[i] / total : 0.0f; };
  auto width = [&](int i) { return std::max(0.0f, style.startWidth + (style.endWidth - style.startWidth) * frac(i)); };
  auto colour = [&](int i) { return style.colors.Evaluate(frac(i)); };

  if (n == 1) {
    if (style.roundCaps) b.Fan(p[0], width(0) / 2, colour(0), {1, 0}, 2 * kPi);
  } else if (!style.textured) {
    std::vector<Vec2> nrm(n - 1);
    for (int i = 0; i + 1 < n; ++i) {
      Vec2 d = (p[i + 1] - p[i]).normalized();
      nrm[i] = {-d.y, d.x};
      const float wa = width(i) / 2, wb = width(i + 1) / 2;
      b.Quad(p[i] - nrm[i] * wa, p[i] + nrm[i] * wa, p[i + 1] + nrm[i] * wb, p[i + 1] - nrm[i] * wb, colour(i),
             colour(i + 1), {}, {}, {}, {});
    }
    for (int i = 1; i + 1 < n; ++i) {
      Vec2 d0{nrm[i - 1].y, -nrm[i - 1].x}, d1{nrm[i].y, -nrm[i].x};
      const float cross = d0.x * d1.y - d0.y * d1.x;
      const float angle = std::atan2(std::fabs(cross), Vec2::Dot(d0, d1));
      if (angle < 1e-4f) continue;
      const float r = width(i) / 2;
      // The gap opens on the outer side of the turn.
      Vec2 from = cross > 0 ? -nrm[i - 1] : nrm[i - 1];
      float sweep = cross > 0 ? angle : -angle;
      if (style.roundJoins) {
        b.Fan(p[i], r, colour(i), from, sweep);
      } else {
        Vec2 to = cross > 0 ? -nrm[i] : nrm[i];
        b.Tri(b.Add(p[i], colour(i), {}), b.Add(p[i] + from * r, colour(i), {}), b.Add(p[i] + to * r, colour(i), {}));
      }
    }
    if (style.roundCaps) {
      b.Fan(p[0], width(0) / 2, colour(0), nrm[0], kPi);
      b.Fan(p[n - 1], width(n - 1) / 2, colour(n - 1), -nrm[n - 2], kPi);
    }
  } else {
    // Texture coordinates along the stroke.
    std::vector<float> u(n);
    for (int i = 0; i < n; ++i) {
      switch (style.textureMode) {
        case LineTextureMode::Stretch: u[i] = frac(i); break;
        case LineTextureMode::Tile: u[i] = len[i] / std::max(1e-4f, style.tileLength); break;
        case LineTextureMode::DistributePerSegment: u[i] = static_cast<float>(i) / (n - 1); break;
        case LineTextureMode::RepeatPerSegment: u[i] = static_cast<float>(i); break;
      }
    }
    const bool repeats = style.textureMode == LineTextureMode::Tile || style.textureMode == LineTextureMode::RepeatPerSegment;
    std::vector<Vec2> nrm(n - 1);
    for (int i = 0; i + 1 < n; ++i) {
      Vec2 d = (p[i + 1] - p[i]).normalized();
      nrm[i] = {-d.y, d.x};
      // Cut where the texture starts over, so that each piece maps inside one repeat.
      float ua = u[i];
      float base = repeats ? std::floor(ua + 1e-5f) : 0.0f;
      int guard = 0;
      while (guard++ < 4096) {
        float ub = repeats ? std::min(u[i + 1], base + 1) : u[i + 1];
        float ta = u[i + 1] > u[i] ? (ua - u[i]) / (u[i + 1] - u[i]) : 0;
        float tb = u[i + 1] > u[i] ? (ub - u[i]) / (u[i + 1] - u[i]) : 1;
        Vec2 pa = Vec2::Lerp(p[i], p[i + 1], ta), pb = Vec2::Lerp(p[i], p[i + 1], tb);
        float wa = (width(i) + (width(i + 1) - width(i)) * ta) / 2, wb = (width(i) + (width(i + 1) - width(i)) * tb) / 2;
        Color ca = Color::Lerp(colour(i), colour(i + 1), ta), cb = Color::Lerp(colour(i), colour(i + 1), tb);
        b.Quad(pa - nrm[i] * wa, pa + nrm[i] * wa, pb + nrm[i] * wb, pb - nrm[i] * wb, ca, cb, {ua - base, 1},
               {ua - base, 0}, {ub - base, 0}, {ub - base, 1});
        if (ub >= u[i + 1] - 1e-5f) break;
        ua = ub;
        base += 1;
      }
    }
    for (int i = 1; i + 1 < n; ++i) {
      Vec2 d0{nrm[i - 1].y, -nrm[i - 1].x}, d1{nrm[i].y, -nrm[i].x};
      const float cross = d0.x * d1.y - d0.y * d1.x;
      if (std::fabs(cross) < 1e-6f) continue;
      const float r = width(i) / 2;
      Vec2 from = cross > 0 ? -nrm[i - 1] : nrm[i - 1], to = cross > 0 ? -nrm[i] : nrm[i];
      float uu = repeats ? u[i] - std::floor(u[i] - 1e-5f) : u[i];
      float side = cross > 0 ? 1.0f : 0.0f;
      b.Tri(b.Add(p[i], colour(i), {uu, 0.5f}), b.Add(p[i] + from * r, colour(i), {uu, side}),
            b.Add(p[i] + to * r, colour(i), {uu, side}));
    }
  }

  if (mesh.vertices.empty()) return;
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const Vertex& v : mesh.vertices) {
    x0 = std::min(x0, v.x);
    x1 = std::max(x1, v.x);
    y0 = std::min(y0, v.y);
    y1 = std::max(y1, v.y);
  }
  mesh.bounds = Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace lumo::drawing
