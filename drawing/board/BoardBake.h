#pragma once
// The board's finished work, baked. Finished strokes, stamps and fills do not
// change, so they are drawn once into a render texture of the whole board and
// shown as one picture a frame; only what may still change is drawn as
// geometry every frame: the stroke being drawn, a fill fading in, and the
// newest steps of the history, so that undoing and redoing them is only hiding
// and showing objects.
//
// What a bake holds is the board at a point of its history: the paper with
// the picture, every part white, then the effect of each step up to its line
// (a stroke or stamp drawn, a part painted its colour), in order. Steps after
// the line are drawn as they are now, above it: each of them drew above
// everything before it, so the picture is the same. A part whose newest
// colour step is inside the bake is taken out of the frame (the bake shows
// it); so is every stroke and stamp whose step is inside. Each step drawn
// into a bake says where it lands in it (RenderTexture::Add with an area), so
// the frame that shows it redraws only that much of the window.
//
// Three bakes, each of the board camera's whole screen (1920 x 1080, which a
// window makes at its own size):
//  - the main one, at the view the board opens with: the table, the paper and
//    the white parts from the start, then, once the board has more steps than
//    the newest `keepLive` it keeps live, the oldest ones, drawn into it as
//    steps come, a few triangles at a time;
//  - a spare one `spareLag` steps further back, only while the child is
//    undoing: undoing past the main bake switches to it at once, and the
//    other is rebuilt behind it over a few frames; a new step drops it;
//  - a close one, of the view where the zoom and the pan came to rest, built
//    over a few frames once they settle, so that strokes stay sharp when
//    zoomed in (while the view moves, the main bake is shown enlarged).
// With no usable bake everything is drawn as geometry, as before, until one is
// built again. Everything a bake shows is checked against the history every
// frame (its steps, the objects' presence, the parts' colours), so a change
// that went around the history only costs a rebuild.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Renderer.h"

namespace lumo {
class Camera;
class Image;
class RenderTexture;
}  // namespace lumo

namespace lumo::drawing {

class CameraDrag;
class CameraZoom;
class GameManager;
class History;

class BoardBake : public Component {
 public:
  Ref<GameManager> board;
  Ref<Image> picture;  // the board's picture; its child "Parts" holds the fillable parts
  Ref<Camera> boardCamera;
  Ref<CameraZoom> zoom;  // where the camera eases to (optional)
  Ref<CameraDrag> drag;
  // Drawn under everything, baked with it (the paper and the picture).
  std::vector<Ref<Drawable>> under;
  int keepLive = 16;              // the newest steps, always geometry
  int spareLag = 16;              // the spare bake, this many steps under the main one
  // Triangles a frame draws at most, live steps and work on the bakes
  // together; the bakes get at least the minimum.
  int trianglesPerFrame = 16000;
  int minimumBakeTriangles = 3000;
  bool baking = true;             // false: everything is geometry (figures, comparisons)

  BoardBake();
  ~BoardBake() override;
  void Awake() override;
  void OnDestroy() override;

  // Where the shown bake is (-2: none; -1: the paper and the white parts only).
  int shownLine() const { return shownLine_; }
  bool showingClose() const { return showingClose_; }
  int mainLine() const;
  int spareLine() const;
  // The bakes shown now, bottom first, with the world rectangles they cover.
  struct Layer {
    RenderTexture* texture;
    Rect view;
  };
  std::vector<Layer> shownLayers() const;
  RenderTexture* shownTexture() const;  // the top one, or null
  std::string typeName() const override { return "BoardBake"; }

  // Runs the bakes for this frame (the render pass does it before drawing).
  void Step();

  struct Bake;

 private:
  struct Steps;
  static Steps Collect(const History& h);
  void Classify(const Steps* s, int line);
  void InvalidateAll();
  void Build(Bake& b, const Steps& s, int line, Vec3 pos, float size);
  void Advance(Bake& b, const Steps& s, int& budget);
  bool Valid(const Bake& b, const Steps& s) const;
  void AddBase(Bake& b);
  int AddStep(Bake& b, const Steps& s, int index);
  Camera* MakeCamera(const char* name);

  std::unique_ptr<Bake> main_, spare_, close_;
  Ref<GameObject> view_;  // draws the shown bake
  int stepId_ = 0;
  int64_t steppedFrame_ = -1;
  int shownLine_ = -2;
  bool showingClose_ = false;
  bool closeExact_ = false;  // the camera is where the close bake was drawn
  Vec3 lastPose_;
  float lastSize_ = 0;
  int settledFrames_ = 0;
  History* history_ = nullptr;
  const void* pictureSeen_ = nullptr;
  int partsSeen_ = -1;
  GameObject* areaSeen_ = nullptr;
};

// The quad that shows the bake, drawn by the board camera under every live
// stroke.
class BakedBoardView : public Renderer {
 public:
  Ref<BoardBake> bake;
  std::optional<Rect> cullBounds() const override { return std::nullopt; }
  void Draw(DrawContext& ctx) override;
  std::string typeName() const override { return "BakedBoardView"; }
};

}  // namespace lumo::drawing
