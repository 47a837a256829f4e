#include "engine/render/RenderTexture.h"

#include <algorithm>

namespace lumo {
namespace {

std::vector<RenderTexture*>& Live() {
  static std::vector<RenderTexture*> v;
  return v;
}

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
  generation_ = NextGeneration();
  Touch();
}

void RenderTexture::Add(Painter painter) {
  if (!painter) return;
  painters_.push_back(std::move(painter));
  Touch();
}

const std::vector<RenderTexture*>& RenderTexture::all() { return Live(); }

}  // namespace lumo
