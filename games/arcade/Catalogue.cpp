#include "games/arcade/Catalogue.h"

#include "games/arcade/mole/Mole.h"
#include "games/arcade/snake/Snake.h"
#include "games/arcade/train/Train.h"

namespace lumo::arcade {

namespace {

const ArcadeGame kArcadeGames[] = {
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
     .panel = &FinalPanelMole::kRow},
    {.key = ArcadeKey::Snake,
     .title = "لعبة الثعبان",
     .game = {.scene = "Snk",
              .title = "لعبة الثعبان",
              .build = &BuildSnakeGame,
              .music = shell::SceneMusic::SilencesBoth},
     .panel = &FinalPanelSnake::kRow},
};

}  // namespace

std::span<const ArcadeGame> ArcadeGames() { return kArcadeGames; }

const ArcadeGame& ArcadeGameFor(ArcadeKey key) { return kArcadeGames[static_cast<std::size_t>(key)]; }

}  // namespace lumo::arcade
