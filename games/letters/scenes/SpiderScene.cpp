// The spider game's scene.
#include "games/letters/scenes/GameScenes.h"
#include "games/letters/scenes/SceneToCome.h"

namespace lumo::letters {

void BuildSpiderGame() { BuildSceneToCome("spider"); }

}  // namespace lumo::letters
