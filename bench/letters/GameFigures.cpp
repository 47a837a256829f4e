// Figures of a letter game as a child plays it, against a content server:
//
//   letter-game-figures --content URL --data-dir DIR [--window] [--game KEY] [--seconds N]
//
// From the letter page of ب it opens the game's start panel through its loader,
// presses "Play" and measures the time to the game's first drawn frame; then
// plays for N seconds of game time (the finger wanders, the right letters are
// tapped as they come) and measures every frame: CPU time of the main thread
// and wall time, as a share of a 16.7 ms frame. Last, the peak memory of the
// process. With --window the frames are drawn by the desktop renderer (run it
// under a virtual display: scripts/xvfb-run.sh); without, headless.
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Bootstrap.h"
#include "app/Driver.h"
#include "app/Scenes.h"
#include "content/Keys.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "games/letters/Catalogue.h"
#include "games/letters/button/AnswerButton.h"
#include "games/letters/loader/LetterLoader.h"
#include "games/letters/tracker/Tracker.h"

namespace {

using namespace lumo;

double ThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double WallMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(std::min<double>(v.size() - 1, p * static_cast<double>(v.size())))];
}

double Mean(const std::vector<double>& v) {
  double s = 0;
  for (double x : v) s += x;
  return v.empty() ? 0 : s / static_cast<double>(v.size());
}

}  // namespace

int main(int argc, char** argv) {
  std::string game = "car", content, dataDir;
  bool window = false;
  double seconds = 30;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--game") game = value();
    else if (a == "--content") content = value();
    else if (a == "--data-dir") dataDir = value();
    else if (a == "--seconds") seconds = std::atof(value().c_str());
    else if (a == "--window") window = true;
    else {
      std::fprintf(stderr, "usage: letter-game-figures --content URL --data-dir DIR [--window] [--game KEY] [--seconds N]\n");
      return 2;
    }
  }
  const letters::LetterGame* g = letters::LetterGameNamed(game);
  if (!g || content.empty() || dataDir.empty()) {
    std::fprintf(stderr, "letter-game-figures: a known --game, --content and --data-dir are needed\n");
    return 2;
  }
  Settings::Override("LUMO_CONTENT_URL", content);
  Log::SetEchoToStderr(false);
  app::EngineOptions engine;
  engine.window = window;
  engine.dataDir = dataDir;
  engine.seeded = true;
  engine.seed = 1;
  if (!app::Engine::Get().Start(engine)) return 2;
  app::RegisterScenes();
  PlayerPrefs::SetString(keys::LinkLettre, "002");
  PlayerPrefs::SetString(keys::LettreHeader, "ب");
  app::StartFirstScene("MainScene");
  app::Driver driver;
  driver.RunFrames(2);

  // The game's start panel, through its loader, as a tap on its button would.
  const std::string scene = g->scene;
  auto fail = [&](const char* what) {
    std::fprintf(stderr, "letter-game-figures: %s\n", what);
    app::Engine::Get().Stop();
    return 1;
  };
  GameObject* loader = app::Driver::Resolve(g->loader.name);
  if (!loader) return fail("the letter page has no loader for the game");
  for (const auto& c : loader->components()) c->CallOperation(g->loader.fetch);
  GameObject* play = nullptr;
  for (int i = 0; i < 600 && !(play && play->activeInHierarchy()); ++i) {
    driver.RunFrames(1);
    play = app::Driver::Resolve("**/" + scene + "Start/Panel/Play");
  }
  if (!play || !play->activeInHierarchy()) return fail("the start panel did not open");

  // Play -> the game's first drawn frame.
  double firstFrameMs = -1;
  double pressed = 0;
  const int drawn = World::Get().AddHook(FramePhase::Render, 1000, "figures-first-frame", [&] {
    if (firstFrameMs < 0 && pressed > 0 && SceneManager::GetActiveScene().name == scene) firstFrameMs = WallMs() - pressed;
  });
  pressed = WallMs();
  play->GetComponent<Button>()->onClick.Invoke();
  for (int i = 0; i < 120 && firstFrameMs < 0; ++i) driver.RunFrames(1);
  World::Get().RemoveHook(drawn);
  if (firstFrameMs < 0) return fail("the game scene was never drawn");

  // Play: frame by frame, main-thread CPU and wall time of World::Frame.
  std::vector<double> cpu, wall;
  double cpu0 = 0, wall0 = 0;
  const int begin = World::Get().AddHook(FramePhase::BeginFrame, -1000, "figures-begin", [&] {
    cpu0 = ThreadCpuMs();
    wall0 = WallMs();
  });
  const int end = World::Get().AddHook(FramePhase::EndOfFrame, 1000, "figures-end", [&] {
    cpu.push_back(ThreadCpuMs() - cpu0);
    wall.push_back(WallMs() - wall0);
  });
  const int frames = static_cast<int>(seconds * 60);
  // The butterfly answers when it is dropped on a flower, not when tapped.
  const bool drops = g->buttons[0].pattern == letters::AnswerPattern::Dropped;
  for (int f = 0; f < frames && SceneManager::GetActiveScene().name == scene; ++f) {
    // The finger wanders over the screen; now and then a right letter is
    // tapped (the shape asked for, in the games that ask for one).
    const float t = static_cast<float>(f) / 60.0f;
    Input::FeedPointerMove({960 + 700 * std::sin(t * 0.7f), 540 + 300 * std::sin(t * 1.3f)});
    std::string none;
    const auto* target = FindObjectOfType<letters::TargetLetterTracker>();
    const std::string right = target ? target->trueletr : "ب";
    if (f % 90 == 45 && driver.FindText(right, none))
      driver.RunLine(drops ? "drag **/Butterfly \"**/Flower " + right + "\" 0.5" : "tap text " + right, 0);
    driver.RunFrames(1);
  }
  World::Get().RemoveHook(begin);
  World::Get().RemoveHook(end);
  const letters::LetterTracker* tracker = FindObjectOfType<letters::LetterTracker>(true);
  const int answers = tracker ? tracker->Rightres + tracker->Badres : 0;

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double frameBudget = 1000.0 / 60.0;
  std::printf("%s game, %s, %zu frames, %d answers:\n", game.c_str(), window ? "desktop renderer" : "headless",
              cpu.size(), answers);
  std::printf("  CPU per frame   mean %.2f ms (%.1f %% of 16.7 ms), p95 %.2f ms, max %.2f ms\n", Mean(cpu),
              100 * Mean(cpu) / frameBudget, Percentile(cpu, 0.95), Percentile(cpu, 1.0));
  std::printf("  wall per frame  mean %.2f ms, p95 %.2f ms\n", Mean(wall), Percentile(wall, 0.95));
  std::printf("  play to first drawn frame %.1f ms\n", firstFrameMs);
  std::printf("  peak memory %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
  app::Engine::Get().Stop();
  return 0;
}
