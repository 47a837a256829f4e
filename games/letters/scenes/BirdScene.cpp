// The bird game's scene.
#include "games/letters/scenes/GameScenes.h"
#include "games/letters/scenes/SceneToCome.h"

namespace lumo::letters {

void BuildBirdGame() { BuildSceneToCome("bird"); }

}  // namespace lumo::letters
