#pragma once
// The polyline renderer of the board's strokes. It keeps the stroke's mesh
// (built by BuildStrokeMesh) and rebuilds it only when the stroke changes, so a
// board with hundreds of finished strokes costs one copy of their vertices per
// frame, not a new tessellation. Points are in the object's own space.
//
// A stroke may carry short decorations (the paint lines of a crayon) that are
// drawn under it in the same mesh.
#include <memory>
#include <vector>

#include "drawing/board/StrokeGeometry.h"
#include "engine/render/Renderer.h"

namespace lumo::drawing {

class StrokeRenderer : public Renderer {
 public:
  float startWidth = 0.2f, endWidth = 0.2f;
  Gradient colorGradient;
  LineTextureMode textureMode = LineTextureMode::Tile;
  bool roundCaps = true;   // numCapVertices > 0 in the usual line renderer
  bool roundJoins = true;  // numCornerVertices > 0

  struct Decoration {
    Vec2 from, to;
    float width;
    Color color;
  };

  void SetPositions(const std::vector<Vec2>& points);
  const std::vector<Vec2>& positions() const { return positions_; }
  int positionCount() const { return static_cast<int>(positions_.size()); }
  void SetDecorations(std::vector<Decoration> d);
  const std::vector<Decoration>& decorations() const { return decorations_; }
  // Widths, colours, material or texture mode changed: rebuild at the next draw.
  void MarkDirty() { dirty_ = true; }

  // The texture laid along the stroke: the material's, when it has one.
  Texture2D* texture() const;
  StrokeStyle style() const;
  const StrokeMesh& mesh();
  // Bytes held by this stroke's points and mesh (memory figures).
  std::size_t bytes() const;

  Color GetColor() const override { return colorGradient.Evaluate(0); }
  void SetColor(Color c) override {
    colorGradient = Gradient::Between(c, c);
    dirty_ = true;
  }
  Rect bounds() const override;
  void Draw(DrawContext& ctx) override;
  std::string typeName() const override { return "StrokeRenderer"; }

 private:
  void Rebuild();
  std::vector<Vec2> positions_;
  std::vector<Decoration> decorations_;
  StrokeMesh mesh_;
  bool dirty_ = true;
};

}  // namespace lumo::drawing
