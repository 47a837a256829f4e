#pragma once
// The geometry of a stroke, kept apart from the components so that it can be
// measured and tested on its own:
//
// - SmoothPath samples a smooth Bezier path through a stroke's points. Each
//   point's handles lie along the line through its neighbours, reaching
//   `scale` (0.3) of the neighbouring segment; segments are flattened until the
//   curve is within `tolerance` world units of its chords, so a path stays
//   smooth at the closest zoom without storing more points than it needs.
// - BuildStrokeMesh turns sampled points into triangles: a quad per segment,
//   round joins on the outer side of each turn and round caps, or straight
//   pieces with the texture laid along them for textured strokes. The mesh is
//   in the stroke's own space and is built once per change, not every frame.
#include <algorithm>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"

namespace lumo::drawing {

// Pixels per world unit at the closest zoom the board allows; joins, caps and
// curves are cut finely enough to look round there.
inline constexpr float kFinestPixelsPerUnit = 280.0f;
// Width of the fading rim along a stroke's outline, in screen pixels.
inline constexpr float kRimPixels = 1.2f;

class SmoothPath {
 public:
  float scale = 0.3f;
  float tolerance = 0.8f / kFinestPixelsPerUnit;

  // Samples the path through `points` into samples(). Only the segments that a
  // newly appended point changes are sampled again: call it after each append.
  void Update(const std::vector<Vec2>& points);
  void Clear();
  const std::vector<Vec2>& samples() const { return samples_; }

 private:
  void AppendSegment(const std::vector<Vec2>& p, int i);
  Vec2 Tangent(const std::vector<Vec2>& p, int i) const;
  std::vector<Vec2> samples_;
  std::vector<int> pointAt_;  // index in samples_ of each input point
};

struct StrokeStyle {
  float startWidth = 0.2f, endWidth = 0.2f;
  Gradient colors;
  bool roundCaps = true;
  bool roundJoins = true;
  // Textured strokes: how the texture runs along the stroke. In Tile mode one
  // repeat covers `tileLength` world units.
  bool textured = false;
  LineTextureMode textureMode = LineTextureMode::Tile;
  float tileLength = 0.4f;
};

// Triangles in the stroke's own space. The stroke's outline also carries a
// rim one screen pixel wide that fades to transparent (the edge's
// antialiasing): its outer vertices sit on the outline and are pushed out
// along `rim` by a pixel when drawn, whatever the zoom. Coincident vertices
// of neighbouring triangles are the same vertices, so no crack opens between
// them.
struct StrokeMesh {
  std::vector<Vertex> vertices;  // x, y in the stroke's own space
  std::vector<int> indices;
  std::vector<std::pair<int, Vec2>> rim;  // vertex, unit direction it is pushed out in
  Rect bounds;
  void Clear() {
    vertices.clear();
    indices.clear();
    rim.clear();
    bounds = Rect();
  }
  bool empty() const { return indices.empty(); }
  std::size_t bytes() const {
    return vertices.capacity() * sizeof(Vertex) + indices.capacity() * sizeof(int) + rim.capacity() * sizeof(rim[0]);
  }
};

// Appends the triangles of the stroke through `points` to `mesh`. One point
// (or points that all coincide) makes a round dot when caps are round.
void BuildStrokeMesh(const std::vector<Vec2>& points, const StrokeStyle& style, StrokeMesh& mesh);

// The smallest rectangle holding every point that `point(i)` gives, i < n.
template <class Point>
Rect BoundsOf(std::size_t n, Point point) {
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 p = point(i);
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return n ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect();
}
// A rectangle's corners: lower-left, lower-right, upper-left, upper-right.
inline Vec2 CornerOf(const Rect& r, std::size_t i) { return {i % 2 ? r.xMax() : r.x, i / 2 ? r.yMax() : r.y}; }

// Distance from p to the segment a-b, and where along it (0..1) the nearest point lies.
float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b, float* along = nullptr);

}  // namespace lumo::drawing
