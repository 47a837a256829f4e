/*
 * Steers a hero towards the pointer by setting its body's velocity, and shows its actions as pose
 * objects. Update turns the hero, works out where its middle must go and sets the speed; Punch and
 * Light switch on a bool in BoolPoses and schedule the shared return to idle. The row given at
 * construction decides which of these rules apply.
 */
#include "games/letters/actors/Hero.h"

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"

namespace lumo::letters {

void BoolPoses::SetBool(std::string_view name, bool value) {
  auto it = values_.find(name);
  if (it == values_.end())
    values_.emplace(std::string(name), value);
  else
    it->second = value;
  Show();
}

bool BoolPoses::GetBool(std::string_view name) const {
  auto it = values_.find(name);
  return it != values_.end() && it->second;
}

// Refreshes every pose from the stored values. A parameter that is true but has no entry in
// `poses` does not hide `idle`.
void BoolPoses::Show() {
  bool any = false;
  for (auto& [name, pose] : poses) {
    const bool on = GetBool(name);
    any = any || on;
    if (pose) pose->SetActive(on);
  }
  if (idle) idle->SetActive(!any);
}

namespace {
// Columns after the name: facesItsSide, alongXOnly, hitCastsLight. The names must match each
// class's kName, which is how HeroMember finds its row.
const HeroRow kHeroRows[] = {
    {"DragMouseMove", true, true, false},
    {"DragMouseMoveBee", true, false, false},
    {"DragMouseMoveSuper", true, false, true},
    {"DragMouseMoveWitch", false, false, true},
};
}  // namespace

std::span<const HeroRow> HeroRows() { return kHeroRows; }

const HeroRow& HeroRowNamed(std::string_view name) {
  for (const HeroRow& r : kHeroRows)
    if (name == r.name) return r;
  Log::Error("No hero row named " + std::string(name));
  // The caller keeps a reference, so an unknown name still has to yield a real row: the first.
  return kHeroRows[0];
}

Rigidbody2D* AddHeroBody(GameObject* hero) {
  auto* body = hero->AddComponent<Rigidbody2D>();
  body->bodyType = RigidbodyType2D::Kinematic;
  body->gravityScale = 0;
  body->constraints = RigidbodyConstraints2D::FreezeRotation;
  return body;
}

void PointerHero::Awake() {
  Expose("Punch", [this] { Punch(); });
  Expose("Light", [this] { Light(); });
  Expose("backtoIdleAfterHover", [this] { backtoIdleAfterHover(); });
  if (!rb) rb = GetComponent<Rigidbody2D>();
  if (!animator) animator = GetComponent<BoolPoses>();
}

void PointerHero::Update() {
  const Vec3 at = transform()->position();
  xnbr = at.x;
  // At exactly x = 0 the hero keeps the facing it had. Taking the absolute value first keeps its
  // size: a scale of 0.5 at x = -3 becomes -0.5.
  if (row_.facesItsSide && xnbr != 0) {
    Vec3 s = transform()->localScale;
    s.x = (xnbr < 0 ? -1.0f : 1.0f) * std::abs(s.x);
    transform()->localScale = s;
  }
  Camera* cam = Camera::main();
  if (!cam || !rb) return;
  const Vec2 pointer = Input::mousePosition();
  mousePosition = cam->ScreenToWorldPoint({pointer.x, pointer.y, 0});
  const float facing = transform()->localScale.x < 0 ? -1.0f : 1.0f;
  // Where the middle must be for the hand to reach the pointer. With handOffset.x = 1 and the
  // pointer at x = 4, the goal is 3 when facing right and 5 when mirrored. `lowest` must not
  // exceed `highest`, or std::clamp is undefined.
  const Vec2 goal{std::clamp(mousePosition.x - handOffset.x * facing, lowest.x, highest.x),
                  std::clamp(mousePosition.y - handOffset.y, lowest.y, highest.y)};
  const Vec2 to{goal.x - at.x, goal.y - at.y};
  const float distance = to.magnitude();
  const Vec2 dir = to.normalized();
  direction_x = dir.x;
  direction_y = dir.y;
  float speed = moveSpeed;
  // Slows in proportion inside the radius: with radius 2, distance 0.5 and moveSpeed 100, the
  // speed is 25.
  if (arriveRadius > 0) speed *= std::min(1.0f, distance / arriveRadius);
  Vec2 v = dir * speed;
  if (row_.alongXOnly) v.y = 0;
  rb->SetVelocity(v);
}

// The hero holds its pose for a second after its latest action: a second
// action within the second (the light cast again as a wrong answer plays
// out) is not cut short by the first one's return to idle.
void PointerHero::Punch() {
  if (animator) animator->SetBool("Punch", true);
  CancelInvoke("backtoIdleAfterHover");
  Invoke("backtoIdleAfterHover", 1.0f);
}

void PointerHero::Light() {
  if (animator) animator->SetBool("Light", true);
  CancelInvoke("backtoIdleAfterHover");
  Invoke("backtoIdleAfterHover", 1.0f);
}

void PointerHero::Hit() {
  if (row_.hitCastsLight) Light();
}

void PointerHero::backtoIdleAfterHover() {
  if (!animator) return;
  animator->SetBool("Punch", false);
  animator->SetBool("Light", false);
}

}  // namespace lumo::letters
