// The superman game's scene.
#include "games/letters/actors/Heroes.h"
#include "games/letters/button/AnswerButton.h"
#include "games/letters/scenes/GameScenes.h"
#include "games/letters/scenes/SceneToCome.h"

namespace lumo::letters {

// The hero punches a right letter and casts light at a wrong one, and once
// more when the wrong answer plays out.
void BtnClickSuperMan::TapReaction(bool isRight) {
  if (PointerHero* hero = DragMouseMoveSuper::Instance.get()) isRight ? hero->Punch() : hero->Light();
}

void BtnClickSuperMan::AnswerPlayed(bool isRight) {
  if (PointerHero* hero = DragMouseMoveSuper::Instance.get(); hero && !isRight) hero->Light();
}

void BuildSupermanGame() { BuildSceneToCome("superman"); }

}  // namespace lumo::letters
