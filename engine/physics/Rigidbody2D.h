#pragma once
// A 2D rigid body. Its colliders are the enabled colliders on its object and
// on children that have no body of their own.
//
// Settings are fields (fill them in the scene, change them any time); the
// body takes them at the next step, or at once when one of the methods below
// is called. Motion (velocity, position, forces) goes through methods that
// act on the body immediately.
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/physics/Physics2D.h"

class b2Body;

namespace lumo {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

namespace RigidbodyConstraints2D {
enum : int {
  None = 0,
  FreezePositionX = 1,
  FreezePositionY = 2,
  FreezeRotation = 4,
  FreezePosition = FreezePositionX | FreezePositionY,
  FreezeAll = FreezePosition | FreezeRotation,
};
}

class Rigidbody2D : public Component {
 public:
  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  float mass = 1;            // kg; the colliders' shapes share it out
  float drag = 0;            // linear damping
  float angularDrag = 0.05f;
  float gravityScale = 1;
  int constraints = RigidbodyConstraints2D::None;
  bool simulated = true;     // false: no motion, no contacts, no queries

  Rigidbody2D();
  ~Rigidbody2D() override;

  bool isKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
  void SetKinematic(bool on) { bodyType = on ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic; }

  Vec2 velocity() const;
  void SetVelocity(Vec2 v);
  float angularVelocity() const;  // degrees per second, counter-clockwise
  void SetAngularVelocity(float degreesPerSecond);
  // The body's pose. SetPosition / SetRotation teleport it (and its object).
  Vec2 position() const;
  void SetPosition(Vec2 p);
  float rotation() const;  // degrees
  void SetRotation(float degrees);
  // Moves the body to the point / angle during the next step, pushing what it
  // meets on the way (kinematic bodies for moving platforms and the like).
  void MovePosition(Vec2 target);
  void MoveRotation(float degrees);

  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
  void AddRelativeForce(Vec2 localForce, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  bool IsSleeping() const;
  bool IsAwake() const { return !IsSleeping(); }
  void WakeUp();
  void Sleep();
  Vec2 worldCenterOfMass() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  void ApplySettings();
  void ApplyMass();
  b2Body* body_ = nullptr;
  // What the body was last given, to notice changed fields.
  RigidbodyType2D appliedType_ = RigidbodyType2D::Dynamic;
  float appliedMass_ = -1, appliedDrag_ = -1, appliedAngularDrag_ = -1, appliedGravity_ = -1e30f;
  int appliedConstraints_ = -1;
  bool appliedSimulated_ = true;
  bool massDirty_ = true;
  // The object's pose when the body and the object last agreed.
  Vec2 syncedPos_;
  float syncedAngle_ = 0;
  // MovePosition / MoveRotation for the next step.
  bool moveTo_ = false, rotateTo_ = false;
  Vec2 moveTarget_;
  float rotateTarget_ = 0;
  Vec2 savedVelocity_;
  float savedAngular_ = 0;
  Vec2 frozenPos_;
  // Velocity asked for before the body existed.
  Vec2 pendingVelocity_;
  float pendingAngular_ = 0;
};

}  // namespace lumo
