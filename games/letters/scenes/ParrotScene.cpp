// The parrot game's scene.
#include "games/letters/scenes/GameScenes.h"
#include "games/letters/scenes/SceneToCome.h"

namespace lumo::letters {

void BuildParrotGame() { BuildSceneToCome("parrot"); }

}  // namespace lumo::letters
