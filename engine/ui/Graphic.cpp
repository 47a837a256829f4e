/*
 * Builds the triangle meshes of sprites and raw textures, and tells whether a screen point falls
 * on a graphic. Populate reads the current rectangle and appends quads or a fan to the
 * VertexHelper it is handed, without clearing what is already there. Image chooses between nine
 * slices, tiles, a whole quad and a partial fill; RawImage goes through Cut and WrappedRect, which
 * spell out a repeating texture as separate quads. Radial fills are computed in a unit square and
 * mapped to the rectangle at the end. The rectangle and canvas lookups are kept in the graphic and
 * renewed on demand.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"

namespace lumo {

// The two triangles share the diagonal from bl to tr and both run counter-clockwise when tr lies
// above and to the right of bl.
void VertexHelper::AddQuad(Vec2 bl, Vec2 tr, Color c, Vec2 uvBL, Vec2 uvTR) {
  int a = AddVert(bl, c, uvBL);
  int b = AddVert({tr.x, bl.y}, c, {uvTR.x, uvBL.y});
  int d = AddVert(tr, c, uvTR);
  int e = AddVert({bl.x, tr.y}, c, {uvBL.x, uvTR.y});
  AddTriangle(a, b, d);
  AddTriangle(a, d, e);
}

void Graphic::Awake() { rt_ = RectOf(gameObject()); }

// Looks the rectangle up again whenever the reference is empty, so it also works before Awake has
// run.
RectTransform* Graphic::rectTransform() {
  if (!rt_) rt_ = RectOf(gameObject());
  return rt_.get();
}

// The answer, null included, is kept until StructureVersion changes, so the parents are walked
// once per version. The walk starts at this object itself and passes over disabled canvases, so an
// enabled one further up can be taken instead.
Canvas* Graphic::canvas() const {
  if (canvasFor_ == detail::StructureVersion()) return canvas_;
  // The loop stops as soon as canvas_ is set, so the old pointer must be cleared first or it would
  // be kept as the new answer.
  canvas_ = nullptr;
  for (const Transform* t = transform(); t && !canvas_; t = t->parent()) {
    if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) canvas_ = c;
  }
  canvasFor_ = detail::StructureVersion();
  return canvas_;
}

// Tests the rectangle alone: raycastTarget is not read here, and transparent pixels count as hits.
// Without an enabled canvas or a rectangle nothing is hit.
bool Graphic::Raycast(Vec2 screenPoint) {
  Canvas* c = canvas();
  RectTransform* rt = rectTransform();
  if (!c || !rt) return false;
  // One matrix for both the depth and the way back into the rectangle.
  const Mat4 m = transform()->localToWorldMatrix();
  Vec3 w = c->ScreenToWorld(screenPoint, m.m[3][2]);
  Vec3 local = m.InverseAffine().MultiplyPoint(w);
  return rt->rect().Contains(local.xy());
}

namespace {

// Cuts a..b where a repeating texture wraps: pieces of (fraction from, to, coordinate from, to).
struct Piece {
  float f0, f1, t0, t1;
};
// Going from 0 to 2.5 gives three pieces: fractions 0 to 0.4 and 0.4 to 0.8 with coordinates 0 to
// 1, then 0.8 to 1 with 0 to 0.5. At most 256 pieces are made.
std::vector<Piece> Cut(float a, float b) {
  std::vector<Piece> out;
  const float lo = std::min(a, b), hi = std::max(a, b);
  // A range without length would divide by zero below, and one already inside 0..1 needs no cut.
  // The tolerance stops a rounding error at the edge from adding a sliver.
  if (hi - lo < 1e-6f || (lo >= -1e-5f && hi <= 1 + 1e-5f)) {
    out.push_back({0, 1, a, b});
    return out;
  }
  float x = lo;
  int guard = 0;
  while (x < hi - 1e-6f && guard++ < 256) {
    // The small offset lifts a value that rounded to just under a whole number, which would
    // otherwise yield a nearly empty piece.
    float base = std::floor(x + 1e-6f);
    float next = std::min(hi, base + 1);
    float fa = (x - lo) / (hi - lo), fb = (next - lo) / (hi - lo);
    // When the coordinates run downwards, a lies at the high end, so the fractions are mirrored.
    // Going from 1 to -1, the first piece spans fractions 1 to 0.5 with coordinates 0 to 1.
    if (b >= a)
      out.push_back({fa, fb, x - base, next - base});
    else
      out.push_back({1 - fa, 1 - fb, x - base, next - base});
    x = next;
  }
  return out;
}

// A quad of rectangle r with texture coordinates that may repeat (u left to
// right, v from the bottom edge value vb to the top edge value vt).
void WrappedRect(VertexHelper& vh, const Rect& r, Color c, float u0, float u1, float vb, float vt) {
  for (const Piece& pu : Cut(u0, u1)) {
    for (const Piece& pv : Cut(vb, vt)) {
      float x0 = r.x + r.width * pu.f0, x1 = r.x + r.width * pu.f1;
      float y0 = r.y + r.height * pv.f0, y1 = r.y + r.height * pv.f1;
      vh.AddQuad({x0, y0}, {x1, y1}, c, {pu.t0, pv.t0}, {pu.t1, pv.t1});
    }
  }
}

// Positive degrees turn counter-clockwise.
Vec2 Rot(Vec2 v, float deg) {
  float c = std::cos(deg * kDeg2Rad), s = std::sin(deg * kDeg2Rad);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Angle (0..360) from a to b turning clockwise (cw) or counter-clockwise.
float Sweep(Vec2 a, Vec2 b, bool cw) {
  // The cross and dot products give a signed angle up to 180 either way. From up to right it is
  // -90, which becomes 90 clockwise or 270 counter-clockwise.
  float ang = std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y) * kRad2Deg;  // counter-clockwise
  if (cw) ang = -ang;
  if (ang < 0) ang += 360;
  return ang;
}

// Where a ray from c (inside the unit square) leaves the square.
Vec2 Exit(Vec2 c, Vec2 d) {
  // The nearest of the sides the ray heads towards wins. Components close to zero are skipped to
  // avoid dividing by them, and with no usable direction the point stays at c.
  float t = 1e30f;
  if (d.x > 1e-7f) t = std::min(t, (1 - c.x) / d.x);
  if (d.x < -1e-7f) t = std::min(t, -c.x / d.x);
  if (d.y > 1e-7f) t = std::min(t, (1 - c.y) / d.y);
  if (d.y < -1e-7f) t = std::min(t, -c.y / d.y);
  if (t > 1e29f) t = 0;
  return {std::clamp(c.x + d.x * t, 0.0f, 1.0f), std::clamp(c.y + d.y * t, 0.0f, 1.0f)};
}

}  // namespace

Rect Image::DrawRect(const Rect& r) const {
  if (!preserveAspect || !sprite || sprite->rect.width <= 0 || sprite->rect.height <= 0 || r.height <= 0) return r;
  const float spriteRatio = sprite->rect.width / sprite->rect.height;
  const float rectRatio = r.width / r.height;
  Rect out = r;
  Vec2 pv = rt_ ? rt_->pivot : Vec2{0.5f, 0.5f};
  // The sprite is relatively wider than the rectangle, so width is the limit. A 200 x 100 sprite
  // in a 100 x 100 rectangle becomes 50 high, and a pivot of 0.5 moves it up by 25; the pivot
  // decides how the spare room is shared.
  if (spriteRatio > rectRatio) {
    float h = r.width / spriteRatio;
    out.y += (r.height - h) * pv.y;
    out.height = h;
  } else {
    float w = r.height * spriteRatio;
    out.x += (r.width - w) * pv.x;
    out.width = w;
  }
  return out;
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!sprite || !rt) return;
  // At 100 pixels per unit a sprite pixel is one reference pixel; at 50 it is two.
  float k = 100.0f / sprite->pixelsPerUnit;
  // With both anchors at the same point, sizeDelta is the size itself rather than an addition to a
  // stretched span.
  rt->anchorMax = rt->anchorMin;
  rt->sizeDelta = {sprite->rect.width * k, sprite->rect.height * k};
}

void Image::Populate(VertexHelper& vh) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  const Rect full = rt->rect();
  SpriteUV uv = sprite ? UVOf(*sprite) : SpriteUV{0, 1, 0, 1};
  // Texture coordinates of a point given in 0..1 of the sprite.
  auto UV = [&](float nx, float ny) { return Vec2{uv.u0 + (uv.u1 - uv.u0) * nx, uv.v1 + (uv.v0 - uv.v1) * ny}; };
  const Color c = color;

  if (type == ImageType::Sliced && sprite && sprite->hasBorder()) {
    const float k = 100.0f / sprite->pixelsPerUnit / std::max(0.01f, pixelsPerUnitMultiplier);
    float bl = sprite->border[0] * k, bb = sprite->border[1] * k, br = sprite->border[2] * k, bt = sprite->border[3] * k;
    // Borders larger than the rectangle shrink together.
    if (bl + br > full.width && bl + br > 0) {
      float s = full.width / (bl + br);
      bl *= s;
      br *= s;
    }
    if (bb + bt > full.height && bb + bt > 0) {
      float s = full.height / (bb + bt);
      bb *= s;
      bt *= s;
    }
    const float xs[4] = {full.x, full.x + bl, full.xMax() - br, full.xMax()};
    const float ys[4] = {full.y, full.y + bb, full.yMax() - bt, full.yMax()};
    const float W = sprite->rect.width, H = sprite->rect.height;
    const float nxs[4] = {0, sprite->border[0] / W, 1 - sprite->border[2] / W, 1};
    const float nys[4] = {0, sprite->border[1] / H, 1 - sprite->border[3] / H, 1};
    for (int iy = 0; iy < 3; ++iy)
      for (int ix = 0; ix < 3; ++ix) {
        if (ix == 1 && iy == 1 && !fillCenter) continue;
        // Columns or rows squeezed to nothing are left out.
        if (xs[ix + 1] - xs[ix] <= 0 || ys[iy + 1] - ys[iy] <= 0) continue;
        vh.AddQuad({xs[ix], ys[iy]}, {xs[ix + 1], ys[iy + 1]}, c, UV(nxs[ix], nys[iy]), UV(nxs[ix + 1], nys[iy + 1]));
      }
    return;
  }

  if (type == ImageType::Tiled && sprite && sprite->rect.width > 0 && sprite->rect.height > 0) {
    const float k = 100.0f / sprite->pixelsPerUnit / std::max(0.01f, pixelsPerUnitMultiplier);
    const float tw = sprite->rect.width * k, th = sprite->rect.height * k;
    int guard = 0;
    // Tiles start at the lower-left and the last ones are cropped, not squeezed: with tiles 30
    // wide in a width of 70, the third is 10 wide and shows a third of the sprite. The guard caps
    // the count at 4096 tiles, and the small margin avoids a sliver from rounding.
    for (float y = full.y; y < full.yMax() - 1e-3f && guard < 4096; y += th) {
      for (float x = full.x; x < full.xMax() - 1e-3f && guard < 4096; x += tw, ++guard) {
        float x1 = std::min(x + tw, full.xMax()), y1 = std::min(y + th, full.yMax());
        vh.AddQuad({x, y}, {x1, y1}, c, UV(0, 0), UV((x1 - x) / tw, (y1 - y) / th));
      }
    }
    return;
  }

  const Rect r = DrawRect(full);
  // Sliced images without a border, and sliced or tiled ones without a sprite, end up here too and
  // are drawn as one quad.
  if (type != ImageType::Filled || fillAmount >= 1) {
    vh.AddQuad({r.x, r.y}, {r.xMax(), r.yMax()}, c, UV(0, 0), UV(1, 1));
    return;
  }
  const float f = std::clamp(fillAmount, 0.0f, 1.0f);
  if (f <= 0) return;
  auto P = [&](Vec2 n) { return Vec2{r.x + r.width * n.x, r.y + r.height * n.y}; };
  switch (fillMethod) {
    case FillMethod::Horizontal: {
      // Position and texture are cut at the same fractions, so the picture is uncovered rather
      // than squeezed. A fill of 0.25 from the right covers 0.75 to 1.
      float a = fillOrigin == FillOrigin::Right ? 1 - f : 0, b = a + f;
      vh.AddQuad(P({a, 0}), P({b, 1}), c, UV(a, 0), UV(b, 1));
      return;
    }
    case FillMethod::Vertical: {
      float a = fillOrigin == FillOrigin::Top ? 1 - f : 0, b = a + f;
      vh.AddQuad(P({0, a}), P({1, b}), c, UV(0, a), UV(1, b));
      return;
    }
    default: break;
  }
  // Radial fills, worked out in the unit square of the image: a fan around the
  // centre point, sweeping from the start direction by fillAmount of the total.
  Vec2 center, inward;
  float total;
  const int o = fillOrigin & 3;
  if (fillMethod == FillMethod::Radial360) {
    total = 360;
    center = {0.5f, 0.5f};
    static const Vec2 dirs[4] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};  // from bottom, right, top, left edges
    inward = dirs[o];
  } else if (fillMethod == FillMethod::Radial180) {
    total = 180;
    static const Vec2 cs[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};  // bottom, left, top, right
    static const Vec2 in[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    center = cs[o];
    inward = in[o];
  } else {
    total = 90;
    static const Vec2 cs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};  // bottom-left, top-left, top-right, bottom-right
    center = cs[o];
    inward = (Vec2{0.5f, 0.5f} - center).normalized();
  }
  const bool cw = fillClockwise;
  // inward points along the middle of the full sweep, so half the total is turned back to reach
  // its first edge. For Radial360 from the bottom that turns up into down.
  const Vec2 start = Rot(inward, cw ? total / 2 : -total / 2);
  const float end = f * total;
  auto Dir = [&](float a) { return Rot(start, cw ? -a : a); };
  std::vector<float> angles{0};
  // The outline bends at the square's corners, so each corner inside the sweep needs its own
  // vertex; without it the fan would cut straight across. Half a clockwise Radial360 from the
  // bottom gets angles 0, 45, 135 and 180, covering the left half with three triangles.
  for (Vec2 corner : {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}) {
    Vec2 d = corner - center;
    // A corner that is the fan's centre has no direction.
    if (d.sqrMagnitude() < 1e-8f) continue;
    float a = Sweep(start, d, cw);
    if (a > 1e-4f && a < end - 1e-4f) angles.push_back(a);
  }
  std::sort(angles.begin(), angles.end());
  // Corners were kept only below end, so appending it keeps the list sorted.
  angles.push_back(end);
  const int ci = vh.AddVert(P(center), c, UV(center.x, center.y));
  int prev = -1;
  for (float a : angles) {
    Vec2 n = Exit(center, Dir(a));
    int vi = vh.AddVert(P(n), c, UV(n.x, n.y));
    if (prev >= 0) vh.AddTriangle(ci, prev, vi);
    prev = vi;
  }
}

void RawImage::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!texture || !rt) return;
  rt->anchorMax = rt->anchorMin;
  // The size follows the part shown: a 512 wide texture with a uvRect width of 0.5 becomes 256
  // wide.
  rt->sizeDelta = {texture->width() * uvRect.width, texture->height() * uvRect.height};
}

void RawImage::Populate(VertexHelper& vh) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  const Rect r = rt->rect();
  // uvRect counts from the lower-left; texture rows count from the top.
  WrappedRect(vh, r, color, uvRect.x, uvRect.xMax(), 1 - uvRect.y, 1 - uvRect.yMax());
}

}  // namespace lumo
