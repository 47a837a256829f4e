/*
 * Registers colliders with the shared physics world and answers questions about them. Point and
 * bounds queries read the collider's own Box2D fixtures, after an optional transform sync, while
 * touch queries go to the world. Contacts are ended before the collider is removed, both on
 * disable and on destruction.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"

namespace lumo {
namespace {
// Starts at 1, so 0, the field's default, is never handed out.
uint64_t NextSequence() {
  static uint64_t next = 1;
  return next++;
}
}  // namespace

Collider2D::Collider2D() : sequence_(NextSequence()) { PhysicsWorld::Get(); }

Collider2D::~Collider2D() {
  // Normally OnDisable has taken it out already; here nobody is left to hear.
  auto& pw = PhysicsWorld::Get();
  pw.EndContactsOf(this, false);
  pw.RemoveCollider(this);
}

void Collider2D::OnEnable() { PhysicsWorld::Get().AddCollider(this); }

void Collider2D::OnDisable() {
  auto& pw = PhysicsWorld::Get();
  pw.EndContactsOf(this, true);
  pw.RemoveCollider(this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const { return attached_.get(); }

bool Collider2D::OverlapPoint(Vec2 point) const {
  if (!body_) return false;
  // Runs before the loop because syncing may change the fixtures.
  if (Physics2D::autoSyncTransforms) PhysicsWorld::Get().SyncAll();
  for (b2Fixture* f : fixtures_)
    if (f->TestPoint(b2Vec2(point.x, point.y))) return true;
  return false;
}

std::pair<Vec2, Vec2> Collider2D::bounds() const {
  if (!body_ || fixtures_.empty()) {
    // Outside the world the box shrinks to the object's position, ignoring offset: (3, 2) gives
    // min = max = (3, 2).
    Vec2 p = transform()->position().xy();
    return {p, p};
  }
  if (Physics2D::autoSyncTransforms) PhysicsWorld::Get().SyncAll();
  b2AABB box;
  box.lowerBound = box.upperBound = body_->GetPosition();
  bool first = true;
  for (b2Fixture* f : fixtures_) {
    for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      b2AABB a;
      f->GetShape()->ComputeAABB(&a, body_->GetTransform(), i);
      // Replaces the seed instead of merging it; otherwise a body at x = 0 with a shape spanning 4
      // to 5 would report 0 to 5.
      if (first) box = a;
      else box.Combine(a);
      first = false;
    }
  }
  return {{box.lowerBound.x, box.lowerBound.y}, {box.upperBound.x, box.upperBound.y}};
}

bool Collider2D::IsTouching(const Collider2D* other) const { return PhysicsWorld::Get().Touching(this, other); }

bool Collider2D::IsTouchingLayers(int layerMask) const { return PhysicsWorld::Get().TouchingLayers(this, layerMask); }

}  // namespace lumo
