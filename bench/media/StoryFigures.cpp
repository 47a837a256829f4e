// Figures of the story reader against the real content server on loopback,
// in a real-time frame loop (60 frames a second, headless): the time from the
// tap on a story to its first page shown (the reader opens 1 s after the
// story's records arrive, by design), and memory with a ten-page story open
// once all its pages are made.
//
//   media_story_figures [--pack DIR]
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Texture.h"
#include "engine/ui/UI.h"
#include "games/pictures/gallery/ThumbnailCache.h"
#include "media/MediaScenes.h"
#include "media/stories/Stories.h"
#include "server_process.hpp"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace lumo;

namespace {

// Runs one engine frame and holds it to about 16.7 ms of wall time. The engine is told 1/60 s
// whatever the frame really took, and lost time is not made up: after a 20 ms frame the sleep
// returns at once and game time is about 3.3 ms behind the clock.
void Step() {
  const auto begin = Clock::now();
  World::Get().Frame(1.0f / 60);
  std::this_thread::sleep_until(begin + std::chrono::microseconds(16667));
}

double RssMiB() {
  std::ifstream in("/proc/self/status");
  std::string line;
  // The number follows the six characters of "VmRSS:"; stod skips the blanks before it and stops
  // at the unit. The value is in kB, so 51200 gives 50.0 MiB. Without such a line the result is 0.
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

// Steps frames until done() holds or the wall-clock limit passes. done() runs between frames, so
// times taken through it are only as fine as one frame. A predicate that stays false makes this a
// plain wait in which the engine keeps running.
template <class F>
bool Until(F done, double seconds) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < end) {
    if (done()) return true;
    Step();
  }
  // One more check, since the last Step may have met the condition just as the time ran out.
  return done();
}

}  // namespace

// Exits with 2 when the set-up fails and with 1 when the gallery or the first page does not appear
// in time.
int main(int argc, char** argv) {
  std::string pack = "build/content-pack";
  for (int i = 1; i + 1 < argc; i += 2)
    if (std::string(argv[i]) == "--pack") pack = argv[i + 1];
  lumo::test::TempDir dir;
  const fs::path served = dir.path() / "pack";
  const fs::path from = fs::path(pack) / "media/stories/1";
  if (!fs::exists(from / "1.jpg")) {
    std::fprintf(stderr, "no story pages in %s (build the content-pack target)\n", pack.c_str());
    return 2;
  }
  fs::create_directories(served / "records");
  fs::create_directories(served / "media/stories/1");
  fs::create_directories(served / "media/images/stories/thumbs");
  std::ofstream(served / "settings.json") << "{}";
  // Ten pages: the sample story's five, twice.
  for (int k = 1; k <= 10; ++k) {
    // Maps 1..10 onto 1..5 twice: k = 5 gives 5, k = 6 gives 1 again.
    const int src = (k - 1) % 5 + 1;
    fs::copy_file(from / (std::to_string(src) + ".jpg"), served / "media/stories/1" / (std::to_string(k) + ".jpg"));
    fs::copy_file(from / (std::to_string(src) + ".mp3"), served / "media/stories/1" / (std::to_string(k) + ".mp3"));
  }
  fs::copy_file(fs::path(pack) / "media/images/stories/thumbs/1.jpg", served / "media/images/stories/thumbs/1.jpg");
  // Writes one record file, a row per string in the order given, all rows under the same data_id.
  // The temporary stream closes at the end of its statement, so the file is complete before the
  // server starts.
  auto record = [&](const std::string& code, std::vector<std::string> strings) {
    nlohmann::json list = nlohmann::json::array();
    for (auto& s : strings) list.push_back({{"data_id", code}, {"data_string", s}});
    std::ofstream(served / "records" / (code + ".json")) << nlohmann::json{{"Gdata", list}}.dump();
  };
  record("AppData-020", {"القصص", "1", "{{BASE}}/media/images/stories/thumbs/", "1"});
  record("AppG021-001", {"10", "{{BASE}}/media/stories/1/", "{{BASE}}/media/stories/1/", "20،40،80"});

  // Declared after dir, so it is destroyed first, on the early returns too, while the folder it
  // serves still exists.
  lumo::test::ServerProcess server;
  if (!server.start(LUMO_SERVER_BIN, {"--pack", served.string(), "--db", (dir.path() / "db").string()})) {
    std::fprintf(stderr, "the content server did not start: %s\n", server.error().c_str());
    return 2;
  }
  Log::SetEchoToStderr(false);
  Settings::Override("LUMO_CONTENT_URL", server.base_url());
  Settings::Override("LUMO_DATA_DIR", (dir.path() / "data").string());
  PlayerPrefs::Attach(nullptr);
  // app::Engine is not started here, so HTTP polling and UI layout are hooked into the frame by
  // hand.
  World::Get().AddHook(FramePhase::BeginFrame, 0, "http", [] { HttpClient::Instance().Poll(); });
  World::Get().AddHook(FramePhase::BeforeUpdate, -10, "layout", [] { ui::UpdateLayout(); });
  media::RegisterScenes();

  SceneManager::LoadScene("StoryScene");
  GameObject* button = nullptr;
  if (!Until([&] { return (button = GameObject::Find("1")) != nullptr; }, 10)) {
    std::fprintf(stderr, "the story gallery made no button\n");
    return 1;
  }
  Until([] { return false; }, 0.3);  // its thumbnail's set-up
  const double before = RssMiB();
  const auto tap = Clock::now();
  button->GetComponent<pictures::GetStoriThumbnail>()->getStoriesData();
  // The clock's epoch stands for "not opened yet"; the predicate below sets it once, on the first
  // check that finds the reader's scene active.
  Clock::time_point opened{};
  const bool shown = Until([&] {
    if (SceneManager::GetActiveScene().name != "Story") return false;
    if (opened == Clock::time_point{}) opened = Clock::now();
    for (auto* page : FindObjectsOfType<media::PageScript>())
      if (page->pagenbr == 0 && page->pictureShown()) return true;
    return false;
  }, 15);
  if (!shown) {
    std::fprintf(stderr, "the first page was not shown in 15 s\n");
    return 1;
  }
  const auto first = Clock::now();
  auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  std::printf("tap to first page shown: %.0f ms (the reader opens 1 s after the story's records: %.0f ms from the tap;"
              " the first page %.0f ms after the reader opened)\n",
              ms(first - tap), ms(opened - tap), ms(first - opened));
  // Ten matches the pages copied above; change the two together.
  Until([] { return FindObjectsOfType<media::PageScript>(true).size() == 10; }, 15);
  Until([] { return false; }, 2);
  std::printf("ten-page story open, all pages made: %.1f MiB resident (%.1f MiB in the gallery), texture pixels %.1f MiB\n",
              RssMiB(), before, static_cast<double>(Texture2D::residentBytes()) / (1 << 20));
  World::Get().Reset();
  server.stop();
  return 0;
}
