#pragma once
// The fillable parts of a line-art picture, found on a CPU copy of its pixels.
//
// Light pixels (paper) that touch each other form one part; dark pixels (the
// ink of the outlines) separate parts. Each part's mask holds its own pixels
// (255) and reaches `reach` pixels under the ink around it (160), so that a
// colour runs right up to the middle of the outline and no white seam shows
// along the antialiased edge. Specks smaller than `minPixels` (gaps in the
// antialiasing) are not parts.
//
// The ink layer is the picture's outlines alone: dark pixels opaque, paper
// transparent, drawn over the colours so that the lines stay crisp.
#include <cstdint>
#include <memory>
#include <vector>

#include "drawing/board/Shapes.h"
#include "engine/render/Texture.h"

namespace lumo::drawing {

struct RegionOptions {
  float paperLuminance = 0.72f;  // lighter than this (over white) is paper
  int minPixels = 24;
  int reach = 2;
};

struct PictureRegions {
  struct Region {
    int x = 0, y = 0, width = 0, height = 0;  // mask rectangle in picture pixels, rows from the top
    int pixels = 0;                           // the part's own pixels
    std::shared_ptr<PartMask> mask;
  };
  int width = 0, height = 0;
  std::vector<Region> regions;
  std::vector<int> label;  // per pixel: region index, or -1 for ink and specks

  int RegionAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return -1;
    return label[static_cast<std::size_t>(y) * width + x];
  }
};

PictureRegions FindRegions(const Texture2D& picture, const RegionOptions& options = {});

// The outlines of the picture as a texture of their own.
std::shared_ptr<Texture2D> InkOf(const Texture2D& picture);
// A texture `factor` times larger, smoothly (bilinear, by coverage), so that
// outlines stay soft when the board is zoomed in.
std::shared_ptr<Texture2D> Enlarge(const Texture2D& source, int factor);

// A white texture shaped like the mask (the part's sprite, tinted when filled).
std::shared_ptr<Texture2D> MaskTexture(const PartMask& mask);

// CPU copies of pictures, by the texture that shows them. Textures that are
// drawn need not keep their pixels readable; whoever decodes a picture for
// the board keeps its own copy here.
void KeepPixels(const std::shared_ptr<Texture2D>& shown, std::shared_ptr<const Texture2D> pixels);
std::shared_ptr<const Texture2D> PixelsOf(const Texture2D* shown);

}  // namespace lumo::drawing
