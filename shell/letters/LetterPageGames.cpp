/*
 * Holds one list of game entries for the whole run; registering edits it in place and reading
 * returns a sorted copy.
 */
#include "shell/letters/LetterPageGames.h"

#include <algorithm>

namespace lumo::shell {

namespace {
std::vector<LetterPageGame>& Entries() {
  // Made on first use, so games can register even during static initialisation.
  static std::vector<LetterPageGame> entries;
  return entries;
}
}  // namespace

void RegisterLetterPageGame(LetterPageGame game) {
  for (LetterPageGame& e : Entries())
    if (e.name == game.name) {
      e = std::move(game);
      return;
    }
  Entries().push_back(std::move(game));
}

void ClearLetterPageGames() { Entries().clear(); }

std::vector<LetterPageGame> LetterPageGames() {
  std::vector<LetterPageGame> out = Entries();
  // Stable, so entries with equal places stay in list order.
  std::stable_sort(out.begin(), out.end(), [](const LetterPageGame& a, const LetterPageGame& b) { return a.place < b.place; });
  return out;
}

}  // namespace lumo::shell
