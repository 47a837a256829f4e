#pragma once
// The result panels of the memory cards and the jigsaw: two rows of the
// result panel family (games/letters/panel), graded by the game's mistakes.
#include "engine/core/Object.h"
#include "games/common/panel/ResultPanel.h"

namespace lumo {
class Text;
}

namespace lumo::pictures {

class SceneController;
class PuzzleGameManager;

// Graded by the non-matching pairs of the card game.
class FinalPanelCard final : public games::ResultPanel {
 public:
  static constexpr const char* kName = "FinalPanelCard";
  static const games::PanelRow kRow;
  FinalPanelCard() : ResultPanel(kRow) {}
  Ref<SceneController> cards;

 protected:
  int ReadCount() override;
};

// Graded by the false drops of the jigsaw; shows the picture's word. A scene
// without a jigsaw manager shows the word and no grade.
class FinalPanelPuzzle final : public games::ResultPanel {
 public:
  static constexpr const char* kName = "FinalPanelPuzzle";
  static const games::PanelRow kRow;
  FinalPanelPuzzle() : ResultPanel(kRow) {}
  Ref<PuzzleGameManager> manager;
  Ref<Text> Word;

 protected:
  int ReadCount() override;
  int StarsOf(int count) const override;
  // The whole seconds played (the report's int); the panel shows them as a clock.
  std::string ReadTimeUsed() const override;
  void OnOpened() override;
};

// The panels as the scenes show them, hidden until the game opens them.
FinalPanelCard* MakeCardResultPanel(Transform* canvas, SceneController* controller);
FinalPanelPuzzle* MakePuzzleResultPanel(Transform* canvas, PuzzleGameManager* manager);

}  // namespace lumo::pictures
