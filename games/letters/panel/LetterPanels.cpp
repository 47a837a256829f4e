/*
 * Connects the result panels to their scene's tracker and spawner: opening looks up whichever was
 * not handed over, and the later reads and the reload use those references.
 */
#include "games/letters/panel/LetterPanels.h"

#include "engine/core/Log.h"

namespace lumo::letters {

using games::PanelRow;
using games::ResultPanel;

ResultPanel* AddLetterPanel(GameObject& go, const PanelRow& row) {
  // A row without a maker gets the plain LetterPanel.
  return row.make ? row.make(go, row) : go.AddComponent<LetterPanel>(row);
}

void LetterPanel::OnOpened() {
  // One scene holds one tracker.
  if (!arabicCharacter) arabicCharacter = FindObjectOfType<LetterTracker>(true);
}

// Without a tracker the list is empty and the right count below is 0.
std::string LetterPanel::AnswerList() const { return arabicCharacter ? arabicCharacter->AnswerList() : std::string(); }

int LetterPanel::RightCount() const { return arabicCharacter ? arabicCharacter->Rightres : 0; }

void BatchStoppingPanel::OnOpened() {
  LetterPanel::OnOpened();
  if (!spawner) spawner = FindObjectOfType<LetterSpawner>();
  if (spawner) {
    spawner->readytospawn = false;
    spawner->Startgame = false;
  }
}

void BatchStoppingPanel::BeforeReload() {
  if (spawner) spawner->readytospawn = true;
}

void FinalPanel::Update() {
  LetterPanel::Update();
  // Copied every frame, so the tally follows the tracker; without one it keeps its last value.
  if (arabicCharacter) BadREss = arabicCharacter->Badres;
}

}  // namespace lumo::letters
