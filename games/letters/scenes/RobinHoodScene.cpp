// The robinhood game's scene.
#include "games/letters/scenes/GameScenes.h"
#include "games/letters/scenes/SceneToCome.h"

namespace lumo::letters {

void BuildRobinHoodGame() { BuildSceneToCome("robinhood"); }

}  // namespace lumo::letters
