#pragma once
// A frame drawn on the CPU at the size of a window, quickly: the desktop
// app's very first frame, shown while the window's GL renderer is still
// being made. It draws as the window's renderer does: the 1920 x 1080 frame
// scaled to fit and centred, black bands around it, pictures sampled
// bilinearly (clamped at their edges), straight alpha blended over, each
// pixel whose centre a triangle covers drawn once. Render textures live only
// on a GPU renderer: a frame that shows one cannot be drawn here.
#include <cstdint>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace lumo {

class SoftwareFrame final : public RenderBackend {
 public:

  void Clear(Color color) override;
  void Submit(const DrawList& list) override;
  bool ReadPixels(Texture2D&) override { return false; }
  void Present() override {}
  bool drawsPixels() const override { return true; }

  // Draws what was cleared and submitted into `bgra` (B, G, R, A bytes, rows
  // top to bottom, width x height), in bands of rows shared out between up to
  // `threads` threads. False when the frame shows a render texture.
  bool Draw(std::vector<uint8_t>& bgra, int width, int height, int threads);

 private:
  struct Op {
    bool clear = false;
    Color color;
    DrawList list;
  };
  struct Target {
    uint8_t* bgra;
    int width, height;
    int viewX, viewY, viewW, viewH;  // where the 1920 x 1080 frame lands
  };
  void DrawBand(const Target& target, int y0, int y1) const;

  std::vector<Op> ops_;
};

}  // namespace lumo
