#pragma once
// Shared set-up of the letter games' tests: the shell's clean world and sound
// player, a data folder of the test's own, and the real content server
// (lumo-content-server) on loopback with a pack written by the test suite.
#include <httplib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "content/Keys.h"
#include "content/Query.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Settings.h"
#include "games/letters/Catalogue.h"
#include "shell/music/Music.h"
#include "server_process.hpp"
#include "tests/shell/ShellTestSupport.h"

namespace lumo::letters::testing {

using nlohmann::json;

// A family row by its member's name, from the catalogue; a name of no row
// fails the test (and stops it: nothing can go on without the row).
template <class Row>
const Row& RowNamed(const FamilyRows<Row>& rows, std::string_view name) {
  for (const Row& r : rows)
    if (name == r.name) return r;
  ADD_FAILURE() << "No row named " << name;
  std::abort();
}
inline const LoaderRow& LoaderRowNamed(std::string_view n) { return RowNamed(LoaderRows(), n); }
inline const TrackerRow& TrackerRowNamed(std::string_view n) { return RowNamed(TrackerRows(), n); }
inline const SpawnerRow& SpawnerRowNamed(std::string_view n) { return RowNamed(SpawnerRows(), n); }
inline const AnswerRow& AnswerRowNamed(std::string_view n) { return RowNamed(AnswerRows(), n); }
inline const games::PanelRow& LetterPanelRowNamed(std::string_view n) { return RowNamed(LetterPanelRows(), n); }
// The tracker of the running scene (one scene holds one).
inline LetterTracker* SceneTracker() { return FindObjectOfType<LetterTracker>(true); }
// The game of `key`; a key of no game fails the test.
inline const LetterGame& Game(std::string_view key) {
  const LetterGame* g = LetterGameNamed(key);
  if (!g) {
    ADD_FAILURE() << "No letter game " << key;
    std::abort();
  }
  return *g;
}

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
  const std::string& host() const { return server_.host(); }
  int port() const { return server_.port(); }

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
  // The letter page's part of one game: the menu music, the loader of `row`
  // (asking for the sets at `prefix`) and its start panel, with "LinkLettre" =
  // `letter` and a player id, in a fresh world and store.
  struct LoaderPage {
    LetterLoader* loader = nullptr;
    GameObject* panel = nullptr;
    shell::MusicMan* music = nullptr;
  };
  static LoaderPage MakeLoaderPage(const LoaderRow& row, const std::string& prefix, const std::string& letter) {
    World::Get().Reset();
    Log::Clear();
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetString(keys::LinkLettre, letter);
    PlayerPrefs::SetString(keys::PlayerIDLumd, "77");
    LoaderPage p;
    EnterScene("MainScene", [&] {
      GameObject* m = GameObject::Create("Music");
      auto* src = m->AddComponent<AudioSource>();
      src->playOnAwake = false;
      p.music = m->AddComponent<shell::MusicMan>();
      p.music->_audioSource = src;
      p.panel = GameObject::Create("StartPanel");
      auto* voice = p.panel->AddComponent<AudioSource>();
      voice->playOnAwake = false;
      p.panel->AddComponent<StartPanelGame>()->audioSource = voice;
      p.panel->SetActive(false);
      const LetterGame* game = GameOf(&row);
      EXPECT_TRUE(game) << row.name << " is the loader of no game";
      if (game) p.loader = GameObject::Create(row.name)->AddComponent<LetterLoader>(*game);
      p.loader->jsonURL = content::GameQuery(prefix);
      p.loader->startPanel = p.panel;
    });
    Frame();
    return p;
  }
  // Taps the loader's fetch and runs frames until it ended; whether it showed
  // that it runs right after the tap.
  static bool FetchAndWait(LoaderPage& p) {
    p.loader->CallOperation(p.loader->row().fetch);
    const bool sawBusy = p.loader->busy();
    EXPECT_TRUE(FramesUntil([&] { return !p.loader->busy(); }, 5000));
    Frame();
    return sawBusy;
  }

  // Registers a scene built by `build` under `name` and enters it.
  static void EnterScene(const std::string& name, std::function<void()> build) {
    SceneManager::Register(name, std::move(build));
    Enter(name);
  }
};

// A fixture whose suite shares one content server; the suite's
// SetUpTestSuite calls StartServer with what writes its pack.
template <class Base = LettersTest>
class WithServer : public Base {
 protected:
  template <class Fill>
  static void StartServer(Fill fill) {
    server_ = new ContentServer(fill);
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    Base::SetUp();
    ASSERT_TRUE(server_ && server_->started()) << (server_ ? server_->error() : "no server");
    Base::UseServer(server_->base());
  }
  static inline ContentServer* server_ = nullptr;
};

}  // namespace lumo::letters::testing
