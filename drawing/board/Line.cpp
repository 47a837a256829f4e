/*
 * Turns pointer positions into the geometry a StrokeRenderer shows. AddPoint keeps `points` and
 * its 2D copy `flat_` in step, and PushToRenderer sends that copy on, smoothed or raw. Crayon
 * streaks take a second path: AddPoint spawns them, Update grows them and PushDecorations hands
 * over the whole list. The setters reach only a renderer that is already known, as Awake does not
 * pass on stored values.
 */
#include "drawing/board/Line.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace lumo::drawing {

void Line::Awake() {
  if (!lineRenderer) lineRenderer = GetComponent<StrokeRenderer>();
}

void Line::SetMaterial(std::shared_ptr<Material> m) {
  material = std::move(m);
  if (lineRenderer) {
    lineRenderer->material = material;
    lineRenderer->MarkDirty();
  }
}

void Line::SetWidth(float start, float end) {
  startWidth = start;
  endWidth = end;
  if (lineRenderer) {
    lineRenderer->startWidth = start;
    lineRenderer->endWidth = end;
    lineRenderer->MarkDirty();
  }
}

void Line::SetColor(const Gradient& gradient) {
  color = gradient;
  if (lineRenderer) {
    lineRenderer->colorGradient = gradient;
    lineRenderer->MarkDirty();
  }
}

void Line::SetSortingOrder(int order) {
  sortingOrder = order;
  if (lineRenderer) lineRenderer->sortingOrder = order;
}

void Line::AddPoint(Vec3 point) {
  if (!lineRenderer) return;
  point.z = pointZPosition;
  // The second point is accepted at any distance. With a spacing of 0.05, x = 0, 0.01, 0.03, 0.07
  // keeps 0, 0.01 and 0.07.
  if (points.size() > 1 && Vec3::Distance(point, points.back()) < offsetBetweenPoints) return;
  points.push_back(point);
  // Must come before SpawnPaintLine, which takes the stroke's direction from the last two entries.
  flat_.push_back(point.xy());
  if (createPaintLines && (paintLines.empty() || Time::time - previousTime >= paintLineInterval)) {
    SpawnPaintLine(point.xy());
    previousTime = Time::time;
  }
  PushToRenderer();
}

void Line::PushToRenderer() {
  if (!lineRenderer) return;
  if (useBezier) {
    path_.Update(flat_);
    const auto& s = path_.samples();
    bezierDrawingPoints.resize(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) bezierDrawingPoints[i] = Vec3(s[i].x, s[i].y, pointZPosition);
    lineRenderer->SetPositions(s);
  } else {
    lineRenderer->SetPositions(flat_);
  }
}

void Line::MakeDot() {
  if (points.empty()) return;
  const Vec3 first = points.front();
  // Written directly, because AddPoint could refuse a point this near; the dot also goes to the
  // renderer unsmoothed.
  points = {first, first + Vec3(-0.015f, -0.015f, 0)};
  flat_ = {points[0].xy(), points[1].xy()};
  path_.Clear();
  bezierDrawingPoints.clear();
  if (lineRenderer) lineRenderer->SetPositions(flat_);
}

void Line::SpawnPaintLine(Vec2 at) {
  // Waxy edges: short streaks that stick out a little on either side.
  const float w = std::max(startWidth, endWidth);
  Vec2 dir{1, 0};
  if (flat_.size() >= 2) dir = (flat_.back() - flat_[flat_.size() - 2]).normalized();
  // Two equal points give no direction, so the streak then runs along x.
  if (dir.sqrMagnitude() < 0.5f) dir = {1, 0};
  const Vec2 side{-dir.y, dir.x};
  const float sign = Random::value() < 0.5f ? -1.0f : 1.0f;
  // For a width of 0.2 the streak starts 0.06 to 0.1 from the centre line, at most on the edge;
  // its own thickness carries it past.
  const Vec2 from = at + side * (sign * w * Random::Range(0.3f, 0.5f));
  PaintLine p;
  p.from = p.to = from;
  p.target = from + dir * (w * Random::Range(0.5f, 1.1f)) + side * (sign * w * Random::Range(0.0f, 0.15f));
  p.targetWidth = w * Random::Range(0.18f, 0.34f);
  Color c = color.Evaluate(0);
  const float shade = Random::Range(-0.14f, 0.1f);
  // A negative shade darkens and a positive one moves towards white: 0.5 becomes 0.45 at -0.1 and
  // 0.55 at 0.1.
  auto ch = [&](float v) { return std::clamp(shade < 0 ? v * (1 + shade) : v + (1 - v) * shade, 0.0f, 1.0f); };
  p.color = Color(ch(c.r), ch(c.g), ch(c.b), c.a);
  paintLines.push_back(p);
  PushDecorations();
}

void Line::PushDecorations() {
  if (!lineRenderer) return;
  std::vector<StrokeRenderer::Decoration> d;
  d.reserve(paintLines.size());
  for (const PaintLine& p : paintLines)
    if (p.width > 0.001f) d.push_back({p.from, p.to, p.width, p.color});
  lineRenderer->SetDecorations(std::move(d));
}

bool Line::settled() const {
  for (const PaintLine& p : paintLines)
    if (p.width != p.targetWidth || p.to != p.target) return false;
  return true;
}

void Line::Update() {
  bool moving = false;
  // At 60 frames a second each frame closes a fifth of the gap; the cap stops a long frame from
  // overshooting.
  const float k = std::min(1.0f, 12.0f * Time::deltaTime);
  for (PaintLine& p : paintLines) {
    if (p.width == p.targetWidth && p.to == p.target) continue;
    p.width += (p.targetWidth - p.width) * k;
    p.to = Vec2::Lerp(p.to, p.target, k);
    // Landing exactly on the target lets the equality tests here and in settled() succeed. The
    // landing frame still counts as moving, so the final shape is pushed.
    if (std::fabs(p.width - p.targetWidth) < 0.0005f && Vec2::Distance(p.to, p.target) < 0.0005f) {
      p.width = p.targetWidth;
      p.to = p.target;
    }
    moving = true;
  }
  if (moving) PushDecorations();
}

}  // namespace lumo::drawing
