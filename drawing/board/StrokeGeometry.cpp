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

// Turns smaller than this (about 17 degrees) share one pair of side vertices
// (a mitre) instead of getting a round join: the mitre's corner stays within
// half a pixel of the round one at the closest zoom for the widest strokes
// the tools draw, and a smoothed stroke turns by less at almost every point.
constexpr float kShareAngle = 0.3f;

struct Builder {
  StrokeMesh& m;
  struct RimPoint {
    int vertex;
    Vec2 dir;
  };
  std::vector<RimPoint> rim;

  int Add(Vec2 p, Color c, Vec2 uv) {
    m.vertices.push_back(Vertex::Make(p, c, uv));
    return static_cast<int>(m.vertices.size()) - 1;
  }
  void Tri(int a, int b, int c) { m.indices.insert(m.indices.end(), {a, b, c}); }
  void Quad(int a, int b, int c, int d) {
    Tri(a, b, c);
    Tri(a, c, d);
  }
  // Fills the round edge around `center` between the existing vertices
  // `from` and `to` (directions `fromDir` turning by `angle`). Returns the
  // edge's vertices in order, `from` and `to` included.
  std::vector<int> Arc(int center, Vec2 c, float radius, Color col, int from, Vec2 fromDir, int to, float angle,
                       Vec2 uv = {0, 0}) {
    const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(angle) / ArcStep(radius))));
    std::vector<int> out{from};
    for (int k = 1; k < steps; ++k) out.push_back(Add(c + Rotate(fromDir, angle * k / steps) * radius, col, uv));
    out.push_back(to);
    for (std::size_t k = 0; k + 1 < out.size(); ++k) Tri(center, out[k], out[k + 1]);
    return out;
  }
  void RimAdd(int vertex, Vec2 dir) {
    if (!rim.empty() && rim.back().vertex == vertex) return;
    rim.push_back({vertex, dir});
  }
  // The fading rim along the outline, as a closed loop.
  void CloseRim() {
    if (rim.size() < 2) return;
    if (rim.front().vertex == rim.back().vertex) rim.pop_back();
    std::vector<int> twin(rim.size());
    for (std::size_t k = 0; k < rim.size(); ++k) {
      Vertex v = m.vertices[rim[k].vertex];
      v.a = 0;
      m.vertices.push_back(v);
      twin[k] = static_cast<int>(m.vertices.size()) - 1;
      m.rim.emplace_back(twin[k], rim[k].dir);
    }
    for (std::size_t k = 0; k < rim.size(); ++k) {
      const std::size_t j = (k + 1) % rim.size();
      Quad(rim[k].vertex, rim[j].vertex, twin[j], twin[k]);
    }
  }
};

struct Sides {
  int centre;
  int leftIn, leftOut, rightIn, rightOut;  // at the end of the segment before, at the start of the one after
  std::vector<int> leftArc, rightArc;      // round join on the outer side, in order along the side
};

}  // namespace

void BuildStrokeMesh(const std::vector<Vec2>& input, const StrokeStyle& style, StrokeMesh& mesh) {
  std::vector<Vec2> p;
  p.reserve(input.size());
  for (const Vec2& q : input)
    if (p.empty() || (q - p.back()).sqrMagnitude() > 1e-12f) p.push_back(q);
  const int n = static_cast<int>(p.size());
  if (n == 0) return;
  Builder b{mesh, {}};

  std::vector<float> len(n, 0);
  for (int i = 1; i < n; ++i) len[i] = len[i - 1] + Vec2::Distance(p[i], p[i - 1]);
  const float total = len[n - 1];
  auto frac = [&](int i) { return total > 0 ? len[i] / total : 0.0f; };
  auto radius = [&](int i) { return std::max(0.0f, style.startWidth + (style.endWidth - style.startWidth) * frac(i)) / 2; };
  auto colour = [&](int i) { return style.colors.Evaluate(frac(i)); };

  if (n == 1) {
    // A dot: a disc.
    if (!style.roundCaps) return;
    const float r = radius(0);
    const int c = b.Add(p[0], colour(0), {});
    const int first = b.Add(p[0] + Vec2{r, 0}, colour(0), {});
    std::vector<int> arc = b.Arc(c, p[0], r, colour(0), first, {1, 0}, first, 2 * kPi);
    for (std::size_t k = 0; k + 1 < arc.size(); ++k) {
      const Vec2 d = (Vec2{mesh.vertices[arc[k]].x, mesh.vertices[arc[k]].y} - p[0]).normalized();
      b.RimAdd(arc[k], d);
    }
    b.CloseRim();
  } else {
    std::vector<Vec2> nrm(n - 1);
    for (int i = 0; i + 1 < n; ++i) {
      const Vec2 d = (p[i + 1] - p[i]).normalized();
      nrm[i] = {-d.y, d.x};
    }
    // Texture coordinates along the stroke (textured strokes).
    std::vector<float> u(n, 0);
    for (int i = 0; i < n; ++i) {
      switch (style.textureMode) {
        case LineTextureMode::Stretch: u[i] = frac(i); break;
        case LineTextureMode::Tile: u[i] = len[i] / std::max(1e-4f, style.tileLength); break;
        case LineTextureMode::DistributePerSegment: u[i] = static_cast<float>(i) / (n - 1); break;
        case LineTextureMode::RepeatPerSegment: u[i] = static_cast<float>(i); break;
      }
    }
    const bool repeats =
        style.textured && (style.textureMode == LineTextureMode::Tile || style.textureMode == LineTextureMode::RepeatPerSegment);

    if (!style.textured) {
      std::vector<Sides> at(n);
      for (int i = 0; i < n; ++i) {
        Sides& s = at[i];
        const float r = radius(i);
        const Color c = colour(i);
        // The centre is a vertex only where round edges fan out from it (the
        // ends and the round joins); elsewhere each segment is one quad.
        s.centre = (style.roundCaps && (i == 0 || i == n - 1)) ? b.Add(p[i], c, {}) : -1;
        const Vec2 nIn = nrm[std::max(0, i - 1)], nOut = nrm[std::min(n - 2, i)];
        const Vec2 dIn{nIn.y, -nIn.x}, dOut{nOut.y, -nOut.x};
        const float cross = dIn.x * dOut.y - dIn.y * dOut.x;
        const float angle = std::atan2(std::fabs(cross), Vec2::Dot(dIn, dOut));
        if (angle < kShareAngle) {
          // The mitre keeps the stroke's width on both segments.
          const Vec2 na = (nIn + nOut).normalized() / std::max(0.5f, std::cos(angle / 2));
          s.leftIn = s.leftOut = b.Add(p[i] + na * r, c, {});
          s.rightIn = s.rightOut = b.Add(p[i] - na * r, c, {});
          continue;
        }
        s.leftIn = b.Add(p[i] + nIn * r, c, {});
        s.leftOut = b.Add(p[i] + nOut * r, c, {});
        s.rightIn = b.Add(p[i] - nIn * r, c, {});
        s.rightOut = b.Add(p[i] - nOut * r, c, {});
        // The gap opens on the outer side of the turn.
        if (s.centre < 0) s.centre = b.Add(p[i], c, {});
        if (cross > 0) {
          s.rightArc = b.Arc(s.centre, p[i], r, c, s.rightIn, -nIn, s.rightOut, angle);
        } else {
          s.leftArc = b.Arc(s.centre, p[i], r, c, s.leftIn, nIn, s.leftOut, -angle);
        }
      }
      for (int i = 0; i + 1 < n; ++i) {
        const Sides& a = at[i];
        const Sides& z = at[i + 1];
        // A segment meets a centre with its own edge split there, so that no
        // edge ends in the middle of another (which would leave a crack).
        if (a.centre >= 0 && z.centre >= 0) {
          b.Quad(a.centre, z.centre, z.leftIn, a.leftOut);
          b.Quad(a.rightOut, z.rightIn, z.centre, a.centre);
        } else if (a.centre >= 0) {
          b.Tri(a.centre, a.leftOut, z.leftIn);
          b.Tri(a.centre, z.leftIn, z.rightIn);
          b.Tri(a.centre, z.rightIn, a.rightOut);
        } else if (z.centre >= 0) {
          b.Tri(z.centre, z.leftIn, a.leftOut);
          b.Tri(z.centre, a.leftOut, a.rightOut);
          b.Tri(z.centre, a.rightOut, z.rightIn);
        } else {
          b.Quad(a.leftOut, z.leftIn, z.rightIn, a.rightOut);
        }
      }
      // The outline: start cap, the right side forward, end cap, the left side back.
      const Sides& first = at[0];
      const Sides& last = at[n - 1];
      if (style.roundCaps) {
        std::vector<int> cap = b.Arc(first.centre, p[0], radius(0), colour(0), first.leftOut, nrm[0], first.rightOut, kPi);
        for (int v : cap) b.RimAdd(v, (Vec2{mesh.vertices[v].x, mesh.vertices[v].y} - p[0]).normalized());
      } else {
        b.RimAdd(first.leftOut, nrm[0]);
        b.RimAdd(first.rightOut, -nrm[0]);
      }
      for (int i = 1; i < n; ++i) {
        const Sides& s = at[i];
        const Vec2 nIn = nrm[i - 1], nOut = nrm[std::min(n - 2, i)];
        b.RimAdd(s.rightIn, -nIn);
        for (std::size_t k = 1; k + 1 < s.rightArc.size(); ++k)
          b.RimAdd(s.rightArc[k], (Vec2{mesh.vertices[s.rightArc[k]].x, mesh.vertices[s.rightArc[k]].y} - p[i]).normalized());
        if (i < n - 1) b.RimAdd(s.rightOut, -nOut);
      }
      if (style.roundCaps) {
        std::vector<int> cap =
            b.Arc(last.centre, p[n - 1], radius(n - 1), colour(n - 1), last.rightIn, -nrm[n - 2], last.leftIn, kPi);
        for (int v : cap) b.RimAdd(v, (Vec2{mesh.vertices[v].x, mesh.vertices[v].y} - p[n - 1]).normalized());
      } else {
        b.RimAdd(last.leftIn, nrm[n - 2]);
      }
      for (int i = n - 2; i >= 1; --i) {
        const Sides& s = at[i];
        b.RimAdd(s.leftOut, nrm[i]);
        for (std::size_t k = s.leftArc.size(); k-- > 2;)
          b.RimAdd(s.leftArc[k - 1], (Vec2{mesh.vertices[s.leftArc[k - 1]].x, mesh.vertices[s.leftArc[k - 1]].y} - p[i]).normalized());
        b.RimAdd(s.leftIn, nrm[i - 1]);
      }
      b.CloseRim();
    } else {
      // Textured: each segment cut where the texture starts over; the
      // positions of every cut are worked out once and shared by both sides.
      struct Station {
        Vec2 c, l, r;
        float u;
        Color col;
      };
      struct RimAt {
        Vec2 pos, dir, uv;
        Color col;
      };
      std::vector<RimAt> rimRight, rimLeft;  // the outline's two sides, forward
      for (int i = 0; i + 1 < n; ++i) {
        const Vec2 nI = nrm[i];
        auto sideAt = [&](int j, Vec2 nSeg, Vec2& l, Vec2& r) {
          const Vec2 nIn = nrm[std::max(0, j - 1)], nOut = nrm[std::min(n - 2, j)];
          const Vec2 dIn{nIn.y, -nIn.x}, dOut{nOut.y, -nOut.x};
          const float angle = std::atan2(std::fabs(dIn.x * dOut.y - dIn.y * dOut.x), Vec2::Dot(dIn, dOut));
          const Vec2 use = angle < kShareAngle ? (nIn + nOut).normalized() / std::max(0.5f, std::cos(angle / 2)) : nSeg;
          l = p[j] + use * radius(j);
          r = p[j] - use * radius(j);
        };
        std::vector<Station> st;
        Station s0;
        s0.c = p[i];
        sideAt(i, nI, s0.l, s0.r);
        s0.u = u[i];
        s0.col = colour(i);
        st.push_back(s0);
        if (repeats) {
          for (float k = std::floor(u[i] + 1e-5f) + 1; k < u[i + 1] - 1e-5f; k += 1) {
            const float t = (k - u[i]) / (u[i + 1] - u[i]);
            Station s;
            s.c = Vec2::Lerp(p[i], p[i + 1], t);
            const float r = radius(i) + (radius(i + 1) - radius(i)) * t;
            s.l = s.c + nI * r;
            s.r = s.c - nI * r;
            s.u = k;
            s.col = Color::Lerp(colour(i), colour(i + 1), t);
            st.push_back(s);
          }
        }
        Station s1;
        s1.c = p[i + 1];
        sideAt(i + 1, nI, s1.l, s1.r);
        s1.u = u[i + 1];
        s1.col = colour(i + 1);
        st.push_back(s1);
        for (std::size_t k = 0; k + 1 < st.size(); ++k) {
          const Station& a = st[k];
          const Station& z = st[k + 1];
          const float base = repeats ? std::floor(a.u + 1e-5f) : 0.0f;
          const float ua = a.u - base, uz = z.u - base;
          const int ac = b.Add(a.c, a.col, {ua, 0.5f}), al = b.Add(a.l, a.col, {ua, 0}), ar = b.Add(a.r, a.col, {ua, 1});
          const int zc = b.Add(z.c, z.col, {uz, 0.5f}), zl = b.Add(z.l, z.col, {uz, 0}), zr = b.Add(z.r, z.col, {uz, 1});
          b.Quad(ac, zc, zl, al);
          b.Quad(ar, zr, zc, ac);
        }
        for (const Station& s : st) {
          const float uu = repeats ? s.u - std::floor(s.u + 1e-5f) : s.u;
          if (rimRight.empty() || rimRight.back().pos != s.r) rimRight.push_back({s.r, -nI, {uu, 1}, s.col});
          if (rimLeft.empty() || rimLeft.back().pos != s.l) rimLeft.push_back({s.l, nI, {uu, 0}, s.col});
        }
        // A corner between this segment and the next: a bevel on its outer side.
        if (i + 2 < n) {
          const Vec2 d0{nI.y, -nI.x}, d1{nrm[i + 1].y, -nrm[i + 1].x};
          const float cross = d0.x * d1.y - d0.y * d1.x;
          const float angle = std::atan2(std::fabs(cross), Vec2::Dot(d0, d1));
          if (angle >= kShareAngle) {
            const float r = radius(i + 1);
            const Vec2 from = cross > 0 ? p[i + 1] - nI * r : p[i + 1] + nI * r;
            const Vec2 to = cross > 0 ? p[i + 1] - nrm[i + 1] * r : p[i + 1] + nrm[i + 1] * r;
            const float uu = repeats ? u[i + 1] - std::floor(u[i + 1] - 1e-5f) : u[i + 1];
            const float side = cross > 0 ? 1.0f : 0.0f;
            b.Tri(b.Add(p[i + 1], colour(i + 1), {uu, 0.5f}), b.Add(from, colour(i + 1), {uu, side}),
                  b.Add(to, colour(i + 1), {uu, side}));
          }
        }
      }
      // The outline's rim: its own vertices, on the same positions.
      for (const RimAt& r : rimRight) b.RimAdd(b.Add(r.pos, r.col, r.uv), r.dir);
      for (std::size_t k = rimLeft.size(); k-- > 0;) b.RimAdd(b.Add(rimLeft[k].pos, rimLeft[k].col, rimLeft[k].uv), rimLeft[k].dir);
      b.CloseRim();
    }
  }

  if (mesh.vertices.empty()) return;
  mesh.bounds = BoundsOf(mesh.vertices.size(), [&](std::size_t i) { return Vec2{mesh.vertices[i].x, mesh.vertices[i].y}; });
}

}  // namespace lumo::drawing
