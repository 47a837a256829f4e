/*
 * Walks the catalogue once and registers, for each game, its gallery with its music and way back,
 * then its game scenes and their titles.
 */
#include "games/pictures/PictureScenes.h"

#include "drawing/pictures/PictureLoaders.h"
#include "engine/core/Scene.h"
#include "games/common/scene/SceneBuilders.h"
#include "games/pictures/Catalogue.h"
#include "shell/music/Music.h"
#include "shell/settings/GameTitles.h"

namespace lumo::pictures {

void RegisterScenes() {
  games::RegisterGameScene("SceneAlaabi");
  for (const PictureGame& g : PictureGames()) {
    games::RegisterGameScene(g.tile.scene);
    shell::RegisterSceneMusic(g.tile.scene, shell::SceneMusic::Heard);  // a gallery has the menu music
    // Only Colouring sets unloadsGame, so its road names "DrwingGame" to unload; the others pass
    // an empty name.
    if (g.backRoad)
      shell::RegisterBackRoad(g.backRoad->road,
                              {.scene = g.tile.scene, .unloadFirst = g.backRoad->unloadsGame ? g.scenes[0].scene : ""});
    for (const GameSceneRow& s : g.scenes) {
      if (s.scene && !s.builtElsewhere) games::RegisterGameScene(s.scene);
      // A scene built elsewhere still gets its title here; an unused second slot has a null name
      // and is skipped.
      if (s.scene) shell::RegisterGameTitle(s.scene, g.galleryTitle);
    }
  }
  // The colouring board's loader can open the jigsaw too.
  drawing::GetDataJsonDrawing::SetJigsawScene(PictureGameFor(PictureKey::Jigsaw).scenes[0].scene);
}

}  // namespace lumo::pictures
