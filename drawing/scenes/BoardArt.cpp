/*
 * Loads SVG sprites as textures, blends tinted ones on the CPU and fills plain one-colour ones.
 * Sprite loads share one helper that logs a failure and substitutes a texture, so callers need no
 * null check. Only tinted results go through the cache here, which shares a texture for as long as
 * some caller holds it.
 */
#include "drawing/scenes/BoardArt.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "drawing/picture/PictureRegions.h"
#include "engine/core/Log.h"
#include "engine/render/Resources.h"

namespace lumo::drawing {

namespace {

std::shared_ptr<Texture2D> Rasterise(const std::string& sprite, int w, int h) {
  std::string why;
  auto t = Texture2D::LoadSvg(Resources::SpritePath(sprite), w, h, &why);
  if (!t) {
    Log::Warning("Missing board art " + sprite + ": " + why);
    t = std::make_shared<Texture2D>(w, h);
  }
  return t;
}

}  // namespace

std::shared_ptr<Texture2D> TintedArt(const std::string& name, Color colour, int w, int h) {
  using Key = std::tuple<std::string, uint32_t, int, int>;
  // Weak entries let a texture die with its last user; its key stays, and the next request
  // rebuilds it.
  static std::map<Key, std::weak_ptr<Texture2D>> cache;
  auto b = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  // Channels are clamped and rounded to bytes, so colours differing by less than a step can share
  // one texture.
  const Key key{name, (b(colour.r) << 24) | (b(colour.g) << 16) | (b(colour.b) << 8) | b(colour.a), w, h};
  if (auto hit = cache[key].lock()) return hit;

  auto paint = Rasterise(name + "_paint", w, h);
  auto base = Rasterise(name + "_base", w, h);
  std::vector<uint8_t> px(static_cast<std::size_t>(w) * h * 4, 0);
  const auto& pp = paint->pixels();
  const auto& bp = base->pixels();
  // Stops at the shortest buffer; pixels beyond it stay transparent.
  for (std::size_t i = 0; i + 3 < px.size() && i + 3 < pp.size() && i + 3 < bp.size(); i += 4) {
    // The tinted paint, then the drawing over it ("over", straight alpha).
    const float pa = pp[i + 3] / 255.0f * colour.a;
    const float pr = pp[i] / 255.0f * colour.r, pg = pp[i + 1] / 255.0f * colour.g, pb = pp[i + 2] / 255.0f * colour.b;
    const float ba = bp[i + 3] / 255.0f;
    const float a = ba + pa * (1 - ba);
    // Fully clear pixels keep their zeros, which also avoids dividing by zero in mix.
    if (a <= 0) continue;
    // Dividing by a undoes the alpha weighting: white at ba 0.5 over black at pa 0.5 gives 0.5 /
    // 0.75, stored as 170.
    auto mix = [&](float top, float under) { return (top * ba + under * pa * (1 - ba)) / a; };
    px[i] = static_cast<uint8_t>(b(mix(bp[i] / 255.0f, pr)));
    px[i + 1] = static_cast<uint8_t>(b(mix(bp[i + 1] / 255.0f, pg)));
    px[i + 2] = static_cast<uint8_t>(b(mix(bp[i + 2] / 255.0f, pb)));
    px[i + 3] = static_cast<uint8_t>(b(a));
  }
  auto t = std::make_shared<Texture2D>(w, h, std::move(px));
  t->name = name;
  cache[key] = t;
  return t;
}

std::shared_ptr<Texture2D> ReadableArt(const std::string& sprite, int w, int h) {
  auto shown = Rasterise(sprite, w, h);
  // Sized from the loaded texture, not w and h, to match the pixels it receives.
  auto copy = std::make_shared<Texture2D>(shown->width(), shown->height(), shown->pixels());
  KeepPixels(shown, copy);
  return shown;
}

std::shared_ptr<Texture2D> SolidTexture(Color colour, int width, int height) {
  auto t = std::make_shared<Texture2D>(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) t->SetPixel(x, y, colour);
  return t;
}

}  // namespace lumo::drawing
