#pragma once
// The one catalogue of the letter games: one row per game with everything the
// game is made of: its scene (built by its own scene file), its place and icon on the letter
// page, its title, the game-code prefix of its sets, and its row in each
// family (loader, tracker, spawner, answer buttons, result panel). The letter
// page's row, the scene registry and the family members all come from here
// (letters::RegisterScenes); nothing is joined by name.
//
// A family row names its member (the name the driver's dump and the logs
// show). A member that only differs by data is the family's core with its row;
// a game that reacts in a way of its own subclasses the core and says so in
// its row's `make` (the frog's tongue, the rabbit's landing, the car's lanes).
#include <array>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "games/letters/button/AnswerButton.h"
#include "games/letters/loader/LetterLoader.h"
#include "games/letters/panel/LetterPanels.h"
#include "games/letters/spawner/Spawner.h"
#include "games/letters/tracker/Tracker.h"

namespace lumo::letters {

struct LetterGame {
  const char* key;        // a short name ("balloon")
  const char* scene;      // the game scene; also its button's name on the letter page
  int place;              // on the letter page's row, from the right
  const char* icon;       // the button's sprite
  const char* label;      // under the button
  const char* title;      // the game's name on its start panel
  const char* setPrefix;  // game code of its sets before the letter (or set) number
  LoaderRow loader;
  TrackerRow tracker;
  SpawnerRow spawner;
  std::array<AnswerRow, 2> buttons;  // answer buttons (the second one's name null where there is one)
  games::PanelRow panel;
  const char* sceneExit = nullptr;  // its `nulled` member, where it has one (not wired: see exit/SceneExit.h)
  // Its scene's builder is registered by its scene file under `scene`
  // (games/common/scene/SceneBuilders.h).
};

std::span<const LetterGame> LetterGames();
// By scene name or key; null for none.
const LetterGame* LetterGameOfScene(std::string_view scene);
const LetterGame* LetterGameNamed(std::string_view key);

// Every row of a family, game by game (the answer buttons of no game yet last).
template <class Row>
using FamilyRows = std::vector<std::reference_wrapper<const Row>>;
FamilyRows<LoaderRow> LoaderRows();
FamilyRows<TrackerRow> TrackerRows();
FamilyRows<SpawnerRow> SpawnerRows();
FamilyRows<AnswerRow> AnswerRows();
FamilyRows<games::PanelRow> LetterPanelRows();
// The game whose family row is `row` (null for a row of no game).
const LetterGame* GameOf(const void* row);

}  // namespace lumo::letters
