// The bee game's scene.
#include "games/letters/scenes/GameScenes.h"
#include "games/letters/scenes/SceneToCome.h"

namespace lumo::letters {

void BuildBeeGame() { BuildSceneToCome("bee"); }

}  // namespace lumo::letters
