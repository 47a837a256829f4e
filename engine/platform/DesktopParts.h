#pragma once
// The parts of DesktopBackend shared by its files: what Open makes, and the
// window PrepareEarly opens ahead.
#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/platform/Platform.h"
#include "engine/render/SdlRenderBackend.h"

namespace lumo {

// SDL's video, the window and its renderer, as opened (on the main thread,
// or ahead on a thread of their own).
struct DesktopBackend::Opened {
  bool videoStarted = false;
  SDL_Window* window = nullptr;
  std::unique_ptr<SdlRenderBackend> sdl;
  std::string error;
};

// The window PrepareEarly opens while the engine starts, until a Create takes it.
struct DesktopBackend::Early {
  DesktopOptions options;
  std::thread thread;
  std::atomic<bool> done{false};
  Opened opened;
  // The window as soon as it is shown, before its renderer: its X11 id (0
  // when it is not an X11 window, or none could be opened).
  std::mutex mutex;
  std::condition_variable known;
  bool windowKnown = false;
  uint32_t x11Window = 0;
  void WindowKnown(uint32_t x11) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      windowKnown = true;
      x11Window = x11;
    }
    known.notify_all();
  }
  uint32_t WaitForWindow() {
    std::unique_lock<std::mutex> lock(mutex);
    known.wait(lock, [this] { return windowKnown; });
    return x11Window;
  }
  // Never taken up (the app ended first): its thread is waited for.
  ~Early() {
    if (thread.joinable()) thread.join();
  }
};

}  // namespace lumo
