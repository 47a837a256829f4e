// The window opened ahead: SDL's video, the window and its renderer, opened
// on a thread of their own while the engine starts, and taken up by the first
// frame to show.
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/DesktopParts.h"
#include "engine/platform/X11Picture.h"

namespace lumo {
namespace {

// Where the window opens: the size asked for, made smaller (the same shape)
// where the screen it opens on has less room; full screen, the whole screen
// from the start (without a window manager nobody would make it so later,
// and the frame would be drawn for a screen-sized window into a small one).
struct WindowPlace {
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  int width = 1, height = 1;
  bool fullScreen = false;
  SDL_Rect room{0, 0, 0, 0};  // the screen's usable part; empty when unknown
};

WindowPlace PlaceOnScreen(const DesktopOptions& o) {
  WindowPlace p;
  p.width = std::max(1, o.width);
  p.height = std::max(1, o.height);
  SDL_Rect screen;
  if (SDL_GetDisplayBounds(0, &screen) != 0 || screen.w <= 0 || screen.h <= 0) return p;
  if (o.fullScreen) {
    p = WindowPlace{screen.x, screen.y, screen.w, screen.h, true, screen};
    return p;
  }
  if (SDL_GetDisplayUsableBounds(0, &p.room) != 0 || p.room.w <= 0 || p.room.h <= 0) p.room = screen;
  const double scale = std::min({1.0, static_cast<double>(p.room.w) / p.width, static_cast<double>(p.room.h) / p.height});
  p.width = std::max(1, static_cast<int>(p.width * scale));
  p.height = std::max(1, static_cast<int>(p.height * scale));
  return p;
}

// With the window manager's frame around it, the window and its frame fit
// in the room (the frame is known only once the window is there).
void FitDecorated(SDL_Window* window, const WindowPlace& place) {
  int top = 0, left = 0, bottom = 0, right = 0;
  if (place.room.w <= 0 || SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) return;
  const int roomW = place.room.w - left - right, roomH = place.room.h - top - bottom;
  if (roomW <= 0 || roomH <= 0 || (place.width <= roomW && place.height <= roomH)) return;
  const double scale = std::min(static_cast<double>(roomW) / place.width, static_cast<double>(roomH) / place.height);
  SDL_SetWindowSize(window, std::max(1, static_cast<int>(place.width * scale)),
                    std::max(1, static_cast<int>(place.height * scale)));
  SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

}  // namespace

std::unique_ptr<DesktopBackend::Early>& DesktopBackend::Pending() {
  static std::unique_ptr<Early> e;
  return e;
}

// Logs nothing (the log is the main thread's): says what failed in `error`.
// With `early`, tells it of the window as soon as it is shown.
void DesktopBackend::Open(const DesktopOptions& o, Opened& w, Early* early) {
  auto tell = [early](uint32_t x11) {
    if (early) early->WindowKnown(x11);
  };
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    w.error = std::string("desktop: cannot start the video subsystem: ") + SDL_GetError();
    tell(0);
    return;
  }
  w.videoStarted = true;
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as touches
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  const WindowPlace place = PlaceOnScreen(o);
  if (place.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // The window is made for OpenGL ES 2 from the start, as the renderer will
  // want it: SDL would otherwise close it and open another when the renderer
  // is made, and a frame put into it ahead would be lost with it. Where no
  // OpenGL can be loaded, or another renderer is asked for, a plain window.
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (!driver || std::strcmp(driver, "opengles2") == 0) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    w.window = SDL_CreateWindow(o.title.c_str(), place.x, place.y, place.width, place.height, flags | SDL_WINDOW_OPENGL);
    if (!w.window) SDL_GL_ResetAttributes();
  }
  if (!w.window)
    w.window = SDL_CreateWindow(o.title.c_str(), place.x, place.y, place.width, place.height, flags);
  if (!w.window) {
    w.error = std::string("desktop: cannot open a window: ") + SDL_GetError();
    tell(0);
    return;
  }
  if (!place.fullScreen) FitDecorated(w.window, place);
  tell(o.hidden ? 0 : x11::WindowOf(w.window));
  w.sdl = SdlRenderBackend::ForWindow(w.window, o.vsync, &w.error);
}

bool DesktopBackend::TakeUpWindow() {
  if (!early_) return sdl_ != nullptr;
  if (early_->thread.joinable()) early_->thread.join();
  Opened w = std::move(early_->opened);
  early_.reset();
  if (!Adopt(std::move(w))) {
    Log::Error("No display could be opened; the app runs without a window.");
    return false;
  }
  if (screenSettingsDue_) ApplyScreenSettings();
  return true;
}

bool DesktopBackend::Ready() {
  if (early_) TakeUpWindow();
  return sdl_ != nullptr;
}

void DesktopBackend::PrepareEarly(const DesktopOptions& options) {
  static bool started = false;
  if (started) return;
  started = true;
  // The app takes no typed text, so the X input method SDL opens is never
  // used; left to itself, Xlib's input method parses the locale's whole
  // Compose table first (about 8 ms of the start on a UTF-8 locale). Unless
  // the user named a Compose file, it reads an empty one. (Set here, before
  // any thread of ours runs, since the environment is not thread-safe.)
  setenv("XCOMPOSEFILE", "/dev/null", 0);
  std::thread([] {
    // The libraries SDL and Mesa open, with the flags they open them with, so
    // that their own dlopen finds them loaded and linked. Without a GPU
    // device, Mesa's driver is the software one, which brings LLVM.
    void* gl = dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!gl) return;
    std::error_code ec;
    bool gpu = false;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
      gpu = gpu || e.path().filename().string().rfind("renderD", 0) == 0;
    if (gpu || std::getenv("LIBGL_DRIVERS_PATH")) return;
    Dl_info info{};
    if (void* sym = dlsym(gl, "glXGetProcAddress"); sym && dladdr(sym, &info) && info.dli_fname) {
      const std::string driver =
          std::filesystem::path(info.dli_fname).parent_path().string() + "/dri/swrast_dri.so";
      if (std::filesystem::exists(driver, ec)) dlopen(driver.c_str(), RTLD_NOW | RTLD_GLOBAL);
    }
  }).detach();
  // The window and its renderer open meanwhile on a thread of their own
  // (about half the time to the first frame: the display, the GL context),
  // while the engine starts and the first scene is built; the first frame to
  // show takes them up. The main thread calls no SDL until then.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return;
  auto early = std::make_unique<Early>();
  early->options = options;
  Early* e = early.get();
  e->thread = std::thread([e] {
    Open(e->options, e->opened, e);
    // Released here; SDL makes the context current on the main thread when
    // it first draws there.
    if (e->opened.sdl) SDL_GL_MakeCurrent(e->opened.window, nullptr);
    e->done.store(true, std::memory_order_release);
  });
  Pending() = std::move(early);
}

}  // namespace lumo
