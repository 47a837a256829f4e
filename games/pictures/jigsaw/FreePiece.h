#pragma once
// The free piece `PieceScriptUI`: an interface piece dragged by the pointer's
// drag events. Dropped close enough to its place it stays there; anywhere
// else it goes back to where it waited.
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"

namespace lumo {
class Canvas;
class Image;
}  // namespace lumo

namespace lumo::pictures {

class PieceScriptUI : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  Vec2 RightPosition;  // its anchored position when created
  bool InRightPosition = false;
  bool Selected = false;
  bool isDraggable = true;
  Ref<Image> PhotoPuzzle;       // the picture, on its first child when not set
  Ref<GameObject> newParent;    // where it waits
  Ref<GameObject> Initiatlpos;  // its place
  Vec2 StoredAnchoredPosition;

  static constexpr float kDragScale = 0.7665001f;
  static constexpr float kSnapDistance = 10;  // world units

  void Awake() override;
  void Start() override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  bool pictureArrived() const { return pictureArrived_; }
  std::string typeName() const override { return "PieceScriptUI"; }

 private:
  Ref<Canvas> canvas_;
  Ref<GameObject> waitParent_;
  bool pictureArrived_ = false;
};

}  // namespace lumo::pictures
