#pragma once
// Built-in pictures. Sprites are SVG files under <resources>/sprites, named by
// "<group>/<name>" (for example "ui/button_play"), rasterised at the size asked
// for. PNG and JPEG files under <resources> load by their relative path.
//
// A sprite texture knows its size at once and is rasterised when first drawn
// (or its pixels read); the pixels are kept on disk per size (RasterCache.h),
// so later runs read them instead of rasterising, and a new SVG under
// assets/sprites/ is picked up with nothing to declare. Textures are shared
// by name and size while in use, and freed with their GPU copy once no scene
// holds them.
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace lumo {

class Resources {
 public:
  // width/height in pixels; 0 x 0 is the document's own size, and one of them
  // 0 keeps the document's aspect ratio. Null (logged once) when missing.
  static std::shared_ptr<Sprite> LoadSprite(const std::string& name, int width = 0, int height = 0,
                                            Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);
  static std::shared_ptr<Texture2D> LoadSpriteTexture(const std::string& name, int width = 0, int height = 0);
  // PNG or JPEG relative to the resources folder (or an absolute path).
  static std::shared_ptr<Texture2D> LoadTexture(const std::string& path);
  // The SVG document's size in pixels (width, height attributes or viewBox).
  static bool SvgSize(const std::string& path, int& width, int& height);
  static std::string SpritePath(const std::string& name);

  // Headless runs may skip rasterising: textures then have the right size and
  // no picture (transparent). On by default.
  static void SetRasterise(bool on);
  static bool rasterise();
  static void ClearCache();
  // Textures in the cache that something still uses.
  static size_t cacheSize();
};

}  // namespace lumo
