// Every built-in sprite rasterises to the same pixels whatever the memory it
// is given held before. SDL_image's SVG rasteriser strokes the last dash of a
// dashed path without working out its joins first; when that dash runs over a
// corner it is drawn from memory nobody wrote, and the sprite comes out with a
// strip or a triangle in a place that changes from run to run (the picture
// games' play mat showed one beside its stitched border after a scene change).
//
// glibc's malloc perturbation fills fresh heap memory with a chosen byte, so a
// sprite drawn twice under two bytes differs exactly when its pixels depend on
// memory that was never written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace lumo {
namespace {

namespace fs = std::filesystem;

// The sprite at `width` x `height` (0 x 0: its own size), rasterised with
// fresh memory filled with `fill`; null when it does not rasterise.
std::shared_ptr<Texture2D> Raster(const fs::path& svg, int width, int height, int fill) {
#if defined(__GLIBC__)
  mallopt(M_PERTURB, fill);
#endif
  auto t = Texture2D::LoadSvg(svg.string(), width, height);
#if defined(__GLIBC__)
  mallopt(M_PERTURB, 0);
#endif
  return t;
}

bool HasDashes(const fs::path& svg) {
  std::ifstream in(svg);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return text.find("stroke-dasharray") != std::string::npos;
}

// True when the sprite comes out the same under two fillings, at its own size
// and, for a sprite with dashed strokes, at one and a half times it (the size
// moves where the dashes fall on a curve).
bool Steady(const fs::path& svg, std::string& why) {
  auto a = Raster(svg, 0, 0, 0x55), b = Raster(svg, 0, 0, 0xAA);
  if (!a || !b) {
    why = "does not rasterise";
    return false;
  }
  std::vector<std::pair<int, int>> sizes = {{a->width(), a->height()}};
  if (HasDashes(svg)) sizes.emplace_back(a->width() * 3 / 2, a->height() * 3 / 2);
  for (auto [w, h] : sizes) {
    if (w != a->width()) {
      a = Raster(svg, w, h, 0x55);
      b = Raster(svg, w, h, 0xAA);
    }
    if (a->pixels() != b->pixels()) {
      why = "pixels change with the memory it is given at " + std::to_string(w) + "x" + std::to_string(h);
      return false;
    }
  }
  return true;
}

TEST(SpriteRaster, EveryBuiltInSpriteRasterisesTheSameWhateverTheMemoryHeld) {
#if !defined(__GLIBC__)
  GTEST_SKIP() << "needs glibc's malloc perturbation";
#endif
  const fs::path root = fs::path(LUMO_PROJECT_ASSETS) / "sprites";
  int checked = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".svg") continue;
    std::string why;
    EXPECT_TRUE(Steady(entry.path(), why)) << fs::relative(entry.path(), root).string() << ": " << why;
    ++checked;
  }
  EXPECT_GT(checked, 0) << "no sprites under " << root;
}

// The check sees the fault: a rounded frame whose last dash lies on a corner.
TEST(SpriteRaster, ADashedPathEndingOnACornerIsCaught) {
#if !defined(__GLIBC__)
  GTEST_SKIP() << "needs glibc's malloc perturbation";
#endif
  const fs::path svg = fs::temp_directory_path() / ("lumo-dash-corner-" + std::to_string(::getpid()) + ".svg");
  std::ofstream(svg) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"200\">"
                        "<rect x=\"10\" y=\"10\" width=\"380\" height=\"180\" rx=\"20\" fill=\"none\" stroke=\"#fff\""
                        " stroke-width=\"6\" stroke-dasharray=\"20 20\"/></svg>";
  std::string why;
  const bool steady = Steady(svg, why);
  fs::remove(svg);
  if (steady) GTEST_SKIP() << "this SDL_image strokes a path's last dash soundly";
  EXPECT_NE(why.find("memory"), std::string::npos) << why;
}

}  // namespace
}  // namespace lumo
