/*
 * Declares the component that links the interface's buttons and pointer events to the board and
 * its camera.
 */
#pragma once
// What the board's controls and the draw area's pointer events call.
#include "engine/core/Object.h"

namespace lumo::drawing {

class GameManager;
class CameraZoom;
class Tool;
class ToolContent;
class ThicknessSize;

class UIEvents : public Component {
 public:
  // These two may be left unset, as Awake then searches for them.
  Ref<GameManager> gameManager;
  Ref<CameraZoom> cameraZoom;
  // Awake doesn't look up the dialog or its button, so both must be assigned: without the button,
  // no click in the dialog can clear the board.
  Ref<GameObject> trashConfirmDialog;
  Ref<GameObject> trashConfirmButton;  // the dialog's button that clears

  void Awake() override;

  void OnPointerEnterDrawArea();
  void OnPointerExitDrawArea();
  void OnDrawAreaClickDown();
  void OnDrawAreaClickUp();
  void EnableGameManager();
  void DisableGameManager();
  void ToolClickEvent(Tool* tool);
  void ToolContentClickEvent(ToolContent* content);
  void ThicknessSizeEvent(ThicknessSize* thickness);
  void UndoClickEvent();
  void RedoClickEvent();
  void ShowTrashConfirmDialog();
  void TrashConfirmDialogEvent(GameObject* button);
  void NextButtonClickEvent();
  void PreviousButtonClickEvent();
  void ChangeCursorToArrow();
  void ChangeCursorToCurrentSprite();
  void ResetZoom();
  std::string typeName() const override { return "UIEvents"; }
};

}  // namespace lumo::drawing
