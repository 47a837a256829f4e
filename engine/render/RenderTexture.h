#pragma once
// A texture the renderer draws into: for a picture that costs many triangles
// and seldom changes (the finished strokes of a colouring board), drawn once
// into the texture and then shown as one quad a frame.
//
// What it shows is a recipe: a background colour, then painters in order, each
// adding triangles to a DrawList in the texture's own pixels (origin at the
// lower-left corner, y up, as the screen). A painter must draw the same thing
// every time it is called: the owner clears the recipe and builds it again when
// what it shows changes. Every backend realises the recipe itself, and only as
// far as it has not yet: a window's GPU draws the painters added since it last
// looked over what its target already holds, the offscreen software renderer
// (screenshots) does the same, and the headless backend draws nothing. Since
// the recipe is kept, a backend whose targets were lost (a phone's GL context
// going away) draws it all again.
//
// It is drawn like any other texture (a sprite over it), but as it is, not
// blended: it replaces what lies under it, so give it an opaque background.
// (Blending a picture that was itself blended would not give the pixels the
// same drawing gives straight on the screen; copied, it gives them exactly.)
// Its pixels are not in memory: pixels() reads as transparent (read the frame
// instead).
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace lumo {

class RenderTexture final : public Texture2D {
 public:
  using Painter = std::function<void(DrawList& list)>;

  RenderTexture(int width, int height, Color background);
  ~RenderTexture();
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  // Starts again: the background alone.
  void Clear(Color background);
  void Clear() { Clear(background_); }
  // Draws `painter` over what the texture holds.
  void Add(Painter painter);
  // The same, for a painter that draws only inside `area` (the texture's
  // pixels, y up): a frame showing the texture then redraws only that much of
  // it (RenderSystem's damage).
  void Add(Painter painter, const Rect& area);
  // What changed between two of its versions (the texture's pixels, y up):
  // the areas of the painters added in between, an empty rectangle when none
  // was, nullopt when that is not known (a Clear in between, a painter
  // without an area).
  std::optional<Rect> ChangedBetween(uint64_t from, uint64_t to) const;

  // A pixel backend brings this texture up to date every frame, even while
  // nothing draws it (it is being built ahead of being shown).
  bool prepareEarly = false;

  // A pixel backend could not make it (out of GPU memory): it draws nothing,
  // and its owner had better draw what it holds another way.
  bool failed() const { return failed_; }

  // --- for backends ---
  void SetFailed() { failed_ = true; }
  Color background() const { return background_; }
  const std::vector<Painter>& painters() const { return painters_; }
  // Changes with every Clear: what a backend drew before is gone.
  uint64_t generation() const { return generation_; }
  // Every render texture alive now (main thread).
  static const std::vector<RenderTexture*>& all();

 private:
  Color background_;
  std::vector<Painter> painters_;
  // Per painter: the version it made, and where it draws (nullopt: anywhere).
  std::vector<std::pair<uint64_t, std::optional<Rect>>> areas_;
  uint64_t clearedAt_ = 0;
  uint64_t generation_ = 0;
  bool failed_ = false;
};

}  // namespace lumo
