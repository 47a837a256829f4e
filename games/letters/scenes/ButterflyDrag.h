#pragma once
// The butterfly game's drag: the child drags the butterfly (it carries the
// shape to look for) onto the flower showing that shape. One DragController
// per scene follows the finger; the piece it drags carries a Draggable, which
// answers for the flower it touches and goes back to where the drag began.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace lumo {
class Button;
class Collider2D;
}  // namespace lumo

namespace lumo::letters {

class BatchContainer;
class Draggable;

class DragController : public Component {
 public:
  bool isDragActive = false;
  Vec2 screenPosition;  // the pointer, reference pixels
  Vec3 worldPosition;   // the pointer in the world
  Ref<Draggable> lastDragged;
  Vec3 InitialPos;      // where the drag began

  // The piece goes back to where the drag began; nothing is dragged any more.
  void Drop();
  void UpdateDragStatus(bool dragging);

  void Awake() override;
  void Update() override;
  std::string typeName() const override { return "DragController"; }

 private:
  void InitDrag(Draggable* piece);
};

class Draggable : public Component {
 public:
  Ref<BatchContainer> Btnincactive;  // the batch the piece is dropped on
  Vec3 InitialPos;                   // where the piece starts
  Vec3 LastPosition;                 // where the last drag began
  Ref<Collider2D> collider;
  Ref<DragController> dragController;
  bool IsDragging = false;
  std::optional<Vec3> movementDestination;  // the piece glides there when not dragged
  float movementTime = 15;                  // units a second of that glide
  std::vector<Ref<Button>> Btnns;

  // Every button under the piece becomes non-interactive.
  void buttoninteractible();
  void ReActivak();

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(Collider2D* other) override { Touched(other); }
  // Held over a flower that was still growing: it takes the butterfly once it is ready.
  void OnTriggerStay2D(Collider2D* other) override { Touched(other); }
  std::string typeName() const override { return "Draggable"; }

 private:
  void Touched(Collider2D* other);
};

}  // namespace lumo::letters
