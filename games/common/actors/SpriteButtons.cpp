/*
 * Pointer handling for world sprites in two ways: UiButton reacts to events handed to it, while
 * ClickSprite polls the mouse each frame and tests the point itself.
 */
#include "games/common/actors/SpriteButtons.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace lumo::games {

Vec3 PointerThrough(Camera* cam) {
  const Vec2 screen = Input::mousePosition();
  if (!cam) return {screen.x, screen.y, 0};
  Vec3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
  // Depth is dropped so that the point lies on the plane z = 0.
  w.z = 0;
  return w;
}

Vec3 PointerInWorld() { return PointerThrough(Camera::main()); }

void UiButton::Awake() { size_ = transform()->localScale; }

void UiButton::OnPointerEnter(PointerEventData&) { Tint(highlightColor); }
void UiButton::OnPointerExit(PointerEventData&) { Tint(Color::white()); }
void UiButton::OnPointerDown(PointerEventData&) { Grow(1.1f); }

void UiButton::OnPointerUp(PointerEventData&) {
  Grow(1);
  if (targetObject && !targetMessage.empty()) targetObject->SendMessage(targetMessage, true);
}

// Its sprites are its own and its children's (a figure drawn in poses).
void UiButton::Tint(Color c) {
  // True takes in inactive children too, so a pose hidden now has the right tint when shown.
  for (SpriteRenderer* r : gameObject()->GetComponentsInChildren<SpriteRenderer>(true)) r->color = c;
}

// Scaled from the size kept in Awake, not the current one, so repeated presses stay at 1.1 instead
// of reaching 1.21.
void UiButton::Grow(float factor) { transform()->localScale = size_ * factor; }

void ClickSprite::Update() {
  if (!Glv || !Input::GetMouseButtonDown(0)) return;
  const auto* circle = Glv->GetComponent<CircleCollider2D>();
  if (!circle) return;
  const Vec3 at = PointerInWorld();
  if (circle->OverlapPoint({at.x, at.y})) Log::Info("yess");
}

}  // namespace lumo::games
