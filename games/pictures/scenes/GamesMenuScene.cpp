// The games section "SceneAlaabi": the picture games and the arcade games,
// big round tiles a child can read without words.
#include "engine/core/Scene.h"
#include "engine/ui/UI.h"
#include "games/pictures/PictureScenes.h"
#include "shell/common/Widgets.h"
#include "shell/navigation/Navigation.h"
#include "shell/scenes/SceneParts.h"

namespace lumo::pictures {

using namespace shell::ui;

namespace {

struct Tile {
  const char* name;   // the button's object name
  const char* icon;
  const char* label;
  const char* scene;  // what the tile opens (hfmenu.LoadSceneName)
};

// Right to left, as a child reads: the picture games first, then the arcade.
const Tile kTiles[] = {
    {"Cards", "pictures/icon_cards", "الذاكرة", "CardssScene"},
    {"Jigsaw", "pictures/icon_jigsaw", "تركيب الصور", "PuzzlejigsawScene"},
    {"Differences", "pictures/icon_difference", "الفروق", "DifferenceScene"},
    {"Colouring", "icons/section_drawing", "التلوين", "ColoringScene"},
    {"Snake", "pictures/icon_snake", "الثعبان", "Snk"},
};

}  // namespace

void BuildGamesMenu() {
  Transform* c = shell::MakeScreen("pictures/bg_playroom", Color::Hex(0xFFE9B8));
  shell::MakeHeader(c, "الألعاب");
  GameObject* menu = GameObject::Create("GamesMenu");
  Ref<shell::hfmenu> open(menu->AddComponent<shell::hfmenu>());

  GameObject* row = MakeNode("Games", c, {kCenter, {0, -20}, {1800, 700}});
  const int n = static_cast<int>(std::size(kTiles));
  for (int i = 0; i < n; ++i) {
    const Tile& t = kTiles[i];
    // Four tiles on the first row, the rest centred below.
    const int perRow = 4;
    const int r = i / perRow, k = i % perRow;
    const int inRow = std::min(perRow, n - r * perRow);
    const float x = (inRow - 1) * 200.0f - 400.0f * k;
    const float y = 150.0f - 380.0f * r;
    std::string scene = t.scene;
    Button* b = MakeButton(t.name, row->transform(), t.icon, {kCenter, {x, y}, {290, 290}},
                           [open, scene] {
                             if (open) open->LoadSceneName(scene);
                           },
                           "Click_Soft_02");
    MakeLabel("Label", b->transform(), t.label, {kCenter, {0, -185}, {380, 90}},
              Style(52, colors::kInk, kTitleFont));
  }
  MakeImage("Lumo", c, "characters/lumo_happy", {kBottomLeft, {170, 170}, {260, 260}});
  shell::MakeWayBack(c, "MainMenuAndro");
}

}  // namespace lumo::pictures
