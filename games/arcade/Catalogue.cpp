#include "games/arcade/Catalogue.h"

#include "games/arcade/jumper/GameNotifier.h"
#include "games/arcade/jumper/Jumper.h"
#include "games/arcade/mole/Mole.h"
#include "games/arcade/owl/Owl.h"
#include "games/arcade/runner/Runner.h"
#include "games/arcade/ships/Ships.h"
#include "games/arcade/snake/Snake.h"
#include "games/arcade/train/Train.h"

namespace lumo::arcade {

namespace {

constexpr ArcadeGame kArcadeGames[] = {
    {.key = ArcadeKey::Train,
     .title = "لعبة القطار",
     .menu = {.scene = "SceneKalimat", .title = "الكلمات", .build = &BuildWordsSection},
     .game = {.scene = "TrainGame", .title = "لعبة القطار", .build = &BuildTrainGame},
     .hop = {.scene = "Reload", .build = &BuildTrainReload},
     .panel = &FinalPanelTrain::kRow},
    {.key = ArcadeKey::Mole,
     .title = "لعبة الخلد",
     .menu = {.scene = "MoleMenu", .title = "لعبة الخلد", .build = &BuildMoleMenu},
     .game = {.scene = "MoleGame", .title = "لعبة الخلد", .build = &BuildMoleGame},
     .hop = {},
     .panel = &FinalPanelMole::kRow},
    {.key = ArcadeKey::Snake,
     .title = "لعبة الثعبان",
     .menu = {},
     .game = {.scene = "Snk",
              .title = "لعبة الثعبان",
              .build = &BuildSnakeGame,
              .music = shell::SceneMusic::SilencesBoth},
     .hop = {},
     .panel = &FinalPanelSnake::kRow},
    {.key = ArcadeKey::Runner,
     .title = "الجري",
     .menu = {},
     .game = {.scene = "RunnerGame", .title = "الجري", .build = &BuildRunnerGame},
     .hop = {},
     .panel = nullptr},
    {.key = ArcadeKey::Jumper,
     .title = "لعبة القفز",
     .menu = {.scene = "JumperStart", .title = "لعبة القفز", .build = &BuildJumperStart},
     .game = {.scene = "JumperGame", .title = "لعبة القفز", .build = &BuildJumperGame},
     .hop = {},
     .panel = nullptr},
    {.key = ArcadeKey::Owl,
     .title = "فقاعات البومة",
     .menu = {},
     .game = {.scene = "OwlGame", .title = "فقاعات البومة", .build = &BuildOwlGame},
     .hop = {},
     .panel = nullptr},
    {.key = ArcadeKey::Ships,
     .title = "السفن الفضائية",
     .menu = {},
     .game = {.scene = "AlienGame", .title = "السفن الفضائية", .build = &BuildShipsGame},
     .hop = {},
     .panel = nullptr},
};

}  // namespace

std::span<const ArcadeGame> ArcadeGames() { return kArcadeGames; }

const ArcadeGame& ArcadeGameFor(ArcadeKey key) { return kArcadeGames[static_cast<std::size_t>(key)]; }

// ArcadeGameFor finds a row by its place: each key's row stands at the key's number.
constexpr bool KeysInOrder() {
  for (std::size_t i = 0; i < std::size(kArcadeGames); ++i)
    if (static_cast<std::size_t>(kArcadeGames[i].key) != i) return false;
  return std::size(kArcadeGames) == static_cast<std::size_t>(ArcadeKey::Ships) + 1;
}
static_assert(KeysInOrder(), "one row per key, in the keys' order");

}  // namespace lumo::arcade
