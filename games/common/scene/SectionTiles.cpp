/*
 * Keeps the registered menu tiles in one list that lives for the whole run, replacing a tile in
 * place when its name comes again.
 */
#include "games/common/scene/SectionTiles.h"

#include <string_view>

namespace lumo::games {

namespace {
std::vector<MenuTile>& Tiles() {
  static std::vector<MenuTile> tiles;
  return tiles;
}
}  // namespace

void RegisterGamesSectionTile(const MenuTile& tile) {
  for (MenuTile& t : Tiles())
    if (std::string_view(t.name) == tile.name) {
      t = tile;
      return;
    }
  Tiles().push_back(tile);
}

const std::vector<MenuTile>& GamesSectionTiles() { return Tiles(); }

}  // namespace lumo::games
