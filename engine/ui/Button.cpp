/*
 * Turns pointer events into tint and press scale for UI controls, and into click or value-changed
 * callbacks. Handlers record hover and press flags, from which one function picks the colour. Late
 * update picks it again, so a change of interactability shows without any pointer event.
 */
#include "engine/ui/Button.h"

#include "engine/ui/Canvas.h"

namespace lumo {

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const { return interactable && ui::GroupsAllowInteraction(gameObject()); }

void Selectable::ApplyState() {
  Graphic* g = targetGraphic.get();
  if (!g || transition != Transition::ColorTint) return;
  Color c = !IsInteractable() ? colors.disabledColor
            : down_           ? colors.pressedColor
            : inside_         ? colors.highlightedColor
                              : colors.normalColor;
  c.r *= colors.colorMultiplier;
  c.g *= colors.colorMultiplier;
  c.b *= colors.colorMultiplier;
  g->stateTint = c;
}

void Selectable::ReleaseScale() {
  if (!scaled_) return;
  scaled_ = false;
  transform()->localScale = baseScale_;
}

void Selectable::LateUpdate() {
  if (!IsInteractable()) {
    // Losing interactability mid-press drops the press, but inside_ is kept, so the highlight
    // returns once the control is usable again.
    down_ = false;
    ReleaseScale();
  }
  ApplyState();
}

void Selectable::OnDisable() {
  inside_ = down_ = false;
  ReleaseScale();
  if (Graphic* g = targetGraphic.get()) g->stateTint = Color::white();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  inside_ = true;
  ApplyState();
}

void Selectable::OnPointerExit(PointerEventData&) {
  inside_ = false;
  ApplyState();
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != InputButton::Left || !IsInteractable()) return;
  down_ = true;
  // Without the scaled_ check, a second press before release would save the shrunken scale as the
  // base: with pressScale 0.9, release would restore 0.9 instead of 1.
  if (pressScale != 1 && !scaled_) {
    baseScale_ = transform()->localScale;
    transform()->localScale = baseScale_ * pressScale;
    scaled_ = true;
  }
  ApplyState();
}

void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button != InputButton::Left) return;
  down_ = false;
  ReleaseScale();
  ApplyState();
}

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != InputButton::Left) return;
  if (!gameObject()->activeInHierarchy() || !IsInteractable()) return;
  onClick.Invoke();
}

void Toggle::Set(bool v, bool notify) {
  if (on_ == v) return;
  // Stored before the callback, so a handler that sets the same value again returns at once.
  on_ = v;
  if (Graphic* g = graphic.get()) g->SetEnabled(on_);
  if (notify) onValueChanged.Invoke(on_);
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != InputButton::Left || !IsInteractable()) return;
  Set(!on_, true);
}

void Toggle::LateUpdate() {
  Selectable::LateUpdate();
  // Catches a graphic assigned or switched elsewhere, which Set leaves alone while the value is
  // unchanged.
  if (Graphic* g = graphic.get(); g && g->enabled() != on_) g->SetEnabled(on_);
}

}  // namespace lumo
