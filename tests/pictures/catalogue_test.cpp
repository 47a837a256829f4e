// The picture games' catalogue: what must hold for every row (adding a game
// changes no test here): a row per key in order, a tile and a gallery of its
// own, its scenes registered, its sets where its gallery and loader ask.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/core/Scene.h"
#include "games/common/panel/ResultPanel.h"
#include "games/pictures/Catalogue.h"
#include "games/common/scene/SceneBuilders.h"
#include "games/pictures/PictureScenes.h"

namespace lumo::pictures {
namespace {

namespace fs = std::filesystem;

TEST(PictureCatalogueTest, EveryGameHasATileAGalleryAndScenesOfItsOwn) {
  std::set<std::string> names, scenes, galleries, loaders;
  std::size_t i = 0;
  SceneManager::ClearRegistry();
  RegisterScenes();
  for (const PictureGame& g : PictureGames()) {
    SCOPED_TRACE(g.tile.name);
    EXPECT_EQ(static_cast<std::size_t>(g.key), i++) << "rows stand in the order of their keys";
    EXPECT_EQ(&PictureGameFor(g.key), &g);
    EXPECT_TRUE(names.insert(g.tile.name).second) << "one tile per name";
    EXPECT_TRUE(scenes.insert(g.tile.scene).second) << "one game per gallery scene";
    EXPECT_TRUE(g.galleryTitle && *g.galleryTitle && g.tile.label && *g.tile.label);
    EXPECT_TRUE(fs::exists(fs::path(LUMO_SOURCE_DIR) / "assets/sprites" / (std::string(g.tile.icon) + ".svg")))
        << g.tile.icon;
    EXPECT_NE(games::GameSceneBuilder(g.tile.scene), nullptr) << "no scene file builds " << g.tile.scene;
    EXPECT_TRUE(SceneManager::IsRegistered(g.tile.scene));
    ASSERT_NE(g.scenes[0].scene, nullptr) << "a game has a scene";
    for (const GameSceneRow& s : g.scenes) {
      if (!s.scene) continue;
      EXPECT_TRUE(scenes.insert(s.scene).second) << s.scene << " is the scene of two rows";
      // A scene another section builds is registered there, not here.
      EXPECT_EQ(SceneManager::IsRegistered(s.scene), !s.builtElsewhere) << s.scene;
      if (!s.builtElsewhere) {
        EXPECT_NE(games::GameSceneBuilder(s.scene), nullptr) << "no scene file builds " << s.scene;
      }
    }
    EXPECT_TRUE(galleries.insert(g.gallery.name).second) << "one gallery member per game";
    if (g.random.name) EXPECT_TRUE(loaders.insert(g.random.name).second) << "one loader member per game";
    // Whoever asks for a set knows where the sets are and how long an answer is.
    EXPECT_TRUE(g.sets.catalogue && *g.sets.catalogue);
    EXPECT_GE(g.sets.countRecord, 0);
    if (g.gallery.itemQueries || g.random.name) {
      EXPECT_TRUE(g.sets.setPrefix && *g.sets.setPrefix);
      EXPECT_GT(g.sets.setRecords, 0);
    }
    if (g.gallery.hasBase) EXPECT_NE(g.gallery.baseKey, nullptr);
    if (g.panel) EXPECT_TRUE(g.panel->name && !g.panel->bands.empty());
  }
  for (const MenuTile& t : games::GamesSectionTiles()) {
    EXPECT_TRUE(names.insert(t.name).second) << t.name;
    EXPECT_TRUE(fs::exists(fs::path(LUMO_SOURCE_DIR) / "assets/sprites" / (std::string(t.icon) + ".svg"))) << t.icon;
  }
  SceneManager::ClearRegistry();
}

}  // namespace
}  // namespace lumo::pictures
