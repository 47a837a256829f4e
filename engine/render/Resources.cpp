#include "engine/render/Resources.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/render/RasterCache.h"

namespace lumo {
namespace {

// Textures by name and size while something uses them: a texture no scene
// holds any more is freed with its GPU copy, and made again (from the raster
// cache, so cheaply) when asked for again.
struct Cache {
  std::map<std::string, std::weak_ptr<Texture2D>> textures;
  std::set<std::string> reported;
  bool rasterise = true;
  int sinceSweep = 0;
};
Cache& C() {
  static Cache c;
  return c;
}

void ReportOnce(const std::string& what) {
  if (C().reported.insert(what).second) Log::Warning(what);
}

std::shared_ptr<Texture2D> Find(const std::string& key) {
  auto& m = C().textures;
  auto it = m.find(key);
  if (it == m.end()) return nullptr;
  return it->second.lock();
}

void Keep(const std::string& key, const std::shared_ptr<Texture2D>& tex) {
  auto& c = C();
  c.textures[key] = tex;
  if (++c.sinceSweep >= 256) {
    c.sinceSweep = 0;
    for (auto it = c.textures.begin(); it != c.textures.end();) it = it->second.expired() ? c.textures.erase(it) : std::next(it);
  }
}

// "12", "12px", "12.5" -> 12 (other units are not used by our art).
bool ParseLength(const std::string& s, float& out) {
  char* end = nullptr;
  float v = std::strtof(s.c_str(), &end);
  if (end == s.c_str() || v <= 0) return false;
  std::string unit(end);
  if (!unit.empty() && unit != "px") return false;
  out = v;
  return true;
}

// The pixels of sprite `name` asked for at askW x askH, which the rasteriser
// makes w x h: from the raster cache when it holds this request of this very
// file, else rasterised (and kept for next time). Runs on the renderer's
// worker threads.
bool SpritePixels(const std::string& path, const std::string& name, int askW, int askH, int w, int h,
                  std::vector<uint8_t>& rgba, std::string* error) {
  std::vector<uint8_t> svg;
  if (!ReadFile(path, svg, error)) return false;
  // The scale comes from the size asked for, so two requests that give the
  // same raster size still are two pictures.
  const std::string file = rastercache::FileName(name, askW, askH, rastercache::Hash(svg));
  for (const std::string& folder : rastercache::Folders())
    if (rastercache::Read(folder + "/" + file, w, h, rgba)) return true;
  if (!Texture2D::RasteriseSvg(svg, askW, askH, w, h, rgba, error)) return false;
  // Spread once here, and kept so: the renderer need not do it at each upload.
  Texture2D::SpreadEdgeColour(rgba.data(), rgba.data(), w, h);
  rastercache::WriteLater(rastercache::RunTimeFolder() + "/" + file, w, h, rgba);
  return true;
}

}  // namespace

std::string Resources::SpritePath(const std::string& name) {
  return Settings::resourceDir() + "/sprites/" + name + ".svg";
}

namespace {

// The value of attribute `name` inside the tag text `tag` (empty when absent).
std::string Attribute(const std::string& tag, const char* name) {
  const size_t n = std::strlen(name);
  for (size_t pos = 0; (pos = tag.find(name, pos)) != std::string::npos; pos += n) {
    if (pos == 0 || !std::isspace(static_cast<unsigned char>(tag[pos - 1]))) continue;
    size_t i = pos + n;
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
    const char quote = tag[i];
    const size_t end = tag.find(quote, i + 1);
    if (end == std::string::npos) return {};
    return tag.substr(i + 1, end - i - 1);
  }
  return {};
}

// The document size the rasteriser works from (width and height in pixels,
// else the viewBox), as floats. Kept per file: a scene asks for the same
// sprites many times.
bool DocumentSize(const std::string& path, float& width, float& height) {
  struct Known {
    std::filesystem::file_time_type mtime;
    float w, h;
  };
  static std::map<std::string, Known> known;
  std::error_code ec;
  const auto mtime = std::filesystem::last_write_time(path, ec);
  if (ec) return false;
  if (auto it = known.find(path); it != known.end() && it->second.mtime == mtime) {
    width = it->second.w;
    height = it->second.h;
    return true;
  }
  std::ifstream in(path);
  if (!in) return false;
  std::string head(4096, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(in.gcount()));
  auto pos = head.find("<svg");
  if (pos == std::string::npos) return false;
  auto endTag = head.find('>', pos);
  std::string tag = head.substr(pos, endTag == std::string::npos ? std::string::npos : endTag - pos);
  float w = 0, h = 0;
  bool okW = ParseLength(Attribute(tag, "width"), w), okH = ParseLength(Attribute(tag, "height"), h);
  if (!(okW && okH)) {
    float x = 0, y = 0, vw = 0, vh = 0;
    std::string v = Attribute(tag, "viewBox");
    for (char& ch : v)
      if (ch == ',') ch = ' ';
    std::istringstream vs(v);
    if (!(vs >> x >> y >> vw >> vh) || vw <= 0 || vh <= 0) return false;
    w = vw;
    h = vh;
  }
  known[path] = {mtime, w, h};
  width = w;
  height = h;
  return true;
}

// The size SDL_image's SVG loader gives when asked for w x h (0: free): the
// document scaled, keeping its shape, to fit the box.
void RasterSize(float docW, float docH, int& w, int& h) {
  float scale = 1.0f;
  if (w > 0 && h > 0) {
    const float sx = static_cast<float>(w) / docW, sy = static_cast<float>(h) / docH;
    scale = sx < sy ? sx : sy;
  } else if (w > 0) {
    scale = static_cast<float>(w) / docW;
  } else if (h > 0) {
    scale = static_cast<float>(h) / docH;
  }
  w = static_cast<int>(std::ceil(docW * scale));
  h = static_cast<int>(std::ceil(docH * scale));
}

}  // namespace

bool Resources::SvgSize(const std::string& path, int& width, int& height) {
  float w = 0, h = 0;
  if (!DocumentSize(path, w, h)) return false;
  width = static_cast<int>(std::lround(w));
  height = static_cast<int>(std::lround(h));
  return width > 0 && height > 0;
}

std::shared_ptr<Texture2D> Resources::LoadSpriteTexture(const std::string& name, int width, int height) {
  const std::string path = SpritePath(name);
  int dw = 0, dh = 0;
  if (width <= 0 || height <= 0) {
    if (!SvgSize(path, dw, dh)) {
      ReportOnce("Resources: sprite \"" + name + "\" not found or unreadable at " + path);
      return nullptr;
    }
    if (width <= 0 && height <= 0) {
      width = dw;
      height = dh;
    } else if (width <= 0) {
      width = std::max(1, static_cast<int>(std::lround(static_cast<double>(height) * dw / dh)));
    } else {
      height = std::max(1, static_cast<int>(std::lround(static_cast<double>(width) * dh / dw)));
    }
  }
  const std::string key = name + "@" + std::to_string(width) + "x" + std::to_string(height);
  if (auto t = Find(key)) return t;
  // The rasteriser keeps the document's shape inside the size asked for.
  float docW = 0, docH = 0;
  if (!DocumentSize(path, docW, docH)) {
    ReportOnce("Resources: sprite \"" + name + "\" not found or unreadable at " + path);
    return nullptr;
  }
  const int askW = width, askH = height;
  RasterSize(docW, docH, width, height);
  // Rasterised when first drawn (or read), not now: a sprite of a hidden
  // popup costs nothing until the popup opens.
  Texture2D::PixelSource source;
  if (C().rasterise) {
    source = [path, name, askW, askH, width, height](std::vector<uint8_t>& rgba, std::string* error) {
      return SpritePixels(path, name, askW, askH, width, height, rgba, error);
    };
  } else {
    source = [width, height](std::vector<uint8_t>& rgba, std::string*) {
      rgba.assign(static_cast<size_t>(width) * height * 4, 0);
      return true;
    };
  }
  auto tex = Texture2D::Lazy(width, height, std::move(source), name, true);
  tex->SetEdgesColoured(true);
  Keep(key, tex);
  return tex;
}

std::shared_ptr<Sprite> Resources::LoadSprite(const std::string& name, int width, int height, Vec2 pivot,
                                              float pixelsPerUnit) {
  auto tex = LoadSpriteTexture(name, width, height);
  if (!tex) return nullptr;
  auto s = Sprite::Whole(tex, pivot, pixelsPerUnit);
  s->name = name;
  return s;
}

std::shared_ptr<Texture2D> Resources::LoadTexture(const std::string& path) {
  const std::string full = (!path.empty() && path[0] == '/') ? path : Settings::resourceDir() + "/" + path;
  if (auto t = Find(full)) return t;
  std::string err;
  auto tex = Texture2D::LoadFile(full, &err);
  if (!tex) {
    ReportOnce("Resources: cannot load picture " + full + ": " + err);
    return nullptr;
  }
  Keep(full, tex);
  return tex;
}

void Resources::SetRasterise(bool on) { C().rasterise = on; }
bool Resources::rasterise() { return C().rasterise; }
void Resources::ClearCache() {
  C().textures.clear();
  C().reported.clear();
}
size_t Resources::cacheSize() {
  size_t n = 0;
  for (const auto& [key, t] : C().textures) n += t.expired() ? 0 : 1;
  return n;
}

}  // namespace lumo
