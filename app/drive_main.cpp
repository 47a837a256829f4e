// lumo-drive: runs the app headless at a fixed frame step and executes a
// script (a file, or standard input). See app/Driver.h for the commands.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "app/Bootstrap.h"
#include "app/Driver.h"
#include "app/Scenes.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"

namespace {

void Usage() {
  std::cout << "usage: lumo-drive [options] [SCRIPT]\n"
               "  --content URL     content server (LUMO_CONTENT_URL)\n"
               "  --reporting URL   reporting server (LUMO_REPORTING_URL)\n"
               "  --site URL        web site (LUMO_SITE_URL)\n"
               "  --probe HOST      connectivity probe host (LUMO_PROBE_URL)\n"
               "  --settings URL    remote settings document (LUMO_SETTINGS_URL)\n"
               "  --data-dir DIR    persistent data folder (LUMO_DATA_DIR)\n"
               "  --os TEXT         the platform description the app reads\n"
               "  --seed N          seed of the random generator\n"
               "  --fps N           frames per simulated second (default 60)\n"
               "  --start SCENE     first scene (default: the splash)\n"
               "  --render          draw with the real renderer (needs a display; for screenshots)\n"
               "  --quiet           do not echo the log on standard error\n"
               "  --version         print the app version\n"
               "Reads the script from SCRIPT, or standard input when SCRIPT is - or absent.\n";
}

}  // namespace

int main(int argc, char** argv) {
  using namespace lumo;
  app::EngineOptions engine;
  app::DriverOptions driverOptions;
  std::string script = "-", start;
  bool quiet = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the following argument and moves `i` past it, so the loop doesn't read the value as an
    // option. If there is none, the program ends with status 2.
    auto value = [&](const char* name) -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "lumo-drive: " << name << " needs a value\n";
        std::exit(2);
      }
      return argv[++i];
    };
    // Acts as soon as it is reached, before the engine starts; later arguments aren't looked at.
    if (a == "--version") {
      std::cout << Application::version() << std::endl;
      return 0;
    } else if (a == "--help" || a == "-h") {
      Usage();
      return 0;
    } else if (a == "--content") {
      Settings::Override("LUMO_CONTENT_URL", value("--content"));
    } else if (a == "--reporting") {
      Settings::Override("LUMO_REPORTING_URL", value("--reporting"));
    } else if (a == "--site") {
      Settings::Override("LUMO_SITE_URL", value("--site"));
    } else if (a == "--probe") {
      Settings::Override("LUMO_PROBE_URL", value("--probe"));
    } else if (a == "--settings") {
      Settings::Override("LUMO_SETTINGS_URL", value("--settings"));
    } else if (a == "--data-dir") {
      engine.dataDir = value("--data-dir");
    } else if (a == "--os") {
      Application::SetOperatingSystem(value("--os"));
    } else if (a == "--seed") {
      engine.seeded = true;
      // Text that isn't a number reads as 0, and the generator is still seeded.
      engine.seed = std::strtoull(value("--seed").c_str(), nullptr, 10);
    } else if (a == "--fps") {
      // std::atoi gives 0 for text that isn't a number, which becomes 1 frame per second here.
      driverOptions.fps = std::max(1, std::atoi(value("--fps").c_str()));
    } else if (a == "--start") {
      start = value("--start");
    } else if (a == "--render") {
      engine.window = true;
    } else if (a == "--quiet") {
      // Applied after the loop, so its place among the options doesn't matter.
      quiet = true;
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      // A lone - is let through as the name for standard input.
      std::cerr << "lumo-drive: unknown option " << a << "\n";
      Usage();
      return 2;
    } else {
      // If several scripts are named, the last one is used.
      script = a;
    }
  }
  // Set before Start, so startup messages are kept off standard error as well.
  if (quiet) Log::SetEchoToStderr(false);

  std::ifstream file;
  std::istream* in = &std::cin;
  // Opened before the engine starts, so an unreadable script ends the run before the data folder
  // or its log is touched.
  if (script != "-") {
    file.open(script);
    if (!file) {
      std::cerr << "lumo-drive: cannot read " << script << "\n";
      return 2;
    }
    in = &file;
  }

  if (!app::Engine::Get().Start(engine)) return 2;
  // Scenes have to be registered before the first is started, since StartFirstScene refuses an
  // empty registry or an unknown name.
  app::RegisterScenes();
  if (!app::StartFirstScene(start)) {
    // The engine is already running here, so it is stopped to save preferences and close its
    // files.
    app::Engine::Get().Stop();
    return 2;
  }
  app::Driver driver(driverOptions);
  // Without this frame the script's first command would look for objects that don't exist yet.
  driver.RunFrames(1);  // the first scene is built at the end of the first frame
  int failures = driver.RunScript(*in, script == "-" ? "stdin" : script);
  app::Engine::Get().Stop();
  // Status 0 means that every command passed and 1 that some failed; 2 is kept for runs that never
  // reached the script.
  return failures == 0 ? 0 : 1;
}
