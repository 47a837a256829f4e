/*
 * Looks a letter game up by its key in the catalogue and shows the shell's placeholder for its
 * scene under the game's own title; an unknown key is logged and builds nothing.
 */
#include "games/letters/scenes/SceneToCome.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "games/letters/Catalogue.h"
#include "shell/ShellScenes.h"

namespace lumo::letters {

void BuildSceneToCome(const char* key) {
  const LetterGame* game = LetterGameNamed(key);
  if (!game) {
    Log::Error(std::string("No letter game named ") + key);
    return;
  }
  shell::BuildPlaceholder(game->scene);
  if (GameObject* title = GameObject::Find("Canvas/Title"))
    if (auto* t = title->GetComponent<Text>()) t->text = game->title;
}

}  // namespace lumo::letters
