// The exactphoto game's scene.
#include "games/letters/scenes/GameScenes.h"
#include "games/letters/scenes/SceneToCome.h"

namespace lumo::letters {

void BuildExactPhotoGame() { BuildSceneToCome("exactphoto"); }

}  // namespace lumo::letters
