// The balloon game's scene.
#include "games/letters/scenes/GameScenes.h"
#include "games/letters/scenes/SceneToCome.h"

namespace lumo::letters {

void BuildBalloonGame() { BuildSceneToCome("balloon"); }

}  // namespace lumo::letters
