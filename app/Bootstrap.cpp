/*
 * Brings the engine's services up and down around one shared Engine. Start prepares the data
 * folder, log and preferences, hooks polling and the store's end-of-frame work into the World,
 * then picks the display and sound backends and hands Driver its callbacks. Stop takes this down
 * again, beginning with the World. A failed folder, store or display is logged and startup carries
 * on, so a true result doesn't mean that they all opened.
 */
#include "app/Bootstrap.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/prefs/PrefStore.h"
#include "engine/audio/AudioLog.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/Platform.h"
#include "engine/remote/RemoteSettings.h"
#include "app/Driver.h"

namespace lumo::app {

// The object is allocated once and not deleted, so its destructor doesn't run at exit; the final
// save and close depend on Stop being called.
Engine& Engine::Get() {
  static Engine* e = new Engine();
  return *e;
}

Engine::Engine() : prefs_(std::make_unique<PrefStore>()) {}
Engine::~Engine() = default;

PrefStore& Engine::prefs() { return *prefs_; }

bool Engine::Start(const EngineOptions& options) {
  // A second call while running succeeds but ignores its options.
  if (running_) return true;
  dataDir_ = options.dataDir.empty() ? Settings::dataDir() : options.dataDir;
  if (!options.dataDir.empty()) Settings::Override("LUMO_DATA_DIR", dataDir_);
  std::error_code ec;
  // The log file and prefs.db both go into this folder, so it has to exist before either is
  // opened.
  std::filesystem::create_directories(dataDir_, ec);
  if (ec) Log::Error("Cannot create the data folder " + dataDir_ + ": " + ec.message());
  Log::OpenFile(dataDir_ + "/lumo.log");
  if (options.seeded) Random::InitState(options.seed);

  if (!prefs_->Open(dataDir_ + "/prefs.db")) Log::Error("The preference store could not be opened; running without saving.");
  PlayerPrefs::Attach(prefs_.get());

  World& w = World::Get();
  hooks_[0] = w.AddHook(FramePhase::BeginFrame, 0, "http", [] { HttpClient::Instance().Poll(); });
  hooks_[1] = w.AddHook(FramePhase::BeginFrame, 10, "remote-settings", [] { RemoteSettings::Instance().Poll(); });
  PrefStore* store = prefs_.get();
  hooks_[2] = w.AddHook(FramePhase::EndOfFrame, 100, "prefs", [store] { store->EndOfFrame(); });

  // The window (or none), drawing, input and pointer events.
  if (options.window) {
    DesktopOptions d;
    d.fullScreen = options.fullscreen;
    d.width = options.width;
    d.height = options.height;
    backend_ = DesktopBackend::Create(d);
    if (!backend_) Log::Error("No display could be opened; running without a window.");
  }
  // Covers both a run without a window and a display that failed to open.
  if (!backend_) backend_ = HeadlessBackend::Create();
  // Sound: the device for the desktop app, the silent one otherwise.
  AudioSystem::Get().Init(options.audio ? AudioBackend::Desktop : AudioBackend::Headless);

  // What the scripted driver needs from the platform.
  Driver::screenPointOf = [](GameObject* go) { return ScreenPointOf(go); };
  Driver::screenshot = [](const std::string& path, std::string& error) {
    if (Screenshot(path)) return true;
    error = "the screenshot could not be written to " + path;
    return false;
  };
  Driver::playedClips = [] {
    std::vector<std::string> out;
    for (const AudioLogEntry& e : AudioLog::Entries()) out.push_back(e.clip);
    return out;
  };
  running_ = true;
  return true;
}

void Engine::Stop() {
  if (!running_) return;
  World& w = World::Get();
  // The World is reset while the backend, sound and preferences still exist, in case its objects
  // use them as they go.
  w.Reset();
  for (int& h : hooks_) {
    if (h) w.RemoveHook(h);
    h = 0;
  }
  backend_.reset();
  AudioSystem::Get().Shutdown();
  prefs_->Save();
  PlayerPrefs::Attach(nullptr);
  prefs_->Close();
  RemoteSettings::Instance().Reset();
  Log::CloseFile();
  running_ = false;
}

}  // namespace lumo::app
