// The desktop window: made (or taken up from the window opened ahead), its
// screen settings, its events fed to Input, the frame loop and screenshots.
#include <algorithm>
#include <map>

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/DesktopParts.h"
#include "engine/platform/PngFile.h"
#include "engine/render/RenderSystem.h"

namespace lumo {
namespace {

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

bool SameWindow(const DesktopOptions& a, const DesktopOptions& b) {
  return a.width == b.width && a.height == b.height && a.hidden == b.hidden && a.vsync == b.vsync &&
         a.fullScreen == b.fullScreen && a.title == b.title;
}

}  // namespace

std::unique_ptr<DesktopBackend> DesktopBackend::Create(const DesktopOptions& o) {
  std::unique_ptr<DesktopBackend> b(new DesktopBackend());
  b->options_ = o;
  b->windowedW_ = o.width;  // what leaving full screen comes back to
  b->windowedH_ = o.height;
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
  int width = options_.width, height = options_.height;
  if (window_) SDL_GetWindowSize(window_, &width, &height);  // fitted to the screen it opened on
  Log::Info(std::string("desktop: window ") + std::to_string(width) + "x" + std::to_string(height) + ", renderer " +
            sdl_->rendererName());
  if (options_.fullScreen) Screen::SetFullScreen(true);
  return true;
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
  if (wantFull != isFull) {
    // The X window itself is made the screen's size (or the size it had):
    // without a window manager, SDL would only believe it is, and draw a
    // screen-sized frame into the small window.
    SDL_Rect screen;
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    if (wantFull) SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
    if (wantFull && SDL_GetDisplayBounds(display, &screen) == 0) {
      SDL_SetWindowPosition(window_, screen.x, screen.y);
      SDL_SetWindowSize(window_, screen.w, screen.h);
    }
    SDL_SetWindowFullscreen(window_, wantFull ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!wantFull && windowedW_ > 0) {
      SDL_SetWindowSize(window_, windowedW_, windowedH_);
      SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display));
    }
  }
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

}  // namespace lumo
