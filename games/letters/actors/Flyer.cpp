/*
 * Carries a letter object through its stay: flight in, optional bob, one hop when answered, flight
 * off once its batch is locked. Start picks the place and both offsets; Update then polls the
 * button, and the private flags keep these phases in order.
 */
#include "games/letters/actors/Flyer.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Tween.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "games/letters/button/AnswerButton.h"
#include "shell/common/Sound.h"

namespace lumo::letters {

void Flyer::Start() {
  // Clamped because the place arrays hold three entries; without a button the first one is used.
  const int slot = button ? std::clamp(button->LetterPosition, 0, 2) : 0;
  place_ = places[static_cast<std::size_t>(slot)];
  const Vec2 from = comesFromAt[static_cast<std::size_t>(slot)], to = leavesToAt[static_cast<std::size_t>(slot)];
  const Vec2 comes = from.x != 0 || from.y != 0 ? from : comesFrom;
  leave_ = to.x != 0 || to.y != 0 ? to : leavesTo;
  transform()->localPosition = {place_.x + comes.x, place_.y + comes.y, 0};
  Tween::MoveLocal(gameObject(), {place_.x, place_.y, 0}, 1.0f)
      .SetEase(Ease::OutQuad)
      .SetOwner(this)
      .OnComplete([this] { arrived_ = true; });
  if (sound) shell::PlaySound(sound, 0.6f);
}

void Flyer::Update() {
  if (!button) return;
  // The bob waits for the flight in to finish, since both write localPosition; place_.x shifts the
  // phase so that neighbours do not bob in step.
  if (arrived_ && !leaving_ && hover > 0) {
    Vec3 p = transform()->localPosition;
    p.y = place_.y + std::sin(Time::time * 3.0f + place_.x) * hover;
    transform()->localPosition = p;
  }
  if (button->answered() && !hopped_) {
    hopped_ = true;
    Tween::Scale(gameObject(), {1.15f, 1.15f, 1}, 0.15f).SetLoops(2, LoopType::PingPong).SetOwner(this);
  }
  // The batch was answered (every object is locked): a little later, off it goes.
  if (!leaving_ && button->thisbtn && !button->thisbtn->interactable && !button->row().staggered) {
    // Set before the delay, so the departure is scheduled once and the bob stops right away.
    leaving_ = true;
    Invoke("FlyOff", 2.0f, [this] {
      if (sound) shell::PlaySound(sound, 0.6f);
      const Vec3 p = transform()->localPosition;
      Tween::MoveLocal(gameObject(), {p.x + leave_.x, p.y + leave_.y, 0}, 0.9f).SetEase(Ease::InQuad).SetOwner(this);
    });
  }
}

}  // namespace lumo::letters
