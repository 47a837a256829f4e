// The witch game's scene.
#include "games/letters/actors/Heroes.h"
#include "games/letters/button/AnswerButton.h"
#include "games/letters/scenes/GameScenes.h"
#include "games/letters/scenes/SceneToCome.h"

namespace lumo::letters {

// Every tap makes the witch strike the tapped letter with her lightning.
void BtnClickWitch::TapReaction(bool) {
  if (WitchController* witch = WitchController::witchController.get()) witch->lightingAt(transform()->position());
}

void BuildWitchGame() { BuildSceneToCome("witch"); }

}  // namespace lumo::letters
