#include "games/arcade/ArcadeScenes.h"

#include "engine/core/Scene.h"
#include "games/arcade/jumper/GameNotifier.h"
#include "games/arcade/jumper/Jumper.h"
#include "games/arcade/owl/Owl.h"
#include "games/arcade/runner/Runner.h"
#include "games/arcade/ships/Ships.h"
#include "shell/ShellScenes.h"

namespace lumo::arcade {

namespace {

struct ArcadeGame {
  const char* scene;
  const char* title;
  void (*build)() = nullptr;  // null: a coming-soon screen
};

// One row per arcade game.
const ArcadeGame kArcadeGames[] = {
    {"TrainGame", "لعبة القطار"},
    {"Snk", "لعبة الثعبان"},
    {"RunnerGame", "الجري", &BuildRunnerGame},
    {"JumperStart", "لعبة القفز", &BuildJumperStart},
    {"JumperGame", "لعبة القفز", &BuildJumperGame},
    {"OwlGame", "فقاعات البومة", &BuildOwlGame},
    {"AlienGame", "السفن الفضائية", &BuildShipsGame},
};

}  // namespace

void RegisterScenes() {
  for (const ArcadeGame& g : kArcadeGames)
    if (g.build)
      SceneManager::Register(g.scene, g.build);
    else
      shell::RegisterPlaceholder(g.scene, g.title);
}

}  // namespace lumo::arcade
