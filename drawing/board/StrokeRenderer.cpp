/*
 * Turns a stroke's points and look into one mesh and puts that mesh on screen each frame. Setters
 * only store data and raise dirty_; the next call to mesh(), from Draw or bounds(), does the
 * rebuild, so several changes in a row cost one tessellation. Draw then maps the kept vertices to
 * the screen and widens the rim there, which is why a change of zoom or transform needs no
 * rebuild.
 */
#include "drawing/board/StrokeRenderer.h"

#include <algorithm>

namespace lumo::drawing {

void StrokeRenderer::SetPositions(const std::vector<Vec2>& points) {
  positions_ = points;
  dirty_ = true;
}

void StrokeRenderer::SetDecorations(std::vector<Decoration> d) {
  decorations_ = std::move(d);
  dirty_ = true;
}

Texture2D* StrokeRenderer::texture() const {
  return material && material->mainTexture ? material->mainTexture.get() : nullptr;
}

StrokeStyle StrokeRenderer::style() const {
  StrokeStyle s;
  s.startWidth = startWidth;
  s.endWidth = endWidth;
  s.colors = colorGradient;
  // The tint goes into the copied gradient, so colorGradient keeps its own colours and repeated
  // calls don't tint twice.
  if (material && material->color != Color::white()) {
    for (auto& k : s.colors.colorKeys) k.color = k.color * material->color;
  }
  s.roundCaps = roundCaps;
  s.roundJoins = roundJoins;
  Texture2D* tex = texture();
  s.textured = tex != nullptr;
  s.textureMode = textureMode;
  // With widths 0.2 and 0.4 and a 256 x 64 texture, a repeat is 0.4 * 256 / 64 = 1.6 units long. A
  // texture without height keeps the default length, which avoids dividing by zero.
  if (tex && tex->height() > 0) {
    // One repeat of the texture keeps its own proportions across the stroke's width.
    s.tileLength = std::max(startWidth, endWidth) * static_cast<float>(tex->width()) / static_cast<float>(tex->height());
  }
  return s;
}

void StrokeRenderer::Rebuild() {
  mesh_.Clear();
  // BuildStrokeMesh appends, so the order here is the drawing order: decorations must come before
  // the stroke to lie under it.
  for (const Decoration& d : decorations_) {
    StrokeStyle s;
    s.startWidth = s.endWidth = d.width;
    s.colors = Gradient::Between(d.color, d.color);
    BuildStrokeMesh({d.from, d.to}, s, mesh_);
  }
  BuildStrokeMesh(positions_, style(), mesh_);
  dirty_ = false;
}

const StrokeMesh& StrokeRenderer::mesh() {
  if (dirty_) Rebuild();
  return mesh_;
}

std::size_t StrokeRenderer::bytes() const {
  return sizeof(*this) + positions_.capacity() * sizeof(Vec2) + decorations_.capacity() * sizeof(Decoration) +
         mesh_.bytes();
}

Rect StrokeRenderer::bounds() const {
  // A changed stroke is rebuilt first, even from this const method, or the box would be that of
  // the old mesh.
  const_cast<StrokeRenderer*>(this)->mesh();
  if (mesh_.vertices.empty()) return Renderer::bounds();
  const Mat4 m = transform()->localToWorldMatrix();
  const Rect& b = mesh_.bounds;
  // All four corners are mapped and boxed again, because a rotated box's extremes can come from
  // any of them.
  return BoundsOf(4, [&](std::size_t i) { return m.MultiplyPoint(Vec3(CornerOf(b, i))).xy(); });
}

void StrokeRenderer::Draw(DrawContext& ctx) {
  const StrokeMesh& m = mesh();
  if (m.empty()) return;
  // The stroke's space maps to the screen by an affine map: three points give it.
  const Mat4 w = transform()->localToWorldMatrix();
  const Vec2 o = ctx.ToScreen(w.MultiplyPoint({0, 0, 0}));
  const Vec2 ex = ctx.ToScreen(w.MultiplyPoint({1, 0, 0})) - o;
  const Vec2 ey = ctx.ToScreen(w.MultiplyPoint({0, 1, 0})) - o;
  // One buffer serves all strokes to save allocations; its contents last only until the next
  // stroke's Draw.
  static std::vector<Vertex> screen;
  screen.resize(m.vertices.size());
  for (std::size_t i = 0; i < m.vertices.size(); ++i) {
    Vertex v = m.vertices[i];
    const float x = v.x, y = v.y;
    v.x = o.x + ex.x * x + ey.x * y;
    v.y = o.y + ex.y * x + ey.y * y;
    screen[i] = v;
  }
  // The fading rim reaches one pixel beyond the outline at any zoom.
  const float scale = ex.magnitude();
  if (scale > 1e-6f) {
    // Turns pixels into stroke units: if one unit spans 100 pixels, k is 0.012 and a unit
    // direction moves its vertex 1.2 pixels. A scale near zero skips this, as the division would
    // blow up.
    const float k = kRimPixels / scale;
    for (const auto& [index, dir] : m.rim) {
      Vertex& v = screen[index];
      v.x += (ex.x * dir.x + ey.x * dir.y) * k;
      v.y += (ex.y * dir.x + ey.y * dir.y) * k;
    }
  }
  ctx.list->Add(texture(), screen.data(), static_cast<int>(screen.size()), m.indices.data(),
                static_cast<int>(m.indices.size()));
  MarkDrawn();
}

}  // namespace lumo::drawing
