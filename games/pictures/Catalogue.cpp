/*
 * Holds the fixed table that describes the four picture games and gives it out in two ways: the
 * whole table as a span for code that walks it, such as RegisterScenes, and a single row by key
 * for code that needs one game, such as the card gallery. Finding a row is plain indexing with no
 * search, so the rows have to stand in the order of PictureKey. A check at compile time holds the
 * table to that.
 */
#include "games/pictures/Catalogue.h"

#include "content/Keys.h"
#include "games/pictures/scenes/PicturePanels.h"

namespace lumo::pictures {

namespace {

namespace k = keys;

// A field left out of a row keeps its default from the header, which means the game has none:
// Differences gives no backRoad, so RegisterScenes registers no way back for it, and Colouring
// names no random loader.
constexpr PictureGame kPictureGames[] = {
    {.key = PictureKey::Cards,
     .tile = {.name = "Cards", .icon = "pictures/icon_cards", .label = "الذاكرة", .scene = "CardssScene"},
     .galleryTitle = "بطاقات الذاكرة",
     .sets = {.catalogue = "AppData-006", .countRecord = 1, .setPrefix = "AppG015-", .setRecords = 5},
     .gallery = {.name = "GetCardThumbnails", .itemQueries = true, .itemSpacing = 0.2f, .spawnBeforeDownload = true,
                 .thumbnailDepth = 3},
     .random = {.name = "GetDataJsonCardGame"},
     .scenes = {{{.scene = "CardGame"}}},
     .panel = &FinalPanelCard::kRow,
     .backRoad = GalleryRoad{.road = shell::GoHomeRoad::CardScene}},
    {.key = PictureKey::Jigsaw,
     .tile = {.name = "Jigsaw", .icon = "pictures/icon_jigsaw", .label = "تركيب الصور", .scene = "PuzzlejigsawScene"},
     .galleryTitle = "تركيب الصور",
     .sets = {.catalogue = "AppData-005", .countRecord = 1, .setPrefix = "AppG011-", .setRecords = 3},
     .gallery = {.name = "GetPuzzleThumbnails", .itemQueries = true, .thumbnailDepth = 2},
     .random = {.name = "GetDataJsonPuzzle"},
     // The second scene is the square board of older devices ("Androidversion" 1).
     .scenes = {{{.scene = "PuzzleGame"}, {.scene = "PuzzleGameSquare"}}},
     .panel = &FinalPanelPuzzle::kRow,
     .backRoad = GalleryRoad{.road = shell::GoHomeRoad::Puzzle}},
    {.key = PictureKey::Differences,
     .tile = {.name = "Differences", .icon = "pictures/icon_difference", .label = "الفروق", .scene = "DifferenceScene"},
     .galleryTitle = "ابحث عن الفروق",
     .sets = {.catalogue = "AppData-034", .countRecord = 0, .setPrefix = "AppG048-", .setRecords = 1},
     .gallery = {.name = "GetDiffernceThumbnails", .hasBase = true, .baseKey = k::DifferenceImageUrl,
                 .logsThumbnail = true, .thumbnailDepth = 2},
     .random = {.name = "Getjsondatadiference",
                .logged = true,
                .countFail = "Failed to convert data_string to int.",
                .itemFail = "Failed to retrieve coordinate data from the URL. Error: ",
                .itemEmpty = "No data available in the coordinate JSON response."},
     .scenes = {{{.scene = "DifferanceGame"}}}},
    // The colouring board itself is the drawing section's.
    {.key = PictureKey::Colouring,
     .tile = {.name = "Colouring", .icon = "icons/section_drawing", .label = "التلوين", .scene = "ColoringScene"},
     .galleryTitle = "التلوين",
     .sets = {.catalogue = "AppG018-001", .countRecord = 0},
     .gallery = {.name = "GetDrawingThumbnails", .hasBase = true, .baseKey = k::DrawingImageUrl, .thumbnailDepth = 2},
     .scenes = {{{.scene = "DrwingGame", .builtElsewhere = true}}},
     .backRoad = GalleryRoad{.road = shell::GoHomeRoad::Drawing, .unloadsGame = true}},
};


}  // namespace

std::span<const PictureGame> PictureGames() { return kPictureGames; }

// The key must be a game's own: Jigsaw has the value 1 and gives the second row, while Count has
// the value 4, one past the last row.
const PictureGame& PictureGameFor(PictureKey key) { return kPictureGames[static_cast<std::size_t>(key)]; }

// PictureGameFor finds a row by its place: each key's row stands at the key's number.
constexpr bool KeysInOrder() {
  for (std::size_t i = 0; i < std::size(kPictureGames); ++i)
    if (static_cast<std::size_t>(kPictureGames[i].key) != i) return false;
  // The loop cannot notice a missing last row: with a fifth key and still four rows it passes, and
  // only comparing 4 with 5 fails.
  return std::size(kPictureGames) == static_cast<std::size_t>(PictureKey::Count);
}
// A row out of place stops the build; otherwise PictureGameFor would return another game's row.
static_assert(KeysInOrder(), "one row per key, in the keys' order");

}  // namespace lumo::pictures
