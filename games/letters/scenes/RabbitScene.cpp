// The rabbit game's scene.
#include "games/letters/scenes/GameScenes.h"
#include "games/letters/scenes/SceneToCome.h"

namespace lumo::letters {

void BuildRabbitGame() { BuildSceneToCome("rabbit"); }

}  // namespace lumo::letters
