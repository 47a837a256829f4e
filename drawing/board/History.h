#pragma once
// The drawing-contents record of a shape (colours and drawing orders of its
// parts, the drawing order of its newest stroke) and its undo history.
//
// The history is a list of steps with a pointer at the last applied one. A
// step either created an object (a stroke or a stamp: undo hides it, redo
// shows it) or set a part's colour (undo gives the part the colour and order of
// its previous colour step, white and its first order when there is none). A
// new step after some undos drops the steps after the pointer; the objects
// those steps created are destroyed. Undo and redo cost one step's work.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace lumo {
class Button;
}

namespace lumo::drawing {

class ShapePart;

struct HistoryElement {
  enum Type { Created = 0, ColorSet = 1 };
  int type = Created;
  Ref<GameObject> object;  // the created object, or the part
  Color color;               // the colour set (ColorSet)
  int sortingOrder = 0;
};

class DrawingContents : public Component {
 public:
  std::map<std::string, Color> shapePartsColors;
  std::map<std::string, int> shapePartsSortingOrder;
  int currentSortingOrder = 0;
  int lastPartSortingOrder = 0;
  std::string typeName() const override { return "DrawingContents"; }
};

class History : public Component {
 public:
  std::vector<HistoryElement> pool;
  int pointer = -1;
  Ref<Button> undoBtn, redoBtn;

  void AddToPool(const HistoryElement& element);
  void RemoveLastElement();
  void CleanPool();
  const HistoryElement* GetLastElement() const { return pool.empty() ? nullptr : &pool.back(); }
  void UnDo();
  void Redo();
  bool CanUndo() const { return pointer >= 0 && pointer < static_cast<int>(pool.size()); }
  bool CanRedo() const { return pointer + 1 < static_cast<int>(pool.size()); }
  // Forgets the creation steps whose objects are gone (after a clear), so
  // that undo never spends a tap on a step that changes nothing.
  void DropMissingObjects();
  void RefreshButtons();
  std::string typeName() const override { return "History"; }

 private:
  void ApplyColor(ShapePart* part, Color c, int order);
};

// The records of the board's shapes, indexed by the current shape number.
struct Area {
  static inline std::vector<Ref<DrawingContents>> shapesDrawingContents;
};

}  // namespace lumo::drawing
