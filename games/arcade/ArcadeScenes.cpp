#include "games/arcade/ArcadeScenes.h"

#include "shell/ShellScenes.h"

namespace lumo::arcade {

namespace {

struct ArcadeGame {
  const char* scene;
  const char* title;
};

// One row per arcade game.
const ArcadeGame kArcadeGames[] = {
    {"TrainGame", "لعبة القطار"},
    {"Snk", "لعبة الثعبان"},
};

}  // namespace

void RegisterScenes() {
  for (const ArcadeGame& g : kArcadeGames) shell::RegisterPlaceholder(g.scene, g.title);
}

}  // namespace lumo::arcade
