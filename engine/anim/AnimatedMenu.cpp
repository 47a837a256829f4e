/*
 * Shows a panel by scaling and fading it in, and hides it by fading it out and then deactivating
 * it. Show and Hide first call Capture to learn the panel's rest state, and both drive the one
 * value fade_, so either can take over halfway through the other. The fade goes to the panel's
 * alpha property if it has one, else to the recorded alphas of its colourable parts.
 */
#include "engine/anim/AnimatedMenu.h"

#include "engine/anim/AnimatedProperty.h"
#include "engine/anim/Tween.h"
#include "engine/core/Colorable.h"
#include "engine/core/Log.h"

namespace lumo {

void AnimatedMenu::Awake() { Capture(); }

GameObject* AnimatedMenu::Panel() const {
  if (panel) {
    hadPanel_ = true;
    return panel.get();
  }
  // A panel that was set and then destroyed stays gone: never fall back to our own object.
  return hadPanel_ ? nullptr : gameObject();
}

bool AnimatedMenu::isOpen() const {
  GameObject* p = Panel();
  if (!p) return false;
  // open_ does not speak for a panel that is not captured yet, so the object's own state is used.
  if (capturedFor_.get() != p) return p->activeSelf();
  // False as soon as Hide starts, though the panel stays active while it fades; Toggle then turns
  // it round.
  return open_;
}

void AnimatedMenu::Capture() {
  GameObject* p = Panel();
  if (!p || capturedFor_.get() == p) return;
  // First use, or the panel field now names another object: learn its rest state.
  StopTweens();
  // The tweens had to stop first, because ApplyFade writes to whichever panel is current.
  capturedFor_ = p;
  restScale_ = p->transform()->localScale;
  open_ = p->activeSelf();
  auto alpha = AnimatedProperty::Find(p, "alpha");
  useProperty_ = static_cast<bool>(alpha);
  fade_ = useProperty_ ? alpha.Get() : 1;
}

// Must run while the parts have their full colour: a part of alpha 0.8 caught at fade 0.5 would be
// recorded as 0.4 and come back no stronger.
void AnimatedMenu::RecordTints() {
  tinted_.clear();
  GameObject* p = Panel();
  if (!p || useProperty_) return;
  for (Component* c : p->GetComponentsInChildren<Component>(true))
    if (auto* col = ComponentCast<Colorable>(c)) tinted_.push_back({Ref<Component>(c), col->GetColor().a});
}

void AnimatedMenu::ApplyFade(float v) {
  fade_ = v;
  GameObject* p = Panel();
  if (!p) return;
  if (useProperty_) {
    if (auto a = AnimatedProperty::Find(p, "alpha")) a.Set(v);
    return;
  }
  for (auto& t : tinted_) {
    if (!t.owner) continue;
    auto* col = ComponentCast<Colorable>(t.owner.get());
    col->SetColor(col->GetColor().WithAlpha(t.fullAlpha * v));
  }
}

void AnimatedMenu::StopTweens() {
  Tween::Cancel(scaleTween_);
  Tween::Cancel(fadeTween_);
  scaleTween_ = fadeTween_ = 0;
}

void AnimatedMenu::Show() {
  GameObject* p = Panel();
  if (!p) {
    Log::Warning("AnimatedMenu: its panel is gone; nothing to show.");
    return;
  }
  Capture();
  if (open_ && p->activeSelf()) return;
  // Read before StopTweens clears the handle. When turning, the fade goes on from where it stands,
  // say 0.3 to 1, and the recorded alphas are kept.
  const bool turning = !open_ && Tween::IsTweening(fadeTween_);  // caught while hiding
  StopTweens();
  open_ = true;
  if (!turning) {
    p->transform()->localScale = restScale_ * startScale;
    // Recorded before the fade to 0, and both come before SetActive, so the panel does not flash
    // up whole.
    RecordTints();
    ApplyFade(0);
  }
  p->SetActive(true);
  scaleTween_ = Tween::Scale(p, restScale_, showDuration)
                    .SetEase(Ease::OutBack)
                    .SetUnscaledTime(useUnscaledTime)
                    .SetOwner(this)
                    .id();
  fadeTween_ = Tween::Value(p, fade_, 1, showDuration, [this](float v) { ApplyFade(v); })
                   .SetEase(Ease::OutQuad)
                   .SetUnscaledTime(useUnscaledTime)
                   .SetOwner(this)
                   .id();
}

void AnimatedMenu::Hide() {
  GameObject* p = Panel();
  if (!p) return;
  Capture();
  if (!open_) return;
  open_ = false;
  const bool turning = Tween::IsTweening(fadeTween_);  // caught while showing
  StopTweens();
  if (!turning) RecordTints();
  // An inactive panel has no fade to show, so it is put back to rest at once.
  if (!p->activeSelf()) {
    FinishHide();
    return;
  }
  fadeTween_ = Tween::Value(p, fade_, 0, hideDuration, [this](float v) { ApplyFade(v); })
                   .SetEase(Ease::InQuad)
                   .SetUnscaledTime(useUnscaledTime)
                   .SetOwner(this)
                   .OnComplete([this] { FinishHide(); })
                   .id();
}

void AnimatedMenu::FinishHide() {
  fadeTween_ = 0;
  GameObject* p = Panel();
  if (!p) return;
  // Deactivated first, so the return to full opacity is not seen.
  p->SetActive(false);
  // Back to full size and opacity, so a panel activated directly later shows whole.
  p->transform()->localScale = restScale_;
  ApplyFade(1);
}

void AnimatedMenu::Toggle() {
  if (isOpen())
    Hide();
  else
    Show();
}

}  // namespace lumo
