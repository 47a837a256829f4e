// lumo: the desktop app. Opens the window and runs the frame loop in real time
// against the servers of engine/core/Settings.h.
#include <SDL.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "app/Bootstrap.h"
#include "app/Scenes.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/RasterCache.h"
#include "engine/render/RenderSystem.h"

namespace {

// Milliseconds since launch: from LUMO_LAUNCH_NS (set by the measuring
// script just before it starts the app), else from the process's start time.
double MillisecondsSinceLaunch() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  const double nowNs = ts.tv_sec * 1e9 + ts.tv_nsec;
  if (const char* launched = std::getenv("LUMO_LAUNCH_NS")) return (nowNs - std::atof(launched)) / 1e6;
  // /proc/self/stat field 22: clock ticks from boot to the start.
  std::ifstream stat("/proc/self/stat");
  std::string line;
  std::getline(stat, line);
  std::istringstream rest(line.substr(line.rfind(')') + 2));
  std::string field;
  for (int i = 3; i <= 22 && rest >> field; ++i) {
  }
  timespec boot{};
  clock_gettime(CLOCK_BOOTTIME, &boot);
  const double sinceBootNs = boot.tv_sec * 1e9 + boot.tv_nsec;
  return (sinceBootNs - std::atof(field.c_str()) * 1e9 / sysconf(_SC_CLK_TCK)) / 1e6;
}

// When the first frame reached the screen: now, or earlier when it was shown
// ahead of the renderer.
double MillisecondsToFirstShown() {
  const double now = MillisecondsSinceLaunch();
  const auto ahead = lumo::DesktopBackend::firstFrameShownAhead();
  if (!ahead) return now;
  return now - std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - *ahead).count();
}

double PeakMiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);  // every thread of the process
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

void MeasureStartup(const std::string& drawnScene, bool& splashDrawn, int& menuFrames) {
  using namespace lumo;
  if (!splashDrawn && drawnScene == "Splash") {
    splashDrawn = true;
    std::cout << "first splash frame: " << MillisecondsToFirstShown() << " ms after launch" << std::endl;
  }
  if (drawnScene == "MainMenuAndro" && ++menuFrames == 30) {
    std::cout << "peak memory with the main menu shown: " << PeakMiB() << " MiB" << std::endl;
    Application::Quit();
  }
}

// --measure SECONDS: runs that long in real time, then prints the first
// frame the window showed with a scene in it, the peak memory, and the CPU
// the whole process used over the last five seconds, and quits.
struct Measure {
  double seconds = 0;
  bool firstShown = false;
  double firstMs = -1;
  std::string firstScene;
  double idleFrom = -1, cpuAtIdle = 0;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

  void AfterFrame(const std::string& scene) {
    using namespace lumo;
    if (!firstShown && !scene.empty() && RenderSystem::Get().lastFrameDrawn()) {
      firstShown = true;
      firstMs = MillisecondsToFirstShown();
      firstScene = scene;
    }
    const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (idleFrom < 0 && t >= seconds - 5) {
      idleFrom = t;
      cpuAtIdle = CpuSeconds();
    }
    if (t < seconds) return;
    const double span = t - idleFrom;
    std::cout << "first frame: " << firstMs << " ms after launch (" << firstScene << ")\n"
              << "peak memory: " << PeakMiB() << " MiB\n"
              << "idle CPU: " << (span > 0 ? (CpuSeconds() - cpuAtIdle) / span : 0) << " cores over the last "
              << span << " s (" << SceneManager::GetActiveScene().name << ", "
              << RenderSystem::Get().framesDrawn() << " frames drawn, " << RenderSystem::Get().framesKept()
              << " kept)" << std::endl;
    Application::Quit();
  }
};

}  // namespace

int main(int argc, char** argv) {
  using namespace lumo;
  // Pictures and pixel bands of more than 256 KiB are mapped on their own and
  // go back to the system when freed. glibc otherwise raises its threshold to
  // the largest block freed so far, and every later picture of a scene is
  // carved from a heap that does not shrink (5-12 MB more at the main menu).
  mallopt(M_MMAP_THRESHOLD, 256 << 10);
  app::EngineOptions options;
  options.window = true;
  options.audio = true;
  std::string start;
  bool measure = false;
  Measure figures;
  std::ofstream frameLog;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--version") {
      std::cout << Application::version() << std::endl;
      return 0;
    } else if (a == "--measure-startup") {
      measure = true;
    } else if (a == "--measure" && i + 1 < argc) {
      figures.seconds = std::max(1.0, std::atof(argv[++i]));
    } else if (a == "--frame-log" && i + 1 < argc) {
      frameLog.open(argv[++i]);
      if (!frameLog) {
        std::cerr << "lumo: cannot write " << argv[i] << "\n";
        return 2;
      }
    } else if (a == "--list-scenes") {
      app::RegisterScenes();
      for (int k = 0; k < SceneManager::sceneCountInBuildSettings(); ++k)
        std::cout << SceneManager::NameOfBuildIndex(k) << "\n";
      return 0;
    } else if (a == "--fullscreen") {
      options.fullscreen = true;
    } else if (a == "--window" && i + 1 < argc) {
      int w = 0, h = 0;
      char x = 0;
      std::istringstream size(argv[++i]);
      if (!(size >> w >> x >> h) || x != 'x' || w < 160 || h < 90 || w > 16384 || h > 16384) {
        std::cerr << "lumo: --window takes WIDTHxHEIGHT, e.g. 1280x720\n";
        return 2;
      }
      options.width = w;
      options.height = h;
    } else if (a == "--start" && i + 1 < argc) {
      start = argv[++i];
    } else if (a == "--data-dir" && i + 1 < argc) {
      options.dataDir = argv[++i];
    } else if (a == "--help" || a == "-h") {
      std::cout << "usage: lumo [--fullscreen] [--window WxH] [--start SCENE] [--data-dir DIR] [--version]\n"
                   "  --fullscreen       fill the screen\n"
                   "  --window WxH       the window's size in pixels (default 1280x720)\n"
                   "  --start SCENE      open SCENE first instead of the splash\n"
                   "  --data-dir DIR     keep preferences, the log and saved drawings in DIR\n"
                   "  --measure-startup  print the time to the first splash frame and the peak\n"
                   "                     memory once the main menu is shown, then quit\n"
                   "  --measure SECONDS  run SECONDS, then print the first frame shown, the peak\n"
                   "                     memory and the CPU of the last 5 s, and quit\n"
                   "  --frame-log FILE   write a line for every frame: when it began (ms of the\n"
                   "                     wall clock), its time in ms (the frame's work and its\n"
                   "                     present), 1 when it drew, 0 when it was kept, and the\n"
                   "                     pixels it filled, blended, and filled into render\n"
                   "                     textures, over the frame's pixels\n"
                   "  --list-scenes      print the names of the scenes, one a line\n"
                   "The servers come from LUMO_CONTENT_URL and the other variables in the README.\n";
      return 0;
    } else {
      std::cerr << "lumo: unknown option " << a << "\n";
      return 2;
    }
  }
  DesktopOptions early;
  early.width = options.width;
  early.height = options.height;
  early.fullScreen = options.fullscreen;
  DesktopBackend::PrepareEarly(early);  // the GL libraries load while the engine starts
  rastercache::StartWarmUp(start.empty() ? "Splash" : start);  // and the first screen's pictures unpacked
  if (!app::Engine::Get().Start(options)) return 1;
  app::RegisterScenes();
  if (!app::StartFirstScene(start)) {
    app::Engine::Get().Stop();
    return 2;
  }
  using clock = std::chrono::steady_clock;
  auto last = clock::now();
  bool splashDrawn = false;
  int menuFrames = 0;
  // 60 frames a second. A frame that draws waits for the display in its
  // present (vsync); a frame with nothing new to show does not present, so
  // the loop sleeps to the next tick instead of spinning.
  constexpr auto kPeriod = std::chrono::microseconds(16667);
  auto next = clock::now();
  while (!Application::quitRequested()) {
    auto now = clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    const std::string drawing = SceneManager::GetActiveScene().name;
    const int64_t drawnBefore = RenderSystem::Get().framesDrawn();
    World::Get().Frame(dt);
    if (frameLog.is_open()) {
      const auto took = std::chrono::duration<double, std::milli>(clock::now() - now).count();
      const auto wall = std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch());
      RenderBackend::Stats fill;
      if (PlatformBackend* b = PlatformBackend::current()) fill = b->renderer().stats();
      constexpr double kFrame = double{Screen::kReferenceWidth} * Screen::kReferenceHeight;
      frameLog << std::fixed << std::setprecision(3) << wall.count() - took << ' ' << took << ' '
               << (RenderSystem::Get().framesDrawn() > drawnBefore ? 1 : 0) << ' ' << fill.filled / kFrame << ' '
               << fill.blended / kFrame << ' ' << fill.targetFilled / kFrame << ' ' << fill.presented / kFrame << '\n';
    }
    if (RenderSystem::Get().framesDrawn() > 0) rastercache::WarmUpDone();  // once; later calls do nothing
    if (measure) MeasureStartup(drawing, splashDrawn, menuFrames);
    if (figures.seconds > 0) figures.AfterFrame(drawing);
    next += kPeriod;
    const auto after = clock::now();
    // Until the first picture is on screen, frames follow each other with no
    // wait: the scene loaded in the first frame is drawn in the next.
    if (next + kPeriod < after || RenderSystem::Get().framesDrawn() == 0)
      next = after;  // far behind (a long frame): start counting again
    else if (next > after)
      std::this_thread::sleep_until(next);
  }
  app::Engine::Get().Stop();
  return 0;
}
