// Where the 1920 x 1080 reference frame sits in a window of any size: the
// window's renderer and the first frame drawn on the CPU place it alike.
#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/render/SdlRenderBackend.h"

namespace lumo {

SDL_Rect SdlRenderBackend::Letterbox(int ow, int oh) {
  constexpr int kW = Screen::kReferenceWidth;
  constexpr int kH = Screen::kReferenceHeight;
  double scale = std::min(static_cast<double>(ow) / kW, static_cast<double>(oh) / kH);
  int w = static_cast<int>(std::lround(kW * scale)), h = static_cast<int>(std::lround(kH * scale));
  return SDL_Rect{(ow - w) / 2, (oh - h) / 2, w, h};
}

}  // namespace lumo
