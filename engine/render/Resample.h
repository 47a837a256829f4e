#pragma once
// Shrinking RGBA pictures by area averaging: each pixel of the smaller picture
// is the mean of the part of the larger one it covers (what a GPU's bilinear
// filter does not do when it draws a picture smaller than a half of itself).
#include <cstdint>
#include <vector>

namespace lumo {

// `src` is sw x sh RGBA (rows top to bottom); `dst` becomes dw x dh, with
// 1 <= dw <= sw and 1 <= dh <= sh. Large pictures are shared out between a
// few threads.
void ShrinkRgba(const uint8_t* src, int sw, int sh, std::vector<uint8_t>& dst, int dw, int dh);

}  // namespace lumo
