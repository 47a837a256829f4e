// The pictureword game's scene.
#include "games/letters/scenes/GameScenes.h"
#include "games/letters/scenes/SceneToCome.h"

namespace lumo::letters {

void BuildPictureWordGame() { BuildSceneToCome("pictureword"); }

}  // namespace lumo::letters
