// lumo-raster-cache: rasterises sprites at their natural size into the
// built-in raster cache (<resources>/sprite-cache), in the format and under
// the names the engine looks for (engine/render/RasterCache.h), so that even
// a first start reads the big pictures (the backgrounds) instead of
// rasterising them.
//   lumo-raster-cache RESOURCE_DIR SPRITE_NAME STAMP_FILE
// SPRITE_NAME is "<group>/<name>" as Resources::LoadSprite takes it. Older
// files of the same sprite and size are removed; STAMP_FILE is touched for
// the build.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Settings.h"
#include "engine/render/RasterCache.h"
#include "engine/render/Resources.h"
#include "engine/render/Texture.h"

int main(int argc, char** argv) {
  using namespace lumo;
  namespace fs = std::filesystem;
  if (argc != 4) {
    std::fprintf(stderr, "usage: lumo-raster-cache RESOURCE_DIR SPRITE_NAME STAMP_FILE\n");
    return 2;
  }
  const std::string resources = argv[1], name = argv[2], stamp = argv[3];
  Settings::Override("LUMO_RESOURCE_DIR", resources);
  const std::string path = Resources::SpritePath(name);
  std::vector<uint8_t> svg;
  std::string error;
  int w = 0, h = 0;
  if (!ReadFile(path, svg, &error) || !Resources::SvgSize(path, w, h)) {
    std::fprintf(stderr, "lumo-raster-cache: %s: %s\n", path.c_str(), error.empty() ? "no size" : error.c_str());
    return 1;
  }
  // What LoadSprite(name) and LoadSprite(name, w, h) at the natural size ask for.
  auto tex = Resources::LoadSpriteTexture(name, w, h);
  if (!tex) return 1;
  std::vector<uint8_t> rgba;
  if (!Texture2D::RasteriseSvg(svg, w, h, tex->width(), tex->height(), rgba, &error)) {
    std::fprintf(stderr, "lumo-raster-cache: %s: %s\n", name.c_str(), error.c_str());
    return 1;
  }
  Texture2D::SpreadEdgeColour(rgba.data(), rgba.data(), tex->width(), tex->height());
  const fs::path folder = fs::path(resources) / "sprite-cache";
  const std::string file = rastercache::FileName(name, w, h, rastercache::Hash(svg));
  std::error_code ec;
  fs::create_directories(folder, ec);
  // The same sprite and size from an older version of its SVG.
  const std::string stem = file.substr(0, file.rfind('-') + 1);
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.path().filename().string().rfind(stem, 0) == 0 && e.path().filename() != file) fs::remove(e.path(), ec);
  if (!rastercache::Write((folder / file).string(), tex->width(), tex->height(), rgba, &error)) {
    std::fprintf(stderr, "lumo-raster-cache: %s\n", error.c_str());
    return 1;
  }
  std::ofstream(stamp) << file << "\n";
  return 0;
}
