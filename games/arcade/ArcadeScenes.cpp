/*
 * Walks the arcade catalogue and registers each game's scenes, its title and its tile, skipping
 * whatever a row leaves null.
 */
#include "games/arcade/ArcadeScenes.h"

#include "engine/core/Scene.h"
#include "games/arcade/Catalogue.h"
#include "games/common/scene/SceneBuilders.h"
#include "shell/ShellScenes.h"
#include "shell/settings/GameTitles.h"

namespace lumo::arcade {

namespace {
void Register(const ArcadeSceneRow& row) {
  if (!row.scene) return;
  if (row.toCome) shell::RegisterPlaceholder(row.scene, row.title);
  else games::RegisterGameScene(row.scene);
  if (row.music) shell::RegisterSceneMusic(row.scene, *row.music);
}
}  // namespace

void RegisterScenes() {
  for (const ArcadeGame& g : ArcadeGames()) {
    Register(g.menu);
    Register(g.game);
    if (g.game.scene && g.title) shell::RegisterGameTitle(g.game.scene, g.title);
    Register(g.hop);
    if (!g.tile.name) continue;
    games::MenuTile tile = g.tile;
    // The tile is a copy because catalogue rows are const. The mole's opens "MoleMenu"; the snake
    // has no menu, so its tile opens "Snk".
    tile.scene = g.menu.scene ? g.menu.scene : g.game.scene;
    games::RegisterGamesSectionTile(tile);
  }
}

}  // namespace lumo::arcade
