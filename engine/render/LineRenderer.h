#pragma once
// A polyline with width, colour gradient and an optional texture laid along it.
#include <vector>

#include "engine/render/Renderer.h"

namespace lumo {

enum class LineTextureMode { Stretch, Tile, DistributePerSegment, RepeatPerSegment };

class LineRenderer : public Renderer {
 public:
  bool useWorldSpace = true;  // false: points are in the object's local space
  bool loop = false;
  float startWidth = 0.1f, endWidth = 0.1f;
  float widthMultiplier = 1;
  Gradient colorGradient;  // along the line, 0 at the first point
  // Drawn along the line (else the material's texture, else plain colour).
  std::shared_ptr<Texture2D> texture;
  LineTextureMode textureMode = LineTextureMode::Stretch;
  int numCapVertices = 0;     // > 0: rounded ends
  int numCornerVertices = 0;  // > 0: rounded joins

  int positionCount() const { return static_cast<int>(positions_.size()); }
  void SetPositionCount(int n) { positions_.resize(n > 0 ? n : 0); }
  void SetPosition(int index, Vec3 p);
  Vec3 GetPosition(int index) const;
  void SetPositions(std::vector<Vec3> points) { positions_ = std::move(points); }
  const std::vector<Vec3>& GetPositions() const { return positions_; }

  Color startColor() const { return colorGradient.Evaluate(0); }
  Color endColor() const { return colorGradient.Evaluate(1); }
  void SetColors(Color start, Color end) { colorGradient = Gradient::Between(start, end); }

  Color GetColor() const override { return startColor(); }
  void SetColor(Color c) override { colorGradient = Gradient::Between(c, c); }
  Rect bounds() const override;
  void Draw(DrawContext& ctx) override;
  std::string typeName() const override { return "LineRenderer"; }

 private:
  std::vector<Vec3> WorldPoints() const;
  std::vector<Vec3> positions_;
};

}  // namespace lumo
