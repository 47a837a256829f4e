/*
 * Each frame's render pass goes to a null backend; real pixels come from a second, software
 * renderer that is made on the first request and reused.
 */
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PngFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"

namespace lumo {

std::unique_ptr<HeadlessBackend> HeadlessBackend::Create() {
  std::unique_ptr<HeadlessBackend> b(new HeadlessBackend());
  HeadlessBackend* raw = b.get();
  // The hook holds a bare pointer to this backend, so the destructor removes it before null_ is
  // destroyed.
  b->InstallHooks(nullptr, [raw] { RenderSystem::Get().Render(raw->null_); });
  return b;
}

HeadlessBackend::~HeadlessBackend() { RemoveHooks(); }

bool HeadlessBackend::RenderPixels(Texture2D& out) {
  // A failed creation leaves offscreen_ null, so the next call tries again.
  if (!offscreen_) offscreen_ = SdlRenderBackend::Offscreen();
  if (!offscreen_) return false;
  RenderSystem::Get().Render(*offscreen_);
  return offscreen_->ReadPixels(out);
}

bool HeadlessBackend::Screenshot(const std::string& pngPath) {
  Texture2D frame(Screen::kReferenceWidth, Screen::kReferenceHeight);
  if (!RenderPixels(frame)) {
    Log::Error("screenshot: the offscreen renderer is not available");
    return false;
  }
  return WritePng(frame, pngPath);
}

}  // namespace lumo
