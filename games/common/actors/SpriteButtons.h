#pragma once
// Buttons made of world sprites (they need a 2D collider to be pointed at).
//
// UiButton: the pointer over it tints its sprites with `highlightColor`
// (white again when it leaves); a press grows it to 1.1 times its size, and
// the release shrinks it back and sends `targetMessage` to `targetObject`.
// ClickSprite: a press of the primary pointer button on the circle collider
// of `Glv` logs "yess".
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"

namespace lumo {
class Camera;
}

namespace lumo::games {

// The pointer in world units through `cam` (the screen point when there is none).
Vec3 PointerThrough(Camera* cam);
// The pointer in world units through the main camera (the screen point when there is none).
Vec3 PointerInWorld();

class UiButton : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler {
 public:
  Color highlightColor{0, 1, 1, 1};  // cyan
  Ref<GameObject> targetObject;
  std::string targetMessage;

  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;

  void Awake() override;
  std::string typeName() const override { return "UiButton"; }

 private:
  void Tint(Color c);
  void Grow(float factor);
  Vec3 size_{1, 1, 1};  // its scale as the scene made it
};

class ClickSprite : public Component {
 public:
  Ref<GameObject> Glv;  // an object with a circle collider
  void Update() override;
  std::string typeName() const override { return "ClickSprite"; }
};

}  // namespace lumo::games
