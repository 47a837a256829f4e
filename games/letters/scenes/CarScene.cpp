// The car game's scene.
#include "games/letters/scenes/GameScenes.h"
#include "games/letters/scenes/SceneToCome.h"

namespace lumo::letters {

void BuildCarGame() { BuildSceneToCome("car"); }

}  // namespace lumo::letters
