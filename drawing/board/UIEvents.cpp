/*
 * Passes clicks and pointer events from the interface on to the board. The draw-area and enable
 * handlers just set static GameManager flags, whereas the others go through the gameManager and
 * cameraZoom references, which Awake fills in if they are unset. Handlers whose reference is still
 * missing do nothing.
 */
#include "drawing/board/UIEvents.h"

#include "drawing/board/CameraControl.h"
#include "drawing/board/GameManager.h"

namespace lumo::drawing {

void UIEvents::Awake() {
  if (!gameManager) gameManager = FindObjectOfType<GameManager>(true);
  if (!cameraZoom) cameraZoom = FindObjectOfType<CameraZoom>(true);
}

void UIEvents::OnPointerEnterDrawArea() { GameManager::pointerInDrawArea = true; }
void UIEvents::OnPointerExitDrawArea() { GameManager::pointerInDrawArea = false; }
void UIEvents::OnDrawAreaClickDown() { GameManager::clickDownOnDrawArea = true; }
void UIEvents::OnDrawAreaClickUp() { GameManager::clickDownOnDrawArea = false; }
void UIEvents::EnableGameManager() { GameManager::interactable = true; }
void UIEvents::DisableGameManager() { GameManager::interactable = false; }

void UIEvents::ToolClickEvent(Tool* tool) {
  GameManager* gm = gameManager.get();
  if (!gm || !tool) return;
  // The old mark goes off before the new one goes on, so clicking the current tool again leaves it
  // marked.
  if (gm->currentTool)
    if (auto* m = gm->currentTool->mark()) m->SetBool("RunScale", false);
  if (auto* m = tool->mark()) m->SetBool("RunScale", true);
  // Must run before currentTool is replaced, while it still names the tool whose contents are
  // showing. The same tool clicked again keeps its contents.
  if (gm->currentTool && gm->currentTool.get() != tool) gm->HideToolContents(gm->currentTool.get());
  gm->currentTool = tool;
  gm->LoadCurrentToolContents();
  // Set on each tool change, so choosing any tool but the hand also stops camera dragging.
  CameraDrag::isRunning = tool->feature == Tool::ToolFeature::Hand;
}

void UIEvents::ToolContentClickEvent(ToolContent* content) {
  if (gameManager) gameManager->SelectToolContent(content);
}

void UIEvents::ThicknessSizeEvent(ThicknessSize* thickness) {
  if (!gameManager || !thickness) return;
  gameManager->currentThickness = thickness;
  gameManager->ChangeThicknessSizeColor();
}

void UIEvents::UndoClickEvent() {
  if (!gameManager) return;
  // NoteChange is called only when a step was really undone; a click with nothing to undo leaves
  // the board unmarked.
  if (History* h = gameManager->history(); h && h->CanUndo()) {
    h->UnDo();
    gameManager->NoteChange();
  }
}

void UIEvents::RedoClickEvent() {
  if (!gameManager) return;
  if (History* h = gameManager->history(); h && h->CanRedo()) {
    h->Redo();
    gameManager->NoteChange();
  }
}

void UIEvents::ShowTrashConfirmDialog() {
  if (trashConfirmDialog) trashConfirmDialog->SetActive(true);
}

void UIEvents::TrashConfirmDialogEvent(GameObject* button) {
  // Any button closes the dialog, but only the confirm button clears the board. A null button just
  // closes it.
  if (button && button == trashConfirmButton.get() && gameManager) gameManager->CleanCurrentShapeScreen();
  if (trashConfirmDialog) trashConfirmDialog->SetActive(false);
}

void UIEvents::NextButtonClickEvent() {
  if (gameManager) gameManager->NextShape();
}

void UIEvents::PreviousButtonClickEvent() {
  if (gameManager) gameManager->PreviousShape();
}

void UIEvents::ChangeCursorToArrow() {
  if (gameManager) gameManager->ChangeCursorToArrow();
}

void UIEvents::ChangeCursorToCurrentSprite() {
  if (gameManager) gameManager->ChangeCursorToCurrentSprite();
}

void UIEvents::ResetZoom() {
  if (cameraZoom) cameraZoom->ResetZoom();
}

}  // namespace lumo::drawing
