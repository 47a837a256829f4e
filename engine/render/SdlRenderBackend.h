#pragma once
// The SDL2 backend: every frame is drawn with SDL_RenderGeometry into a
// 1920 x 1080 target texture. A window backend then copies that target,
// letterboxed, to the window; an offscreen backend renders with SDL's software
// renderer into a surface (no display needed). Screenshots read the target, so
// they are always the reference size whatever the window size.
#include <SDL.h>

#include <memory>

#include "engine/render/RenderBackend.h"

namespace lumo {

class SdlRenderBackend final : public RenderBackend {
 public:
  // Renders for `window` with the given SDL_RENDERER_* flags. Null on failure (logged).
  static std::unique_ptr<SdlRenderBackend> ForWindow(SDL_Window* window, bool vsync);
  // Software rendering into a 1920 x 1080 surface; needs no video subsystem.
  static std::unique_ptr<SdlRenderBackend> Offscreen();
  ~SdlRenderBackend() override;

  void Clear(Color color) override;
  void Submit(const DrawList& list) override;
  bool ReadPixels(Texture2D& out) override;
  void Present() override;
  bool drawsPixels() const override { return true; }
  // A window's frame lives on in its 1920 x 1080 target between presents.
  bool keepsUnchangedFrames() const override { return window_ != nullptr; }

  // Letterbox colour around the 16:9 picture in the window.
  Color letterboxColor = Color::black();
  // Where the reference frame lands in the window's pixels (for input mapping).
  SDL_Rect viewport() const;
  SDL_Renderer* renderer() const { return renderer_; }
  const char* rendererName() const;

 private:
  SdlRenderBackend() = default;
  bool Init();
  SDL_Texture* TextureFor(Texture2D* tex);
  void SetClip(const std::optional<Rect>& clip);

  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // offscreen only
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* target_ = nullptr;
  uint64_t id_ = 0;
  std::shared_ptr<bool> alive_;
  std::vector<SDL_Vertex> scratch_;
  // SDL's software triangle filler loses precision on very large triangles
  // (fixed-point overflow shifts their texture), so the offscreen backend
  // cuts geometry into small triangles first.
  bool subdivide_ = false;
  std::vector<SDL_Vertex> small_;
  std::vector<int> smallIdx_;
  std::vector<uint8_t> bleed_;         // upload copy of a texture that keeps its pixels
  std::vector<Texture2D*> pending_;    // textures of a list that make their pixels first
};

}  // namespace lumo
