#pragma once
// The letter games' result panels (their rows are in the catalogue): each
// reads the tracker of its own scene, handed by the scene or found when the
// panel opens, for the grade, the report's answer list and right count.
#include <span>
#include <string_view>

#include "games/common/panel/ResultPanel.h"
#include "games/letters/spawner/Spawner.h"
#include "games/letters/tracker/Tracker.h"

namespace lumo::letters {

// Adds the panel of `row` to an object: its `make`, or the letter panel core.
games::ResultPanel* AddLetterPanel(GameObject& go, const games::PanelRow& row);
// A row's `make` for a member class T(const PanelRow&).
template <class T>
games::ResultPanel* MakePanelAs(GameObject& go, const games::PanelRow& row) {
  return go.AddComponent<T>(row);
}

class LetterPanel : public games::ResultPanel {
 public:
  using ResultPanel::ResultPanel;
  Ref<LetterTracker> arabicCharacter;  // the scene's tracker (found when the panel opens if not handed)

 protected:
  void OnOpened() override;
  int ReadCount() override { return arabicCharacter ? arabicCharacter->Rightres : RtAnswer; }
  std::string AnswerList() const override;
  int RightCount() const override;
};

// The butterfly and parrot panels stop further batches while they show and
// let them come again on play again.
class BatchStoppingPanel : public LetterPanel {
 public:
  using LetterPanel::LetterPanel;
  Ref<LetterSpawner> spawner;  // the game's spawner (found when the panel opens)

 protected:
  void OnOpened() override;
  void BeforeReload() override;
};

// The car game's panel also keeps the wrong tally.
class FinalPanel final : public LetterPanel {
 public:
  using LetterPanel::LetterPanel;
  int BadREss = 0;
  void Update() override;
};
}  // namespace lumo::letters
