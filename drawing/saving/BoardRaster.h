#pragma once
// Paints the board into a picture on the CPU, as the child sees it: the
// paper, then every filled part, stroke and stamp in drawing order, then the
// outlines. It reads only copies the board keeps of its own (the picture's
// pixels, the part masks, the stroke meshes), never pixels back from the
// screen, so it works the same with or without a window.
#include <memory>
#include <vector>

#include "drawing/board/Shapes.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Texture.h"

namespace lumo::drawing {

// A 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 operator()(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine Inverse() const;
  static Affine Of(const Mat4& m);
  Affine Then(const Affine& next) const;  // next(this(p))
};

struct RasterLayer {
  enum class Kind { Picture, Mask, Mesh };
  Kind kind = Kind::Picture;
  int order = 0;
  // Picture: a texture's pixels (rows from the top); Mask: a part's mask,
  // white where it is set. `toTexel` maps a board point to texel coordinates
  // (x right, y down, in pixels).
  std::shared_ptr<const Texture2D> pixels;
  std::shared_ptr<const PartMask> mask;
  Affine toTexel;
  Color tint = Color::white();
  // Mesh: triangles in board space; an optional texture by texture coordinates.
  std::vector<Vertex> vertices;
  std::vector<int> indices;
};

struct BoardPicture {
  Rect area;  // the board rectangle the picture covers, in board units (y up)
  int width = 0, height = 0;
  Color paper = Color::white();
  std::vector<RasterLayer> layers;  // painted in order (sort them first)
};

// Paints the layers in `order` (stable) onto the paper. It reads only the
// picture it is given, so it may run on a worker thread.
std::shared_ptr<Texture2D> RasterBoard(BoardPicture picture);

// A smaller copy (box filter), for thumbnails.
std::shared_ptr<Texture2D> Shrink(const Texture2D& source, int width, int height);

}  // namespace lumo::drawing
