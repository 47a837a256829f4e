#pragma once
// The render pass. Each frame: the first camera's background clear, then for
// every camera (ascending depth) the world drawables it sees, culled against
// its view and sorted by sorting layer, sorting order and hierarchy order;
// then the screen-overlay drawables (interface canvases) by their sort order.
//
// The same pass runs for every backend: the headless one draws nothing but the
// collecting, culling, sorting and mesh building all happen.
#include <functional>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace lumo {

class Drawable;

class RenderSystem {
 public:
  static RenderSystem& Get();

  void Render(RenderBackend& backend);

  // Steps that must run before anything is drawn (interface layout). Run in
  // ascending order; returns an id for RemovePreRenderStep.
  int AddPreRenderStep(int order, std::function<void()> step);
  void RemovePreRenderStep(int id);
  void RunPreRenderSteps();

  // The colour shown when no camera is enabled.
  Color noCameraColor = Color::black();

  struct FrameStats {
    int drawables = 0;  // world drawables found in active objects
    int culled = 0;     // of which outside every camera
    int drawn = 0;      // draw calls made to drawables (world and overlay)
    int triangles = 0;
  };
  const FrameStats& lastFrame() const { return stats_; }
  // The drawables in the order the last frame drew them (tests).
  const std::vector<Drawable*>& lastOrder() const { return order_; }

 private:
  RenderSystem() = default;
  struct Step {
    int id, order;
    std::function<void()> fn;
  };
  std::vector<Step> steps_;
  int nextStep_ = 1;
  FrameStats stats_;
  std::vector<Drawable*> order_;
  DrawList list_;
};

}  // namespace lumo
