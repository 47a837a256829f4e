// A click made with the mouse in a real window lands on the button drawn
// under it, whatever the window's size: the app's own scenes in a desktop
// window under the virtual display, the pointer moved and pressed through the
// X server (XTest) at the point where the button is drawn, as a user's mouse
// would. The point is worked out here from the window's size alone (the
// 1920 x 1080 frame scaled to fit and centred, with bands where the shapes
// differ), not with the engine's own conversion. Touches and motion are
// checked the same way, through SDL's event queue.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/Bootstrap.h"
#include "app/Scenes.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/X11Picture.h"

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace lumo {
namespace {

struct WindowSize {
  int width, height;
};

void PrintTo(const WindowSize& s, std::ostream* os) { *os << s.width << " x " << s.height; }

std::string Name(const ::testing::TestParamInfo<WindowSize>& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

class ClickTest : public ::testing::TestWithParam<WindowSize> {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under scripts/xvfb-run.sh)";
    display_ = XOpenDisplay(nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!display_ || !XTestQueryExtension(display_, &event, &error, &major, &minor))
      GTEST_SKIP() << "the display has no XTest extension";
    data_ = std::filesystem::temp_directory_path() / ("lumo-click-" + std::to_string(::getpid()) + "-" + Name({GetParam(), 0}));
    std::filesystem::remove_all(data_);
    app::EngineOptions o;
    o.window = true;
    o.width = GetParam().width;
    o.height = GetParam().height;
    o.dataDir = data_.string();
    ASSERT_TRUE(app::Engine::Get().Start(o));
    app::RegisterScenes();
    desktop_ = dynamic_cast<DesktopBackend*>(PlatformBackend::current());
    if (!desktop_) GTEST_SKIP() << "no window could be opened";
  }

  void TearDown() override {
    app::Engine::Get().Stop();
    SceneManager::ClearRegistry();
    if (display_) XCloseDisplay(display_);
    std::error_code ec;
    std::filesystem::remove_all(data_, ec);
  }

  // Runs frames in real time until `done`, for at most `seconds`.
  bool FramesUntil(const std::function<bool()>& done, double seconds = 20) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      World::Get().Frame(1.0f / 60);
      if (done()) return true;
      SDL_Delay(5);
    }
    return done();
  }

  // Where a point of the 1920 x 1080 frame (origin lower-left) is drawn in
  // the window, in window pixels from its top-left corner.
  SDL_FPoint WindowPointOf(Vec2 reference) const {
    const double w = GetParam().width, h = GetParam().height;
    const double scale = std::min(w / 1920, h / 1080);
    const double left = (w - std::round(1920 * scale)) / 2, top = (h - std::round(1080 * scale)) / 2;
    return {static_cast<float>(left + reference.x * scale), static_cast<float>(top + (1080 - reference.y) * scale)};
  }

  // Waits until the named object is shown and the window has drawn it, then
  // clicks its centre with the X server's pointer.
  void ClickOn(const std::string& name) {
    std::optional<Vec2> at;
    ASSERT_TRUE(FramesUntil([&] {
      GameObject* go = GameObject::Find(name);
      at = go ? ScreenPointOf(go) : std::nullopt;
      return at.has_value() && desktop_->Ready();
    })) << name << " was never shown";
    // A few frames more: the scene's entrance has settled and SDL has seen
    // the window mapped.
    const auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
    FramesUntil([&] { return std::chrono::steady_clock::now() >= settle; });
    at = ScreenPointOf(GameObject::Find(name));
    ASSERT_TRUE(at.has_value());
    const SDL_FPoint p = WindowPointOf(*at);
    const Window window = x11::WindowOf(desktop_->window());
    ASSERT_NE(window, 0u) << "not an X11 window";
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), static_cast<int>(std::lround(p.x)),
                          static_cast<int>(std::lround(p.y)), &rootX, &rootY, &child);
    XTestFakeMotionEvent(display_, -1, rootX, rootY, CurrentTime);
    XSync(display_, False);
    // The motion reaches the app first: the pointer stands where the button is.
    const Vec2 expected = *at;
    const float tolerance = 1.5f * 1920.0f / static_cast<float>(GetParam().width) + 1;
    ASSERT_TRUE(FramesUntil([&] {
      const Vec2 m = Input::mousePosition();
      return std::abs(m.x - expected.x) <= tolerance && std::abs(m.y - expected.y) <= tolerance;
    }, 10)) << "the pointer is at " << Input::mousePosition().x << "," << Input::mousePosition().y << ", not at "
            << expected.x << "," << expected.y;
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XSync(display_, False);
  }

  Display* display_ = nullptr;
  std::filesystem::path data_;
  DesktopBackend* desktop_ = nullptr;
};

TEST_P(ClickTest, TheFirstScreensAnswerAClickWhereTheirButtonsAreDrawn) {
  ASSERT_TRUE(app::StartFirstScene("MainMenuAndro"));
  // A first run asks for the privacy policy first; "أوافق" closes it.
  ClickOn("Agree");
  EXPECT_TRUE(FramesUntil([] {
    GameObject* note = GameObject::Find("PrivacyPolicy");
    return !note || !note->activeInHierarchy();
  }, 10)) << "the privacy note is still open after a click on أوافق";
  // "الحروف" opens the letter browser.
  ClickOn("Letters");
  EXPECT_TRUE(FramesUntil([] { return SceneManager::GetActiveScene().name == "Hourouf"; }, 10))
      << "still on " << SceneManager::GetActiveScene().name << " after a click on الحروف";
}

TEST_P(ClickTest, ATouchIsTakenWhereItIsMadeInTheWindow) {
  ASSERT_TRUE(app::StartFirstScene("MainMenuAndro"));
  ASSERT_TRUE(FramesUntil([&] { return desktop_->Ready() && GameObject::Find("Letters"); }));
  // A finger at a quarter of the window's width and two thirds of its
  // height, queued as the touch driver would: SDL's renderer moves it into
  // the frame as it is queued, and the app reads it from there.
  const float fx = 0.25f, fy = 2.0f / 3;
  SDL_Event e{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = 7;
  e.tfinger.x = fx;
  e.tfinger.y = fy;
  e.tfinger.pressure = 1;
  e.tfinger.windowID = SDL_GetWindowID(desktop_->window());
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  // The point of the frame under the finger: inverse of WindowPointOf.
  const double w = GetParam().width, h = GetParam().height;
  const double scale = std::min(w / 1920, h / 1080);
  const double left = (w - std::round(1920 * scale)) / 2, top = (h - std::round(1080 * scale)) / 2;
  const Vec2 expected{static_cast<float>((fx * w - left) / scale), static_cast<float>(1080 - (fy * h - top) / scale)};
  const float tolerance = 2.0f * 1920.0f / static_cast<float>(GetParam().width) + 1;
  EXPECT_TRUE(FramesUntil([&] {
    const Vec2 m = Input::mousePosition();
    return std::abs(m.x - expected.x) <= tolerance && std::abs(m.y - expected.y) <= tolerance;
  }, 10)) << "the touch is taken at " << Input::mousePosition().x << "," << Input::mousePosition().y << ", not at "
          << expected.x << "," << expected.y;
}

// The default window, a laptop's 16:10 screen (bands above and below), a
// square one (wide bands), a small 4:3 one, and the frame's own size.
INSTANTIATE_TEST_SUITE_P(Windows, ClickTest,
                         ::testing::Values(WindowSize{1280, 720}, WindowSize{1280, 800}, WindowSize{900, 900},
                                           WindowSize{800, 600}, WindowSize{1920, 1080}),
                         Name);

}  // namespace
}  // namespace lumo
