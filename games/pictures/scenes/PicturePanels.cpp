/*
 * Ties two picture games to the shared result panel: each panel takes its count from the game
 * object held in its reference, or from its own RtAnswer when that reference is empty. The static
 * rows hand the base class the bands, report layout and exit scene. The makers build a panel
 * around the game's GlobalTimer and store the game object afterwards, so the reference has to be
 * in place before the panel opens and reads its count.
 */
#include "games/pictures/scenes/PicturePanels.h"

#include "content/Formats.h"
#include "content/Keys.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/UI.h"
#include "games/common/panel/PanelView.h"
#include "games/pictures/cards/MemoryCards.h"
#include "games/pictures/jigsaw/Jigsaw.h"
#include "shell/common/Widgets.h"

namespace lumo::pictures {

using namespace games;
using namespace shell::ui;

const PanelRow FinalPanelCard::kRow = {.name = FinalPanelCard::kName,
                                       .bands = bands::kCards,
                                       .report = layouts::kCard,
                                       .sent = ReportSent::BySendData,
                                       .exitScene = "MainMenu",
                                       .gradeAt = GradeAt::Opening};

int FinalPanelCard::ReadCount() { return cards ? cards->Mistakes : RtAnswer; }

const PanelRow FinalPanelPuzzle::kRow = {.name = FinalPanelPuzzle::kName,
                                         .bands = bands::kJigsaw,
                                         .report = layouts::kPuzzle,
                                         .sent = ReportSent::BySendData,
                                         .exitScene = "MainMenu",
                                         .texts = GradeTexts::StarsOnly};

int FinalPanelPuzzle::ReadCount() { return manager ? manager->falseR : RtAnswer; }

// Returns -1 without a manager, so that the RtAnswer which ReadCount falls back on is not turned
// into stars.
int FinalPanelPuzzle::StarsOf(int count) const { return manager ? ResultPanel::StarsOf(count) : -1; }

std::string FinalPanelPuzzle::ReadTimeUsed() const { return std::to_string(manager ? manager->timeinS : 0); }

void FinalPanelPuzzle::OnOpened() {
  // Reads the word at opening instead of in the maker, so the panel shows whatever is stored under
  // the key by then.
  if (Word) Word->text = PlayerPrefs::GetString(keys::Word, "");
  if (manager) TimeShown.SetText(content::TimerText(static_cast<float>(manager->timeinS)));
}

FinalPanelCard* MakeCardResultPanel(Transform* canvas, SceneController* controller) {
  auto* panel = MakeResultPanel<FinalPanelCard>(canvas, controller->GlobalTimer.get());
  panel->cards = controller;
  return panel;
}

FinalPanelPuzzle* MakePuzzleResultPanel(Transform* canvas, PuzzleGameManager* manager) {
  auto* panel = MakeResultPanel<FinalPanelPuzzle>(canvas, manager->GlobalTimer.get());
  panel->manager = manager;
  // The word of the picture stands where the other panels write their grade.
  Transform* card = panel->transform()->Find("Panel");
  // The label hangs on the child "Panel", or on the panel's root when there is no such child. It
  // stays blank until OnOpened fills it.
  panel->Word = MakeLabel("Word", card ? card : panel->transform(), "", {kCenter, {0, -30}, {900, 150}},
                          Style(96, colors::kPurple, kBodyFont, true));
  return panel;
}

}  // namespace lumo::pictures
