#pragma once
// Shared set-up for the shell's component tests: a clean world, scene registry
// and preference store for every test, a sound player with silent clips under
// the names the components play, frame helpers in game time, and an HTTP
// server on loopback for the components that talk to a server.
#include <gtest/gtest.h>
#include <httplib.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioLog.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Haptics.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/prefs/PrefStore.h"
#include "engine/remote/RemoteSettings.h"
#include "tests/common/FramesUntil.h"

namespace lumo::shell::testing {

// A quiet mono clip; the tests only care that it was started.
inline std::shared_ptr<AudioClip> SilentClip(const std::string& name, float seconds = 0.5f) {
  return AudioClip::Create(name, 1, AudioSystem::kRate,
                           std::vector<int16_t>(static_cast<size_t>(seconds * AudioSystem::kRate), 0));
}

// Sounds started with this clip name through the scene's sound player.
inline int SoundCount(const std::string& clip) {
  int n = 0;
  for (const AudioLogEntry& e : AudioLog::Entries())
    if (e.clip == clip && e.kind == "Sound") ++n;
  return n;
}

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Get().Reset();
    SceneManager::ClearRegistry();
    PlayerPrefs::Attach(nullptr);
    PlayerPrefs::DeleteAll();
    RemoteSettings::Instance().Reset();
    Log::SetEchoToStderr(false);
    Log::Clear();
    AudioLog::Clear();
    Haptics::Clear();
    // No built-in resources: every clip a test hears is one it gave the sound player.
    tmp_ = std::filesystem::temp_directory_path() /
           ("lumo-shell-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(tmp_);
    std::filesystem::create_directories(tmp_ / "resources");
    Settings::Override("LUMO_RESOURCE_DIR", (tmp_ / "resources").string());
    // A data folder of the test's own (the report outbox, the picture cache), never the user's.
    Settings::Override("LUMO_DATA_DIR", (tmp_ / "data").string());
    AudioClip::ClearResourceCache();
    ASSERT_TRUE(AudioSystem::Get().EnsureOpen());
    World& w = World::Get();
    hooks_.push_back(w.AddHook(FramePhase::BeginFrame, 0, "http", [] { HttpClient::Instance().Poll(); }));
    hooks_.push_back(w.AddHook(FramePhase::BeginFrame, 10, "remote-settings", [] { RemoteSettings::Instance().Poll(); }));
  }

  void TearDown() override {
    World::Get().Reset();
    for (int h : hooks_) World::Get().RemoveHook(h);
    hooks_.clear();
    SceneManager::ClearRegistry();
    RemoteSettings::Instance().Reset();
    PlayerPrefs::Attach(nullptr);
    PlayerPrefs::DeleteAll();
    Settings::ClearOverrides();
    std::error_code ec;
    std::filesystem::remove_all(tmp_, ec);
  }

  static void Frame(float dt = 1.0f / 60) { World::Get().Frame(dt); }

  // Runs frames for `seconds` of game time.
  static void RunFor(float seconds, float dt = 1.0f / 60) {
    const float end = Time::time + seconds;
    while (Time::time < end - 1e-6f) Frame(dt);
  }

  // Frames, with a little real time between them for the network, until
  // `done` holds, by `maxFrames` frames. False when it never did.
  static bool FramesUntil(const std::function<bool()>& done, int maxFrames = 3000) {
    return lumo::test::FramesUntil(done, maxFrames, 0);
  }

  // The sound player, kept across scene loads, with a silent clip for each name.
  static AudioManager* SoundPlayer(std::initializer_list<const char*> clips) {
    GameObject* go = GameObject::Create("AudioManager");
    auto* player = go->AddComponent<AudioManager>();
    for (const char* c : clips) player->AddClip(SilentClip(c));
    DontDestroyOnLoad(go);
    return player;
  }

  // Loads a scene and runs the frame that switches to it.
  static void Enter(const std::string& scene) {
    SceneManager::LoadScene(scene);
    Frame();
  }

  const std::filesystem::path& tmp() const { return tmp_; }

 private:
  std::vector<int> hooks_;
  std::filesystem::path tmp_;
};

// An HTTP server on loopback on its own thread; add routes, then Start().
class LoopbackServer {
 public:
  ~LoopbackServer() { Stop(); }
  httplib::Server& http() { return server_; }
  void Start() {
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void Stop() {
    if (thread_.joinable()) {
      server_.stop();
      thread_.join();
    }
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string url(const std::string& path) const { return base() + path; }
  int port() const { return port_; }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

// A loopback address where nothing listens (a server that is down).
inline std::string DeadAddress() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  int port = 0;
  if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
    port = ntohs(addr.sin_port);
  if (fd >= 0) ::close(fd);  // bound, never listened: connections are refused
  return "http://127.0.0.1:" + std::to_string(port);
}

// Points the content, the network probe and the remote settings at a
// loopback address where nothing listens: the screens never reach a server.
inline void PointAtDeadServer() {
  const std::string dead = DeadAddress();
  Settings::Override("LUMO_CONTENT_URL", dead);
  Settings::Override("LUMO_PROBE_URL", dead.substr(dead.find("//") + 2));
  Settings::Override("LUMO_SETTINGS_URL", dead + "/App/RemoteSettings.json");
}

}  // namespace lumo::shell::testing
