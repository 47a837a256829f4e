/*
 * Turns a row of points into a textured band of quads. Draw takes the points in world space, drops
 * those that nearly coincide, measures the length along the line and from it gives each point a
 * screen position, width, colour and texture coordinate. It then emits the segments first, the
 * joins next and the caps last, so the later shapes lie over the segment ends. Widths stay in
 * world units until Draw converts them to pixels.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"

namespace lumo {

void LineRenderer::SetPosition(int index, Vec3 p) {
  // Writes beyond the current count are dropped, so SetPositionCount must come before filling in
  // points one by one.
  if (index < 0 || index >= positionCount()) return;
  positions_[index] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return {};
  return positions_[index];
}

std::vector<Vec3> LineRenderer::WorldPoints() const {
  if (useWorldSpace) return positions_;
  std::vector<Vec3> out;
  out.reserve(positions_.size());
  const Mat4 m = transform()->localToWorldMatrix();
  for (const Vec3& p : positions_) out.push_back(m.MultiplyPoint(p));
  return out;
}

Rect LineRenderer::bounds() const {
  std::vector<Vec3> pts = WorldPoints();
  if (pts.empty()) return Renderer::bounds();
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (const Vec3& p : pts) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  // Half the greater width is added on all sides, because the band reaches beyond its centre line.
  float pad = std::max(startWidth, endWidth) * widthMultiplier * 0.5f;
  return Rect(minX - pad, minY - pad, maxX - minX + 2 * pad, maxY - minY + 2 * pad);
}

namespace {

struct LinePoint {
  Vec2 p;        // screen pixels
  float width;   // pixels
  Color color;
  float u;
};

LinePoint Mix(const LinePoint& a, const LinePoint& b, float t) {
  return {Vec2::Lerp(a.p, b.p, t), a.width + (b.width - a.width) * t, Color::Lerp(a.color, b.color, t),
          a.u + (b.u - a.u) * t};
}

void Disc(DrawList& list, Texture2D* tex, const LinePoint& c) {
  const float r = c.width / 2;
  if (r <= 0.01f) return;
  // The number of sides grows with the radius in pixels: radius 5 gives the minimum of 10, radius
  // 50 gives 40, and 48 is the limit.
  const int n = std::clamp(static_cast<int>(r * 0.8f), 10, 48);
  std::vector<Vertex> v;
  std::vector<int> idx;
  v.reserve(n + 1);
  v.push_back(Vertex::Make(c.p, c.color, {c.u, 0.5f}));
  for (int i = 0; i < n; ++i) {
    float a = 2 * kPi * i / n;
    Vec2 d{std::cos(a), std::sin(a)};
    v.push_back(Vertex::Make(c.p + d * r, c.color, {c.u, 0.5f - d.y * 0.5f}));
    // Vertex 0 is the centre and the rim starts at 1; the modulo closes the last triangle back to
    // rim vertex 1.
    idx.insert(idx.end(), {0, 1 + i, 1 + (i + 1) % n});
  }
  list.Add(tex, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

// One straight piece between two points whose texture coordinates stay within one repeat.
void Piece(DrawList& list, Texture2D* tex, const LinePoint& a, const LinePoint& b, Vec2 n, float ua, float ub) {
  // Each end has its own half width, which lets a piece taper. The side along the normal gets v =
  // 0, the other v = 1.
  Vec2 na = n * (a.width / 2), nb = n * (b.width / 2);
  list.AddQuad(tex, Vertex::Make(a.p - na, a.color, {ua, 1}), Vertex::Make(b.p - nb, b.color, {ub, 1}),
               Vertex::Make(b.p + nb, b.color, {ub, 0}), Vertex::Make(a.p + na, a.color, {ua, 0}));
}

}  // namespace

void LineRenderer::Draw(DrawContext& ctx) {
  std::vector<Vec3> world = WorldPoints();
  if (world.empty()) return;
  Texture2D* tex = texture ? texture.get() : (material && material->mainTexture ? material->mainTexture.get() : nullptr);
  const Color matColor = material ? material->color : Color::white();
  const float uScale = material ? material->mainTextureScale.x : 1.0f;

  // Pixels per world unit at the line (widths are world units).
  const Vec2 o = ctx.ToScreen(world[0]);
  // Measuring the length of a projected unit step, not just its x part, keeps the scale right when
  // the view is turned.
  const float ppu = (ctx.ToScreen(world[0] + Vec3(1, 0, 0)) - o).magnitude();

  std::vector<Vec3> pts;
  pts.push_back(world[0]);
  // Points within a hundredth of a pixel of the last kept one are skipped, as so short a segment
  // has no dependable direction for its normal.
  for (size_t i = 1; i < world.size(); ++i)
    if ((world[i] - pts.back()).magnitude() * ppu > 0.01f) pts.push_back(world[i]);
  // The first point is repeated at the end so that the closing side is drawn like the other
  // segments and counts towards the length.
  if (loop && pts.size() > 2) pts.push_back(pts.front());

  std::vector<float> len(pts.size(), 0);
  for (size_t i = 1; i < pts.size(); ++i) len[i] = len[i - 1] + (pts[i] - pts[i - 1]).magnitude();
  const float total = len.back();
  const size_t n = pts.size();

  std::vector<LinePoint> lp(n);
  for (size_t i = 0; i < n; ++i) {
    // A single remaining point has no length; it takes the start values and can only show as a
    // cap.
    float f = total > 0 ? len[i] / total : 0;
    lp[i].p = ctx.ToScreen(pts[i]);
    lp[i].width = (startWidth + (endWidth - startWidth) * f) * widthMultiplier * ppu;
    lp[i].color = colorGradient.Evaluate(f) * matColor;
    switch (textureMode) {
      case LineTextureMode::Stretch: lp[i].u = f; break;
      case LineTextureMode::Tile: lp[i].u = len[i] * uScale; break;
      // Segments share the texture equally whatever their length: with five points each one covers
      // 0.25.
      case LineTextureMode::DistributePerSegment: lp[i].u = n > 1 ? static_cast<float>(i) / (n - 1) : 0; break;
      case LineTextureMode::RepeatPerSegment: lp[i].u = static_cast<float>(i); break;
    }
  }

  DrawList& list = *ctx.list;
  std::vector<Vec2> normals(n > 1 ? n - 1 : 0);
  for (size_t i = 0; i + 1 < n; ++i) {
    Vec2 d = (lp[i + 1].p - lp[i].p).normalized();
    normals[i] = {-d.y, d.x};
    const LinePoint& a = lp[i];
    const LinePoint& b = lp[i + 1];
    const bool repeats = tex && (textureMode == LineTextureMode::Tile || textureMode == LineTextureMode::RepeatPerSegment);
    if (!repeats) {
      Piece(list, tex, a, b, normals[i], a.u, b.u);
      continue;
    }
    // Cut the segment where the texture repeats so each piece maps inside it.
    float u = a.u;
    LinePoint from = a;
    int guard = 0;
    // With u running from 0.5 to 2.25 the pieces map to 0.5..1, 0..1 and 0..0.25. The small offset
    // makes a value just under a whole number count as that number, which avoids sliver pieces.
    // The guard ends the loop even where u is so large that adding 1 no longer changes it.
    while (u < b.u - 1e-5f && guard++ < 4096) {
      float next = std::min(b.u, std::floor(u + 1e-5f) + 1);
      // The fraction is taken over the whole segment and mixed from its two ends, so rounding does
      // not build up from piece to piece.
      float t = b.u > a.u ? (next - a.u) / (b.u - a.u) : 1;
      LinePoint to = Mix(a, b, t);
      float base = std::floor(u + 1e-5f);
      Piece(list, tex, from, to, normals[i], u - base, next - base);
      from = to;
      u = next;
    }
  }
  // Joins between segments.
  const bool closed = loop && n > 3;
  for (size_t i = 1; i + 1 < n; ++i) {
    if (numCornerVertices > 0) {
      Disc(list, tex, lp[i]);
    } else {
      const LinePoint& c = lp[i];
      // Two triangles span the ends of both normals, one on each side of the line. Whichever way
      // the line bends, one of them fills the wedge left open on the outer side.
      Vec2 n0 = normals[i - 1] * (c.width / 2), n1 = normals[i] * (c.width / 2);
      const Vertex v[5] = {Vertex::Make(c.p, c.color, {c.u, 0.5f}), Vertex::Make(c.p + n0, c.color, {c.u, 0}),
                           Vertex::Make(c.p + n1, c.color, {c.u, 0}), Vertex::Make(c.p - n0, c.color, {c.u, 1}),
                           Vertex::Make(c.p - n1, c.color, {c.u, 1})};
      static const int idx[6] = {0, 1, 2, 0, 3, 4};
      list.Add(tex, v, 5, idx, 6);
    }
  }
  if (closed && numCornerVertices > 0) Disc(list, tex, lp[0]);
  if (!closed && numCapVertices > 0) {
    Disc(list, tex, lp.front());
    if (n > 1) Disc(list, tex, lp.back());
  }
  MarkDrawn();
}

}  // namespace lumo
