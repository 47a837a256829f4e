#include "games/letters/actors/Shooters.h"

#include <cmath>

#include "engine/core/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "shell/common/Sound.h"

namespace lumo::letters {

bool PressInTheWorld() {
  if (!Input::GetMouseButtonDown(0)) return false;
  for (const RaycastResult& hit : EventSystem::Get().RaycastUI(Input::mousePosition()))
    if (hit.gameObject) return false;
  return true;
}

Vec3 PointerInWorld() {
  const Vec2 screen = Input::mousePosition();
  Camera* cam = Camera::main();
  if (!cam) return {screen.x, screen.y, 0};
  Vec3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
  w.z = 0;
  return w;
}

float AngleTowards(Vec3 from, Vec3 to) { return std::atan2(to.y - from.y, to.x - from.x) * kRad2Deg; }

namespace {

void TurnTowardsPointer(Transform* t) {
  if (!t) return;
  Vec3 e = t->eulerAngles();
  e.z = AngleTowards(t->position(), PointerInWorld());
  t->SetEulerAngles(e);
}

void Push(GameObject* shot, Vec2 impulse) {
  if (auto* body = shot->GetComponent<Rigidbody2D>()) body->AddForce(impulse, ForceMode2D::Impulse);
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
  if (PressInTheWorld()) Invoke("Shoot", 0.2f);
}

void ShootScript::ArmMove() {
  if (Arm) TurnTowardsPointer(Arm->transform());
}

void ShootScript::Shoot() {
  if (!Bullet || !shootpoint) return;
  const Transform* from = shootpoint->transform();
  GameObject* b = Bullet.Instantiate(from->position(), {0, 0, from->eulerAngles().z});
  Push(b, XAxisOf(b->transform()) * BulletSpeed);
  if (BulletLife > 0) Destroy(b, BulletLife);
  if (!shotSound.empty()) shell::PlaySound(shotSound, 0.6f);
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
  const bool facesLeft = target && target->transform()->lossyScale().x < 0;
  Vec2 dir = XAxisOf(transform());
  if (facesLeft) {
    dir = -dir;
    Vec3 s = a->transform()->localScale;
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
  if (v.sqrMagnitude() < 1e-4f) return;
  // A mirrored arrow (y scale -1) points backwards along its x axis.
  const bool mirrored = transform()->localScale.y < 0;
  const float along = std::atan2(v.y, v.x) * kRad2Deg;
  body->SetRotation(mirrored ? along + 180 : along);
}

}  // namespace lumo::letters
