#pragma once
// The one catalogue of the arcade games: one row per game with its key, its
// scenes (the menu that opens it and the game itself; each built by the scene
// file that registers its builder, games/common/scene/SceneBuilders.h), its
// title, its tile in the games section and the result panel it ends on. The
// scene registry and the games section's tiles read their rows from here
// (arcade::RegisterScenes); the words section opens the train. The runner,
// the jumper, owl bubbles and alien ships end on panels of their own and send
// no report: they have no panel row.
#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "games/common/scene/SectionTiles.h"
#include "shell/music/Music.h"

namespace lumo::games {
struct PanelRow;
}

namespace lumo::arcade {

struct ArcadeSceneRow {
  const char* scene = nullptr;
  const char* title = nullptr;  // of its "coming soon" screen while unbuilt
  bool toCome = false;          // not built yet: the app's "coming soon" screen
  std::optional<shell::SceneMusic> music{};  // what the scene does to the menu music (none: the shell's rule)
};

struct ArcadeGame {
  const char* key;  // a short name ("train")
  const char* title;
  // Its tile in the games section (null name: none; the words section opens
  // the train); the tile opens its first scene, the menu or else the game.
  games::MenuTile tile{};
  // The menu scene that opens the game (null scene: the game opens itself) and the game.
  ArcadeSceneRow menu;
  ArcadeSceneRow game;
  // A hop that passes on to the game at once (the train's replay "Reload"; null scene: none).
  ArcadeSceneRow hop{};
  const games::PanelRow* panel = nullptr;  // null: a panel of the game's own, no report
};

// In the order of their tiles in the games section.
std::span<const ArcadeGame> ArcadeGames();
// By key; null for none.
const ArcadeGame* ArcadeGameNamed(std::string_view key);

}  // namespace lumo::arcade
