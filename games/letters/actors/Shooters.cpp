/*
 * Aims weapons at the pointer and launches copies of a shot template. The Update methods turn the
 * weapon and schedule Shoot by name 0.2 seconds after a press outside the interface, so Awake must
 * have exposed it. The gun and the held gun launch through Fire, along x and y respectively; the
 * bow launches its own arrow because it may have to mirror it. In flight, an arrow turns to follow
 * its velocity.
 */
#include "games/letters/actors/Shooters.h"

#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "shell/common/Sound.h"

namespace lumo::letters {

using games::PointerInWorld;
using games::PointerThrough;

namespace {

bool OnTheInterface() {
  for (const RaycastResult& hit : EventSystem::Get().RaycastUI(Input::mousePosition()))
    if (hit.gameObject) return true;
  return false;
}

}  // namespace

// The interface is searched after the button test succeeds, so a press on a button or panel does
// not also fire a shot.
bool PressInTheWorld() { return Input::GetMouseButtonDown(0) && !OnTheInterface(); }
bool HeldInTheWorld() { return Input::GetMouseButton(0) && !OnTheInterface(); }

// Degrees counterclockwise from the x axis: from (0, 0) to (0, 2) gives 90.
float AngleTowards(Vec3 from, Vec3 to) { return std::atan2(to.y - from.y, to.x - from.x) * kRad2Deg; }

namespace {

void TurnTowardsPointer(Transform* t) {
  if (!t) return;
  // Replaces z alone, keeping the other two angles.
  Vec3 e = t->eulerAngles();
  e.z = AngleTowards(t->position(), PointerInWorld());
  t->SetEulerAngles(e);
}

void Push(GameObject* shot, Vec2 impulse) {
  if (auto* body = shot->GetComponent<Rigidbody2D>()) body->AddForce(impulse, ForceMode2D::Impulse);
}

// A copy of `shot` at `from` with its turn, pushed along `axis` of its own.
GameObject* Fire(Template& shot, const Transform* from, Vec3 (Transform::*axis)() const, float impulse,
                 float life) {
  GameObject* b = shot.Instantiate(from->position(), {0, 0, from->eulerAngles().z});
  // Read from the copy after it was turned, so the push follows the shot's own heading; a caller
  // passes right or up to match how its shot is drawn.
  const Vec3 a = (b->transform()->*axis)();
  Push(b, Vec2(a.x, a.y).normalized() * impulse);
  // A life of 0 or less sets no removal time.
  if (life > 0) Destroy(b, life);
  return b;
}

Vec2 XAxisOf(const Transform* t) {
  const Vec3 r = t->right();
  return Vec2(r.x, r.y).normalized();
}

}  // namespace

void PlayerAimWeapon::Update() { TurnTowardsPointer(transform()); }

// --- the gun -------------------------------------------------------------------------

void ShootScript::Awake() {
  Expose("Shoot", [this] { Shoot(); });
  // The order matters: shootpoint falls back to gun, which must be filled in first.
  if (!gun) gun = gameObject();
  if (!shootpoint) shootpoint = gun;
}

void ShootScript::Update() {
  if (!gun) return;
  TurnTowardsPointer(gun->transform());
  const Vec2 dir = XAxisOf(gun->transform());
  direction_x = dir.x;
  direction_y = dir.y;
  ArmMove();
  // Fire reads the shootpoint's turn when the delay ends, so the shot follows the aim at that
  // moment, not at the press.
  if (PressInTheWorld()) Invoke("Shoot", 0.2f);
}

void ShootScript::ArmMove() {
  if (Arm) TurnTowardsPointer(Arm->transform());
}

void ShootScript::Shoot() {
  if (!Bullet || !shootpoint) return;
  Fire(Bullet, shootpoint->transform(), &Transform::right, BulletSpeed, BulletLife);
  if (!shotSound.empty()) shell::PlaySound(shotSound, 0.6f);
  ++fired_;
}

// --- the gun that fires while held -------------------------------------------------

void shooting::Awake() {
  Expose("Shoot", [this] { Shoot(); });
  if (!bulletTransform) bulletTransform = gameObject();
}

void shooting::Update() {
  const Vec3 pointer = PointerThrough(mainCam ? mainCam.get() : Camera::main());
  mousePos_x = pointer.x;
  mousePos_y = pointer.y;
  mousePos_z = pointer.z;
  const Vec3 at = transform()->position();
  Vec3 e = transform()->eulerAngles();
  // Measured from the y axis, because this weapon fires along up: a pointer straight to the right
  // gives -90, which turns up to the right.
  e.z = -std::atan2(pointer.x - at.x, pointer.y - at.y) * kRad2Deg;
  transform()->SetEulerAngles(e);
  // The pause counts from when a shot is scheduled, not from when it leaves; the timer stands
  // still while canFire is true.
  if (!canFire) {
    timer += Time::deltaTime;
    if (timer >= timeBetweenFiring) {
      canFire = true;
      timer = 0;
    }
  }
  if (canFire && HeldInTheWorld()) {
    canFire = false;
    Invoke("Shoot", 0.2f);
  }
}

void shooting::Shoot() {
  if (!bullet || !bulletTransform) return;
  Fire(bullet, bulletTransform->transform(), &Transform::up, BulletSpeed, BulletLife);
  ++fired_;
}

// --- the bow -------------------------------------------------------------------------

void BowScript::Awake() { Expose("Shoot", [this] { Shoot(); }); }

void BowScript::Update() {
  if (PressInTheWorld()) Invoke("Shoot", 0.2f);
}

void BowScript::Shoot() {
  if (!Arrow) return;
  GameObject* a = Arrow.Instantiate(transform()->position(), {0, 0, transform()->eulerAngles().z});
  // A negative world x scale means the target is mirrored, so the arrow must leave against the
  // bow's x axis.
  const bool facesLeft = target && target->transform()->lossyScale().x < 0;
  Vec2 dir = XAxisOf(transform());
  if (facesLeft) {
    dir = -dir;
    Vec3 s = a->transform()->localScale;
    // Flipping y rather than adding a half turn leaves a mark that arrow::Update reads to tell
    // mirrored arrows apart.
    s.y = -s.y;
    a->transform()->localScale = s;
  }
  Push(a, dir * LaunchForce);
  if (!shotSound.empty()) shell::PlaySound(shotSound, 0.6f);
  ++fired_;
}

void arrow::Start() {
  if (!Arrow) Arrow = gameObject();
  Destroy(Arrow.get(), 2);
}

void arrow::Update() {
  auto* body = GetComponent<Rigidbody2D>();
  if (!body) return;
  const Vec2 v = body->velocity();
  // Below a speed of 0.01 the direction means little, so the arrow keeps its last turn.
  if (v.sqrMagnitude() < 1e-4f) return;
  // A mirrored arrow (y scale -1) points backwards along its x axis.
  const bool mirrored = transform()->localScale.y < 0;
  const float along = std::atan2(v.y, v.x) * kRad2Deg;
  // A mirrored arrow flying straight left has along = 180 and gets 360, the same as no turn, which
  // matches how the bow launched it.
  body->SetRotation(mirrored ? along + 180 : along);
}

}  // namespace lumo::letters
