// The fishing game's scene.
#include "games/letters/scenes/GameScenes.h"
#include "games/letters/scenes/SceneToCome.h"

namespace lumo::letters {

void BuildFishGame() { BuildSceneToCome("fishing"); }

}  // namespace lumo::letters
