#pragma once
// The letter page's row of games, filled by the games themselves: the shell
// does not know them. Each game registers an entry; the letter page makes one
// button per entry, in order of place, named after the entry, and runs the
// entry's `build` when the page is built, so the game can put what it needs on
// the page (its loader and start panel) and say what a tap on its button does.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace lumo::shell {

struct LetterPageGame {
  std::string name;   // the button's object name (the scene it leads to)
  std::string icon;   // sprite of the button
  std::string label;  // under the button
  int place = 0;      // in the row, from the right
  // Builds the game's part of the page under `canvas`; returns the tap's action.
  std::function<std::function<void()>(Transform* canvas, GameObject* button)> build;
};

// Adds an entry, or replaces the entry of the same name.
void RegisterLetterPageGame(LetterPageGame game);
void ClearLetterPageGames();
// The entries in order of place.
std::vector<LetterPageGame> LetterPageGames();

}  // namespace lumo::shell
