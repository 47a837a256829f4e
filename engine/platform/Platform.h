#pragma once
// Platform backends: they plug the window (or no window), input, drawing and
// screenshots into the frame loop.
//
//   DesktopBackend   SDL window, 1920 x 1080 reference frame scaled and
//                    letterboxed to the window, SDL events fed to Input,
//                    drawing with SDL_RenderGeometry, vsync, full screen and
//                    keep-awake from Screen. A frame is drawn and presented
//                    only when it differs from the one on screen (see
//                    RenderSystem::lastFrameDrawn), or when the window was
//                    exposed or resized; a screenshot draws the frame again
//                    at 1920 x 1080. On X11, the very first frame is drawn
//                    on the CPU (SoftwareFrame) and put into the window while
//                    its GL renderer is still being made.
//   HeadlessBackend  no window and no video subsystem; the render pass runs
//                    (collecting, culling, sorting, meshes) into a backend that
//                    draws nothing. Screenshots render the current scene once
//                    with SDL's software renderer into an offscreen 1920 x 1080
//                    surface: the same drawing code as the desktop, real pixels.
//
// Both install the event system (pointer events before Update) and the render
// pass (in the Render phase). One backend is installed at a time.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/render/RenderBackend.h"

struct SDL_Window;

namespace lumo {

class SdlRenderBackend;

class PlatformBackend {
 public:
  virtual ~PlatformBackend();
  // Writes the current frame (1920 x 1080) as PNG. False (logged) on failure.
  virtual bool Screenshot(const std::string& pngPath) = 0;
  virtual bool headless() const = 0;
  virtual RenderBackend& renderer() = 0;
  static PlatformBackend* current();

 protected:
  void InstallHooks(std::function<void()> beginFrame, std::function<void()> render);
  void RemoveHooks();
  int beginHook_ = 0, renderHook_ = 0;
};

class HeadlessBackend final : public PlatformBackend {
 public:
  static std::unique_ptr<HeadlessBackend> Create();
  ~HeadlessBackend() override;
  bool Screenshot(const std::string& pngPath) override;
  bool headless() const override { return true; }
  RenderBackend& renderer() override { return null_; }
  // Renders the scene as it stands into `out` (1920 x 1080) with the software renderer.
  bool RenderPixels(Texture2D& out);

 private:
  HeadlessBackend() = default;
  NullRenderBackend null_;
  std::unique_ptr<SdlRenderBackend> offscreen_;
};

struct DesktopOptions {
  int width = 1280, height = 720;  // window size; the frame is always 1920 x 1080
  bool hidden = false;
  bool vsync = true;
  bool fullScreen = false;
  std::string title = "عالم لومو";
};

class DesktopBackend final : public PlatformBackend {
 public:
  // Null (logged) when no display can be opened.
  // A window PrepareEarly is opening with the same options is taken up when
  // first needed (the first frame to show, or a call that needs the window);
  // should it fail then, the app goes on without a window.
  static std::unique_ptr<DesktopBackend> Create(const DesktopOptions& options = {});
  // Call first thing in main, before any other thread starts: loads the
  // OpenGL libraries on a thread of their own while the rest of the start-up
  // goes on (linking a software GL driver takes a good part of the time to
  // the first frame), and spares the X input method its Compose table. Does
  // nothing on a second call; Create works the same with or without it.
  // With the options of the window the app will ask for, it also opens that
  // window ahead (see Create).
  static void PrepareEarly(const DesktopOptions& options = {});
  ~DesktopBackend() override;
  bool Screenshot(const std::string& pngPath) override;
  bool headless() const override { return false; }
  RenderBackend& renderer() override;
  SdlRenderBackend& sdl();
  SDL_Window* window();

  // Runs frames at the display's pace until the app quits.
  void Run();
  // Reads pending SDL events into Input (the BeginFrame hook calls it).
  void PumpEvents();
  // True once the window and its renderer are there (a window opened ahead
  // is taken up by the first call after it is done).
  bool Ready();
  // When the app's first frame was shown ahead of the renderer (drawn on the
  // CPU while the renderer was being made); nullopt when it was not.
  static std::optional<std::chrono::steady_clock::time_point> firstFrameShownAhead();

 private:
  struct Opened;
  struct Early;
  DesktopBackend() = default;
  static void Open(const DesktopOptions& options, Opened& out, Early* early = nullptr);
  // The first frame, drawn in software and put into the window opened ahead
  // while its renderer is still being made; once.
  void DrawAhead();
  static std::unique_ptr<Early>& Pending();
  // What was opened becomes this backend's (closed with it).
  void Keep(Opened&& opened);
  // Keeps it and says which window and renderer it is; false (logged) when
  // it has no renderer.
  bool Adopt(Opened&& opened);
  // Waits for the window opened ahead and takes it up; false without one.
  bool TakeUpWindow();
  void ApplyScreenSettings();
  DesktopOptions options_;
  std::unique_ptr<Early> early_;
  bool screenSettingsDue_ = false;
  bool drawnAhead_ = false;
  int windowedW_ = 0, windowedH_ = 0;  // the window's size before it was made full screen
  SDL_Window* window_ = nullptr;
  std::unique_ptr<SdlRenderBackend> sdl_;
  NullRenderBackend none_;  // no window could be opened
  bool sdlStarted_ = false;
};

// Where the driver taps an object: the centre of an interface object's
// rectangle, or of a world object's collider (through the bounds provider) or
// renderer bounds, in reference pixels with the origin at the lower-left.
// Nullopt for inactive objects and points off screen.
std::optional<Vec2> ScreenPointOf(GameObject* go);
// The physics module can give world bounds of an object's colliders.
void SetColliderBoundsProvider(std::function<std::optional<Rect>(GameObject*)> provider);
// Screenshot through the installed backend; without one, a headless render.
bool Screenshot(const std::string& pngPath);

}  // namespace lumo
