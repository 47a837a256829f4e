#pragma once
// What the renderer hands to a graphics backend: textured, vertex-coloured
// triangles in reference-screen pixels (1920 x 1080, origin lower-left, y up),
// grouped into batches that share a texture and a clip rectangle.
//
// Backends: SdlRenderBackend (SDL_RenderGeometry into a 1920 x 1080 target,
// window or offscreen surface) and NullRenderBackend (keeps counts only, for
// the headless driver and tests).
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace lumo {

struct Vertex {
  float x = 0, y = 0;  // reference pixels, y up
  uint8_t r = 255, g = 255, b = 255, a = 255;
  float u = 0, v = 0;  // texture coordinates, v = 0 at the texture's top row

  static Vertex Make(Vec2 p, Color c, Vec2 uv);
};

// One frame's geometry. Consecutive draws with the same texture and clip share
// a batch, so a scene of many sprites from a few textures costs few calls.
class DrawList {
 public:
  struct Batch {
    Texture2D* texture = nullptr;  // null: untextured (vertex colour only)
    std::optional<Rect> clip;      // reference pixels
    int firstIndex = 0;
    int indexCount = 0;
  };

  void SetClip(std::optional<Rect> clip) { clip_ = clip; }
  const std::optional<Rect>& clip() const { return clip_; }
  // Appends triangles; indices are relative to `verts`.
  void Add(Texture2D* texture, const Vertex* verts, int vertexCount, const int* indices, int indexCount);
  // A quad given counter-clockwise or clockwise: v0 v1 v2 v3 around the edge.
  void AddQuad(Texture2D* texture, const Vertex& v0, const Vertex& v1, const Vertex& v2, const Vertex& v3);
  void Clear();

  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }
  const std::vector<Batch>& batches() const { return batches_; }
  int triangleCount() const { return static_cast<int>(indices_.size() / 3); }

 private:
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<Batch> batches_;
  std::optional<Rect> clip_;
};

class RenderTexture;

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // Starts a frame: the whole reference target is cleared to `color`.
  virtual void Clear(Color color) = 0;
  virtual void Submit(const DrawList& list) = 0;
  // Copies the finished reference frame (1920 x 1080) into `out`.
  virtual bool ReadPixels(Texture2D& out) = 0;
  // Shows the frame (window backends); offscreen backends do nothing.
  virtual void Present() = 0;
  virtual bool drawsPixels() const = 0;
  // A backend whose frame stays where it was drawn (a window's render
  // target) can be left alone when the next frame would be the same: the
  // render pass then compares what it would draw with what it drew last and
  // draws, and asks for a present, only when something differs.
  virtual bool keepsUnchangedFrames() const { return false; }
  // A backend that keeps its frame from one present to the next (a window's
  // back picture, or a window system that keeps the window's own buffer) can
  // redraw only parts of it: after SetDamage(rects), the frame's clears and
  // lists change only the pixels inside `rects` (reference pixels, at least
  // kDamageGap apart, so that a pixel lies in one of them at most, even with
  // a few pixels added round each for filtering); SetDamage(nullopt) draws
  // the whole frame. The render pass sets it before each frame it draws,
  // from what differs from the frame before.
  static constexpr float kDamageGap = 16;
  virtual bool redrawsDamage() const { return false; }
  virtual void SetDamage(const std::optional<std::vector<Rect>>& damage) {}
  // Brings a render texture up to date now (see RenderTexture.h); backends
  // that draw no pixels do nothing. Textures drawn in a frame are brought up
  // to date by Submit anyway.
  virtual void Prepare(RenderTexture& texture) {}

  // Counters of the last frame, for tests and benchmarks.
  struct Stats {
    int batches = 0;
    int triangles = 0;
    int uploads = 0;  // textures uploaded or re-uploaded
    int targetTriangles = 0;  // drawn into render textures
    // Pixels filled in the frame, in reference pixels (a 1920 x 1080 frame
    // is 2,073,600 whatever the window's size), after clips: all of them,
    // and those drawn with blending (a picture or colour with transparency).
    // Filled into render textures, likewise. Backends that draw no pixels
    // leave them at 0.
    // Pixels put on screen by the present (reference pixels): the whole
    // frame, or the damage where only it is presented.
    double filled = 0, blended = 0, targetFilled = 0, presented = 0;
  };
  const Stats& stats() const { return stats_; }
  void ResetStats() { stats_ = {}; }

 protected:
  Stats stats_;
};

// Draws nothing; counts what it was given.
class NullRenderBackend final : public RenderBackend {
 public:
  void Clear(Color color) override { lastClear = color; }
  void Submit(const DrawList& list) override;
  bool ReadPixels(Texture2D& out) override { return false; }
  void Present() override {}
  bool drawsPixels() const override { return false; }
  Color lastClear;
};

}  // namespace lumo
