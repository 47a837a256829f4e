/*
 * Joins a component's settings and motion calls to its Box2D body. Enabling and disabling ask
 * PhysicsWorld to add or remove that body, so the methods must work without one: velocities are
 * kept as pending, poses go to the transform and forces are dropped. Setters of velocity and the
 * force methods push changed settings first, so they act on a body of the current type and mass.
 * Values that are not finite are refused before they reach Box2D.
 */
#include "engine/physics/Rigidbody2D.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace lumo {
namespace {
b2BodyType ToB2(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
  }
}
bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
// Returns true when the value must be refused, so callers can leave at once.
bool Refuse(const char* what, bool ok) {
  if (!ok) Log::Warning(std::string("Rigidbody2D.") + what + ": ignored a value that is not a finite number");
  return !ok;
}
}  // namespace

Rigidbody2D::Rigidbody2D() { PhysicsWorld::Get(); }

Rigidbody2D::~Rigidbody2D() { PhysicsWorld::Get().DropBody(this); }

void Rigidbody2D::OnEnable() { PhysicsWorld::Get().AddBody(this); }

void Rigidbody2D::OnDisable() { PhysicsWorld::Get().RemoveBody(this); }

// Compares each field with the value last applied and passes on only the differences. Changes that
// disturb the mass only mark it dirty, so ApplyMass runs at most once, at the end.
void Rigidbody2D::ApplySettings() {
  if (!body_) return;
  auto& pw = PhysicsWorld::Get();
  if (bodyType != appliedType_) {
    body_->SetType(ToB2(bodyType));
    appliedType_ = bodyType;
    // SetType makes Box2D work out the mass again from the fixtures, which overwrites ours.
    massDirty_ = true;
  }
  if (gravityScale != appliedGravity_) {
    body_->SetGravityScale(std::isfinite(gravityScale) ? gravityScale : 1.0f);
    appliedGravity_ = gravityScale;
    // A sleeping body would not respond to the new gravity until something else woke it.
    body_->SetAwake(true);
  }
  if (drag != appliedDrag_) {
    body_->SetLinearDamping(std::isfinite(drag) ? std::max(0.0f, drag) : 0.0f);
    appliedDrag_ = drag;
  }
  if (angularDrag != appliedAngularDrag_) {
    body_->SetAngularDamping(std::isfinite(angularDrag) ? std::max(0.0f, angularDrag) : 0.0f);
    appliedAngularDrag_ = angularDrag;
  }
  if (constraints != appliedConstraints_) {
    const bool fixed = (constraints & RigidbodyConstraints2D::FreezeRotation) != 0;
    if (fixed != body_->IsFixedRotation()) {
      body_->SetFixedRotation(fixed);
      // SetFixedRotation also resets the mass data in Box2D, so ours has to be set again.
      massDirty_ = true;
    }
    appliedConstraints_ = constraints;
  }
  if (simulated != appliedSimulated_) {
    if (!simulated) {
      // Out of the simulation: its colliders' contacts end now.
      for (Collider2D* c : std::vector<Collider2D*>(pw.colliders_))
        if (c->attachedRigidbody() == this) pw.EndContactsOf(c, true);
    }
    body_->SetEnabled(simulated);
    appliedSimulated_ = simulated;
  }
  if (mass != appliedMass_) massDirty_ = true;
  if (massDirty_) ApplyMass();
}

void Rigidbody2D::ApplyMass() {
  if (!body_) return;
  massDirty_ = false;
  appliedMass_ = mass;
  // Only dynamic bodies use mass. Clearing the flag first loses nothing, because a later change of
  // type sets it again.
  if (body_->GetType() != b2_dynamicBody) return;
  // Mass data from the shapes at density 1, in double precision, then scaled
  // to `mass`. The inertia about the centre gets a floor so Box2D never sees
  // a non-positive one.
  double total = 0, cx = 0, cy = 0, inertia = 0;
  for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
    b2MassData md;
    f->GetShape()->ComputeMass(&md, 1.0f);
    total += md.mass;
    cx += static_cast<double>(md.mass) * md.center.x;
    cy += static_cast<double>(md.mass) * md.center.y;
    // Box2D gives each shape's inertia about the body's origin, not the shape's centre, so the
    // values can simply be added.
    inertia += md.I;
  }
  const double m = std::isfinite(mass) ? std::max(1e-4, static_cast<double>(mass)) : 1.0;
  b2MassData out;
  out.mass = static_cast<float>(m);
  if (total > 1e-12) {
    cx /= total;
    cy /= total;
    const double c2 = cx * cx + cy * cy;
    // Moves the inertia from the origin to the common centre; the line that sets out.I moves it
    // back, as SetMassData expects it about the origin. A 2 x 1 box centred at x = 3 with mass 4
    // has total 2, inertia 18.83 and ic 0.83; k is 2, so out.I is 1.67 + 36 = 37.67.
    double ic = inertia - total * c2;
    ic = std::max(ic, total * std::max(1e-4, c2 * 1e-4));
    const double k = m / total;
    out.center = b2Vec2(static_cast<float>(cx), static_cast<float>(cy));
    out.I = static_cast<float>(k * ic + m * c2);
  } else {
    // Shapes without area, such as edges, give no centre to work with. The body still gets its
    // mass, but with zero inertia torques do not turn it.
    out.center = b2Vec2(0, 0);
    out.I = 0;
  }
  body_->SetMassData(&out);
}

Vec2 Rigidbody2D::velocity() const {
  if (!body_) return pendingVelocity_;
  const b2Vec2& v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
  if (Refuse("SetVelocity", Finite(v))) return;
  if (!body_) {
    pendingVelocity_ = v;
    return;
  }
  // Box2D ignores a velocity set on a static body, so a bodyType just changed to Dynamic has to be
  // applied first.
  ApplySettings();
  body_->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float Rigidbody2D::angularVelocity() const { return body_ ? body_->GetAngularVelocity() * kRad2Deg : pendingAngular_; }

void Rigidbody2D::SetAngularVelocity(float w) {
  if (Refuse("SetAngularVelocity", std::isfinite(w))) return;
  if (!body_) {
    pendingAngular_ = w;
    return;
  }
  ApplySettings();
  body_->SetAngularVelocity(w * kDeg2Rad);
}

Vec2 Rigidbody2D::position() const {
  if (!body_) return transform()->position().xy();
  const b2Vec2& p = body_->GetPosition();
  return {p.x, p.y};
}

void Rigidbody2D::SetPosition(Vec2 p) {
  if (Refuse("SetPosition", Finite(p))) return;
  Transform* t = transform();
  // Physics is flat: the object keeps its own z.
  t->SetPosition({p.x, p.y, t->position().z});
  if (!body_) return;
  body_->SetTransform(b2Vec2(p.x, p.y), body_->GetAngle());
  body_->SetAwake(true);
  // Body and object agree again, so this pose is recorded as the last common one.
  syncedPos_ = t->position().xy();
}

float Rigidbody2D::rotation() const { return body_ ? body_->GetAngle() * kRad2Deg : transform()->rotationZ(); }

void Rigidbody2D::SetRotation(float degrees) {
  if (Refuse("SetRotation", std::isfinite(degrees))) return;
  Transform* t = transform();
  Vec3 e = t->eulerAngles();
  t->SetEulerAngles({e.x, e.y, degrees});
  if (!body_) return;
  body_->SetTransform(body_->GetPosition(), degrees * kDeg2Rad);
  body_->SetAwake(true);
  syncedAngle_ = t->rotationZ();
}

// Only notes the target for the next step; a second call before then replaces it. Without a body,
// or with a static one, which a step does not move, the object is placed there at once.
void Rigidbody2D::MovePosition(Vec2 target) {
  if (Refuse("MovePosition", Finite(target))) return;
  if (!body_ || bodyType == RigidbodyType2D::Static) {
    SetPosition(target);
    return;
  }
  moveTo_ = true;
  moveTarget_ = target;
}

void Rigidbody2D::MoveRotation(float degrees) {
  if (Refuse("MoveRotation", std::isfinite(degrees))) return;
  if (!body_ || bodyType == RigidbodyType2D::Static) {
    SetRotation(degrees);
    return;
  }
  rotateTo_ = true;
  rotateTarget_ = degrees;
}

// An impulse changes the velocity at once, while a force is gathered by Box2D and acts during the
// step. Both wake the body. Without a body the call has no effect.
void Rigidbody2D::AddForce(Vec2 f, ForceMode2D mode) {
  if (Refuse("AddForce", Finite(f)) || !body_) return;
  ApplySettings();
  if (mode == ForceMode2D::Impulse) body_->ApplyLinearImpulseToCenter(b2Vec2(f.x, f.y), true);
  else body_->ApplyForceToCenter(b2Vec2(f.x, f.y), true);
}

// The point is in world coordinates; off the centre of mass, the push also turns the body.
void Rigidbody2D::AddForceAtPosition(Vec2 f, Vec2 p, ForceMode2D mode) {
  if (Refuse("AddForceAtPosition", Finite(f) && Finite(p)) || !body_) return;
  ApplySettings();
  if (mode == ForceMode2D::Impulse) body_->ApplyLinearImpulse(b2Vec2(f.x, f.y), b2Vec2(p.x, p.y), true);
  else body_->ApplyForce(b2Vec2(f.x, f.y), b2Vec2(p.x, p.y), true);
}

void Rigidbody2D::AddRelativeForce(Vec2 f, ForceMode2D mode) {
  if (Refuse("AddRelativeForce", Finite(f)) || !body_) return;
  // Turns the vector with the body: at 90 degrees, (1, 0) becomes (0, 1).
  const b2Vec2 w = body_->GetWorldVector(b2Vec2(f.x, f.y));
  AddForce({w.x, w.y}, mode);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (Refuse("AddTorque", std::isfinite(torque)) || !body_) return;
  ApplySettings();
  if (mode == ForceMode2D::Impulse) body_->ApplyAngularImpulse(torque, true);
  else body_->ApplyTorque(torque, true);
}

// Without a body this is false, so IsAwake then reports true.
bool Rigidbody2D::IsSleeping() const { return body_ && !body_->IsAwake(); }

void Rigidbody2D::WakeUp() {
  if (body_) body_->SetAwake(true);
}

void Rigidbody2D::Sleep() {
  if (body_) body_->SetAwake(false);
}

Vec2 Rigidbody2D::worldCenterOfMass() const {
  if (!body_) return position();
  const b2Vec2& c = body_->GetWorldCenter();
  return {c.x, c.y};
}

}  // namespace lumo
