// The witch game's scene.
#include "games/letters/scenes/GameScenes.h"
#include "games/letters/scenes/SceneToCome.h"

namespace lumo::letters {

void BuildWitchGame() { BuildSceneToCome("witch"); }

}  // namespace lumo::letters
