#pragma once
// Pictures the media tests and their writer helper both make: noise does not
// compress, so its PNG is as big as its pixels.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Texture.h"

namespace lumo::testing {

inline std::shared_ptr<Texture2D> Noise(int width, int height, uint32_t seed) {
  std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
  uint32_t x = seed * 2654435761u + 1;
  for (auto& b : px) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b = static_cast<uint8_t>(x);
  }
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  return std::make_shared<Texture2D>(width, height, std::move(px));
}

}  // namespace lumo::testing
