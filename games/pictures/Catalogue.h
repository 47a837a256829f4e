#pragma once
// The one catalogue of the picture games: one row per game with everything it
// is made of: its tile in the games section, its gallery (scene, title
// and row), where its sets are on the content server, its "surprise
// me" loader, its game scenes with their builders, and the result panel it
// ends on. The games section, the scene registry, the galleries and the
// loaders all read their rows from here (pictures::RegisterScenes).
#include <array>
#include <optional>
#include <span>

#include "games/common/scene/SectionTiles.h"
#include "games/pictures/gallery/Galleries.h"
#include "games/pictures/loaders/RandomLoaders.h"
#include "shell/navigation/SectionLinks.h"

namespace lumo::games {
struct PanelRow;
}

namespace lumo::pictures {

// A game's sets on the content server.
struct PictureSets {
  const char* catalogue;            // the query that answers how many there are
  int countRecord;                  // where that number stands in its answer
  const char* setPrefix = nullptr;  // a set's query before its three-digit number (null: none)
  int setRecords = 0;               // records a set answer must have
};

// A round tile of the games section (games/common/scene/SectionTiles.h).
using games::MenuTile;

// A scene of the game, built by the scene file that registers its builder
// under its name (games/common/scene/SceneBuilders.h).
struct GameSceneRow {
  const char* scene = nullptr;
  bool builtElsewhere = false;  // another section builds and registers it
};

// The way back of `GoHome` that leads to the game's gallery.
struct GalleryRoad {
  shell::GoHomeRoad road;
  bool unloadsGame = false;  // its game scene, when open beside the gallery, is unloaded first
};

// A new game's key goes before `Count` (the number of keys), its row last.
enum class PictureKey : unsigned char { Cards, Jigsaw, Differences, Colouring, Count };

struct PictureGame {
  PictureKey key;
  MenuTile tile;                // its gallery is the scene it opens
  const char* galleryTitle;
  PictureSets sets;
  GalleryRow gallery;
  RandomLoaderRow random{};     // the "surprise me" loader (name null: none)
  std::array<GameSceneRow, 2> scenes{};  // its game scenes (a second one where the game has two)
  const games::PanelRow* panel = nullptr;  // the result panel it ends on (null: a panel of its own, or none)
  std::optional<GalleryRoad> backRoad{};     // the `GoHome` operation that leads back to its gallery
};

// In the order of the games section's tiles, right to left.
std::span<const PictureGame> PictureGames();
const PictureGame& PictureGameFor(PictureKey key);

}  // namespace lumo::pictures
