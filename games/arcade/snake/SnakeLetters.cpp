/*
 * Links the food's letter to its sound: the food draws a letter and leaves its number with the
 * holder, which plays it.
 */
#include "games/arcade/snake/SnakeLetters.h"

#include "content/Formats.h"
#include "engine/core/Random.h"
#include "engine/ui/Text.h"
#include "shell/common/Sound.h"

namespace lumo::arcade {

void lettremng::playsound() {
  if (indx < 1) return;
  Psbin = content::D3(indx);
  shell::PlaySound(Psbin, 0.5f);
}

// --- snake letter food ---------------------------------------------------------------------------

void LettreApple::Start() {
  if (!ltr) ltr = FindObjectOfType<lettremng>();
  indx = Random::Range(0, 27);
  LettreList = content::SplitList(Lettre, ",");
  if (Lettre3d && indx < static_cast<int>(LettreList.size())) Lettre3d->SetText(LettreList[indx]);
  // Clips count from 1 and the list from 0; 0 stays free for "no letter yet".
  if (ltr) ltr->indx = indx + 1;
}

}  // namespace lumo::arcade
