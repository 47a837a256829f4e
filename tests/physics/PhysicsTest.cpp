// 2D physics through Box2D, driven by the engine's frame loop (one fixed step
// per 0.02 s frame).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace lumo {
namespace {

constexpr float kStep = 0.02f;

// Writes every physics call its object gets as "Object>Call:Other", with the
// physics step count at the time, and runs a test's reaction.
class Recorder : public Component {
 public:
  std::vector<std::string>* log = nullptr;
  std::vector<int>* steps = nullptr;
  std::function<void(Collider2D*)> onTriggerEnter;
  bool stays = false;  // also record Stay calls
  Collision2D lastEnter;

  void OnTriggerEnter2D(Collider2D* other) override {
    Add("TriggerEnter", other);
    if (onTriggerEnter) onTriggerEnter(other);
  }
  void OnTriggerStay2D(Collider2D* other) override {
    if (stays) Add("TriggerStay", other);
  }
  void OnTriggerExit2D(Collider2D* other) override { Add("TriggerExit", other); }
  void OnCollisionEnter2D(const Collision2D& c) override {
    Add("CollisionEnter", c.collider);
    lastEnter = c;
  }
  void OnCollisionStay2D(const Collision2D& c) override {
    if (stays) Add("CollisionStay", c.collider);
  }
  void OnCollisionExit2D(const Collision2D& c) override { Add("CollisionExit", c.collider); }

 private:
  void Add(const char* what, Collider2D* other) {
    log->push_back(name() + ">" + what + ":" + other->name());
    if (steps) steps->push_back(Physics2D::stepCount());
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Get().Reset();
    Log::SetEchoToStderr(false);
    Physics2D::gravity = {0, -9.81f};
  }
  void TearDown() override {
    World::Get().Reset();
    Time::timeScale = 1;
  }
  void Frames(int n, float dt = kStep) {
    for (int i = 0; i < n; ++i) World::Get().Frame(dt);
  }
  template <class C>
  C* Make(const std::string& name, Vec2 pos, bool body = false, float z = 0) {
    GameObject* go = GameObject::Create(name);
    go->transform()->localPosition = {pos.x, pos.y, z};
    if (body) go->AddComponent<Rigidbody2D>();
    auto* c = go->AddComponent<C>();
    auto* r = go->AddComponent<Recorder>();
    r->log = &log_;
    r->steps = &steps_;
    return c;
  }
  int IndexOf(const std::string& line) const {
    for (size_t i = 0; i < log_.size(); ++i)
      if (log_[i] == line) return static_cast<int>(i);
    return -1;
  }
  std::vector<std::string> log_;
  std::vector<int> steps_;
};

TEST_F(PhysicsTest, TriggerAndCollisionBeginAndEndReachBothObjectsAfterTheStep) {
  auto* ground = Make<BoxCollider2D>("Ground", {0, -1});
  ground->size = {10, 1};  // top at y = -0.5
  auto* zone = Make<BoxCollider2D>("Zone", {0, 1});
  zone->isTrigger = true;
  zone->size = {4, 0.5f};  // y 0.75 .. 1.25
  auto* ball = Make<CircleCollider2D>("Ball", {0, 2}, true);
  ball->radius = 0.25f;

  Frames(75);  // 1.5 s: through the zone and onto the ground

  const int zoneIn = IndexOf("Zone>TriggerEnter:Ball"), ballIn = IndexOf("Ball>TriggerEnter:Zone");
  const int zoneOut = IndexOf("Zone>TriggerExit:Ball"), ballOut = IndexOf("Ball>TriggerExit:Zone");
  const int groundHit = IndexOf("Ground>CollisionEnter:Ball"), ballHit = IndexOf("Ball>CollisionEnter:Ground");
  for (int i : {zoneIn, ballIn, zoneOut, ballOut, groundHit, ballHit}) ASSERT_GE(i, 0) << ::testing::PrintToString(log_);
  // Both sides, the earlier-made collider first; begin before end; the ground after the zone.
  EXPECT_EQ(ballIn, zoneIn + 1);
  EXPECT_EQ(ballOut, zoneOut + 1);
  EXPECT_EQ(ballHit, groundHit + 1);
  EXPECT_LT(ballIn, zoneOut);
  EXPECT_LT(ballOut, groundHit);
  EXPECT_EQ(log_.size(), 6u) << ::testing::PrintToString(log_);
  // Each call came once its step was over: both sides of a call saw the same
  // finished step, and the two ends of the zone are in different steps.
  EXPECT_EQ(steps_[zoneIn], steps_[ballIn]);
  EXPECT_LT(steps_[zoneIn], steps_[zoneOut]);

  // What each side is told about the impact.
  Collision2D g = ground->GetComponent<Recorder>()->lastEnter;
  Collision2D b = ball->GetComponent<Recorder>()->lastEnter;
  EXPECT_EQ(g.collider, ball);
  EXPECT_EQ(g.otherCollider, ground);
  EXPECT_EQ(g.rigidbody, ball->attachedRigidbody());
  EXPECT_EQ(g.otherRigidbody, nullptr);
  EXPECT_EQ(b.gameObject, ground->gameObject());
  EXPECT_LT(g.relativeVelocity.y, -3.0f);  // the ball came down onto the ground
  EXPECT_GT(b.relativeVelocity.y, 3.0f);
  ASSERT_GT(b.contactCount(), 0);
  EXPECT_NEAR(b.GetContact(0).normal.y, 1.0f, 1e-3f);  // from the ground towards the ball
  EXPECT_NEAR(g.GetContact(0).normal.y, -1.0f, 1e-3f);
  EXPECT_NEAR(b.GetContact(0).point.y, -0.5f, 0.05f);
  EXPECT_TRUE(ball->IsTouching(ground));
  EXPECT_NEAR(ball->transform()->position().y, -0.25f, 0.03f);  // resting on it

  // Resting contacts stay (while the body is awake: a sleeping one hears
  // nothing); disabling the ground ends the contact on both sides at once,
  // and the ball falls.
  ball->GetComponent<Recorder>()->stays = true;
  ball->attachedRigidbody()->WakeUp();
  Frames(1);
  EXPECT_EQ(log_.back(), "Ball>CollisionStay:Ground");
  ball->GetComponent<Recorder>()->stays = false;
  log_.clear();
  ground->SetEnabled(false);
  EXPECT_EQ(log_, (std::vector<std::string>{"Ground>CollisionExit:Ball", "Ball>CollisionExit:Ground"}));
  EXPECT_FALSE(ball->IsTouching(ground));
  Frames(10);
  EXPECT_LT(ball->transform()->position().y, -0.4f);
  EXPECT_EQ(log_.size(), 2u);
}

TEST_F(PhysicsTest, HandlersMayDestroyOrDisableTheOtherSide) {
  auto* zone = Make<BoxCollider2D>("Zone", {0, 0});
  zone->isTrigger = true;
  zone->size = {10, 1};
  Physics2D::gravity = {0, 0};
  auto* doomed = Make<CircleCollider2D>("Doomed", {-2, 0}, true);
  auto* hidden = Make<CircleCollider2D>("Hidden", {0, 0}, true);
  auto* switched = Make<CircleCollider2D>("Switched", {2, 0}, true);
  std::vector<GameObject*> made;
  zone->GetComponent<Recorder>()->onTriggerEnter = [&](Collider2D* other) {
    // Everything here touches Box2D: called from inside its step it would abort.
    if (other == doomed) Destroy(other->gameObject());
    if (other == hidden) other->gameObject()->SetActive(false);
    if (other == switched) other->SetEnabled(false);
    GameObject* spawn = GameObject::Create("Spawn");
    spawn->AddComponent<Rigidbody2D>();
    spawn->AddComponent<BoxCollider2D>()->transform()->localPosition = {0, 30};
    made.push_back(spawn);
  };

  Frames(1);
  EXPECT_EQ(made.size(), 3u);
  // The destroyed and the deactivated object hear nothing more; the one whose
  // collider went off hears its enter and then its end; the zone hears the
  // two ends right after its calls.
  EXPECT_EQ(log_, (std::vector<std::string>{"Zone>TriggerEnter:Doomed", "Zone>TriggerEnter:Hidden",
                                            "Zone>TriggerEnter:Switched", "Switched>TriggerEnter:Zone",
                                            "Zone>TriggerExit:Hidden", "Zone>TriggerExit:Switched",
                                            "Switched>TriggerExit:Zone", "Zone>TriggerExit:Doomed"}));
  Frames(5);
  EXPECT_EQ(log_.size(), 8u) << ::testing::PrintToString(log_);
  EXPECT_FALSE(zone->IsTouchingLayers());

  // Back on: the contact begins again.
  zone->GetComponent<Recorder>()->onTriggerEnter = nullptr;
  switched->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(log_.back(), "Switched>TriggerEnter:Zone");
}

TEST_F(PhysicsTest, OverlapQueriesReturnEveryHitNearestFirst) {
  auto* far = Make<BoxCollider2D>("Far", {0, 0}, false, 5);
  auto* nearBox = Make<BoxCollider2D>("Near", {0.5f, 0}, false, -1);
  auto* first = Make<CircleCollider2D>("First", {-0.5f, 0});
  auto* second = Make<CircleCollider2D>("Second", {0, 0.5f});
  auto* trigger = Make<CircleCollider2D>("Trigger", {0, -0.5f});
  trigger->isTrigger = true;
  auto* hiddenLayer = Make<BoxCollider2D>("IgnoreRaycast", {0, 0});
  hiddenLayer->gameObject()->layer = LayerMask::NameToLayer("Ignore Raycast");
  auto* away = Make<BoxCollider2D>("Away", {10, 10});
  away->transform()->localScale = {-3, 3, 1};  // shapes scale (and mirror) with the object

  // An L-shaped polygon: its notch is not inside.
  auto* ell = Make<PolygonCollider2D>("Ell", {20, 0});
  ell->points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};

  auto hits = Physics2D::OverlapCircleAll({0, 0}, 0.6f);
  EXPECT_EQ(hits, (std::vector<Collider2D*>{nearBox, first, second, trigger, far}));
  EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.6f), nearBox);
  EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 0.6f, Physics2D::AllLayers).size(), 6u);
  EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 0.6f, LayerMask::GetMask("Ignore Raycast")),
            (std::vector<Collider2D*>{hiddenLayer}));
  Physics2D::queriesHitTriggers = false;
  EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 0.6f).size(), 4u);
  Physics2D::queriesHitTriggers = true;

  EXPECT_EQ(Physics2D::OverlapPointAll({-0.6f, 0}), (std::vector<Collider2D*>{first}));
  EXPECT_EQ(Physics2D::OverlapPoint({11.4f, 8.6f}), away);
  EXPECT_EQ(Physics2D::OverlapPoint({11.6f, 10}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({5, 5}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({20.5f, 1.5f}), ell);
  EXPECT_EQ(Physics2D::OverlapPoint({21.5f, 1.5f}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({21.5f, 0.5f}), ell);

  // A collider moved by code is found where it is now, before any step.
  first->transform()->localPosition = {30, 30, 0};
  EXPECT_EQ(Physics2D::OverlapPoint({30, 30}), first);
  // One that is off is not found.
  second->SetEnabled(false);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0.9f}), nullptr);
}

TEST_F(PhysicsTest, RaycastFindsTheFirstColliderOnTheMaskedLayers) {
  const int ground = LayerMask::NameToLayer("Ground");
  const int enemy = LayerMask::NameToLayer("Enemy");
  ASSERT_GE(ground, 0);
  ASSERT_GE(enemy, 0);
  EXPECT_EQ(LayerMask::LayerToName(ground), "Ground");
  EXPECT_EQ(LayerMask::NameToLayer("No such layer"), -1);
  EXPECT_EQ(LayerMask::GetMask("Ground", "Enemy", "No such layer"), (1 << ground) | (1 << enemy));

  auto* floor = Make<BoxCollider2D>("Floor", {0, -3});
  floor->size = {20, 1};  // top at -2.5
  floor->gameObject()->layer = ground;
  auto* foe = Make<CircleCollider2D>("Foe", {0, -1});
  foe->radius = 0.5f;  // top at -0.5
  foe->gameObject()->layer = enemy;

  RaycastHit2D hit = Physics2D::Raycast({0, 1}, {0, -1}, 10, LayerMask::GetMask("Ground"));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider, floor);
  EXPECT_NEAR(hit.distance, 3.5f, 0.02f);
  EXPECT_NEAR(hit.point.y, -2.5f, 0.02f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
  EXPECT_EQ(hit.transform, floor->transform());

  hit = Physics2D::Raycast({0, 1}, {0, -5}, 10, LayerMask::GetMask("Ground", "Enemy"));
  EXPECT_EQ(hit.collider, foe);
  EXPECT_NEAR(hit.distance, 1.5f, 0.02f);
  EXPECT_FALSE(Physics2D::Raycast({0, 1}, {0, -1}, 3, LayerMask::GetMask("Ground")));  // too short
  EXPECT_FALSE(Physics2D::Raycast({0, 1}, {0, 1}, 10));                                  // nothing above
  EXPECT_FALSE(Physics2D::Raycast({0, 1}, {0, 0}, 10));                                  // no direction

  auto all = Physics2D::RaycastAll({0, 1}, {0, -1});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].collider, foe);
  EXPECT_EQ(all[1].collider, floor);

  // Starting inside a collider hits it at once.
  hit = Physics2D::Raycast({0, -1}, {1, 0});
  EXPECT_EQ(hit.collider, foe);
  EXPECT_EQ(hit.distance, 0.0f);
}

TEST_F(PhysicsTest, GravityScaleAndTimeScaleDecideWhatMoves) {
  auto* faller = Make<BoxCollider2D>("Faller", {0, 0}, true);
  auto* floater = Make<BoxCollider2D>("Floater", {5, 0}, true);
  auto* glider = Make<BoxCollider2D>("Glider", {10, 0}, true);
  auto* rail = Make<BoxCollider2D>("Rail", {15, 0}, true);
  floater->attachedRigidbody()->gravityScale = 0;
  glider->attachedRigidbody()->gravityScale = 0;
  glider->attachedRigidbody()->SetVelocity({2, 0});
  rail->attachedRigidbody()->bodyType = RigidbodyType2D::Kinematic;
  rail->attachedRigidbody()->SetVelocity({0, 1});
  auto* parked = Make<BoxCollider2D>("Parked", {20, 0}, true);
  parked->attachedRigidbody()->simulated = false;

  Frames(50);  // 1 s
  EXPECT_NEAR(faller->transform()->position().y, -0.5f * 9.81f, 0.3f);
  EXPECT_FLOAT_EQ(floater->transform()->position().y, 0.0f);
  EXPECT_NEAR(glider->transform()->position().x, 12.0f, 1e-3f);
  EXPECT_FLOAT_EQ(glider->transform()->position().y, 0.0f);
  EXPECT_NEAR(rail->transform()->position().y, 1.0f, 1e-3f);  // kinematic: no gravity
  EXPECT_FLOAT_EQ(parked->transform()->position().y, 0.0f);    // out of the simulation
  EXPECT_EQ(Physics2D::OverlapPoint({20, 0}), nullptr);
  parked->attachedRigidbody()->simulated = true;
  EXPECT_EQ(Physics2D::OverlapPoint({20, 0}), parked);

  // Paused game: frames go on, nothing moves, no step is taken.
  Time::timeScale = 0;
  const int steps = Physics2D::stepCount();
  const Vec3 was = faller->transform()->position();
  Frames(50);
  EXPECT_EQ(Physics2D::stepCount(), steps);
  EXPECT_EQ(faller->transform()->position(), was);
  EXPECT_NEAR(glider->transform()->position().x, 12.0f, 1e-3f);
  Time::timeScale = 1;
  Frames(1);
  EXPECT_LT(faller->transform()->position().y, was.y);
}

TEST_F(PhysicsTest, BodiesAndObjectsFollowEachOther) {
  Physics2D::gravity = {0, 0};
  auto* box = Make<BoxCollider2D>("Box", {0, 0}, true);
  Rigidbody2D* rb = box->attachedRigidbody();
  rb->mass = 2;
  // A child collider without a body of its own rides on the parent's body.
  GameObject* arm = GameObject::Create("Arm", box->transform());
  arm->transform()->localPosition = {3, 0, 0};
  arm->AddComponent<CircleCollider2D>();
  EXPECT_EQ(arm->GetComponent<Collider2D>()->attachedRigidbody(), rb);

  rb->AddForce({4, 0}, ForceMode2D::Impulse);  // Δv = impulse / mass
  EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-4f);
  Frames(25);  // 0.5 s
  EXPECT_NEAR(box->transform()->position().x, 1.0f, 1e-3f);
  EXPECT_NEAR(arm->transform()->position().x, 4.0f, 1e-3f);
  EXPECT_EQ(Physics2D::OverlapPoint({4, 0}), arm->GetComponent<Collider2D>());

  // Moved by code: the body jumps with it and keeps its velocity.
  box->transform()->localPosition = {-10, 5, 0};
  Frames(1);
  EXPECT_NEAR(rb->position().x, -10 + 2 * kStep, 1e-3f);
  EXPECT_NEAR(rb->position().y, 5.0f, 1e-4f);

  // Frozen along x: pushes along x do nothing, y still moves.
  rb->constraints = RigidbodyConstraints2D::FreezePositionX;
  rb->SetVelocity({3, 1});
  Frames(10);
  EXPECT_NEAR(box->transform()->position().x, -10 + 2 * kStep, 1e-3f);
  EXPECT_NEAR(box->transform()->position().y, 5.2f, 1e-3f);

  // A kinematic platform goes exactly where it is sent, in one step.
  auto* platform = Make<BoxCollider2D>("Platform", {0, -5}, true);
  platform->attachedRigidbody()->SetKinematic(true);
  platform->attachedRigidbody()->MovePosition({1, -4});
  Frames(1);
  EXPECT_NEAR(platform->transform()->position().x, 1.0f, 1e-4f);
  EXPECT_NEAR(platform->transform()->position().y, -4.0f, 1e-4f);
  EXPECT_NEAR(platform->attachedRigidbody()->velocity().magnitude(), 0.0f, 1e-4f);

  // Turning: the body turns its object, and the child's collider goes round.
  rb->constraints = RigidbodyConstraints2D::None;
  rb->angularDrag = 0;
  rb->SetVelocity({0, 0});
  rb->SetAngularVelocity(90);
  Frames(50);
  EXPECT_NEAR(box->transform()->localEulerAngles.z, 90.0f, 0.5f);
  const Vec2 origin = rb->position();  // it turned about its centre of mass, towards the arm
  EXPECT_NEAR(box->transform()->position().x, origin.x, 1e-4f);
  EXPECT_NEAR(arm->transform()->position().x, origin.x, 0.05f);
  EXPECT_NEAR(arm->transform()->position().y, origin.y + 3, 0.05f);
  EXPECT_EQ(Physics2D::OverlapPoint(origin + Vec2{0, 3}), arm->GetComponent<Collider2D>());
  rb->SetAngularVelocity(0);

  // Removing the body leaves its colliders in the world, static.
  Destroy(rb);
  Frames(1);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint(box->transform()->position().xy()), box);
}

TEST_F(PhysicsTest, KinematicTriggersMeetStaticColliders) {
  // A tile row moved by a kinematic body over static water: triggers count
  // (no dynamic body is involved); two static colliders never meet.
  auto* water = Make<BoxCollider2D>("River", {0, 0});
  water->isTrigger = true;
  auto* rock = Make<BoxCollider2D>("Rock", {0, 0});
  (void)rock;
  auto* tile = Make<BoxCollider2D>("Tile", {-3, 0}, true);
  tile->isTrigger = true;
  tile->attachedRigidbody()->SetKinematic(true);
  tile->attachedRigidbody()->SetVelocity({5, 0});

  Frames(60);  // 1.2 s: from x -3 to 3, over the water and past it
  EXPECT_GE(IndexOf("River>TriggerEnter:Tile"), 0) << ::testing::PrintToString(log_);
  EXPECT_GE(IndexOf("Tile>TriggerExit:River"), 0);
  EXPECT_GE(IndexOf("Rock>TriggerEnter:Tile"), 0);  // the tile is a trigger, the rock solid
  EXPECT_EQ(IndexOf("River>TriggerEnter:Rock"), -1);
  EXPECT_EQ(log_.size(), 8u) << ::testing::PrintToString(log_);
}

TEST_F(PhysicsTest, ShapesBox2DWouldRejectAreDroppedNotFatal) {
  // Box2D aborts on degenerate shapes; these must never reach it.
  auto body = [&](const char* name, Vec2 at) {
    GameObject* go = GameObject::Create(name);
    go->transform()->localPosition = {at.x, at.y, 0};
    go->AddComponent<Rigidbody2D>();
    return go;
  };
  body("FlatBox", {0, 0})->AddComponent<BoxCollider2D>()->size = {0, 1};
  body("Dot", {2, 0})->AddComponent<CircleCollider2D>()->radius = 0;
  body("Crushed", {4, 0})->transform()->localScale = {0, 0, 1};
  GameObject::Find("Crushed")->AddComponent<BoxCollider2D>();
  body("Line", {6, 0})->AddComponent<PolygonCollider2D>()->points = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
  body("BowTie", {8, 0})->AddComponent<PolygonCollider2D>()->points = {{0, 0}, {1, 1}, {1, 0}, {0, 1}};
  body("Few", {10, 0})->AddComponent<PolygonCollider2D>()->points = {{0, 0}, {1, 0}};
  body("Repeats", {12, 0})->AddComponent<EdgeCollider2D>()->points = {{0, 0}, {0, 0}, {0, 0}};
  body("Nan", {14, 0})->AddComponent<BoxCollider2D>()->size = {std::nanf(""), 1};
  auto* round = body("Round", {16, 0})->AddComponent<PolygonCollider2D>();
  round->points.clear();
  for (int i = 0; i < 24; ++i) round->points.push_back({std::cos(i * 0.2618f), std::sin(i * 0.2618f)});
  auto* far = body("FarChild", {18, 0});
  GameObject* child = GameObject::Create("Tiny", far->transform());
  child->transform()->localPosition = {500, 0, 0};
  child->AddComponent<CircleCollider2D>()->radius = 0.001f;
  GameObject::Find("Line")->GetComponent<Rigidbody2D>()->SetVelocity({std::nanf(""), 0});  // refused

  Frames(20);
  // The good ones are in the world and fall; a 24-point outline is cut into pieces.
  EXPECT_EQ(Physics2D::OverlapPoint(round->transform()->position().xy()), round);
  EXPECT_LT(round->transform()->position().y, -0.3f);
  EXPECT_TRUE(std::isfinite(GameObject::Find("Line")->transform()->position().y));
  EXPECT_TRUE(Log::Contains("not a finite number"));
}

}  // namespace
}  // namespace lumo
