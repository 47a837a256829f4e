/*
 * Hides the arrows, or its own object when none are set, one second after Start.
 */
#include "games/letters/actors/Hints.h"

namespace lumo::letters {

void ArrowHider::Start() {
  if (!Arrows) Arrows = gameObject();
  Invoke("HideArrows", 1, [this] {
    if (Arrows) Arrows->SetActive(false);
  });
}

}  // namespace lumo::letters
