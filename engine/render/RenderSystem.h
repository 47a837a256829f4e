#pragma once
// The render pass. Each frame: the first camera's background clear, then for
// every camera (ascending depth) the world drawables it sees, culled against
// its view and sorted by sorting layer, sorting order and hierarchy order;
// then the screen-overlay drawables (interface canvases) by their sort order.
//
// The same pass runs for every backend: the headless one draws nothing but the
// collecting, culling, sorting and mesh building all happen.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace lumo {

class Camera;
class Drawable;

class RenderSystem {
 public:
  static RenderSystem& Get();

  void Render(RenderBackend& backend);
  // A frame's own work ahead of its drawing, for a window whose renderer is
  // not there yet: layout, labels, and the pixels of the pictures it shows
  // that no backend has yet (up to a few tens of megabytes). The next Render
  // draws the frame as usual, with that work done.
  void PrepareFrame();
  // Whether the last Render put a new frame into its backend. Always true for
  // backends that draw every frame; for a window (keepsUnchangedFrames) only
  // when the frame differs from the one before: anything moved, shown,
  // hidden, re-coloured or re-textured on screen, whoever changed it and
  // however (setters or fields), since the comparison is of the geometry,
  // colours, textures (and their contents) and clips themselves.
  bool lastFrameDrawn() const { return lastDrawn_; }
  // The next Render draws even if nothing changed (a lost render target).
  void RequestRedraw() { redraw_ = true; }
  // For a backend that redraws damage only: the parts of the last frame
  // drawn (reference pixels, at least RenderBackend::kDamageGap apart),
  // nullopt when it was drawn whole. What differs from the frame before:
  // each triangle moved, re-coloured or re-textured, in both its places,
  // each batch whose picture changed, or that appeared or went, wherever it
  // lies (a blended picture drawn upright only where it has content);
  // rectangles near each other are one. The whole frame when the frames
  // differ in their clears, or when the damage is most of the frame.
  const std::optional<std::vector<Rect>>& lastDamage() const { return damage_; }
  // Frames drawn and frames left alone by keepsUnchangedFrames backends.
  int64_t framesDrawn() const { return framesDrawn_; }
  int64_t framesKept() const { return framesKept_; }

  // Steps that must run before anything is drawn (interface layout). Run in
  // ascending order; returns an id for RemovePreRenderStep.
  int AddPreRenderStep(int order, std::function<void()> step);
  void RemovePreRenderStep(int id);
  void RunPreRenderSteps();

  // Draws into `list` what `camera` shows of the world inside `area` (world
  // units): the drawables the frame would draw for it there, culled, sorted
  // and clipped the same way, but placed through `view`, a camera that is
  // never enabled, posed so that its screen points are the list's pixels (a
  // render texture's painter showing a part of what a camera sees, enlarged).
  void DrawSeenBy(const Camera& camera, Camera& view, const Rect& area, DrawList& list);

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
  RenderSystem();
  ~RenderSystem();
  struct Step {
    int id, order;
    std::function<void()> fn;
  };
  void Draw(RenderBackend& backend);
  std::vector<Step> steps_;
  int nextStep_ = 1;
  FrameStats stats_;
  std::vector<Drawable*> order_;
  DrawList list_;
  // What keepsUnchangedFrames backends were given: this frame and the last one.
  struct Recording;
  std::unique_ptr<Recording> now_, last_;
  struct Scratch;
  std::unique_ptr<Scratch> scratch_;
  bool lastDrawn_ = false;
  std::optional<std::vector<Rect>> damage_;
  bool redraw_ = true;
  int64_t framesDrawn_ = 0, framesKept_ = 0;
};

}  // namespace lumo
