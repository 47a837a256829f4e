// The butterfly game's scene.
#include "games/letters/scenes/GameScenes.h"
#include "games/letters/scenes/SceneToCome.h"

namespace lumo::letters {

void BuildButterflyGame() { BuildSceneToCome("butterfly"); }

}  // namespace lumo::letters
