/*
 * Gives world sprites the feel of buttons: hovering tints them, a press enlarges them, and the
 * release restores the size and sends targetMessage to targetObject. ClickSprite only logs a press
 * that falls inside the circle collider of Glv.
 */
#include "games/letters/actors/SpriteButtons.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"
#include "games/letters/actors/Shooters.h"

namespace lumo::letters {

// Grow scales from this resting size and not from the current scale, so repeated presses do not
// add up.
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
  for (SpriteRenderer* r : gameObject()->GetComponentsInChildren<SpriteRenderer>(true)) r->color = c;
}

void UiButton::Grow(float factor) { transform()->localScale = size_ * factor; }

void ClickSprite::Update() {
  if (!Glv || !Input::GetMouseButtonDown(0)) return;
  const auto* circle = Glv->GetComponent<CircleCollider2D>();
  if (!circle) return;
  const Vec3 at = PointerInWorld();
  if (circle->OverlapPoint({at.x, at.y})) Log::Info("yess");
}

}  // namespace lumo::letters
