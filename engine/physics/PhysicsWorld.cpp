/*
 * Runs Box2D behind the engine's Rigidbody2D and Collider2D components and turns its contacts into
 * enter, stay and exit calls on game objects. A fixed-step hook calls Step, which pulls component
 * and Transform state into Box2D, advances the world, writes the moved bodies back and compares
 * touching collider pairs with those of the step before. The resulting events wait in a queue and
 * are delivered last, so handlers run when Box2D is unlocked and may change bodies and colliders.
 * The synced and applied fields on the components record what Box2D was last told; comparing
 * against them separates a move made by code from one made by the simulation. Bodies must be
 * synced before colliders, because child shapes are measured in the body's synced frame.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/PointerPicker.h"
#ifdef LUMO_HAVE_UI
#include "engine/ui/EventSystem.h"
#endif

namespace lumo {
namespace {

// Tolerance for noticing that a Transform was moved by code; WriteBack uses a tenth of it, and of
// kAngleEps, so slow simulated motion still reaches the object.
constexpr float kPosEps = 1e-5f;
constexpr float kAngleEps = 1e-4f;  // degrees

b2Vec2 B2(Vec2 v) { return {v.x, v.y}; }
Vec2 V2(const b2Vec2& v) { return {v.x, v.y}; }

// Shortest distance between two angles in degrees, whatever number of full turns separates them:
// 359 and 1 give 358, then -2, then 2. Box2D angles keep growing past 360, so a plain difference
// would report false turns.
float AngleDiff(float a, float b) {
  float d = std::fmod(a - b, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return std::fabs(d);
}

bool Finite(Vec3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The collider object's shape space mapped into the frame (pos, angle).
detail::Affine2 ToFrame(const Mat4& l2w, Vec2 pos, float angleDeg) {
  // Applies the inverse of the frame's move and turn to the matrix. With the object at (3, 2) and
  // the frame at (1, 2) turned 90 degrees, the offset (2, 0) becomes (0, -2) in the frame.
  const float c = std::cos(angleDeg * kDeg2Rad), s = std::sin(angleDeg * kDeg2Rad);
  const float a = l2w.m[0][0], b = l2w.m[0][1], cc = l2w.m[1][0], d = l2w.m[1][1];
  const float tx = l2w.m[3][0] - pos.x, ty = l2w.m[3][1] - pos.y;
  detail::Affine2 r;
  r.a = c * a + s * b;
  r.b = -s * a + c * b;
  r.c = c * cc + s * d;
  r.d = -s * cc + c * d;
  r.tx = c * tx + s * ty;
  r.ty = -s * tx + c * ty;
  return r;
}

bool SameKey(const std::vector<float>& x, const std::vector<float>& y) {
  if (x.size() != y.size()) return false;
  // The tolerance grows with the value: about 1e-5 near zero, about 1e-3 at 100. This keeps float
  // noise in large coordinates from forcing a fixture rebuild.
  for (size_t i = 0; i < x.size(); ++i)
    if (std::fabs(x[i] - y[i]) > 1e-5f * (1.0f + std::fabs(x[i]))) return false;
  return true;
}

// A null collider, or one without a rigidbody, counts as standing still.
Vec2 VelocityOf(const Collider2D* c) {
  if (!c) return {};
  const Rigidbody2D* rb = c->attachedRigidbody();
  return rb ? rb->velocity() : Vec2{};
}

}  // namespace

// Buffers what Box2D reports; app code never runs from here.
class PhysicsWorld::Listener : public b2ContactListener {
 public:
  explicit Listener(PhysicsWorld& w) : w_(w) {}
  void BeginContact(b2Contact* contact) override {
    if (!w_.stepping_) return;
    const Collider2D* a = ColliderOf(contact->GetFixtureA());
    const Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b || a == b) return;
    PairKey key = KeyOf(a, b);
    // Box2D's A and B need not match the key's order, so the bodies are picked to suit the key and
    // the stored velocity is b's minus a's.
    const b2Body* ba = (key.a == a ? contact->GetFixtureA() : contact->GetFixtureB())->GetBody();
    const b2Body* bb = (key.a == a ? contact->GetFixtureB() : contact->GetFixtureA())->GetBody();
    // The first report for a pair wins when several of its fixtures touch. In the regular contact
    // update this comes before the solver, so a ball falling at 5 onto still ground is kept as an
    // approach speed of 5 even if it rests after the step.
    w_.impactVelocity_.try_emplace(key, V2(bb->GetLinearVelocity()) - V2(ba->GetLinearVelocity()));
  }

 private:
  PhysicsWorld& w_;
};

// Layer pairs that pass through each other.
class PhysicsWorld::Filter : public b2ContactFilter {
 public:
  explicit Filter(PhysicsWorld& w) : w_(w) {}
  // Layers are read at the moment Box2D asks, and it doesn't ask again for an existing contact
  // unless a fixture is refiltered. That is why SetIgnore and SyncCollider call Refilter after a
  // change.
  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    const Collider2D* a = ColliderOf(fa);
    const Collider2D* b = ColliderOf(fb);
    if (!a || !b || a == b) return false;
    return w_.LayersCollide(a->gameObject()->layer, b->gameObject()->layer);
  }

 private:
  PhysicsWorld& w_;
};

PhysicsWorld& PhysicsWorld::Get() {
  // Never deleted, so no static destructor tears the b2World down at exit while components may
  // still refer to it.
  static PhysicsWorld* w = new PhysicsWorld();  // lives for the run
  return *w;
}

PhysicsWorld::PhysicsWorld() {
  // Box2D keeps only raw pointers to the listener and filter, so the members own them for as long
  // as the world uses them.
  world_ = std::make_unique<b2World>(B2(Physics2D::gravity));
  listener_ = std::make_unique<Listener>(*this);
  filter_ = std::make_unique<Filter>(*this);
  world_->SetContactListener(listener_.get());
  world_->SetContactFilter(filter_.get());
  // After each FixedUpdate pass of the frame loop.
  World::Get().AddHook(FramePhase::FixedStep, 0, "physics2d", [this] { Step(Time::fixedDeltaTime); });
#ifdef LUMO_HAVE_UI
  // A world picker that is already installed is kept.
  if (!EventSystem::hasWorldPicker()) InstallPointerPicker();
#endif
}

// Keeps the table symmetric, so LayersCollide can look up either order. Ignoring 3 and 5 sets bit
// 5 in ignore_[3] and bit 3 in ignore_[5]; layers are wrapped into 0 to 31.
void PhysicsWorld::SetIgnore(int a, int b, bool ignore) {
  a &= 31;
  b &= 31;
  if (ignore) {
    ignore_[a] |= 1u << b;
    ignore_[b] |= 1u << a;
  } else {
    ignore_[a] &= ~(1u << b);
    ignore_[b] &= ~(1u << a);
  }
  // Contacts that already exist were filtered under the old table; Refilter marks them to be
  // checked again in the next step.
  for (Collider2D* c : colliders_)
    for (b2Fixture* f : c->fixtures_) f->Refilter();
}

PhysicsWorld::PairKey PhysicsWorld::KeyOf(const Collider2D* x, const Collider2D* y) {
  // Ordering by sequence rather than by address gives one key per pair and the same order of
  // delivery whatever the memory layout.
  return x->sequence() < y->sequence() ? PairKey{x, y} : PairKey{y, x};
}

// ---------------------------------------------------------------------------
// Registration

void PhysicsWorld::AddBody(Rigidbody2D* rb) {
  // A second call for a registered body does nothing.
  if (rb->body_) return;
  Transform* t = rb->transform();
  Vec3 p = t->position();
  // Box2D asserts on positions that aren't finite, so such a body starts at the origin.
  if (!Finite(p)) p = {};
  const float angle = t->rotationZ();
  b2BodyDef def;
  def.position = b2Vec2(p.x, p.y);
  def.angle = angle * kDeg2Rad;
  def.type = b2_dynamicBody;
  def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
  def.linearVelocity = B2(rb->pendingVelocity_);
  def.angularVelocity = rb->pendingAngular_ * kDeg2Rad;
  rb->body_ = world_->CreateBody(&def);
  // The type and simulated flag match the body just created, while the other applied values are
  // placeholders for settings not yet passed on.
  rb->appliedType_ = RigidbodyType2D::Dynamic;
  rb->appliedMass_ = rb->appliedDrag_ = rb->appliedAngularDrag_ = -1;
  rb->appliedGravity_ = -1e30f;
  rb->appliedConstraints_ = -1;
  rb->appliedSimulated_ = true;
  // Recording the starting pose keeps the next SyncBody from taking it for a move by code.
  rb->syncedPos_ = p.xy();
  rb->syncedAngle_ = angle;
  rb->massDirty_ = true;
  bodies_.push_back(rb);
  rb->ApplySettings();
  // Colliders already in the world below it move onto it.
  for (Collider2D* c : std::vector<Collider2D*>(colliders_))
    if (c->transform()->IsChildOf(t)) SyncCollider(c);
  // Mass comes from the attached shapes, so it's set only after the colliders have moved over.
  rb->ApplyMass();
}

// Leaves the colliders registered but with no body at all. RemoveBody places them again at once;
// after DropBody they wait for the next SyncCollider, which attaches any collider whose body_ is
// null.
void PhysicsWorld::DetachAll(Rigidbody2D* rb) {
  for (Collider2D* c : std::vector<Collider2D*>(colliders_)) {
    // Either link is enough to match, so no collider keeps a pointer to a b2Body that is about to
    // be destroyed.
    if (c->attached_.get() != rb && c->body_ != rb->body_) continue;
    // Must come before body_ is cleared, since the fixtures are destroyed through it, and before
    // the caller destroys the body, which would free them and leave fixtures_ dangling.
    DestroyFixtures(c);
    c->body_ = nullptr;
    c->attached_.reset();
    c->ownsBody_ = false;
  }
}

void PhysicsWorld::RemoveBody(Rigidbody2D* rb) {
  if (!rb->body_) return;
  DetachAll(rb);
  world_->DestroyBody(rb->body_);
  // Cleared before the colliders are synced: SyncCollider treats a rigidbody without a body as
  // none, even if the component still reports itself enabled.
  rb->body_ = nullptr;
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), rb), bodies_.end());
  // Its colliders stay in the world as static ones (or on a body further up).
  for (Collider2D* c : std::vector<Collider2D*>(colliders_))
    if (!c->body_) SyncCollider(c);
}

void PhysicsWorld::DropBody(Rigidbody2D* rb) {
  if (!rb->body_) return;
  DetachAll(rb);
  world_->DestroyBody(rb->body_);
  rb->body_ = nullptr;
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), rb), bodies_.end());
}

void PhysicsWorld::AddCollider(Collider2D* c) {
  // Adding twice keeps a single entry but still syncs the collider.
  if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) colliders_.push_back(c);
  SyncCollider(c);
  if (Rigidbody2D* rb = c->attached_.get()) rb->ApplyMass();
}

void PhysicsWorld::RemoveCollider(Collider2D* c) {
  auto it = std::find(colliders_.begin(), colliders_.end(), c);
  if (it == colliders_.end()) return;
  colliders_.erase(it);
  DestroyFixtures(c);
  if (c->ownsBody_ && c->body_) world_->DestroyBody(c->body_);
  // Taken before attached_ is reset, so the body's mass can be worked out again without this
  // collider's shapes.
  Rigidbody2D* rb = c->attached_.get();
  c->body_ = nullptr;
  c->ownsBody_ = false;
  c->attached_.reset();
  c->shapeKey_.clear();
  if (rb && rb->body_) rb->ApplyMass();
}

void PhysicsWorld::DestroyFixtures(Collider2D* c) {
  // Without a body there is nothing to destroy through, so the pointers are simply forgotten.
  if (!c->body_) {
    c->fixtures_.clear();
    return;
  }
  for (b2Fixture* f : c->fixtures_) c->body_->DestroyFixture(f);
  c->fixtures_.clear();
  if (Rigidbody2D* rb = c->attached_.get()) rb->massDirty_ = true;
}

// Moves the collider to rb's body, or to a static body of its own when rb is null. It makes no
// fixtures; the caller, SyncCollider, builds them afterwards.
void PhysicsWorld::Attach(Collider2D* c, Rigidbody2D* rb) {
  DestroyFixtures(c);
  if (c->ownsBody_ && c->body_) world_->DestroyBody(c->body_);
  c->body_ = nullptr;
  c->ownsBody_ = false;
  c->attached_.reset();
  // An empty key can't equal a new one, which has at least six entries, so SyncCollider is forced
  // to rebuild the shapes on the new body.
  c->shapeKey_.clear();
  if (rb) {
    c->body_ = rb->body_;
    c->attached_ = rb;
    rb->massDirty_ = true;
    return;
  }
  Transform* t = c->transform();
  Vec3 p = t->position();
  if (!Finite(p)) p = {};
  b2BodyDef def;
  def.type = b2_staticBody;
  def.position = b2Vec2(p.x, p.y);
  def.angle = t->rotationZ() * kDeg2Rad;
  c->body_ = world_->CreateBody(&def);
  // Only these static bodies belong to the collider; a rigidbody's body is shared and must not be
  // destroyed from here.
  c->ownsBody_ = true;
  c->syncedPos_ = p.xy();
  c->syncedAngle_ = t->rotationZ();
}

void PhysicsWorld::BuildFixtures(Collider2D* c, const detail::Affine2& toBody) {
  // Fixtures carry no density: the body's mass is set from the shapes by
  // Rigidbody2D::ApplyMass, so Box2D never recomputes it on its own.
  detail::ShapeList shapes;
  c->BuildShapes(toBody, shapes);
  b2FixtureDef def;
  def.density = 0;
  // Negative values are raised to zero for Box2D, but the raw ones are recorded as applied below.
  // A friction of -1 is thus stored as -1 and doesn't look changed at every sync.
  def.friction = std::max(0.0f, c->friction);
  def.restitution = std::max(0.0f, c->bounciness);
  def.isSensor = c->isTrigger;
  // ColliderOf reads this pointer back, which is how contacts find their way to components.
  def.userData.pointer = reinterpret_cast<uintptr_t>(c);
  for (auto& circle : shapes.circles) {
    // CreateFixture clones the shape, so a local one that goes out of scope is enough; this holds
    // for the polygons and edges below too.
    b2CircleShape s;
    s.m_p = B2(circle.center);
    s.m_radius = circle.radius;
    def.shape = &s;
    c->fixtures_.push_back(c->body_->CreateFixture(&def));
  }
  for (auto& poly : shapes.polygons) {
    b2PolygonShape s;
    std::vector<b2Vec2> v;
    for (Vec2 p : poly.points) v.push_back(B2(p));
    s.Set(v.data(), static_cast<int32>(v.size()));
    // The collider's rounding is added on top of the thin skin that Box2D gives its polygons.
    s.m_radius = b2_polygonRadius + poly.radius;
    def.shape = &s;
    c->fixtures_.push_back(c->body_->CreateFixture(&def));
  }
  for (auto& edge : shapes.edges) {
    b2EdgeShape s;
    s.SetTwoSided(B2(edge.a), B2(edge.b));
    s.m_radius = edge.radius;
    def.shape = &s;
    c->fixtures_.push_back(c->body_->CreateFixture(&def));
  }
  // A body that got new shapes looks around again (a sleeping one would
  // never start a contact).
  if (c->body_->GetType() != b2_staticBody && c->body_->IsEnabled()) c->body_->SetAwake(true);
  c->appliedTrigger_ = c->isTrigger;
  c->appliedFriction_ = c->friction;
  c->appliedBounciness_ = c->bounciness;
  c->appliedLayer_ = c->gameObject()->layer;
  if (Rigidbody2D* rb = c->attached_.get()) rb->massDirty_ = true;
}

// ---------------------------------------------------------------------------
// Sync

void PhysicsWorld::SyncBody(Rigidbody2D* rb) {
  rb->ApplySettings();
  Transform* t = rb->transform();
  const Vec3 p = t->position();
  // With a position that isn't finite the body stays where it last was.
  if (!Finite(p)) return;
  const float angle = t->rotationZ();
  if (std::fabs(p.x - rb->syncedPos_.x) > kPosEps || std::fabs(p.y - rb->syncedPos_.y) > kPosEps ||
      AngleDiff(angle, rb->syncedAngle_) > kAngleEps) {
    // Moved by code: the body jumps there.
    rb->body_->SetTransform(b2Vec2(p.x, p.y), angle * kDeg2Rad);
    // SetTransform alone doesn't wake a sleeping body, which would then ignore its new
    // surroundings.
    rb->body_->SetAwake(true);
    rb->syncedPos_ = p.xy();
    rb->syncedAngle_ = angle;
  }
}

// The nearest Rigidbody2D at or above the collider decides, even when it is disabled: the result
// is then null and the search goes no further up.
static Rigidbody2D* BodyFor(Collider2D* c) {
  for (Transform* t = c->transform(); t; t = t->parent()) {
    if (Rigidbody2D* rb = t->gameObject()->GetComponent<Rigidbody2D>()) return rb->isActiveAndEnabled() ? rb : nullptr;
  }
  return nullptr;
}

void PhysicsWorld::SyncCollider(Collider2D* c) {
  Rigidbody2D* want = BodyFor(c);
  if (want && !want->body_) want = nullptr;
  // Reattaches when the collider has no body yet, or when its rigidbody was added, removed,
  // enabled, disabled or changed by reparenting.
  if (!c->body_ || want != c->attached_.get()) Attach(c, want);

  Transform* t = c->transform();
  // Most colliders sit on a root object turned only about z, and move with
  // (or are) their own frame: their shapes are just scaled.
  const bool flat = !t->parent() && t->localEulerAngles.x == 0 && t->localEulerAngles.y == 0 &&
                    (!want || want->gameObject() == c->gameObject());
  detail::Affine2 m;
  // A collider without a rigidbody carries its own static body along with the object; for the
  // others SyncBody has already placed the body.
  if (!want) {
    Vec3 p;
    if (flat) {
      p = t->localPosition;
    } else {
      const Mat4 l2w = t->localToWorldMatrix();
      p = {l2w.m[3][0], l2w.m[3][1], l2w.m[3][2]};
    }
    // Returning here leaves the current body pose and fixtures untouched.
    if (!Finite(p)) return;
    const float angle = t->rotationZ();
    if (std::fabs(p.x - c->syncedPos_.x) > kPosEps || std::fabs(p.y - c->syncedPos_.y) > kPosEps ||
        AngleDiff(angle, c->syncedAngle_) > kAngleEps) {
      c->body_->SetTransform(b2Vec2(p.x, p.y), angle * kDeg2Rad);
      c->syncedPos_ = p.xy();
      c->syncedAngle_ = angle;
    }
  }
  if (flat) {
    // Position and turn are already in the body, so only scale remains: with scale (2, 3) the
    // point (1, 1) lands at (2, 3).
    m.a = t->localScale.x;
    m.d = t->localScale.y;
  } else if (want) {
    // Relative to the synced frame, a child that moves with its body keeps its numbers. Body at 5
    // and child at 6 give an offset of 1, and so do 8 and 9, so no rebuild follows.
    m = ToFrame(t->localToWorldMatrix(), want->syncedPos_, want->syncedAngle_);
  } else {
    m = ToFrame(t->localToWorldMatrix(), c->syncedPos_, c->syncedAngle_);
  }

  // A shared buffer, reused to avoid an allocation for each collider at each sync.
  std::vector<float>& key = keyScratch_;
  key.assign({m.a, m.b, m.c, m.d, m.tx, m.ty});
  c->AppendShapeKey(key);
  if (c->isTrigger != c->appliedTrigger_ && !c->fixtures_.empty()) {
    // A trigger that turns solid (or back) starts its contacts afresh.
    EndContactsOf(c, true);
  }
  // The comparison is with the key of the last build, not of the last sync, so slow changes add up
  // until they pass the tolerance.
  if (!SameKey(key, c->shapeKey_) || c->isTrigger != c->appliedTrigger_) {
    // Destroying fixtures drops Box2D's contacts but not the entries in pairs_. If the rebuilt
    // shapes touch again in the coming step, the pair carries on without an exit and a new enter.
    DestroyFixtures(c);
    c->shapeKey_ = key;
    BuildFixtures(c, m);
    return;
  }
  // Surface values can change in place; contacts made earlier keep the mix they were created with.
  if (c->friction != c->appliedFriction_ || c->bounciness != c->appliedBounciness_) {
    for (b2Fixture* f : c->fixtures_) {
      f->SetFriction(std::max(0.0f, c->friction));
      f->SetRestitution(std::max(0.0f, c->bounciness));
    }
    c->appliedFriction_ = c->friction;
    c->appliedBounciness_ = c->bounciness;
  }
  if (c->gameObject()->layer != c->appliedLayer_) {
    for (b2Fixture* f : c->fixtures_) f->Refilter();
    c->appliedLayer_ = c->gameObject()->layer;
  }
}

// Bodies go first because SyncCollider reads their synced pose, and mass goes last because
// rebuilding fixtures marks it dirty.
void PhysicsWorld::SyncAll() {
  world_->SetGravity(B2(Physics2D::gravity));
  for (Rigidbody2D* rb : std::vector<Rigidbody2D*>(bodies_)) SyncBody(rb);
  for (Collider2D* c : std::vector<Collider2D*>(colliders_)) SyncCollider(c);
  for (Rigidbody2D* rb : bodies_)
    if (rb->massDirty_) rb->ApplyMass();
}

void PhysicsWorld::WriteBack(Rigidbody2D* rb) {
  b2Body* b = rb->body_;
  if (!b || b->GetType() == b2_staticBody || !b->IsEnabled()) return;
  const Vec2 p = V2(b->GetPosition());
  const float angle = b->GetAngle() * kRad2Deg;
  // A movement too small to write leaves syncedPos_ alone, so tiny steps add up until they count.
  const bool moved = std::fabs(p.x - rb->syncedPos_.x) > kPosEps * 0.1f || std::fabs(p.y - rb->syncedPos_.y) > kPosEps * 0.1f;
  const bool turned = AngleDiff(angle, rb->syncedAngle_) > kAngleEps * 0.1f;
  if (!moved && !turned) return;
  Transform* t = rb->transform();
  // The simulation knows only x, y and the turn about z, so the object's depth and other two
  // angles are kept.
  if (moved) t->SetPosition({p.x, p.y, t->position().z});
  if (turned) {
    Vec3 e = t->eulerAngles();
    t->SetEulerAngles({e.x, e.y, angle});
  }
  // What the object now says, so the next step sees no move by code.
  rb->syncedPos_ = t->position().xy();
  rb->syncedAngle_ = t->rotationZ();
}

// ---------------------------------------------------------------------------
// The step

void PhysicsWorld::Step(float dt) {
  // Written this way round so that NaN is refused along with zero and negative steps.
  if (!(dt > 0)) return;
  // While this is set, EndContactsOf only queues its exits, so no handler runs in the middle of
  // the sync.
  inHook_ = true;
  SyncAll();
  for (Rigidbody2D* rb : bodies_) {
    b2Body* b = rb->body_;
    if (b->GetType() == b2_staticBody || !b->IsEnabled()) {
      // Move requests are dropped, not saved, while a body is static or disabled.
      rb->moveTo_ = rb->rotateTo_ = false;
      continue;
    }
    rb->frozenPos_ = V2(b->GetPosition());
    b2Vec2 v = b->GetLinearVelocity();
    if (rb->constraints & RigidbodyConstraints2D::FreezePositionX) v.x = 0;
    if (rb->constraints & RigidbodyConstraints2D::FreezePositionY) v.y = 0;
    b->SetLinearVelocity(v);
    // Saved after the frozen axes are zeroed, so the later restore can't bring back motion along
    // them.
    rb->savedVelocity_ = V2(v);
    rb->savedAngular_ = b->GetAngularVelocity();
    if (rb->moveTo_) {
      // The velocity that covers the distance in exactly one step: from 2 to 3 in 0.02 s needs 50
      // units per second. Going through velocity lets the solver handle contacts on the way.
      b->SetLinearVelocity(B2((rb->moveTarget_ - rb->frozenPos_) / dt));
      b->SetAwake(true);
    }
    if (rb->rotateTo_) {
      b->SetAngularVelocity((rb->rotateTarget_ * kDeg2Rad - b->GetAngle()) / dt);
      b->SetAwake(true);
    }
  }

  stepping_ = true;
  // At least one iteration of each kind is run, whatever the settings say.
  world_->Step(dt, std::max(1, Physics2D::velocityIterations), std::max(1, Physics2D::positionIterations));
  stepping_ = false;
  ++steps_;

  for (Rigidbody2D* rb : bodies_) {
    b2Body* b = rb->body_;
    if (b->GetType() != b2_staticBody && b->IsEnabled()) {
      const int k = rb->constraints;
      // The speed used to reach the target was only a means; the body goes on with the one it had
      // before the step.
      if (rb->moveTo_) b->SetLinearVelocity(B2(rb->savedVelocity_));
      if (rb->rotateTo_) b->SetAngularVelocity(rb->savedAngular_);
      // A kinematic body isn't stopped by contacts, so it's put exactly on its target. A dynamic
      // one stays where the solver left it, as something may have blocked it.
      if (rb->moveTo_ && b->GetType() == b2_kinematicBody) b->SetTransform(B2(rb->moveTarget_), b->GetAngle());
      if (k & RigidbodyConstraints2D::FreezePosition) {
        b2Vec2 p = b->GetPosition(), v = b->GetLinearVelocity();
        if (k & RigidbodyConstraints2D::FreezePositionX) {
          // The solver can still push a body along a frozen axis, so the position from before the
          // step is put back for that axis alone.
          p.x = rb->frozenPos_.x;
          v.x = 0;
        }
        if (k & RigidbodyConstraints2D::FreezePositionY) {
          p.y = rb->frozenPos_.y;
          v.y = 0;
        }
        b->SetTransform(p, b->GetAngle());
        b->SetLinearVelocity(v);
      }
    }
    // Requests last for one step; the write-back comes after the corrections above, so the object
    // sees the final pose.
    rb->moveTo_ = rb->rotateTo_ = false;
    WriteBack(rb);
  }
  GatherContacts();
  impactVelocity_.clear();
  inHook_ = false;
  // Runs last, when no loop over bodies_ is active and the queue is complete, because handlers may
  // add or remove bodies and colliders.
  Dispatch();
}

// ---------------------------------------------------------------------------
// Contacts

void PhysicsWorld::KinematicTriggers(std::vector<std::pair<b2Fixture*, b2Fixture*>>& out) {
  // Box2D makes no contacts between kinematic and static (or two kinematic)
  // bodies; triggers between them still count, so they are tested here.
  struct Query : b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
      found.push_back(f);
      // Returning true keeps the query going, so all candidates are collected.
      return true;
    }
  };
  for (Rigidbody2D* rb : bodies_) {
    b2Body* body = rb->body_;
    if (body->GetType() != b2_kinematicBody || !body->IsEnabled()) continue;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      const Collider2D* cf = ColliderOf(f);
      for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
        Query q;
        world_->QueryAABB(&q, f->GetAABB(child));
        for (b2Fixture* g : q.found) {
          b2Body* other = g->GetBody();
          if (other == body || other->GetType() == b2_dynamicBody) continue;
          // Both bodies of a kinematic pair reach this loop; comparing addresses leaves the test
          // to just one of them.
          if (other->GetType() == b2_kinematicBody && other < body) continue;  // that body's turn
          if (!f->IsSensor() && !g->IsSensor()) continue;
          const Collider2D* cg = ColliderOf(g);
          if (!cf || !cg || cf == cg || !LayersCollide(cf->gameObject()->layer, cg->gameObject()->layer)) continue;
          bool hit = false;
          // The box query only yields candidates; this tests the actual shapes, child by child,
          // and stops at the first overlap.
          for (int32 gc = 0; gc < g->GetShape()->GetChildCount() && !hit; ++gc)
            hit = b2TestOverlap(f->GetShape(), child, g->GetShape(), gc, body->GetTransform(), other->GetTransform());
          if (hit) out.emplace_back(f, g);
        }
      }
    }
  }
}

void PhysicsWorld::GatherContacts() {
  // Contact pointers are good for a single gather only, since Box2D may free a contact in a later
  // step or when a fixture is destroyed.
  for (auto& [id, p] : pairs_) {
    p.seen = p.isNew = false;
    p.contact = nullptr;
  }
  struct Fresh {
    PairKey key;
    bool trigger;
    b2Contact* contact;
  };
  std::vector<Fresh> fresh;
  // Folds the many fixture contacts of two colliders into one pair. Known pairs are marked as
  // seen, others are gathered in fresh.
  auto touch = [&](b2Fixture* fa, b2Fixture* fb, b2Contact* contact) {
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b || a == b) return;
    const PairKey key = KeyOf(a, b);
    const bool sensor = fa->IsSensor() || fb->IsSensor();
    // Sensor contacts carry no contact points, so only solid ones are kept for the details.
    b2Contact* solid = sensor ? nullptr : contact;
    if (auto it = pairIndex_.find(key); it != pairIndex_.end()) {
      Pair& p = pairs_.at(it->second);
      p.seen = true;
      if (!p.contact) p.contact = solid;
      return;
    }
    for (Fresh& f : fresh)
      if (f.key == key) {
        // One sensor fixture among the touching ones is enough to make the whole new pair a
        // trigger.
        f.trigger = f.trigger || sensor;
        if (!f.contact) f.contact = solid;
        return;
      }
    fresh.push_back({key, sensor, solid});
  };
  // The list also holds contacts whose boxes overlap while the shapes don't touch yet.
  for (b2Contact* k = world_->GetContactList(); k; k = k->GetNext())
    if (k->IsTouching()) touch(k->GetFixtureA(), k->GetFixtureB(), k);
  std::vector<std::pair<b2Fixture*, b2Fixture*>> extra;
  KinematicTriggers(extra);
  for (auto& [fa, fb] : extra) touch(fa, fb, nullptr);

  auto contactsOf = [](b2Contact* k, const PairKey& key, Event& e) {
    if (!k) return;
    b2WorldManifold wm;
    k->GetWorldManifold(&wm);
    // Box2D's normal points from fixture A to B; a's contacts point towards a.
    Vec2 n = V2(wm.normal);
    // If a is fixture A, the normal points away from it and is turned round: for a ball as A
    // resting on ground B, (0, -1) becomes (0, 1).
    if (ColliderOf(k->GetFixtureA()) == key.a) n = -n;
    e.contactCount = std::min<int>(k->GetManifold()->pointCount, b2_maxManifoldPoints);
    for (int i = 0; i < e.contactCount; ++i)
      e.contactsA[i] = {V2(wm.points[i]), n, wm.separations[i], const_cast<Collider2D*>(key.b), const_cast<Collider2D*>(key.a)};
  };

  // Begun: in the order the colliders were made.
  std::sort(fresh.begin(), fresh.end(), [](const Fresh& x, const Fresh& y) {
    if (x.key.a->sequence() != y.key.a->sequence()) return x.key.a->sequence() < y.key.a->sequence();
    return x.key.b->sequence() < y.key.b->sequence();
  });
  // Kept apart so that the queue receives this step's enters first, then stays, then exits.
  std::vector<Event> stay, exit;
  for (const Fresh& f : fresh) {
    Pair p;
    // Ids only grow and aren't reused, so pairs_ iterates in the order the pairs began and an old
    // event can't match a newer pair.
    p.id = nextPairId_++;
    p.a = const_cast<Collider2D*>(f.key.a);
    p.b = const_cast<Collider2D*>(f.key.b);
    p.keyA = f.key.a;
    p.keyB = f.key.b;
    p.trigger = f.trigger;
    p.seen = p.isNew = true;
    Event e{Phase::Enter, f.trigger, p.id, p.a, p.b, {}, {}, 0};
    auto iv = impactVelocity_.find(f.key);
    // Pairs found by KinematicTriggers have no BeginContact record and fall back on the velocities
    // after the step.
    e.relVelocity = iv != impactVelocity_.end() ? iv->second : VelocityOf(f.key.b) - VelocityOf(f.key.a);
    if (!f.trigger) contactsOf(f.contact, f.key, e);
    queue_.push_back(std::move(e));
    pairIndex_[f.key] = p.id;
    pairs_.emplace(p.id, std::move(p));
  }
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    Pair& p = it->second;
    if (!p.seen) {
      exit.push_back({Phase::Exit, p.trigger, p.id, p.a, p.b, VelocityOf(p.b.get()) - VelocityOf(p.a.get()), {}, 0});
      // Here the raw keys serve only as addresses, so the entry is found even if a collider is
      // gone. The event above uses the references instead, and a null one counts as zero velocity.
      pairIndex_.erase({p.keyA, p.keyB});
      it = pairs_.erase(it);
      continue;
    }
    // A new pair has its enter in this step and can get its first stay in the next.
    if (!p.isNew) {
      // A pair of sleeping bodies is at rest: no stay calls.
      const b2Body* ba = p.keyA->body_;
      const b2Body* bb = p.keyB->body_;
      if ((ba && ba->IsAwake()) || (bb && bb->IsAwake())) {
        Event e{Phase::Stay, p.trigger, p.id, p.a, p.b, VelocityOf(p.keyB) - VelocityOf(p.keyA), {}, 0};
        if (!p.trigger) contactsOf(p.contact, {p.keyA, p.keyB}, e);
        stay.push_back(std::move(e));
      }
    }
    ++it;
  }
  for (Event& e : stay) queue_.push_back(std::move(e));
  for (Event& e : exit) queue_.push_back(std::move(e));
}

void PhysicsWorld::EndContactsOf(Collider2D* c, bool notify) {
  // Exits queued during a step or a running dispatch wait for the loop that is already due to
  // empty the queue, so dispatches don't nest from here.
  bool queued = false;
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    Pair& p = it->second;
    if (p.keyA != c && p.keyB != c) {
      ++it;
      continue;
    }
    // If the enter was never delivered, no exit is owed; the waiting enter is skipped by Dispatch
    // because its pair is gone.
    if (notify && p.enterDelivered) {
      Event e{Phase::Exit, p.trigger, p.id, p.a, p.b, {}, {}, 0};
      if (p.a && p.b) e.relVelocity = VelocityOf(p.b.get()) - VelocityOf(p.a.get());
      queue_.push_back(std::move(e));
      queued = true;
    }
    pairIndex_.erase({p.keyA, p.keyB});
    it = pairs_.erase(it);
  }
  // Outside the physics step the ends are heard at once, while both
  // colliders still exist.
  if (queued && !inHook_ && dispatching_ == 0) Dispatch();
}

// Null means the pair has ended. Otherwise the pointer stays valid until that pair is erased,
// since a std::map doesn't move its entries.
PhysicsWorld::Pair* PhysicsWorld::FindPair(uint64_t id) {
  auto it = pairs_.find(id);
  return it == pairs_.end() ? nullptr : &it->second;
}

void PhysicsWorld::Dispatch() {
  ++dispatching_;
  while (!queue_.empty()) {
    // Taken out of the queue before delivery, as a handler may add further events; those are
    // handled by this same loop.
    Event e = std::move(queue_.front());
    queue_.pop_front();
    if (e.phase != Phase::Exit) {
      Pair* p = FindPair(e.pairId);
      if (!p) continue;  // ended before its turn came
      // Set before the handlers run, so a collider disabled inside its own enter call still gets
      // the matching exit.
      if (e.phase == Phase::Enter) p->enterDelivered = true;
    }
    Deliver(e, true);
    Deliver(e, false);
  }
  --dispatching_;
}

void PhysicsWorld::Deliver(const Event& e, bool toA) {
  Collider2D* self = toA ? e.a.get() : e.b.get();
  Collider2D* other = toA ? e.b.get() : e.a.get();
  // Either collider may have been destroyed since the event was queued, possibly by the other
  // side's handler a moment ago; the call is then dropped.
  if (!self || !other) return;
  GameObject* own = self->gameObject();
  if (own->destroyed() || !own->activeInHierarchy()) return;

  // Dispatch never nests, so one record serves every call.
  Collision2D& collision = collisionScratch_;
  if (!e.trigger) {
    collision.collider = other;
    collision.otherCollider = self;
    collision.rigidbody = other->attachedRigidbody();
    collision.otherRigidbody = self->attachedRigidbody();
    collision.gameObject = other->gameObject();
    collision.transform = other->transform();
    // The value is the other's velocity minus one's own. With a still and b falling at (0, -5), a
    // is told (0, -5) and b is told (0, 5).
    collision.relativeVelocity = toA ? e.relVelocity : -e.relVelocity;
    collision.contacts.clear();
    for (int i = 0; i < e.contactCount; ++i) {
      ContactPoint2D cp = e.contactsA[i];
      if (!toA) {
        // The stored points are from a's view, so for b the normal and the two colliders change
        // places.
        cp.normal = -cp.normal;
        std::swap(cp.collider, cp.otherCollider);
      }
      collision.contacts.push_back(cp);
    }
  }

  // The collider's object, then its body's object when that is another one.
  Rigidbody2D* rb = self->attachedRigidbody();
  GameObject* rbObject = rb && rb->gameObject() != own ? rb->gameObject() : nullptr;
  // Read again only on the second pass, after the first object's handlers have run.
  Ref<GameObject> secondRef(rbObject);
  for (int pass = 0; pass < 2; ++pass) {
    GameObject* go = pass == 0 ? own : secondRef.get();
    if (!go) continue;
    // By index: a call may add components (they are not called this time);
    // none are removed before the end of the frame.
    const auto& comps = go->components();
    // Fixing the count beforehand leaves out components that a handler adds during this call.
    const size_t n = comps.size();
    for (size_t i = 0; i < n && i < comps.size(); ++i) {
      // Checked before each component, since the previous handler may have destroyed or
      // deactivated the object.
      if (go->destroyed() || !go->activeInHierarchy()) break;
      Component* comp = comps[i].get();
      if (!comp->alive()) continue;
      switch (e.phase) {
        case Phase::Enter:
          e.trigger ? comp->OnTriggerEnter2D(other) : comp->OnCollisionEnter2D(collision);
          break;
        case Phase::Stay:
          e.trigger ? comp->OnTriggerStay2D(other) : comp->OnCollisionStay2D(collision);
          break;
        case Phase::Exit:
          e.trigger ? comp->OnTriggerExit2D(other) : comp->OnCollisionExit2D(collision);
          break;
      }
    }
  }
}

// Answers from the pairs recorded at the last gather, less any ended since, so an object moved by
// code counts only after the next step.
bool PhysicsWorld::Touching(const Collider2D* a, const Collider2D* b) const {
  if (!a || !b || a == b) return false;
  return pairIndex_.count(KeyOf(a, b)) > 0;
}

bool PhysicsWorld::TouchingLayers(const Collider2D* a, int mask) const {
  for (const auto& [id, p] : pairs_) {
    const Collider2D* other = p.keyA == a ? p.keyB : p.keyB == a ? p.keyA : nullptr;
    // Both references are checked before the raw pointer is followed, as a pair can outlive its
    // collider until the next gather.
    if (other && p.a && p.b && LayerAllowed(other->gameObject()->layer, mask)) return true;
  }
  return false;
}

}  // namespace lumo
