#pragma once
// The board's controller. Each frame it moves the cursor to the pointer and,
// while drawing is allowed (a press began on the draw area), runs the current
// tool: free-hand strokes, stamps, or filling the part of the shape under the
// pointer. It builds the content buttons of the tools, keeps the current
// tool, content and thickness, and loads, steps through and cleans shapes.
//
// Each shape has its record (an object "Bear Contents" under `drawingArea`
// holding its DrawingContents and History); the record of the current shape is
// `ShapeArea`, the parent of its strokes and stamps, shown with the shape.
#include <memory>
#include <string>
#include <vector>

#include "drawing/board/History.h"
#include "drawing/board/Line.h"
#include "drawing/board/Shapes.h"
#include "drawing/board/Tool.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"

namespace lumo {
class Camera;
class Image;
class Button;
}  // namespace lumo

namespace lumo::drawing {

class UIEvents;

class GameManager : public Component {
 public:
  Ref<GameObject> ShapeArea;
  int linesCount = 0;
  Ref<GameObject> cursor;  // with a child "Shadow"
  Template lineTemplate;   // copied for each stroke; carries a Line
  Template stampTemplate;  // copied for each stamp; carries a sprite
  Ref<Line> currentLine;
  Ref<GameObject> drawingArea;
  Ref<GameObject> toolContentsParent;  // the content grid
  static inline bool interactable = false;
  static inline bool pointerInDrawArea = false;
  static inline bool clickDownOnDrawArea = false;
  static inline Ref<UIEvents> uiEvents;
  // A screen capture (saving the board) pauses drawing while it runs.
  static inline bool captureRunning = false;
  Vec3 cursorDefaultSize{1, 1, 1};
  Vec3 cursorClickSize{1, 1, 1};
  std::shared_ptr<Sprite> arrowSprite;
  std::shared_ptr<Sprite> currentCursorSprite;
  Ref<Tool> currentTool;
  std::vector<Ref<Tool>> tools;
  Ref<ToolContent> currentToolContent;
  Ref<ThicknessSize> currentThickness;
  std::vector<Ref<Image>> thicknessSizeImages;
  Ref<Camera> drawCamera;
  Ref<GameObject> CursorZoomOutput;  // shown only while a stroke is drawn
  Ref<Button> undoButton, redoButton;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void SetCursorDefaultSize();
  void SetCursorClickSize();
  void SetCursorSprite(const std::shared_ptr<Sprite>& sprite);
  void ChangeCursorToArrow();
  void ChangeCursorToCurrentSprite();
  void ChangeThicknessSizeColor();
  void InstantiateToolsContents();
  void LoadCurrentToolContents();
  void SelectToolContent(ToolContent* content);
  void SetShapeOrder();
  void SetShapeOrderColor();
  void LoadCurrentShape();
  void NextShape();
  void PreviousShape();
  void HideToolContents(Tool* tool);
  void ShowToolContents(Tool* tool);
  void CleanCurrentShapeScreen();
  void CleanShapes();

  // Where the pointer is on the board (through the draw camera, z = 0).
  Vec3 PointerOnBoard() const { return PointerWorld(drawCamera.get()); }
  // The record and history of the current shape (null before the board starts).
  DrawingContents* record() const;
  History* history() const;
  // Every stroke and stamp of the current shape, shown or hidden.
  std::vector<GameObject*> contentsOfCurrentShape() const;
  // Whether anything was drawn or filled since the board (or its picture) started.
  bool changed() const { return changeCount_ > 0; }
  int changeCount() const { return changeCount_; }
  void NoteChange() { ++changeCount_; }

  std::string typeName() const override { return "GameManager"; }

 private:
  void StepShape(int step);  // with wrapping at both ends
  void LineStep();
  void FillStep();
  void StampStep();
  void StartStroke();
  void ReleaseStroke();
  void DiscardStroke();
  void PlaceStamp();
  void Fill();
  int NextSortingOrder(DrawingContents* rec);
  Vec3 PointerWorld(const Camera* cam) const;
  bool PressBegan() const;
  bool PressEnded() const;
  void MarkContent(ToolContent* content, bool selected);
  void UseContent(ToolContent* content);
  int BoardLayer() const;

  bool touchMode_ = false;
  bool cursorShowsTool_ = false;
  int changeCount_ = 0;
  std::vector<Ref<GameObject>> records_;
};

}  // namespace lumo::drawing
