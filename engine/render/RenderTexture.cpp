/*
 * Keeps a texture's painters beside a log of the version each one made and the area it covers.
 * Adding a painter touches the texture before logging, so the log holds the new version and stays
 * in ascending order, which the binary search in ChangedBetween relies on. Clearing empties both
 * lists and takes a new generation number. Constructor and destructor keep a shared list of the
 * textures alive.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

namespace lumo {
namespace {

std::vector<RenderTexture*>& Live() {
  static std::vector<RenderTexture*> v;
  return v;
}

// One counter serves all textures, so a new texture at a destroyed one's address still has a
// different generation.
uint64_t NextGeneration() {
  static uint64_t next = 0;
  return ++next;
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, Color background)
    : Texture2D(width, height, NoPixels{}), background_(background), generation_(NextGeneration()) {
  drawnBy_ = this;
  name = "render texture";
  Live().push_back(this);
}

RenderTexture::~RenderTexture() {
  auto& v = Live();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void RenderTexture::Clear(Color background) {
  background_ = background;
  painters_.clear();
  areas_.clear();
  generation_ = NextGeneration();
  Touch();
  // Read after Touch, so a span starting at the cleared state itself can still be answered; an
  // earlier start gives nullopt.
  clearedAt_ = version();
}

void RenderTexture::Add(Painter painter) {
  if (!painter) return;
  painters_.push_back(std::move(painter));
  Touch();
  areas_.emplace_back(version(), std::nullopt);
}

void RenderTexture::Add(Painter painter, const Rect& area) {
  if (!painter) return;
  painters_.push_back(std::move(painter));
  Touch();
  areas_.emplace_back(version(), area);
}

std::optional<Rect> RenderTexture::ChangedBetween(uint64_t from, uint64_t to) const {
  if (from == to) return Rect(0, 0, 0, 0);
  if (from > to || from < clearedAt_ || to > version()) return std::nullopt;
  // The painters after `from`, up to `to` (versions only grow).
  auto first = std::upper_bound(areas_.begin(), areas_.end(), from,
                                [](uint64_t v, const auto& a) { return v < a.first; });
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (auto it = first; it != areas_.end() && it->first <= to; ++it) {
    if (!it->second) return std::nullopt;
    x0 = std::min(x0, it->second->x);
    y0 = std::min(y0, it->second->y);
    x1 = std::max(x1, it->second->xMax());
    y1 = std::max(y1, it->second->yMax());
  }
  // The box starts inside out, so it stays that way when no painter falls in the span.
  if (x1 < x0) return Rect(0, 0, 0, 0);
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

const std::vector<RenderTexture*>& RenderTexture::all() { return Live(); }

}  // namespace lumo
