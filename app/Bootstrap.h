#pragma once
// Starting and stopping the engine's services for the app, the driver and the
// tests that run whole scenes: the data folder and its log file, the
// preference store, the HTTP client, remote settings, and the platform
// backends (window or headless, audio, physics, animation).
#include <cstdint>
#include <memory>
#include <string>

namespace lumo {
class PrefStore;
class PlatformBackend;
}

namespace lumo::app {

struct EngineOptions {
  bool window = false;   // a real SDL window (desktop); otherwise headless
  bool audio = false;    // a real audio device; otherwise the silent one
  bool fullscreen = false;
  int width = 1280, height = 720;  // the window's size (the frame is always 1920 x 1080)
  std::string dataDir;   // empty: Settings::dataDir()
  bool seeded = false;
  uint64_t seed = 0;
};

class Engine {
 public:
  static Engine& Get();
  bool Start(const EngineOptions& options);
  void Stop();
  bool running() const { return running_; }
  const std::string& dataDir() const { return dataDir_; }
  PrefStore& prefs();
  PlatformBackend* backend() const { return backend_.get(); }

 private:
  Engine();
  ~Engine();
  bool running_ = false;
  std::string dataDir_;
  std::unique_ptr<PrefStore> prefs_;
  std::unique_ptr<PlatformBackend> backend_;
  int hooks_[4] = {0, 0, 0, 0};
};

}  // namespace lumo::app
