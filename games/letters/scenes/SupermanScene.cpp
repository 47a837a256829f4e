// The superman game's scene.
#include "games/letters/scenes/GameScenes.h"
#include "games/letters/scenes/SceneToCome.h"

namespace lumo::letters {

void BuildSupermanGame() { BuildSceneToCome("superman"); }

}  // namespace lumo::letters
