/*
 * Shifts objects in world space by speed times frame time, so the pace does not depend on the
 * frame rate. The snail does so in an endless coroutine that OnEnable starts, swapping its target
 * at either end.
 */
#include "games/arcade/common/Movers.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace lumo::arcade {

void MovingTiles::Update() { transform()->Translate({-Speed * Time::deltaTime, 0, 0}, Space::World); }

void moveup::Update() { transform()->Translate({0, 2 * Time::deltaTime, 0}, Space::World); }

void snailmovment::OnEnable() {
  transform()->localScale.x = 2.5f;
  StartCoroutine(Pace());
}

Task snailmovment::Pace() {
  for (;;) {
    Vec3 at = transform()->position();
    const Vec3 to = targetPosition - at;
    if (std::sqrt(to.x * to.x + to.y * to.y + to.z * to.z) <= distanceTolerance) {
      movingRight = !movingRight;
      targetPosition = movingRight ? initialPosition + Vec3{moveDistance, 0, 0} : initialPosition;
    }
    // At most moveSpeed x frame time toward the target.
    const Vec3 d = targetPosition - at;
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    const float step = moveSpeed * Time::deltaTime;
    // Landing on the target when it is within one step keeps the snail from overshooting and
    // missing the tolerance test.
    if (len > 0) at = len <= step ? targetPosition : at + d * (step / len);
    transform()->SetPosition(at);
    // Turn to face the way it goes.
    const float face = movingRight ? 2.5f : -2.5f;
    // Capped at 1 so that a long frame cannot swing past face. At t = 0.04 a turn from 2.5 begins
    // with 2.3.
    const float t = std::min(1.0f, moveSpeed * Time::deltaTime);
    float& sx = transform()->localScale.x;
    sx += (face - sx) * t;
    co_await NextFrame();
  }
}

}  // namespace lumo::arcade
