#pragma once
// Cuts a picture into the pieces of a 4 x 4 jigsaw: clean rectangles, or
// classic pieces whose edges carry round tabs and blanks that fit their
// neighbours. Each piece is its own texture: the piece's cell of the picture
// plus a margin on every side for the tabs, transparent outside the outline,
// with a soft edge and a thin cut line so the pieces read as pieces.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Texture.h"

namespace lumo::pictures {

enum class PieceStyle { Square, Tabs };

class PieceCutter {
 public:
  static constexpr int kColumns = 4, kRows = 4;

  // Tab directions are drawn from `seed`, so a given seed always cuts alike.
  PieceCutter(PieceStyle style, uint32_t seed);

  PieceStyle style() const { return style_; }
  // The margin around a cell, as a fraction of the cell's shorter side.
  float marginFraction() const { return style_ == PieceStyle::Tabs ? kMargin : 0.0f; }

  // Piece k (0..15, row by row from the top left) of `picture`.
  std::shared_ptr<Texture2D> Cut(const Texture2D& picture, int k) const;

  // Whether a point of piece k lies inside its outline, in cell units: the
  // cell spans 0..1 on both axes (y down), tabs reach outside it.
  float SignedDistance(int k, float x, float y, float cellW, float cellH) const;

  // Edge signs: +1 the tab sticks out of the left / top piece, -1 into it,
  // 0 a border edge.
  int VerticalEdge(int row, int col) const;    // between col and col + 1
  int HorizontalEdge(int row, int col) const;  // between row and row + 1

 private:
  static constexpr float kMargin = 0.36f;  // of the shorter cell side
  PieceStyle style_;
  std::vector<int> vertical_, horizontal_;
};

}  // namespace lumo::pictures
