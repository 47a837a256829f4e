/*
 * Keeps the one installed backend in a function-local static and ties its callbacks to the frame
 * loop.
 */
#include "engine/platform/Platform.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace lumo {
namespace {

PlatformBackend*& Current() {
  static PlatformBackend* b = nullptr;
  return b;
}

}  // namespace

PlatformBackend::~PlatformBackend() { RemoveHooks(); }

PlatformBackend* PlatformBackend::current() { return Current(); }

void PlatformBackend::InstallHooks(std::function<void()> beginFrame, std::function<void()> render) {
  if (Current() && Current() != this) Log::Warning("platform: a second backend replaces the first");
  // The former backend's hooks go first; otherwise both would render in the same frame.
  if (Current() && Current() != this) Current()->RemoveHooks();
  Current() = this;
  EventSystem::Install();
  ui::InstallRenderStep();
  if (beginFrame) beginHook_ = World::Get().AddHook(FramePhase::BeginFrame, 10, "platform events", std::move(beginFrame));
  renderHook_ = World::Get().AddHook(FramePhase::Render, 0, "render", std::move(render));
}

// Runs twice for a HeadlessBackend, from its own destructor and from the base's: the ids zeroed
// here make the second run harmless. A backend already replaced leaves its successor installed.
void PlatformBackend::RemoveHooks() {
  if (beginHook_) World::Get().RemoveHook(beginHook_);
  if (renderHook_) World::Get().RemoveHook(renderHook_);
  beginHook_ = renderHook_ = 0;
  if (Current() == this) Current() = nullptr;
}

bool Screenshot(const std::string& pngPath) {
  if (PlatformBackend* b = PlatformBackend::current()) return b->Screenshot(pngPath);
  // Installed only for this call; its destructor takes the hooks out again.
  auto h = HeadlessBackend::Create();
  return h->Screenshot(pngPath);
}

}  // namespace lumo
