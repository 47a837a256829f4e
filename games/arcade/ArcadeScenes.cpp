#include "games/arcade/ArcadeScenes.h"

#include "engine/core/Scene.h"
#include "games/arcade/Catalogue.h"
#include "shell/ShellScenes.h"
#include "shell/settings/GameTitles.h"

namespace lumo::arcade {

namespace {
void Register(const ArcadeSceneRow& row) {
  if (!row.scene) return;
  if (row.build) SceneManager::Register(row.scene, row.build);
  else shell::RegisterPlaceholder(row.scene, row.title);
  if (row.music) shell::RegisterSceneMusic(row.scene, *row.music);
}
}  // namespace

void RegisterScenes() {
  for (const ArcadeGame& g : ArcadeGames()) {
    Register(g.menu);
    Register(g.game);
    if (g.game.scene && g.title) shell::RegisterGameTitle(g.game.scene, g.title);
    Register(g.hop);
  }
}

}  // namespace lumo::arcade
