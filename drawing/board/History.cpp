/*
 * Moves through the board's steps and applies each one's effect to the scene. AddToPool records a
 * step, and UnDo and Redo replay it and shift the pointer. Colours go through ApplyColor, so that
 * the part and the DrawingContents record change together. The buttons are refreshed last, since
 * their state is worked out from the pool and the pointer.
 */
#include "drawing/board/History.h"

#include "drawing/board/Shapes.h"
#include "engine/ui/Button.h"

namespace lumo::drawing {

void History::RefreshButtons() {
  if (undoBtn) undoBtn->interactable = CanUndo();
  if (redoBtn) redoBtn->interactable = CanRedo();
}

void History::AddToPool(const HistoryElement& element) {
  if (!element.object) return;
  // A new step drops the redo branch. Only the objects that those steps
  // created go with it: a colour step points at a part of the picture.
  for (int i = static_cast<int>(pool.size()) - 1; i > pointer; --i) {
    const HistoryElement& e = pool[i];
    if (e.type == HistoryElement::Created && e.object) Destroy(e.object.get());
  }
  // With five steps and the pointer at 2, steps 4 and 3 go, three stay and the new one lands at
  // index 3.
  pool.resize(static_cast<std::size_t>(pointer + 1));
  pool.push_back(element);
  pointer = static_cast<int>(pool.size()) - 1;
  RefreshButtons();
}

void History::RemoveLastElement() {
  if (pool.empty()) return;
  pool.pop_back();
  // The pointer moves only if it would pass the new end; an emptied pool gives -1.
  pointer = std::min(pointer, static_cast<int>(pool.size()) - 1);
  RefreshButtons();
}

void History::CleanPool() {
  pool.clear();
  pointer = -1;
  RefreshButtons();
}

void History::ApplyColor(ShapePart* part, Color c, int order) {
  part->SetTarget(c, order);
  if (auto* record = GetComponent<DrawingContents>()) {
    record->shapePartsColors[part->name()] = c;
    record->shapePartsSortingOrder[part->name()] = order;
  }
}

void History::UnDo() {
  if (!CanUndo()) return;
  const HistoryElement& e = pool[pointer];
  if (e.type == HistoryElement::Created) {
    if (e.object) e.object->SetActive(false);
  } else if (e.object) {
    if (auto* part = e.object->GetComponent<ShapePart>()) {
      Color c = Color::white();
      int order = part->initialSortingOrder;
      // Steps on other objects may lie between: after red on A, blue on B and green on A, undoing
      // green skips blue and finds red.
      for (int i = pointer - 1; i >= 0; --i) {
        const HistoryElement& prev = pool[i];
        if (prev.type == HistoryElement::ColorSet && prev.object.get() == e.object.get()) {
          c = prev.color;
          order = prev.sortingOrder;
          break;
        }
      }
      ApplyColor(part, c, order);
    }
  }
  --pointer;
  RefreshButtons();
}

void History::Redo() {
  if (!CanRedo()) return;
  ++pointer;
  const HistoryElement& e = pool[pointer];
  if (e.object) {
    if (e.type == HistoryElement::Created) {
      e.object->SetActive(true);
    } else if (auto* part = e.object->GetComponent<ShapePart>()) {
      ApplyColor(part, e.color, e.sortingOrder);
    }
  }
  RefreshButtons();
}

void History::DropMissingObjects() {
  std::vector<HistoryElement> kept;
  int newPointer = -1;
  for (int i = 0; i < static_cast<int>(pool.size()); ++i) {
    const HistoryElement& e = pool[i];
    const bool gone = !e.object || e.object->destroyed();
    if (gone) continue;
    kept.push_back(e);
    // Follows the last survivor at or before the old pointer: if B goes from A, B, C, D with the
    // pointer at 2, it becomes 1, still at C.
    if (i <= pointer) newPointer = static_cast<int>(kept.size()) - 1;
  }
  pool = std::move(kept);
  pointer = newPointer;
  RefreshButtons();
}

}  // namespace lumo::drawing
