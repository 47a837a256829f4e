// The first frame, drawn on the CPU and put into the X11 window opened ahead
// while its GL renderer is still being made.
#include <chrono>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DesktopParts.h"
#include "engine/platform/X11Picture.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SoftwareFrame.h"

namespace lumo {
namespace {

// When the first frame was put into the window ahead of its renderer.
std::optional<std::chrono::steady_clock::time_point>& ShownAheadAt() {
  static std::optional<std::chrono::steady_clock::time_point> at;
  return at;
}

}  // namespace

void DesktopBackend::DrawAhead() {
  if (drawnAhead_ || !early_ || options_.hidden) return;
  drawnAhead_ = true;
  // Drawn at the size asked for while the window is still being made, and
  // again should the window have come out another size.
  SoftwareFrame software;
  RenderSystem::Get().Render(software);
  std::vector<uint8_t> frame;
  if (!software.Draw(frame, options_.width, options_.height, 8)) {
    Log::Info("desktop: the first frame waits for the renderer: it shows a render texture");
    return;
  }
  const uint32_t id = early_->WaitForWindow();
  if (!id) return;  // not an X11 window: the renderer shows the first frame
  // Put even when the renderer was made meanwhile: its first frame takes
  // longer than the put (with a software GL, uploads and shader compiles
  // come to about 20 ms).
  x11::WindowPicture window(id);
  if (window.ok() && (window.width() != options_.width || window.height() != options_.height))
    software.Draw(frame, window.width(), window.height(), 8);
  if (window.ok() && window.Put(frame)) {
    ShownAheadAt() = std::chrono::steady_clock::now();
    Log::Info("desktop: the first frame is shown, drawn on the CPU, while the renderer is made");
  } else {
    Log::Info("desktop: the first frame waits for the renderer: " + window.why());
  }
}

std::optional<std::chrono::steady_clock::time_point> DesktopBackend::firstFrameShownAhead() { return ShownAheadAt(); }

}  // namespace lumo
