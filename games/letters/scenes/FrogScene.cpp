// The frog game's scene.
#include "games/letters/scenes/GameScenes.h"
#include "games/letters/scenes/SceneToCome.h"

namespace lumo::letters {

void BuildFrogGame() { BuildSceneToCome("frog"); }

}  // namespace lumo::letters
