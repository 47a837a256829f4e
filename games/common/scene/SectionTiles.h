#pragma once
// The round tiles of the games section "SceneAlaabi" (games/pictures): the
// picture games' come from their catalogue; another game area registers the
// tiles of its games from its own rows when it registers its scenes, and the
// section shows them after the picture games', in the order registered.
#include <vector>

namespace lumo::games {

struct MenuTile {
  const char* name;   // the button's object name
  const char* icon;
  const char* label;
  const char* scene;  // what the tile opens (hfmenu.LoadSceneName)
};

// A tile registered again under its name keeps its place and takes the new values.
void RegisterGamesSectionTile(const MenuTile& tile);
const std::vector<MenuTile>& GamesSectionTiles();

}  // namespace lumo::games
