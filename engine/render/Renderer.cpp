/*
 * Turns sprites into textured quads in a draw list, and supplies the layer order, gradients and
 * bounds that go with them. A sprite draw finds four local corners, takes them through the
 * object's matrix and the context's camera to the screen, and adds one quad, or several when the
 * material's offset or scale takes the texture coordinates outside 0..1. Bounds use the same
 * corners but stop in world space. The layer list is shared by all callers, and looking up an
 * undeclared name extends it.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Geometry.h"

namespace lumo {

// ---------------------------------------------------------------------------
// Sorting layers

namespace {
std::vector<std::string>& Layers() {
  static std::vector<std::string> v{"Default"};
  return v;
}
}  // namespace

void SortingLayer::SetLayers(const std::vector<std::string>& backToFront) {
  auto& v = Layers();
  // Layer values are indices into this list, so replacing it can change the value of a name looked
  // up earlier.
  v = backToFront;
  // A list without "Default" gets it at the back: {A, B} becomes Default 0, A 1, B 2.
  if (std::find(v.begin(), v.end(), "Default") == v.end()) v.insert(v.begin(), "Default");
}

int SortingLayer::GetLayerValueFromName(const std::string& name) {
  auto& v = Layers();
  if (name.empty() || name == "Default") {
    auto it = std::find(v.begin(), v.end(), "Default");
    return static_cast<int>(it - v.begin());
  }
  auto it = std::find(v.begin(), v.end(), name);
  if (it != v.end()) return static_cast<int>(it - v.begin());
  // Not declared: it goes in front of every declared layer.
  v.push_back(name);
  // With three layers listed, an unknown name gets 3, and later lookups find it there until
  // SetLayers replaces the list.
  return static_cast<int>(v.size() - 1);
}

const std::vector<std::string>& SortingLayer::layers() { return Layers(); }

std::shared_ptr<Material> Material::Create(std::string shader, std::shared_ptr<Texture2D> tex) {
  auto m = std::make_shared<Material>();
  m->shader = std::move(shader);
  m->mainTexture = std::move(tex);
  return m;
}

// ---------------------------------------------------------------------------
// Gradient

void Gradient::SetKeys(std::vector<GradientColorKey> c, std::vector<GradientAlphaKey> a) {
  colorKeys = std::move(c);
  alphaKeys = std::move(a);
  // Evaluate takes the first key as the earliest and the last as the latest, so keys put straight
  // into the fields must already be in ascending time.
  std::sort(colorKeys.begin(), colorKeys.end(), [](auto& x, auto& y) { return x.time < y.time; });
  std::sort(alphaKeys.begin(), alphaKeys.end(), [](auto& x, auto& y) { return x.time < y.time; });
}

Color Gradient::Evaluate(float t) const {
  Color out = Color::white();
  if (!colorKeys.empty()) {
    // Times outside the keys take the nearest end key's colour; with no colour keys the result
    // stays white.
    if (t <= colorKeys.front().time) {
      out = colorKeys.front().color;
    } else if (t >= colorKeys.back().time) {
      out = colorKeys.back().color;
    } else {
      for (size_t i = 1; i < colorKeys.size(); ++i) {
        if (t <= colorKeys[i].time) {
          const auto& a = colorKeys[i - 1];
          const auto& b = colorKeys[i];
          // Keys at 0.2 and 0.6 with t = 0.3 give f = 0.25. The test keeps equal times from
          // dividing by zero.
          float f = b.time > a.time ? (t - a.time) / (b.time - a.time) : 0;
          out = Color::Lerp(a.color, b.color, f);
          break;
        }
      }
    }
  }
  float alpha = 1;
  if (!alphaKeys.empty()) {
    if (t <= alphaKeys.front().time) {
      alpha = alphaKeys.front().alpha;
    } else if (t >= alphaKeys.back().time) {
      alpha = alphaKeys.back().alpha;
    } else {
      for (size_t i = 1; i < alphaKeys.size(); ++i) {
        if (t <= alphaKeys[i].time) {
          const auto& a = alphaKeys[i - 1];
          const auto& b = alphaKeys[i];
          float f = b.time > a.time ? (t - a.time) / (b.time - a.time) : 0;
          alpha = a.alpha + (b.alpha - a.alpha) * f;
          break;
        }
      }
    }
  }
  // Alpha comes from the alpha keys alone; whatever alpha the colour keys carry is overwritten
  // here.
  out.a = alpha;
  return out;
}

Gradient Gradient::Between(Color a, Color b) {
  Gradient g;
  g.SetKeys({{a.WithAlpha(1), 0}, {b.WithAlpha(1), 1}}, {{a.a, 0}, {b.a, 1}});
  return g;
}

// ---------------------------------------------------------------------------

Vec2 DrawContext::ToScreen(Vec3 world) const {
  // Without a camera, positions are taken as screen points already.
  if (!camera) return world.xy();
  return camera->WorldToScreenPoint(world).xy();
}

int64_t Renderer::currentFrame() { return Time::frameCount; }

SpriteUV UVOf(const Sprite& s) {
  SpriteUV uv{0, 1, 0, 1};
  if (!s.texture || s.texture->width() <= 0 || s.texture->height() <= 0) return uv;
  const float W = static_cast<float>(s.texture->width()), H = static_cast<float>(s.texture->height());
  uv.u0 = s.rect.x / W;
  uv.u1 = s.rect.xMax() / W;
  // The rectangle is measured from the bottom of the texture, v from the top. In a texture 100
  // high, a rectangle at y 20 with height 30 gives v0 = 0.5 and v1 = 0.8.
  uv.v0 = 1 - s.rect.yMax() / H;  // top edge
  uv.v1 = 1 - s.rect.y / H;       // bottom edge
  return uv;
}

namespace {

// Local corners of a sprite (bottom-left, bottom-right, top-right, top-left).
void SpriteCorners(const Sprite& s, bool flipX, bool flipY, Vec2 out[4]) {
  const float w = s.rect.width / s.pixelsPerUnit, h = s.rect.height / s.pixelsPerUnit;
  // The pivot is a fraction of the size and lands on the local origin: 200 by 100 pixels at 100
  // per unit with pivot (0.5, 0.5) spans -1..1 by -0.5..0.5.
  float l = -s.pivot.x * w, r = l + w, b = -s.pivot.y * h, t = b + h;
  // Negating mirrors about the pivot, not the sprite's middle, so a sprite with its pivot on the
  // left edge swings over to the other side. The corners keep their texture coordinates, which
  // mirrors the picture too.
  if (flipX) {
    l = -l;
    r = -r;
  }
  if (flipY) {
    b = -b;
    t = -t;
  }
  out[0] = {l, b};
  out[1] = {r, b};
  out[2] = {r, t};
  out[3] = {l, t};
}

// The upright box around the transformed corners; for a rotated sprite it is larger than the
// sprite itself.
Rect BoundsOf(const Mat4& m, const Vec2 local[4]) {
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (int i = 0; i < 4; ++i) {
    Vec3 w = m.MultiplyPoint(Vec3(local[i]));
    minX = std::min(minX, w.x);
    maxX = std::max(maxX, w.x);
    minY = std::min(minY, w.y);
    maxY = std::max(maxY, w.y);
  }
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace

Rect SpriteRenderer::bounds() const {
  if (!sprite) return Renderer::bounds();
  Vec2 c[4];
  SpriteCorners(*sprite, flipX, flipY, c);
  return BoundsOf(transform()->localToWorldMatrix(), c);
}

void SpriteRenderer::Draw(DrawContext& ctx) {
  // Returning here skips MarkDrawn, so a sprite with nothing to show does not count as visible
  // this frame.
  if (!sprite || !sprite->texture || color.a <= 0) return;
  Vec2 local[4];
  SpriteCorners(*sprite, flipX, flipY, local);
  const Mat4 m = transform()->localToWorldMatrix();
  Vec2 screen[4];
  for (int i = 0; i < 4; ++i) screen[i] = ctx.ToScreen(m.MultiplyPoint(Vec3(local[i])));
  SpriteUV uv = UVOf(*sprite);
  Color tint = color;
  if (material) {
    tint = tint * material->color;
    // Scrolling or tiling through the material: offset and scale of the whole texture.
    const Vec2 o = material->mainTextureOffset, sc = material->mainTextureScale;
    if (o != Vec2{0, 0} || sc != Vec2{1, 1}) {
      float u0 = uv.u0 * sc.x + o.x, u1 = uv.u1 * sc.x + o.x;
      // v runs from the top here; the offset runs up the texture.
      float v0 = uv.v0 * sc.y - o.y, v1 = uv.v1 * sc.y - o.y;
      geom::WrappedQuad(*ctx.list, sprite->texture.get(), screen, tint, u0, u1, v0, v1);
      MarkDrawn();
      return;
    }
  }
  geom::Quad(*ctx.list, sprite->texture.get(), screen, tint, uv.u0, uv.u1, uv.v0, uv.v1);
  MarkDrawn();
}

Rect SpriteMask::bounds() const {
  if (!sprite) {
    Vec3 p = transform()->position();
    return Rect(p.x, p.y, 0, 0);
  }
  Vec2 c[4];
  SpriteCorners(*sprite, false, false, c);
  return BoundsOf(transform()->localToWorldMatrix(), c);
}

// ---------------------------------------------------------------------------
// Geometry helpers

namespace geom {

void Quad(DrawList& list, Texture2D* tex, const Vec2 c[4], Color color, float u0, float u1, float v0, float v1) {
  // Corners come in the order bottom-left, bottom-right, top-right, top-left; v0 belongs to the
  // top pair.
  list.AddQuad(tex, Vertex::Make(c[0], color, {u0, v1}), Vertex::Make(c[1], color, {u1, v1}),
               Vertex::Make(c[2], color, {u1, v0}), Vertex::Make(c[3], color, {u0, v0}));
}

namespace {
// Cuts a..b at whole numbers; each piece: (start fraction of the quad, end
// fraction, texture coordinate at start, at end) with coordinates inside 0..1.
struct Piece {
  float f0, f1, t0, t1;
};
void Cut(float a, float b, std::vector<Piece>& out) {
  out.clear();
  // A span this short would make the divisions below blow up, so it becomes a single piece.
  if (std::fabs(b - a) < 1e-6f) {
    float base = std::floor(a);
    out.push_back({0, 1, a - base, b - base});
    return;
  }
  const bool up = b > a;
  float lo = std::min(a, b), hi = std::max(a, b);
  float x = lo;
  int guard = 0;
  // From 0.5 to 2.5 this makes three pieces: fractions 0..0.25 showing 0.5..1, 0.25..0.75 showing
  // 0..1, and 0.75..1 showing 0..0.5. The counter caps the pieces at 256 for each axis.
  while (x < hi - 1e-6f && guard++ < 256) {
    // The small addition makes an x just short of a whole number count as having reached it, so
    // rounding leaves no sliver piece.
    float next = std::min(hi, std::floor(x + 1e-6f) + 1);
    float base = std::floor(x + 1e-6f);
    float fa = (x - lo) / (hi - lo), fb = (next - lo) / (hi - lo);
    float ta = x - base, tb = next - base;
    // The walk goes upwards even when the coordinate falls from a to b; the fractions are then
    // mirrored, and f0 is greater than f1.
    if (up)
      out.push_back({fa, fb, ta, tb});
    else
      out.push_back({1 - fa, 1 - fb, ta, tb});
    x = next;
  }
}
}  // namespace

void WrappedQuad(DrawList& list, Texture2D* tex, const Vec2 c[4], Color color, float u0, float u1, float v0,
                 float v1) {
  // The tolerance lets coordinates that miss 0 or 1 by rounding still go out as one quad.
  const bool inside = std::min(u0, u1) >= -1e-5f && std::max(u0, u1) <= 1 + 1e-5f && std::min(v0, v1) >= -1e-5f &&
                      std::max(v0, v1) <= 1 + 1e-5f;
  if (inside) {
    Quad(list, tex, c, color, u0, u1, v0, v1);
    return;
  }
  std::vector<Piece> us, vs;
  Cut(u0, u1, us);
  Cut(v0, v1, vs);  // v runs from the top edge (t = 1) to the bottom edge (t = 0)
  // Points are built from two edges at the bottom-left corner, so the quad is taken to be a
  // parallelogram and c[2] is not read.
  const Vec2 ex = c[1] - c[0], ey = c[3] - c[0];
  auto P = [&](float s, float t) { return c[0] + ex * s + ey * t; };
  for (const Piece& pu : us) {
    for (const Piece& pv : vs) {
      // pv fractions run from the top: t = 1 - f.
      float s0 = pu.f0, s1 = pu.f1, t0 = 1 - pv.f0, t1 = 1 - pv.f1;
      Vec2 q[4] = {P(s0, t1), P(s1, t1), P(s1, t0), P(s0, t0)};
      Quad(list, tex, q, color, pu.t0, pu.t1, pv.t0, pv.t1);
    }
  }
}

}  // namespace geom

}  // namespace lumo
