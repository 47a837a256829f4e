// lumo: the desktop app. Opens the window and runs the frame loop in real time
// against the servers of engine/core/Settings.h.
#include <SDL.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "app/Bootstrap.h"
#include "app/Scenes.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace {

// Milliseconds since the process started (its start time in /proc).
double MillisecondsSinceLaunch() {
  const char* launched = std::getenv("LUMO_LAUNCH_NS");  // set by the measuring script
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  double nowNs = ts.tv_sec * 1e9 + ts.tv_nsec;
  if (launched) return (nowNs - std::atof(launched)) / 1e6;
  return -1;
}

void MeasureStartup(const std::string& drawnScene, bool& splashDrawn, int& menuFrames) {
  using namespace lumo;
  if (!splashDrawn && drawnScene == "Splash") {
    splashDrawn = true;
    std::cout << "first splash frame: " << MillisecondsSinceLaunch() << " ms after launch" << std::endl;
  }
  if (drawnScene == "MainMenuAndro" && ++menuFrames == 30) {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    std::cout << "peak memory with the main menu shown: " << u.ru_maxrss / 1024.0 << " MiB" << std::endl;
    Application::Quit();
  }
}

}  // namespace

int main(int argc, char** argv) {
  using namespace lumo;
  app::EngineOptions options;
  options.window = true;
  options.audio = true;
  std::string start;
  bool measure = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--version") {
      std::cout << Application::version() << std::endl;
      return 0;
    } else if (a == "--measure-startup") {
      measure = true;
    } else if (a == "--fullscreen") {
      options.fullscreen = true;
    } else if (a == "--start" && i + 1 < argc) {
      start = argv[++i];
    } else if (a == "--data-dir" && i + 1 < argc) {
      options.dataDir = argv[++i];
    } else if (a == "--help" || a == "-h") {
      std::cout << "usage: lumo [--fullscreen] [--start SCENE] [--data-dir DIR] [--version]\n"
                   "  --measure-startup  print the time to the first splash frame and the peak\n"
                   "                     memory once the main menu is shown, then quit\n"
                   "The servers come from LUMO_CONTENT_URL and the other variables in the README.\n";
      return 0;
    } else {
      std::cerr << "lumo: unknown option " << a << "\n";
      return 2;
    }
  }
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
    World::Get().Frame(dt);
    if (measure) MeasureStartup(drawing, splashDrawn, menuFrames);
    next += kPeriod;
    const auto after = clock::now();
    if (next + kPeriod < after)
      next = after;  // far behind (a long frame): start counting again
    else if (next > after)
      std::this_thread::sleep_until(next);
  }
  app::Engine::Get().Stop();
  return 0;
}
