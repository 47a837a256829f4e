/*
 * Keeps the arcade games in one constant table and hands it out whole or one row at a time, by
 * key. Row order matters, because RegisterScenes registers the tiles in the order it meets them. A
 * menu or hop given as {} has a null scene, which registration skips, and the train's row sets no
 * tile, so it gets none.
 */
#include "games/arcade/Catalogue.h"

#include "games/arcade/mole/Mole.h"
#include "games/arcade/snake/Snake.h"
#include "games/arcade/train/Train.h"

namespace lumo::arcade {

namespace {

// Snake, mole, runner, jumper, owl and ships: the order of their tiles after the picture games'.
constexpr ArcadeGame kArcadeGames[] = {
    {.key = "snake",
     .title = "لعبة الثعبان",
     .tile = {.name = "Snake", .icon = "pictures/icon_snake", .label = "الثعبان"},
     .menu = {},
     .game = {.scene = "Snk", .title = "لعبة الثعبان", .music = shell::SceneMusic::SilencesBoth},
     .hop = {},
     .panel = &FinalPanelSnake::kRow},
    {.key = "mole",
     .title = "لعبة الخلد",
     .tile = {.name = "Mole", .icon = "icons/game_mole", .label = "الخلد"},
     .menu = {.scene = "MoleMenu", .title = "لعبة الخلد"},
     .game = {.scene = "MoleGame", .title = "لعبة الخلد"},
     .hop = {},
     .panel = &FinalPanelMole::kRow},
    {.key = "runner",
     .title = "الجري",
     .tile = {.name = "Runner", .icon = "arcade/icon_runner", .label = "الجري"},
     .menu = {},
     .game = {.scene = "RunnerGame", .title = "الجري"},
     .hop = {},
     .panel = nullptr},
    {.key = "jumper",
     .title = "لعبة القفز",
     .tile = {.name = "Jumper", .icon = "arcade/icon_jumper", .label = "القفز"},
     .menu = {.scene = "JumperStart", .title = "لعبة القفز"},
     .game = {.scene = "JumperGame", .title = "لعبة القفز"},
     .hop = {},
     .panel = nullptr},
    {.key = "owl",
     .title = "فقاعات البومة",
     .tile = {.name = "Owl", .icon = "arcade/icon_owl", .label = "البومة"},
     .menu = {},
     .game = {.scene = "OwlGame", .title = "فقاعات البومة"},
     .hop = {},
     .panel = nullptr},
    {.key = "ships",
     .title = "السفن الفضائية",
     .tile = {.name = "Ships", .icon = "arcade/icon_ships", .label = "السفن"},
     .menu = {},
     .game = {.scene = "AlienGame", .title = "السفن الفضائية"},
     .hop = {},
     .panel = nullptr},
    {.key = "train",
     .title = "لعبة القطار",
     .menu = {.scene = "SceneKalimat", .title = "الكلمات"},
     .game = {.scene = "TrainGame", .title = "لعبة القطار"},
     .hop = {.scene = "Reload"},
     .panel = &FinalPanelTrain::kRow},
};

}  // namespace

// A view of the static table, not a copy: it stays valid for the whole run, and so do pointers to
// its rows.
std::span<const ArcadeGame> ArcadeGames() { return kArcadeGames; }

// Compares the text of the keys, exactly and with case: "mole" finds the second row, while the
// tile name "Mole" finds nothing. The result points into the table, so the caller must not free
// it. Keys have to stay unique, since the first match wins.
const ArcadeGame* ArcadeGameNamed(std::string_view key) {
  for (const ArcadeGame& g : kArcadeGames)
    if (key == g.key) return &g;
  return nullptr;
}

}  // namespace lumo::arcade
