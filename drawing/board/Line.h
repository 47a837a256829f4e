#pragma once
// A stroke on the board. It collects the points the pointer passes, drops
// those closer than `offsetBetweenPoints` to the last one (so a stroke's size
// follows the distance drawn, not the frame rate), smooths them into a Bezier
// path and hands the result to its StrokeRenderer. Every stroke object keeps
// its Line after it is released, so the board's strokes can be found by it.
#include <memory>
#include <vector>

#include "drawing/board/StrokeGeometry.h"
#include "drawing/board/StrokeRenderer.h"
#include "engine/core/Object.h"

namespace lumo::drawing {

class Line : public Component {
 public:
  Ref<StrokeRenderer> lineRenderer;
  std::shared_ptr<Material> material;
  Gradient color;
  float startWidth = 0.2f;
  float endWidth = 0.2f;
  float offsetBetweenPoints = 0.05f;
  float pointZPosition = 0;
  int sortingOrder = 0;
  bool useBezier = true;
  bool createPaintLines = false;
  std::vector<Vec3> points;
  float previousTime = 0;
  std::vector<Vec3> bezierDrawingPoints;

  // The paint-line decoration: short lines under the stroke whose width and
  // end ease towards random targets. At most one every `paintLineInterval` s.
  struct PaintLine {
    Vec2 from, to, target;
    float width = 0, targetWidth = 0;
    Color color;
  };
  std::vector<PaintLine> paintLines;
  float paintLineInterval = 0.15f;

  void Awake() override;
  void Update() override;

  void AddPoint(Vec3 point);
  void SetMaterial(std::shared_ptr<Material> m);
  void SetWidth(float start, float end);
  void SetColor(const Gradient& gradient);
  void SetSortingOrder(int order);
  int GetPointsCount() const { return static_cast<int>(points.size()); }
  // No crayon streak is still growing: what the stroke shows is final.
  bool settled() const;
  // A stroke of one or two points left as a dot: the first point and the
  // first point moved by (-0.015, -0.015).
  void MakeDot();

  std::string typeName() const override { return "Line"; }

 private:
  void SpawnPaintLine(Vec2 at);
  void PushToRenderer();
  void PushDecorations();
  SmoothPath path_;
  std::vector<Vec2> flat_;
};

}  // namespace lumo::drawing
