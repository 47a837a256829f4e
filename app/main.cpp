// lumo: the desktop app. Opens the window and runs the frame loop in real time
// against the servers of engine/core/Settings.h.
#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "app/Bootstrap.h"
#include "app/Scenes.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"

int main(int argc, char** argv) {
  using namespace lumo;
  app::EngineOptions options;
  options.window = true;
  options.audio = true;
  std::string start;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--version") {
      std::cout << Application::version() << std::endl;
      return 0;
    } else if (a == "--fullscreen") {
      options.fullscreen = true;
    } else if (a == "--start" && i + 1 < argc) {
      start = argv[++i];
    } else if (a == "--data-dir" && i + 1 < argc) {
      options.dataDir = argv[++i];
    } else if (a == "--help" || a == "-h") {
      std::cout << "usage: lumo [--fullscreen] [--start SCENE] [--data-dir DIR] [--version]\n"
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
  while (!Application::quitRequested()) {
    auto now = clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    World::Get().Frame(dt);
    // With vsync the present call paces the loop; without it, do not spin.
    auto spent = clock::now() - now;
    if (spent < std::chrono::milliseconds(4)) std::this_thread::sleep_for(std::chrono::milliseconds(4) - spent);
  }
  app::Engine::Get().Stop();
  return 0;
}
