// Collider outlines into convex pieces Box2D accepts: hulls, fans of at most
// eight points, and ear clipping for concave polygons.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider2D.h"

namespace lumo {
namespace detail {
namespace {

// Points closer than this are one point; Box2D welds at 0.5 * linearSlop.
constexpr float kWeld = 0.005f;
// Pieces with less area than this are dropped instead of being handed to Box2D.
constexpr float kMinArea = 1e-5f;

// Twice the signed area of the triangle o, a, b: positive for a left turn, zero on a line. (0,0),
// (1,0), (0,1) gives 1.
float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool Finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Convex hull, counter-clockwise, without collinear or welded points.
std::vector<Vec2> Hull(std::vector<Vec2> pts) {
  // The hull is built in two sweeps over the points, which need them ordered by x, then y.
  std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  std::vector<Vec2> unique;
  for (Vec2 p : pts) {
    bool near = false;
    for (Vec2 q : unique)
      if ((p - q).sqrMagnitude() < kWeld * kWeld) {
        near = true;
        break;
      }
    if (!near) unique.push_back(p);
  }
  if (unique.size() < 3) return {};
  std::vector<Vec2> h(unique.size() * 2);
  size_t k = 0;
  // The lower side, from left to right. A point that makes no left turn is taken off again, which
  // also removes collinear ones.
  for (size_t i = 0; i < unique.size(); ++i) {
    while (k >= 2 && Cross(h[k - 2], h[k - 1], unique[i]) <= 0) --k;
    h[k++] = unique[i];
  }
  // The upper side, back from right to left. The limit t stops this sweep from removing points of
  // the finished lower side.
  for (size_t i = unique.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && Cross(h[k - 2], h[k - 1], unique[i]) <= 0) --k;
    h[k++] = unique[i];
  }
  // The second sweep ends on the starting point, so the last entry is a repeat. Points on one line
  // leave only two entries, which AddConvex refuses.
  h.resize(k - 1);
  return h;
}

// Shoelace sum: positive for counter-clockwise outlines, negative for clockwise ones.
float SignedArea(const std::vector<Vec2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vec2& u = p[i];
    const Vec2& v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a * 0.5f;
}

// Needs a, b, c counter-clockwise. Points on the border do not count as inside.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Cross(a, b, p) > 0 && Cross(b, c, p) > 0 && Cross(c, a, p) > 0;
}

}  // namespace

float Affine2::MaxScale() const { return std::max(std::hypot(a, b), std::hypot(c, d)); }

// Accepts the points in any order, since the hull sorts them; dents are filled. Returns false and
// stores nothing for non-finite, too few or too flat points.
bool ShapeList::AddConvex(const std::vector<Vec2>& points, float radius) {
  for (Vec2 p : points)
    if (!Finite(p)) return false;
  std::vector<Vec2> h = Hull(points);
  if (h.size() < 3 || SignedArea(h) < kMinArea) return false;
  const size_t n = h.size();
  if (n <= static_cast<size_t>(b2_maxPolygonVertices)) {
    polygons.push_back({std::move(h), radius});
    return true;
  }
  // A fan of convex pieces sharing the first point.
  for (size_t i = 1; i + 1 < n;) {
    // Each piece is the first point plus a run of the others. With 12 points and a limit of 8, the
    // pieces are 0, 1-7 and 0, 7-11.
    size_t end = std::min(i + static_cast<size_t>(b2_maxPolygonVertices) - 2, n - 1);
    std::vector<Vec2> piece{h[0]};
    for (size_t j = i; j <= end; ++j) piece.push_back(h[j]);
    if (SignedArea(piece) >= kMinArea) polygons.push_back({std::move(piece), radius});
    // The next run starts on this run's last point, so neighbouring pieces share an edge and leave
    // no gap.
    i = end;
  }
  return true;
}

void ShapeList::AddEdge(Vec2 a, Vec2 b, float radius) {
  if (!Finite(a) || !Finite(b) || (a - b).sqrMagnitude() < kWeld * kWeld) return;
  edges.push_back({a, b, radius});
}

// Ear clipping of a simple polygon; pieces go to `out` as triangles.
void Triangulate(std::vector<Vec2> poly, ShapeList& out, float radius) {
  // The ear test below takes a positive turn as an outward corner, which holds only
  // counter-clockwise.
  if (SignedArea(poly) < 0) std::reverse(poly.begin(), poly.end());
  // An upper bound on the rounds. Each round that goes on removes one point, so normal outlines
  // finish far below it.
  int guard = static_cast<int>(poly.size()) * static_cast<int>(poly.size());
  while (poly.size() > 3 && guard-- > 0) {
    bool clipped = false;
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
      Vec2 a = poly[(i + n - 1) % n], b = poly[i], c = poly[(i + 1) % n];
      float turn = Cross(a, b, c);
      if (turn <= 0) {
        if (std::fabs(turn) < 1e-9f) {  // a flat corner: drop the point
          poly.erase(poly.begin() + static_cast<std::ptrdiff_t>(i));
          clipped = true;
          break;
        }
        continue;
      }
      bool empty = true;
      // A corner may be cut off only if no other point lies inside its triangle; otherwise the
      // piece would cover space outside the outline.
      for (size_t j = 0; j < n && empty; ++j) {
        if (j == i || j == (i + n - 1) % n || j == (i + 1) % n) continue;
        if (InTriangle(poly[j], a, b, c)) empty = false;
      }
      if (!empty) continue;
      // The result is not needed: an ear too small to store is still cut from the outline.
      out.AddConvex({a, b, c}, radius);
      poly.erase(poly.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // not a simple polygon: the rest as one hull
  }
  out.AddConvex(poly, radius);
}

// Straight corners do not affect the turning test, but the hull drops them. A square with an extra
// point halfway along one side has 5 points and a hull of 4, so it counts as not convex and is
// triangulated.
bool IsConvex(const std::vector<Vec2>& p) {
  const size_t n = p.size();
  if (n < 3) return false;
  int sign = 0;
  for (size_t i = 0; i < n; ++i) {
    float c = Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]);
    if (std::fabs(c) < 1e-9f) continue;
    int s = c > 0 ? 1 : -1;
    if (sign == 0) sign = s;
    else if (s != sign) return false;
  }
  // Convex turning in one direction can still wind twice round; the hull
  // keeps every point exactly when the outline is a convex polygon.
  return sign != 0 && Hull(p).size() == n;
}

}  // namespace detail

// ---------------------------------------------------------------------------
// The shapes of each kind

namespace {
void PushVec(std::vector<float>& key, Vec2 v) {
  key.push_back(v.x);
  key.push_back(v.y);
}
}  // namespace

void BoxCollider2D::BuildShapes(const detail::Affine2& m, detail::ShapeList& out) const {
  const float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
  // Each corner goes through the full transform, so rotation and mirroring need no special case;
  // AddConvex restores the winding.
  std::vector<Vec2> corners{m.Apply(offset + Vec2{-hx, -hy}), m.Apply(offset + Vec2{hx, -hy}),
                            m.Apply(offset + Vec2{hx, hy}), m.Apply(offset + Vec2{-hx, hy})};
  out.AddConvex(corners, std::max(0.0f, edgeRadius) * m.MaxScale());
}
// Lists each field that BuildShapes reads, so equal keys under the same transform mean equal
// shapes. A new field that alters the shape belongs here too.
void BoxCollider2D::AppendShapeKey(std::vector<float>& key) const {
  PushVec(key, offset);
  PushVec(key, size);
  key.push_back(edgeRadius);
}

void CircleCollider2D::BuildShapes(const detail::Affine2& m, detail::ShapeList& out) const {
  Vec2 c = m.Apply(offset);
  // A circle stays a circle under uneven scale and takes the larger one: radius 0.5 scaled by 2
  // and 3 becomes 1.5.
  float r = std::fabs(radius) * m.MaxScale();
  if (std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(r)) out.circles.push_back({c, r});
}
void CircleCollider2D::AppendShapeKey(std::vector<float>& key) const {
  PushVec(key, offset);
  key.push_back(radius);
}

void EdgeCollider2D::BuildShapes(const detail::Affine2& m, detail::ShapeList& out) const {
  const float r = std::max(0.0f, edgeRadius) * m.MaxScale();
  // An open line: n points give n - 1 edges and the ends are not joined. Writing i + 1 < size also
  // copes with no points, where size - 1 would wrap round.
  for (size_t i = 0; i + 1 < points.size(); ++i) out.AddEdge(m.Apply(points[i] + offset), m.Apply(points[i + 1] + offset), r);
}
void EdgeCollider2D::AppendShapeKey(std::vector<float>& key) const {
  PushVec(key, offset);
  key.push_back(edgeRadius);
  key.push_back(static_cast<float>(points.size()));
  for (Vec2 p : points) PushVec(key, p);
}

void PolygonCollider2D::BuildShapes(const detail::Affine2& m, detail::ShapeList& out) const {
  std::vector<Vec2> poly;
  for (Vec2 p : points) {
    Vec2 q = m.Apply(p + offset);
    // One non-finite point drops the whole polygon, as leaving out just that point would change
    // its outline.
    if (!std::isfinite(q.x) || !std::isfinite(q.y)) return;
    // Repeated neighbours would give corners of no size and upset the turning tests. They are
    // measured after the transform, so a tiny scale can merge points as well.
    if (poly.empty() || (q - poly.back()).sqrMagnitude() > 1e-10f) poly.push_back(q);
  }
  while (poly.size() > 1 && (poly.front() - poly.back()).sqrMagnitude() <= 1e-10f) poly.pop_back();
  if (poly.size() < 3) return;
  if (detail::IsConvex(poly)) out.AddConvex(poly, 0);
  else detail::Triangulate(std::move(poly), out, 0);
}
void PolygonCollider2D::AppendShapeKey(std::vector<float>& key) const {
  PushVec(key, offset);
  key.push_back(static_cast<float>(points.size()));
  for (Vec2 p : points) PushVec(key, p);
}

}  // namespace lumo
