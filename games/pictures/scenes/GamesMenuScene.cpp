// The games section "SceneAlaabi": the picture games and the arcade games,
// big round tiles a child can read without words.
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/UI.h"
#include "games/common/scene/SceneBuilders.h"
#include "games/pictures/Catalogue.h"
#include "shell/common/Widgets.h"
#include "shell/navigation/Navigation.h"
#include "shell/scenes/SceneParts.h"

namespace lumo::pictures {

using namespace shell::ui;

void BuildGamesMenu() {
  Transform* c = shell::MakeScreen("pictures/bg_playroom", Color::Hex(0xFFE9B8));
  shell::MakeHeader(c, "الألعاب");
  GameObject* menu = GameObject::Create("GamesMenu");
  Ref<shell::hfmenu> open(menu->AddComponent<shell::hfmenu>());

  // Two rows between the header and the floor, each label on the cream wall.
  GameObject* row = MakeNode("Games", c, {kCenter, {0, 60}, {1800, 700}});
  // Right to left, as a child reads: the picture games first, then the arcade.
  std::vector<MenuTile> tiles;
  for (const PictureGame& g : PictureGames()) tiles.push_back(g.tile);
  for (const MenuTile& t : games::GamesSectionTiles()) tiles.push_back(t);
  const int n = static_cast<int>(tiles.size());
  for (int i = 0; i < n; ++i) {
    const MenuTile& t = tiles[static_cast<std::size_t>(i)];
    // Six tiles on the first row, the rest centred below.
    const int perRow = 6;
    const int r = i / perRow, k = i % perRow;
    const int inRow = std::min(perRow, n - r * perRow);
    const float x = (inRow - 1) * 150.0f - 300.0f * k;
    const float y = 150.0f - 360.0f * r;
    std::string scene = t.scene;
    Button* b = MakeButton(t.name, row->transform(), t.icon, {kCenter, {x, y}, {250, 250}},
                           [open, scene] {
                             if (open) open->LoadSceneName(scene);
                           },
                           "Click_Soft_02");
    MakeLabel("Label", b->transform(), t.label, {kCenter, {0, -165}, {300, 80}},
              Style(44, colors::kInk, kTitleFont));
  }
  MakeImage("Lumo", c, "characters/lumo_happy", {kBottomLeft, {170, 170}, {260, 260}});
  shell::MakeWayBack(c, "MainMenuAndro");
}

LUMO_GAME_SCENE("SceneAlaabi", BuildGamesMenu);

}  // namespace lumo::pictures
