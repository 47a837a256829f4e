#pragma once
// The one catalogue of the letter games: per game its scene, its place and
// icon on the letter page, its title, the game-code prefix of its sets, and
// its member in each family. The letter page's row, the scene registry and
// the family members all come from here (letters::RegisterScenes).
#include <array>
#include <span>
#include <string_view>

namespace lumo::letters {

struct LetterGame {
  const char* key;        // a short name ("balloon")
  const char* scene;      // the game scene; also its button's name on the letter page
  int place;              // on the letter page's row, from the right
  const char* icon;       // the button's sprite
  const char* label;      // under the button
  const char* title;      // the game's name on its start panel
  const char* setPrefix;  // game code of its sets before the letter (or set) number
  const char* loader;
  const char* tracker;
  const char* spawner;
  std::array<const char*, 2> buttons;  // answer button members (the second may be null)
  const char* panel;
  const char* sceneExit;  // its `nulled` member, where it has one (not wired: see exit/SceneExit.h)
  void (*build)();        // builds the game scene
};

std::span<const LetterGame> LetterGames();
// By scene name or key; null for none.
const LetterGame* LetterGameOfScene(std::string_view scene);
const LetterGame* LetterGameNamed(std::string_view key);

}  // namespace lumo::letters
