// What must hold for every row of the arcade catalogue: a key, scenes and a
// tile of its own, each scene built by a scene file (or said to come), each
// tile's icon among the assets; registering makes every scene and tile known.
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Scene.h"
#include "games/arcade/ArcadeScenes.h"
#include "games/arcade/Catalogue.h"
#include "games/common/panel/ResultPanel.h"
#include "games/common/scene/SceneBuilders.h"
#include "games/common/scene/SectionTiles.h"
#include "tests/shell/ShellTestSupport.h"

namespace lumo::arcade {
namespace {

namespace fs = std::filesystem;
using shell::testing::ShellTest;

class ArcadeCatalogueTest : public ShellTest {};

TEST_F(ArcadeCatalogueTest, EveryGameHasItsOwnKeyScenesAndTileAndEachSceneIsBuilt) {
  ASSERT_FALSE(ArcadeGames().empty());
  EXPECT_TRUE(games::GameScenesBuiltTwice().empty()) << games::GameScenesBuiltTwice()[0] << " is built by two files";
  EXPECT_EQ(ArcadeGameNamed("no such game"), nullptr);
  std::set<std::string> keys, scenes, tiles;
  RegisterScenes();
  for (const ArcadeGame& g : ArcadeGames()) {
    SCOPED_TRACE(g.key);
    EXPECT_TRUE(keys.insert(g.key).second) << "one game per key";
    EXPECT_EQ(ArcadeGameNamed(g.key), &g);
    EXPECT_TRUE(g.title && *g.title);
    EXPECT_TRUE(fs::exists(fs::path(LUMO_SOURCE_DIR) / "tests/arcade/drive" / (std::string(g.key) + ".drive")))
        << "no driver script";
    ASSERT_NE(g.game.scene, nullptr) << "a game has its scene";
    for (const ArcadeSceneRow* row : {&g.menu, &g.game, &g.hop}) {
      if (!row->scene) continue;
      EXPECT_TRUE(scenes.insert(row->scene).second) << row->scene << " is the scene of two rows";
      EXPECT_TRUE(SceneManager::IsRegistered(row->scene)) << row->scene;
      if (!row->toCome) {
        EXPECT_NE(games::GameSceneBuilder(row->scene), nullptr) << "no scene file builds " << row->scene;
      }
    }
    if (g.panel) {
      EXPECT_TRUE(g.panel->name && !g.panel->bands.empty());
    }
    if (!g.tile.name) continue;
    EXPECT_TRUE(tiles.insert(g.tile.name).second) << "one tile per name";
    EXPECT_TRUE(g.tile.label && *g.tile.label);
    EXPECT_TRUE(fs::exists(fs::path(LUMO_SOURCE_DIR) / "assets/sprites" / (std::string(g.tile.icon) + ".svg")))
        << g.tile.icon;
  }
  // The games section shows the tiles in the rows' order, each opening its game's first scene.
  std::size_t next = 0;
  const auto& shown = games::GamesSectionTiles();
  for (const ArcadeGame& g : ArcadeGames()) {
    if (!g.tile.name) continue;
    ASSERT_LT(next, shown.size());
    EXPECT_STREQ(shown[next].name, g.tile.name);
    EXPECT_STREQ(shown[next].scene, g.menu.scene ? g.menu.scene : g.game.scene);
    ++next;
  }
  RegisterScenes();  // again (a test, a second start): no tile twice
  EXPECT_EQ(games::GamesSectionTiles().size(), shown.size());
  SceneManager::ClearRegistry();
}

}  // namespace
}  // namespace lumo::arcade
