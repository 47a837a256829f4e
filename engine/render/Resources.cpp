#include "engine/render/Resources.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace lumo {
namespace {

struct Cache {
  std::map<std::string, std::shared_ptr<Texture2D>> textures;
  std::set<std::string> reported;
  bool rasterise = true;
};
Cache& C() {
  static Cache c;
  return c;
}

void ReportOnce(const std::string& what) {
  if (C().reported.insert(what).second) Log::Warning(what);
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

}  // namespace

std::string Resources::SpritePath(const std::string& name) {
  return Settings::resourceDir() + "/sprites/" + name + ".svg";
}

bool Resources::SvgSize(const std::string& path, int& width, int& height) {
  std::ifstream in(path);
  if (!in) return false;
  std::string head(4096, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(in.gcount()));
  auto pos = head.find("<svg");
  if (pos == std::string::npos) return false;
  auto endTag = head.find('>', pos);
  std::string tag = head.substr(pos, endTag == std::string::npos ? std::string::npos : endTag - pos);
  auto attr = [&](const char* name) -> std::string {
    std::regex re(std::string("\\s") + name + "\\s*=\\s*[\"']([^\"']*)[\"']");
    std::smatch m;
    return std::regex_search(tag, m, re) ? m[1].str() : std::string();
  };
  float w = 0, h = 0;
  bool okW = ParseLength(attr("width"), w), okH = ParseLength(attr("height"), h);
  if (!(okW && okH)) {
    float x = 0, y = 0, vw = 0, vh = 0;
    std::string v = attr("viewBox");
    for (char& ch : v)
      if (ch == ',') ch = ' ';
    std::istringstream vs(v);
    if (!(vs >> x >> y >> vw >> vh) || vw <= 0 || vh <= 0) return false;
    w = vw;
    h = vh;
  }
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
  auto& cache = C().textures;
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::shared_ptr<Texture2D> tex;
  if (C().rasterise) {
    std::string err;
    tex = Texture2D::LoadSvg(path, width, height, &err);
    if (!tex) {
      ReportOnce("Resources: cannot rasterise sprite \"" + name + "\": " + err);
      return nullptr;
    }
  } else {
    std::ifstream probe(path);
    if (!probe) {
      ReportOnce("Resources: sprite \"" + name + "\" not found at " + path);
      return nullptr;
    }
    tex = std::make_shared<Texture2D>(width, height);
  }
  tex->name = name;
  cache[key] = tex;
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
  auto& cache = C().textures;
  if (auto it = cache.find(full); it != cache.end()) return it->second;
  std::string err;
  auto tex = Texture2D::LoadFile(full, &err);
  if (!tex) {
    ReportOnce("Resources: cannot load picture " + full + ": " + err);
    return nullptr;
  }
  cache[full] = tex;
  return tex;
}

void Resources::SetRasterise(bool on) { C().rasterise = on; }
bool Resources::rasterise() { return C().rasterise; }
void Resources::ClearCache() {
  C().textures.clear();
  C().reported.clear();
}
size_t Resources::cacheSize() { return C().textures.size(); }

}  // namespace lumo
