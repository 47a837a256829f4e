#include "engine/platform/Platform.h"

#include <SDL.h>
#include <dlfcn.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/X11Picture.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SoftwareFrame.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace lumo {
namespace {

PlatformBackend*& Current() {
  static PlatformBackend* b = nullptr;
  return b;
}

// When the first frame was put into the window ahead of its renderer.
std::optional<std::chrono::steady_clock::time_point>& ShownAheadAt() {
  static std::optional<std::chrono::steady_clock::time_point> at;
  return at;
}

std::function<std::optional<Rect>(GameObject*)>& BoundsProvider() {
  static std::function<std::optional<Rect>(GameObject*)> p;
  return p;
}

bool WritePng(const Texture2D& frame, const std::string& path) {
  std::vector<uint8_t> png = frame.EncodeToPNG();
  if (png.empty()) {
    Log::Error("screenshot: PNG encoding failed for " + path);
    return false;
  }
  std::string err;
  if (!WriteFileAtomic(path, png, &err)) {
    Log::Error("screenshot: cannot write " + path + ": " + err);
    return false;
  }
  Log::Info("screenshot: " + path);
  return true;
}

KeyCode KeyOf(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Escape;  // the device back key
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    default: break;
  }
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  return KeyCode::None;
}

}  // namespace

// ---------------------------------------------------------------------------

PlatformBackend::~PlatformBackend() { RemoveHooks(); }

PlatformBackend* PlatformBackend::current() { return Current(); }

void PlatformBackend::InstallHooks(std::function<void()> beginFrame, std::function<void()> render) {
  if (Current() && Current() != this) Log::Warning("platform: a second backend replaces the first");
  if (Current() && Current() != this) Current()->RemoveHooks();
  Current() = this;
  EventSystem::Install();
  ui::InstallRenderStep();
  if (beginFrame) beginHook_ = World::Get().AddHook(FramePhase::BeginFrame, 10, "platform events", std::move(beginFrame));
  renderHook_ = World::Get().AddHook(FramePhase::Render, 0, "render", std::move(render));
}

void PlatformBackend::RemoveHooks() {
  if (beginHook_) World::Get().RemoveHook(beginHook_);
  if (renderHook_) World::Get().RemoveHook(renderHook_);
  beginHook_ = renderHook_ = 0;
  if (Current() == this) Current() = nullptr;
}

// ---------------------------------------------------------------------------
// Headless

std::unique_ptr<HeadlessBackend> HeadlessBackend::Create() {
  std::unique_ptr<HeadlessBackend> b(new HeadlessBackend());
  HeadlessBackend* raw = b.get();
  b->InstallHooks(nullptr, [raw] { RenderSystem::Get().Render(raw->null_); });
  return b;
}

HeadlessBackend::~HeadlessBackend() { RemoveHooks(); }

bool HeadlessBackend::RenderPixels(Texture2D& out) {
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

// ---------------------------------------------------------------------------
// Desktop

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
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  // The window is made for OpenGL ES 2 from the start, as the renderer will
  // want it: SDL would otherwise close it and open another when the renderer
  // is made, and a frame put into it ahead would be lost with it. Where no
  // OpenGL can be loaded, or another renderer is asked for, a plain window.
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (!driver || std::strcmp(driver, "opengles2") == 0) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    w.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, o.width),
                                std::max(1, o.height), flags | SDL_WINDOW_OPENGL);
    if (!w.window) SDL_GL_ResetAttributes();
  }
  if (!w.window)
    w.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, o.width),
                                std::max(1, o.height), flags);
  if (!w.window) {
    w.error = std::string("desktop: cannot open a window: ") + SDL_GetError();
    tell(0);
    return;
  }
  tell(o.hidden ? 0 : x11::WindowOf(w.window));
  w.sdl = SdlRenderBackend::ForWindow(w.window, o.vsync, &w.error);
}

namespace {
bool SameWindow(const DesktopOptions& a, const DesktopOptions& b) {
  return a.width == b.width && a.height == b.height && a.hidden == b.hidden && a.vsync == b.vsync && a.title == b.title;
}
}  // namespace

std::unique_ptr<DesktopBackend> DesktopBackend::Create(const DesktopOptions& o) {
  std::unique_ptr<DesktopBackend> b(new DesktopBackend());
  b->options_ = o;
  if (Pending() && SameWindow(Pending()->options, o)) {
    // Being opened: taken up when first needed (the first frame to show).
    b->early_ = std::move(Pending());
  } else {
    if (Pending()) {
      Log::Warning("desktop: the window opened ahead is not the one asked for; opening another");
      std::unique_ptr<DesktopBackend> other(new DesktopBackend());
      other->early_ = std::move(Pending());
      other.reset();  // closes it
    }
    Opened w;
    Open(o, w);
    if (!b->Adopt(std::move(w))) return nullptr;
  }
  DesktopBackend* raw = b.get();
  Screen::SetListener([raw] { raw->ApplyScreenSettings(); });
  raw->ApplyScreenSettings();
  b->InstallHooks([raw] {
                    // The window still being opened has no events yet.
                    if (raw->early_ && !raw->early_->done.load(std::memory_order_acquire)) return;
                    if (!raw->Ready()) return;
                    raw->PumpEvents();
                  },
                  [raw] {
                    // Before the first scene is there (the very first frame)
                    // there is nothing to show: the new window stays as it is.
                    const bool nothing = World::Get().objects().empty();
                    // The first frame's own work (layout, labels, pictures)
                    // is done while the window's renderer is still being made.
                    // On X11 it is then drawn on the CPU and shown at once.
                    if (!nothing && raw->early_ && !raw->early_->done.load(std::memory_order_acquire)) {
                      RenderSystem::Get().PrepareFrame();
                      raw->DrawAhead();
                    }
                    // The window opened ahead is taken up by the second frame
                    // at the latest: the sound device opens after it, and SDL
                    // must not start two of its parts at once.
                    if (nothing && (!raw->early_ || Time::frameCount < 2)) return;
                    if (!raw->Ready() || nothing) return;
                    // Unchanged frames are neither drawn nor shown again: an
                    // idle screen costs no drawing at all.
                    RenderSystem::Get().Render(*raw->sdl_);
                    if (RenderSystem::Get().lastFrameDrawn()) raw->sdl_->Present();
                  });
  return b;
}

void DesktopBackend::Keep(Opened&& w) {
  sdlStarted_ = w.videoStarted;
  window_ = w.window;
  sdl_ = std::move(w.sdl);
}

bool DesktopBackend::Adopt(Opened&& w) {
  const std::string error = w.error;
  Keep(std::move(w));
  if (!sdl_) {
    Log::Error(error);
    return false;
  }
  // A renderer made on the opening thread is released there; SDL makes it
  // current here when it first draws.
  Log::Info(std::string("desktop: window ") + std::to_string(options_.width) + "x" + std::to_string(options_.height) +
            ", renderer " + sdl_->rendererName());
  if (options_.fullScreen) Screen::SetFullScreen(true);
  return true;
}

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

DesktopBackend::~DesktopBackend() {
  RemoveHooks();
  Screen::SetListener(nullptr);
  if (early_) {
    if (early_->thread.joinable()) early_->thread.join();
    Keep(std::move(early_->opened));
    early_.reset();
  }
  sdl_.reset();
  if (window_) SDL_DestroyWindow(window_);
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

RenderBackend& DesktopBackend::renderer() {
  if (!Ready()) return none_;
  return *sdl_;
}

SdlRenderBackend& DesktopBackend::sdl() {
  Ready();
  return *sdl_;
}

SDL_Window* DesktopBackend::window() {
  Ready();
  return window_;
}

void DesktopBackend::ApplyScreenSettings() {
  // Applied once the window opened ahead is taken up.
  if (early_) {
    screenSettingsDue_ = true;
    return;
  }
  screenSettingsDue_ = false;
  if (!window_) return;
  const bool wantFull = Screen::fullScreen();
  const bool isFull = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (wantFull != isFull) SDL_SetWindowFullscreen(window_, wantFull ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  if (Screen::sleepTimeout() == Screen::NeverSleep)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

void DesktopBackend::PumpEvents() {
  static std::map<SDL_FingerID, int> fingers;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: Application::Quit(); break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        // What the render textures held is gone: they are drawn again from their recipes.
        sdl_->TargetsLost();
        RenderSystem::Get().RequestRedraw();
        break;
      case SDL_WINDOWEVENT:
        // The window's contents are gone or the wrong size: draw the frame
        // again even though nothing in it changed.
        switch (e.window.event) {
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_RESIZED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_DISPLAY_CHANGED: RenderSystem::Get().RequestRedraw(); break;
          default: break;
        }
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Application::ReportFocus(true);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Application::ReportFocus(false);
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) Application::ReportPause(true);
        if (e.window.event == SDL_WINDOWEVENT_RESTORED) Application::ReportPause(false);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        Input::FeedPointerMove(SdlRenderBackend::EventToReference(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
        Input::FeedPointerMove(SdlRenderBackend::EventToReference(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        Input::FeedPointerButton(b, e.type == SDL_MOUSEBUTTONDOWN);
        break;
      }
      case SDL_MOUSEWHEEL:
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        Input::FeedScroll({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        const Vec2 p = SdlRenderBackend::TouchToReference(e.tfinger.x, e.tfinger.y);
        int id;
        if (auto it = fingers.find(e.tfinger.fingerId); it != fingers.end()) {
          id = it->second;
        } else {
          id = 0;
          for (bool taken = true; taken; ++id) {
            taken = false;
            for (auto& [k, v] : fingers)
              if (v == id) taken = true;
            if (!taken) break;
          }
          fingers[e.tfinger.fingerId] = id;
        }
        TouchPhase ph = e.type == SDL_FINGERDOWN ? TouchPhase::Began : e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved;
        Input::FeedTouch(id, ph, p);
        if (ph == TouchPhase::Ended) fingers.erase(e.tfinger.fingerId);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        if (e.key.repeat) break;
        KeyCode k = KeyOf(e.key.keysym.sym);
        if (k != KeyCode::None) Input::FeedKey(k, e.type == SDL_KEYDOWN);
        break;
      }
      default: break;
    }
  }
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

void DesktopBackend::Run() {
  Uint64 last = SDL_GetPerformanceCounter();
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  while (!Application::quitRequested()) {
    Uint64 now = SDL_GetPerformanceCounter();
    float dt = static_cast<float>((now - last) / freq);
    last = now;
    World::Get().Frame(dt);
    // Without vsync, keep to about 60 frames a second.
    double spent = (SDL_GetPerformanceCounter() - now) / freq;
    if (spent < 1.0 / 60) SDL_Delay(static_cast<Uint32>((1.0 / 60 - spent) * 1000));
  }
}

bool DesktopBackend::Screenshot(const std::string& pngPath) {
  if (!Ready()) return false;
  // The window holds the frame at its own size: draw it again at 1920 x 1080.
  Texture2D frame(Screen::kReferenceWidth, Screen::kReferenceHeight);
  if (!sdl_->BeginCapture()) return false;
  RenderSystem::Get().Render(*sdl_);
  const bool ok = sdl_->ReadPixels(frame);
  sdl_->EndCapture();
  return ok && WritePng(frame, pngPath);
}

// ---------------------------------------------------------------------------

void SetColliderBoundsProvider(std::function<std::optional<Rect>(GameObject*)> provider) {
  BoundsProvider() = std::move(provider);
}

std::optional<Vec2> ScreenPointOf(GameObject* go) {
  if (!go || !go->alive() || go->destroyed() || !go->activeInHierarchy()) return std::nullopt;
  std::optional<Vec2> p;
  auto* rt = go->GetComponent<RectTransform>();
  Canvas* canvas = rt ? go->GetComponentInParent<Canvas>() : nullptr;
  if (rt && canvas) {
    ui::UpdateLayout();
    Vec3 c[4];
    rt->GetWorldCorners(c);
    Vec3 mid = (c[0] + c[1] + c[2] + c[3]) * 0.25f;
    p = canvas->WorldToScreen(mid);
  } else {
    Camera* cam = Camera::main();
    if (!cam) return std::nullopt;
    std::optional<Rect> b;
    if (BoundsProvider()) b = BoundsProvider()(go);
    if (!b) {
      Renderer* r = go->GetComponent<Renderer>();
      if (!r) r = go->GetComponentInChildren<Renderer>();
      if (r) b = r->bounds();
    }
    Vec3 center = b ? Vec3(b->center().x, b->center().y, 0) : go->transform()->position();
    p = cam->WorldToScreenPoint(center).xy();
  }
  if (p->x < 0 || p->y < 0 || p->x > Screen::kReferenceWidth || p->y > Screen::kReferenceHeight) return std::nullopt;
  return p;
}

bool Screenshot(const std::string& pngPath) {
  if (PlatformBackend* b = PlatformBackend::current()) return b->Screenshot(pngPath);
  auto h = HeadlessBackend::Create();
  return h->Screenshot(pngPath);
}

}  // namespace lumo
