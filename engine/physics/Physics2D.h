#pragma once
// 2D physics on Box2D: the world's settings, queries, layers and the records
// that trigger and collision calls receive.
//
// Units are the scene's world units (100 sprite pixels). The world steps at
// the engine's fixed step (Time::fixedDeltaTime of game time, so nothing moves
// while the time scale is 0). Before each step, objects moved by code move
// their bodies; after it, bodies move their objects. Trigger and collision
// begin / stay / end calls go to the components of both objects after the
// step, never from inside Box2D. Like Unity, they reach every component of the
// object, enabled or not (so a call can enable a behaviour), but not objects
// destroyed or deactivated meanwhile. A collider that is disabled or destroyed
// ends its contacts: both sides hear the end at once (inside a dispatch: right
// after the call being dispatched).
//
// Contacts follow Unity's rules: a pair needs a dynamic body on one side, or a
// kinematic body and a trigger on one side (kinematic-static and
// kinematic-kinematic triggers); colliders without a Rigidbody2D are static.
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace lumo {

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;

// Named layers. Objects carry a layer number (GameObject::layer, 0..31);
// masks have one bit per layer.
struct LayerMask {
  int value = -1;
  constexpr LayerMask() = default;
  constexpr LayerMask(int v) : value(v) {}  // NOLINT
  constexpr operator int() const { return value; }  // NOLINT

  // -1 for a name that has no layer.
  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);
  // Mask of the named layers; unknown names add nothing.
  static int GetMask(std::initializer_list<std::string_view> names);
  template <class... Names>
  static int GetMask(Names... names) {
    return GetMask({std::string_view(names)...});
  }
  // Built in: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water",
  // 5 "UI", 6 "Ground", 7 "Player", 8 "Enemy". Scenes may name the others.
  static void SetLayerName(int layer, std::string name);
};

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  Transform* transform = nullptr;
  Vec2 point;
  Vec2 normal;
  float distance = 0;
  float fraction = 0;
  explicit operator bool() const { return collider != nullptr; }
};

struct ContactPoint2D {
  Vec2 point;
  Vec2 normal;  // points from the other collider towards this one
  float separation = 0;
  Collider2D* collider = nullptr;       // the other collider
  Collider2D* otherCollider = nullptr;  // this side's collider
};

// What OnCollisionEnter2D / Stay / Exit receive, seen from the receiving side.
struct Collision2D {
  Collider2D* collider = nullptr;         // the other object's collider
  Collider2D* otherCollider = nullptr;    // the receiving object's collider
  Rigidbody2D* rigidbody = nullptr;       // the other collider's body, if any
  Rigidbody2D* otherRigidbody = nullptr;  // the receiving collider's body, if any
  GameObject* gameObject = nullptr;       // the other collider's object
  Transform* transform = nullptr;
  // The other side's velocity minus this side's: for Enter as it was just
  // before the impact (a body falling onto a platform gives y < 0 to the platform).
  Vec2 relativeVelocity;
  std::vector<ContactPoint2D> contacts;  // empty for Exit
  int contactCount() const { return static_cast<int>(contacts.size()); }
  ContactPoint2D GetContact(int i) const { return contacts.at(static_cast<size_t>(i)); }
};

enum class ForceMode2D { Force, Impulse };

class Physics2D {
 public:
  static inline Vec2 gravity{0.0f, -9.81f};
  // Queries see triggers, and a ray or point that starts inside a collider hits it.
  static inline bool queriesHitTriggers = true;
  static inline bool queriesStartInColliders = true;
  // Queries first bring bodies up to date with objects moved since the last step.
  static inline bool autoSyncTransforms = true;
  static inline int velocityIterations = 8;
  static inline int positionIterations = 3;

  static constexpr int AllLayers = -1;
  static constexpr int IgnoreRaycastLayer = 1 << 2;
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  // Every collider that overlaps the circle / contains the point. Order:
  // nearest the camera first (increasing world z), then in the order the
  // colliders were created.
  static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, int layerMask = DefaultRaycastLayers);
  static Collider2D* OverlapCircle(Vec2 center, float radius, int layerMask = DefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapPointAll(Vec2 point, int layerMask = DefaultRaycastLayers);
  static Collider2D* OverlapPoint(Vec2 point, int layerMask = DefaultRaycastLayers);
  // The first collider along the ray within `distance` (direction need not be unit).
  static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = Infinity,
                              int layerMask = DefaultRaycastLayers);
  // Every collider along the ray, nearest first.
  static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = Infinity,
                                              int layerMask = DefaultRaycastLayers);

  // Layers whose colliders pass through each other (default: all collide).
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);

  // Moves bodies to their objects now (queries do it by themselves).
  static void SyncTransforms();
  // Runs one step of `seconds` now, with its calls (the fixed-step hook does
  // this every 0.02 s of game time).
  static void Simulate(float seconds);

  static int bodyCount();
  static int stepCount();
};

}  // namespace lumo
