#pragma once
// Internal to the physics library: the Box2D world, the step with its
// transform sync, and contact bookkeeping. App code uses Physics2D,
// Rigidbody2D and the colliders.
#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace lumo {

class PhysicsWorld {
 public:
  static PhysicsWorld& Get();

  b2World& world() { return *world_; }

  // Registration from the components' OnEnable / OnDisable.
  void AddBody(Rigidbody2D* rb);
  void RemoveBody(Rigidbody2D* rb);
  // From a destructor: no collider is moved and nobody is told.
  void DropBody(Rigidbody2D* rb);
  void AddCollider(Collider2D* c);
  void RemoveCollider(Collider2D* c);
  // A body's colliders move to static bodies of their own (it is going away).
  void DetachAll(Rigidbody2D* rb);

  // Brings every body and fixture up to date with its component and object.
  void SyncAll();
  void Step(float dt);
  int steps() const { return steps_; }
  int bodyCount() const { return world_->GetBodyCount(); }

  bool Touching(const Collider2D* a, const Collider2D* b) const;
  bool TouchingLayers(const Collider2D* a, int mask) const;

  static Collider2D* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
  }
  static bool LayerAllowed(int layer, int mask) { return (mask & (1 << (layer & 31))) != 0; }
  bool LayersCollide(int a, int b) const { return (ignore_[a & 31] & (1u << (b & 31))) == 0; }
  void SetIgnore(int a, int b, bool ignore);

 private:
  PhysicsWorld();

  struct PairKey {
    const Collider2D* a;
    const Collider2D* b;
    bool operator==(const PairKey&) const = default;
  };
  struct PairHash {
    size_t operator()(const PairKey& k) const {
      return std::hash<const void*>()(k.a) * 31 + std::hash<const void*>()(k.b);
    }
  };
  struct Pair {
    uint64_t id;
    Ref<Collider2D> a, b;  // a first: the order of delivery
    const Collider2D* keyA;
    const Collider2D* keyB;
    bool trigger;
    bool enterDelivered = false;
    bool seen = false;             // touching in this step's gather
    bool isNew = false;            // began in this step's gather
    b2Contact* contact = nullptr;  // a touching solid contact of this gather
  };
  enum class Phase { Enter, Stay, Exit };
  struct Event {
    Phase phase;
    bool trigger;
    uint64_t pairId;
    Ref<Collider2D> a, b;
    Vec2 relVelocity;  // b's velocity minus a's
    std::array<ContactPoint2D, b2_maxManifoldPoints> contactsA;  // as seen by a (normals towards a)
    int contactCount = 0;
  };
  class Listener;
  class Filter;

  static PairKey KeyOf(const Collider2D* x, const Collider2D* y);
  void SyncBody(Rigidbody2D* rb);
  void SyncCollider(Collider2D* c);
  void Attach(Collider2D* c, Rigidbody2D* rb);
  void DestroyFixtures(Collider2D* c);
  void BuildFixtures(Collider2D* c, const detail::Affine2& toBody);
  // Ends every contact of the collider; with `notify` both sides hear it.
  void EndContactsOf(Collider2D* c, bool notify);
  void GatherContacts();
  void KinematicTriggers(std::vector<std::pair<b2Fixture*, b2Fixture*>>& out);
  void Dispatch();
  void Deliver(const Event& e, bool toA);
  Pair* FindPair(uint64_t id);
  void WriteBack(Rigidbody2D* rb);

  std::unique_ptr<b2World> world_;
  std::unique_ptr<Listener> listener_;
  std::unique_ptr<Filter> filter_;
  std::vector<Rigidbody2D*> bodies_;
  std::vector<Collider2D*> colliders_;
  std::map<uint64_t, Pair> pairs_;  // by id: the order they began
  std::unordered_map<PairKey, uint64_t, PairHash> pairIndex_;
  std::deque<Event> queue_;
  std::unordered_map<PairKey, Vec2, PairHash> impactVelocity_;  // from BeginContact, this step
  uint32_t ignore_[32] = {};
  std::vector<float> keyScratch_;
  Collision2D collisionScratch_;
  uint64_t nextPairId_ = 1;
  int steps_ = 0;
  bool stepping_ = false;  // inside b2World::Step
  bool inHook_ = false;    // inside Step (sync, step, gather)
  int dispatching_ = 0;
  friend class Collider2D;
  friend class Rigidbody2D;
};

}  // namespace lumo
