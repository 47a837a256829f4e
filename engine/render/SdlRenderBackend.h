#pragma once
// The SDL2 backend: frames are drawn with SDL_RenderGeometry in reference
// pixels (1920 x 1080, y up). A window backend draws straight into the
// window, scaled and letterboxed by SDL; a screenshot of it draws the frame
// again into a 1920 x 1080 target (BeginCapture / EndCapture). An offscreen
// backend renders with SDL's software renderer into a 1920 x 1080 target on a
// surface (no display needed). Screenshots are always the reference size
// whatever the window size.
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/render/RenderBackend.h"

namespace lumo {

class SdlRenderBackend final : public RenderBackend {
 public:
  // Renders for `window`. Null on failure: logged, or said in `error` when
  // given (a thread other than the main one, which has the log).
  static std::unique_ptr<SdlRenderBackend> ForWindow(SDL_Window* window, bool vsync, std::string* error = nullptr);
  // Software rendering into a 1920 x 1080 surface; needs no video subsystem.
  static std::unique_ptr<SdlRenderBackend> Offscreen();
  ~SdlRenderBackend() override;

  void Clear(Color color) override;
  void Submit(const DrawList& list) override;
  void Prepare(RenderTexture& texture) override;
  bool ReadPixels(Texture2D& out) override;
  void Present() override;
  bool drawsPixels() const override { return true; }
  // A window keeps showing the last frame presented until another one is.
  bool keepsUnchangedFrames() const override { return window_ != nullptr && !capture_; }
  // A window keeps its frame from one present to the next, and a frame that
  // changed in parts redraws only those parts, each under a scissor. Where
  // the window system keeps the window's own buffer (a software GL with
  // GLX_MESA_copy_sub_buffer, which copies parts of the buffer to the
  // screen and leaves the buffer as it was), the parts are drawn straight
  // into it and only they are put on screen. Elsewhere the frame is kept in
  // a back picture of the window's size, which the present puts into the
  // window whole (the window system keeps no back buffer between swaps); a
  // frame drawn whole then goes straight into the window, and the back
  // picture is drawn whole again before it is next patched.
  // LUMO_FULL_REDRAW=1 in the environment draws every frame whole, straight
  // into the window, as before; LUMO_PRESENT_WHOLE=1 keeps the back picture
  // even where the window's buffer is kept (for measuring one against the
  // other).
  bool redrawsDamage() const override { return window_ != nullptr && !capture_ && keepBack_; }
  void SetDamage(const std::optional<std::vector<Rect>>& damage) override;
  // Whether the window's parts are drawn into its own buffer and presented
  // alone (decided at the first present).
  bool presentsDamage() const { return direct_; }

  // Letterbox colour around the 16:9 picture in the window.
  Color letterboxColor = Color::black();
  // Where the reference frame lands in the window's pixels.
  SDL_Rect viewport() const;
  // The largest 16:9 rectangle that fits in `width` x `height`, centred: the
  // window's frame, black bands around it.
  static SDL_Rect Letterbox(int width, int height);
  // Where a mouse or touch event of this window lies in reference pixels
  // (origin lower-left). SDL has already moved the event's position into the
  // logical 1920 x 1080 frame (its renderer's event watch undoes the window's
  // scale and letterbox before the event is queued), so a mouse position is
  // only turned upright here, and a touch's 0..1 position is scaled to the
  // frame: converting the window's pixels a second time would put a click in
  // a 1280 x 720 window at two thirds of where it was made.
  static Vec2 EventToReference(float logicalX, float logicalY);
  static Vec2 TouchToReference(float normalizedX, float normalizedY);
  // Window backends: frames drawn between these go to a 1920 x 1080 target
  // that ReadPixels reads, not to the window. False when no target can be made.
  bool BeginCapture();
  void EndCapture();
  SDL_Renderer* renderer() const { return renderer_; }
  const char* rendererName() const;
  // The GPU lost what its target textures held (SDL_RENDER_TARGETS_RESET):
  // every render texture is drawn again from its recipe.
  void TargetsLost() { ++targetEpoch_; }

 private:
  SdlRenderBackend() = default;
  bool Init();
  SDL_Texture* TextureFor(Texture2D* tex);
  // A render texture's target, with every painter of its recipe drawn.
  SDL_Texture* Realise(RenderTexture* rt);
  // Window backends make big pictures at the size the window shows them
  // (the reference size times uploadScale_), not at 1920 x 1080: a 1280 x 720
  // window holds 4/9 of the texture memory, with sharper pictures than the
  // GPU's filter gives when drawing them smaller.
  float ScaleFor(const Texture2D* tex) const;
  bool NeedsUpload(const Texture2D* tex) const;
  void UpdateUploadScale();
  static void UploadBands(SDL_Texture* texture, const uint8_t* rgba, int w, int h);
  void SetClip(const std::optional<Rect>& clip);
  // Draws a list into the current target, `height` pixels tall.
  void DrawNow(const DrawList& list);
  // Adds the pixels a batch fills (under the clip as set) to the stats.
  void CountFill(const std::vector<SDL_Vertex>& v, const int* idx, int count, bool intoFrame, bool blended);
  // Where drawing goes: the window (null), the frame or capture target, or a
  // render texture's target.
  // `height` in reference pixels; `scale` of the target's pixels per
  // reference pixel (a render texture made at the window's scale).
  void SetTarget(SDL_Texture* target, int height, float scale = 1);
  SDL_Texture* FrameTarget() const { return window_ && !capture_ ? (intoBack_ ? back_ : nullptr) : target_; }
  // The back picture at the window's size, made (again) when it has none of
  // that size or lost it; true when it was made and holds nothing yet.
  bool EnsureBack();

  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // offscreen only
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* target_ = nullptr;  // offscreen: the frame; window: only while capturing
  bool keepBack_ = false;          // a window with a back picture (see redrawsDamage)
  SDL_Texture* back_ = nullptr;    // the window's back picture, at its size
  int backW_ = 0, backH_ = 0;
  float backScale_ = 1;            // its pixels per reference pixel (the window's scale)
  uint64_t backEpoch_ = 0;
  // This frame's damage, in the pixels of the target it is drawn into (the
  // back picture's, or the window's logical ones, y down), when damaged_;
  // area_ is the one drawn now.
  std::vector<SDL_Rect> damage_;
  bool damaged_ = false;
  const SDL_Rect* area_ = nullptr;
  bool intoBack_ = false;          // this frame is drawn into the back picture
  // The window's own buffer is kept (see redrawsDamage): the window system's
  // calls, and whether the buffer holds the last frame at the window's size.
  bool direct_ = false, directChecked_ = false, windowStale_ = true, presentWhole_ = false;
  int windowW_ = 0, windowH_ = 0;
  uint64_t windowEpoch_ = 0;
  void* (*glxDisplay_)() = nullptr;
  unsigned long (*glxDrawable_)() = nullptr;
  void (*copySubBuffer_)(void*, unsigned long, int, int, int, int) = nullptr;
  bool FindKeptWindowBuffer();
  void PresentDamage();
  bool backStale_ = true;          // the window holds a frame the back picture does not
  bool capture_ = false;
  bool frameStarted_ = false;     // window: the first Clear of a frame clears the letterbox too
  uint64_t id_ = 0;
  std::shared_ptr<bool> alive_;
  std::vector<SDL_Vertex> scratch_;
  // SDL's software triangle filler loses precision on very large triangles
  // (fixed-point overflow shifts their texture), so the offscreen backend
  // cuts geometry into small triangles first, and keeps every triangle's
  // texels on its texture (KeepOnTexture). So does a window with no other
  // renderer than SDL's software one.
  bool subdivide_ = false;
  std::vector<SDL_Vertex> small_;
  std::vector<int> smallIdx_;
  std::vector<uint8_t> bleed_;         // upload copy of a texture that keeps its pixels
  std::vector<uint8_t> shrunk_;        // a picture made smaller for the window
  float uploadScale_ = 1;
  std::vector<Texture2D*> pending_;    // textures of a list that make their pixels first
  SDL_Texture* current_ = nullptr;     // the target drawn into now
  int currentHeight_ = 1080;           // its height (y runs up from its bottom)
  float currentScale_ = 1;             // its pixels per reference pixel
  uint64_t targetEpoch_ = 1;
  std::vector<RenderTexture*> realising_;  // render textures being drawn (one inside another)
};

}  // namespace lumo
