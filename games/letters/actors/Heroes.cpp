/*
 * Moves the heroes after the pointer and aims the witch's lightning. PointerHero::Update waits for
 * a first sign of input, then converts the pointer to world units and sets a velocity that shrinks
 * with the distance left. Punch, Light and Hit set animator bools and share one delayed return to
 * idle. WitchController runs separately: it shows the bolt for a second and, when given a target,
 * keeps it stretched from the wand to that point.
 */
#include "games/letters/actors/Heroes.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"

namespace lumo::letters {

namespace {

// HeroMember looks its row up by kName, so these names must match the classes; the first row also
// serves as the fallback for an unknown name.
const HeroRow kHeroRows[] = {
    {.name = "DragMouseMove", .facesItsSide = true, .alongXOnly = true, .hitCastsLight = false},
    {.name = "DragMouseMoveBee", .facesItsSide = true, .alongXOnly = false, .hitCastsLight = false},
    {.name = "DragMouseMoveSuper", .facesItsSide = true, .alongXOnly = false, .hitCastsLight = true},
    {.name = "DragMouseMoveWitch", .facesItsSide = false, .alongXOnly = false, .hitCastsLight = true},
};

}  // namespace

std::span<const HeroRow> HeroRows() { return kHeroRows; }

const HeroRow& HeroRowNamed(std::string_view name) {
  for (const HeroRow& r : kHeroRows)
    if (name == r.name) return r;
  Log::Error("No hero row named " + std::string(name));
  return kHeroRows[0];
}

Vec3 PointerInWorld() {
  const Vec2 screen = Input::mousePosition();
  Camera* cam = Camera::main();
  if (!cam) return {screen.x, screen.y, 0};
  Vec3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
  w.z = 0;
  return w;
}

void PointerHero::Awake() {
  Expose("Punch", [this] { Punch(); });
  Expose("Light", [this] { Light(); });
  Expose("backtoIdleAfterHover", [this] { backtoIdleAfterHover(); });
  Expose("Hit", [this] { Hit(); });
  if (!rb) rb = GetComponent<Rigidbody2D>();
  if (!animator) animator = GetComponentInChildren<Animator>(true);
  // Remembered so that Update can tell a real mouse move from the position the pointer happened to
  // have at the start.
  startPointer_ = Input::mousePosition();
}

void PointerHero::Update() {
  const Vec3 at = transform()->position();
  xnbr = at.x;
  if (row_.facesItsSide && xnbr != 0) {
    Vec3 s = transform()->localScale;
    s.x = std::abs(s.x) * (xnbr < 0 ? -1.0f : 1.0f);
    transform()->localScale = s;
  }
  // Latches: once input has been seen the hero goes on following, even after the finger lifts.
  if (!following_)
    following_ = Input::GetMouseButton(0) || Input::touchCount() > 0 || Input::mousePosition() != startPointer_;
  if (!following_) return;

  const Vec3 pointer = PointerInWorld();
  mousePosition_x = pointer.x;
  mousePosition_y = pointer.y;
  mousePosition_z = pointer.z;
  const float facing = transform()->localScale.x < 0 ? -1.0f : 1.0f;
  const Vec2 goal{std::clamp(pointer.x - handOffset.x * facing, lowest.x, highest.x),
                  std::clamp(pointer.y - handOffset.y, lowest.y, highest.y)};
  // For a row that moves along x only, the vertical gap is left out here, so it affects neither
  // the distance nor the direction.
  Vec2 to{goal.x - at.x, row_.alongXOnly ? 0.0f : goal.y - at.y};
  const float distance = to.magnitude();
  const Vec2 dir = to.normalized();
  direction_x = dir.x;
  direction_y = dir.y;
  // With followRate 6 and moveSpeed 100, a gap of 2 gives speed 12, and the cap takes over beyond
  // a gap of about 16.7.
  const float speed = std::min(moveSpeed, distance * followRate);
  Vec2 v = dir * speed;
  if (row_.alongXOnly) v.y = 0;
  if (rb) {
    rb->SetVelocity(v);
  } else {
    // Without a body nothing else applies the velocity, so the step for this frame is made here.
    transform()->Translate(Vec3(v) * Time::deltaTime, Space::World);
  }
}

// The hero holds its pose for a second after its latest action: a second
// action within the second (the light cast again as a wrong answer plays
// out) is not cut short by the first one's return to idle.
void PointerHero::Punch() {
  if (animator) animator->SetBool("Punch", true);
  CancelInvoke("backtoIdleAfterHover");
  Invoke("backtoIdleAfterHover", 1);
}

void PointerHero::Light() {
  if (animator) animator->SetBool("Light", true);
  CancelInvoke("backtoIdleAfterHover");
  Invoke("backtoIdleAfterHover", 1);
}

void PointerHero::backtoIdleAfterHover() {
  if (!animator) return;
  animator->SetBool("Punch", false);
  animator->SetBool("Light", false);
}

void PointerHero::Hit() {
  if (row_.hitCastsLight) Light();
}

// --- the witch's lightning ---------------------------------------------------------

void WitchController::Awake() {
  witchController = this;
  Expose("lighting", [this] { lighting(); });
  Expose("LightningOff", [this] { LightningOff(); });
}

void WitchController::Start() {
  if (Lightinig) Lightinig->SetActive(false);
}

void WitchController::lighting() {
  if (!Lightinig) return;
  Lightinig->SetActive(true);
  Aim();
  // Restarts the second, so an earlier call's timer cannot hide a bolt that was just shown again.
  CancelInvoke("LightningOff");
  Invoke("LightningOff", 1);
}

void WitchController::lightingAt(Vec3 target) {
  // Target and flag are set first because lighting() aims at once.
  aimed_ = true;
  target_ = target;
  lighting();
}

void WitchController::LightningOff() {
  if (Lightinig) Lightinig->SetActive(false);
  // Forgets the target, so a later plain lighting() does not point at the old one.
  aimed_ = false;
}

// Aims again while the bolt shows, because the wand may move while target_ stays fixed.
void WitchController::LateUpdate() {
  if (Lightinig && Lightinig->activeSelf()) Aim();
}

void WitchController::Aim() {
  // Without a target the bolt keeps its present placement; the length check also guards the
  // division below.
  if (!aimed_ || !Lightinig || boltLength <= 0) return;
  Transform* bolt = Lightinig->transform();
  const Vec3 from = wand ? wand->transform()->position() : transform()->position();
  const Vec3 d = target_ - from;
  const float length = Vec2(d.x, d.y).magnitude();
  // The bolt lives in the world, not under the witch: her facing must not mirror it.
  bolt->SetPosition({from.x, from.y, bolt->position().z});
  bolt->SetEulerAngles({0, 0, std::atan2(d.y, d.x) * kRad2Deg});
  Vec3 s = bolt->localScale;
  // Stretches the drawn bolt to the gap: a distance of 6 with boltLength 2 gives an x scale of 3.
  // The pivot has to be at the bolt's start for it to reach from wand to target.
  s.x = length / boltLength;
  bolt->localScale = s;
}

}  // namespace lumo::letters
