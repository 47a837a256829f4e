#pragma once
// Shared set-up of the letter games' tests: the shell's clean world and sound
// player, a data folder of the test's own, and the real content server
// (lumo-content-server) on loopback with a pack written by the test suite.
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Settings.h"
#include "server_process.hpp"
#include "tests/shell/ShellTestSupport.h"

namespace lumo::letters::testing {

using nlohmann::json;

inline void WriteFile(const std::filesystem::path& p, const std::string& text) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// The content server of a test suite, serving a pack the suite writes.
class ContentServer {
 public:
  // `fill` writes the pack's files under the given folder before the server starts.
  template <class Fill>
  explicit ContentServer(Fill fill) {
    std::filesystem::create_directories(dir_.path() / "pack" / "records");
    fill(dir_.path() / "pack");
    started_ = server_.start(LUMO_SERVER_BIN, {"--pack", (dir_.path() / "pack").string(), "--db",
                                               (dir_.path() / "store.db").string(), "--test-endpoints"});
  }
  bool started() const { return started_; }
  std::string error() const { return server_.error(); }
  std::string base() const { return server_.base_url(); }

  // The reports the server stored, oldest first.
  json Reports() const {
    httplib::Client c(server_.host(), server_.port());
    auto r = c.Get("/test/reports");
    return r && r->status == 200 ? json::parse(r->body, nullptr, false) : json::array();
  }
  // Requests received, oldest first.
  json Requests() const {
    httplib::Client c(server_.host(), server_.port());
    auto r = c.Get("/test/requests");
    return r && r->status == 200 ? json::parse(r->body, nullptr, false) : json::array();
  }

 private:
  test::TempDir dir_;
  test::ServerProcess server_;
  bool started_ = false;
};

class LettersTest : public shell::testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Settings::Override("LUMO_DATA_DIR", (tmp() / "data").string());
  }
  // Points the app's servers at `base`.
  static void UseServer(const std::string& base) {
    Settings::Override("LUMO_CONTENT_URL", base);
    Settings::Override("LUMO_REPORTING_URL", base);
  }
  // Frames for `seconds` of real time (panels may stop the game's time).
  static void RunReal(float seconds, float dt = 1.0f / 60) {
    for (int i = 0, n = static_cast<int>(seconds / dt + 0.5f); i < n; ++i) Frame(dt);
  }
  // A line of that level containing `text` was logged.
  static bool Logged(LogLevel level, const std::string& text) {
    for (const LogLine& l : Log::Lines())
      if (l.level == level && l.text.find(text) != std::string::npos) return true;
    return false;
  }
  // Registers a scene built by `build` under `name` and enters it.
  static void EnterScene(const std::string& name, std::function<void()> build) {
    SceneManager::Register(name, std::move(build));
    Enter(name);
  }
};

}  // namespace lumo::letters::testing
