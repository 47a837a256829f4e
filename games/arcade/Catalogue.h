#pragma once
// The one catalogue of the arcade games: one row per game with its scenes
// (the menu that opens it and the game itself), their builders, its title and
// the result panel it ends on. The scene registry reads its rows from here
// (arcade::RegisterScenes); the games section has the tiles of the mole, the
// snake, the runner, the jumper, owl bubbles and alien ships
// (games/pictures/Catalogue.cpp), the words section opens the train. The
// runner, the jumper, owl bubbles and alien ships end on panels of their own
// and send no report: they have no panel row.
#include <array>
#include <optional>
#include <span>

#include "shell/music/Music.h"

namespace lumo::letters {
struct PanelRow;
}

namespace lumo::arcade {

struct ArcadeSceneRow {
  const char* scene = nullptr;
  const char* title = nullptr;  // of its "coming soon" screen while unbuilt
  void (*build)() = nullptr;    // null: not built yet
  std::optional<shell::SceneMusic> music{};  // what the scene does to the menu music (none: the shell's rule)
};

enum class ArcadeKey : unsigned char { Train, Mole, Snake, Runner, Jumper, Owl, Ships };

struct ArcadeGame {
  ArcadeKey key;
  const char* title;
  // The menu scene that opens the game (null scene: the game opens itself) and the game.
  ArcadeSceneRow menu;
  ArcadeSceneRow game;
  // A hop that passes on to the game at once (the train's replay "Reload"; null scene: none).
  ArcadeSceneRow hop{};
  const letters::PanelRow* panel = nullptr;  // null: a panel of the game's own, no report
};

std::span<const ArcadeGame> ArcadeGames();
const ArcadeGame& ArcadeGameFor(ArcadeKey key);

}  // namespace lumo::arcade
