// Lifecycle order, activation, destruction, templates and Refs.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Template.h"
#include "engine/core/World.h"

namespace lumo {
namespace {

// Drives the engine's World one frame at a time and checks the order of component callbacks,
// object activation, lookups, transforms, templates and destruction. Recorder components append
// each callback to the shared g_calls list, and tests compare that list exactly or count entries
// in it. The usual path is to create objects, clear the list, call Frame, then read what was
// added. The fixture resets World around each test, so no object carries over from one test to the
// next.
std::vector<std::string> g_calls;

// Each callback reads tagName at the moment it runs. With a plain AddComponent, Awake and OnEnable
// have already fired when the caller gets the pointer, so a name set afterwards shows only in
// later calls.
struct Recorder : Component {
  std::string tagName = "r";
  void Awake() override { g_calls.push_back(tagName + ".Awake"); }
  void OnEnable() override { g_calls.push_back(tagName + ".OnEnable"); }
  void Start() override { g_calls.push_back(tagName + ".Start"); }
  void FixedUpdate() override { g_calls.push_back(tagName + ".FixedUpdate"); }
  void Update() override { g_calls.push_back(tagName + ".Update"); }
  void LateUpdate() override { g_calls.push_back(tagName + ".LateUpdate"); }
  void OnDisable() override { g_calls.push_back(tagName + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(tagName + ".OnDestroy"); }
};

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Get().Reset();
    // Cleared after the reset, so callbacks recorded while old objects are torn down cannot leak
    // into the new test.
    g_calls.clear();
  }
  void TearDown() override { World::Get().Reset(); }
  static void Frame(float dt = 0.02f) { World::Get().Frame(dt); }
};

TEST_F(CoreTest, LifecycleRunsInEngineOrder) {
  GameObject* go = GameObject::Create("A");
  go->AddComponent<Recorder>();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  g_calls.clear();
  // A step of 0.02 is long enough for one fixed step, so FixedUpdate appears exactly once, between
  // Start and Update.
  Frame(0.02f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
  g_calls.clear();
  Destroy(go);
  EXPECT_TRUE(g_calls.empty()) << "destruction waits for the end of the frame";
  // Taken after Destroy but before the next frame: the object is only marked at this point, so the
  // Ref still reads as set.
  Ref<GameObject> ref(go);
  EXPECT_TRUE(ref);
  Frame(0.001f);
  // The exact match also shows that an object already marked by Destroy gets no Update or
  // LateUpdate before its OnDisable.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
  EXPECT_FALSE(ref) << "a Ref reads null once its target is gone";
}

TEST_F(CoreTest, BuildDefersAwakeUntilFieldsAreSet) {
  // Between BeginBuild and EndBuild a new component's Awake is held back. That is why the list
  // below reads "filled.Awake" and not "r.Awake", the default name.
  World::Get().BeginBuild();
  GameObject* go = GameObject::Create("A");
  auto* r = go->AddComponent<Recorder>();
  EXPECT_TRUE(g_calls.empty());
  r->tagName = "filled";
  World::Get().EndBuild();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"filled.Awake", "filled.OnEnable"}));
}

TEST_F(CoreTest, InactiveObjectsWakeOnFirstActivation) {
  GameObject* parent = GameObject::Create("P");
  GameObject* child = GameObject::Create("C", parent->transform());
  // The parent is switched off before the component is added, so the component is born inactive.
  // The child's own flag stays true; only the state derived from its ancestors is false.
  parent->SetActive(false);
  child->AddComponent<Recorder>();
  EXPECT_TRUE(g_calls.empty());
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  Frame();
  EXPECT_TRUE(g_calls.empty()) << "inactive objects get no frame calls";
  parent->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  g_calls.clear();
  // Switched off again before any frame has run with the object active, so Start is still owed at
  // this point.
  parent->SetActive(false);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisable"}));
  g_calls.clear();
  parent->SetActive(true);
  Frame();
  EXPECT_EQ(g_calls.front(), "r.OnEnable");
  // Start was still pending from the first activation, so this first active frame runs it once.
  // Awake was used up earlier and does not come back with reactivation.
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.Start"), 1);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.Awake"), 0) << "Awake runs once";
}

TEST_F(CoreTest, ObjectsCreatedDuringAFrameStartBeforeTheNext) {
  struct Spawner : Component {
    void Update() override {
      if (!done) {
        done = true;
        // AddComponent returns after Awake and OnEnable have run, so those two are recorded as
        // "r." and everything later as "s.".
        GameObject::Create("spawned")->AddComponent<Recorder>()->tagName = "s";
      }
    }
    bool done = false;
  };
  GameObject::Create("spawner")->AddComponent<Spawner>();
  Frame();
  // Awake/OnEnable at creation (its fields were set after), no Update yet.
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.Update"), 0);
  g_calls.clear();
  Frame();
  ASSERT_FALSE(g_calls.empty());
  // The list was emptied after the creating frame, so finding "s.Start" in front proves that Start
  // was left for this frame and runs ahead of its other callbacks.
  EXPECT_EQ(g_calls.front(), "s.Start");
}

TEST_F(CoreTest, DisabledComponentSkipsFramesButKeepsObjectRunning) {
  GameObject* go = GameObject::Create("A");
  auto* r = go->AddComponent<Recorder>();
  Frame();
  g_calls.clear();
  r->SetEnabled(false);
  Frame();
  // A full frame passed, yet OnDisable is the sole entry: a disabled component gets no
  // FixedUpdate, Update or LateUpdate even though its object is still active.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisable"}));
}

TEST_F(CoreTest, FindAndComponentLookup) {
  GameObject* root = GameObject::Create("Canvas");
  GameObject* panel = GameObject::Create("Panel", root->transform());
  GameObject* button = GameObject::Create("Button", panel->transform());
  auto* rec = button->AddComponent<Recorder>();
  EXPECT_EQ(GameObject::Find("Button"), button);
  // Find takes either a bare name or a slash-separated path starting at a root object.
  EXPECT_EQ(GameObject::Find("Canvas/Panel/Button"), button);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), rec);
  EXPECT_EQ(button->GetComponentInParent<Recorder>(), rec);
  EXPECT_EQ(FindObjectOfType<Recorder>(), rec);
  // Switching off the middle object makes the button inactive in the hierarchy without touching
  // the button's own flag, which is enough to hide it from the active-only lookups.
  panel->SetActive(false);
  EXPECT_EQ(GameObject::Find("Button"), nullptr) << "Find sees only active objects";
  EXPECT_EQ(root->transform()->Find("Panel/Button"), button->transform()) << "Transform::Find sees inactive ones";
  // Passing true includes inactive objects; the default on the next line leaves them out and
  // returns null.
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), rec);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
}

// A second base after Component: the component pointer and the interface
// pointer differ, so a wrong offset from the cast table shows.
struct Tappable {
  virtual ~Tappable() = default;
  virtual int id() const = 0;
};
// Tappable sits behind the Component part of the object, so turning a Component pointer into a
// Tappable pointer has to move the address. Calling id() through an unmoved pointer would be
// undefined.
struct Tile : Component, Tappable {
  int n = 7;
  int id() const override { return n; }
};
// Derives from Tile and adds data, so a lookup by Tile or Tappable must also match a subclass.
// With n at 7 its id is 70, which tells it apart from a plain Tile's 7.
struct BigTile : Tile {
  double extra[3] = {1, 2, 3};
  int id() const override { return n * 10; }
};

TEST_F(CoreTest, ComponentLookupsGiveTheRightPointerEveryTime) {
  GameObject* a = GameObject::Create("a");
  a->AddComponent<Recorder>();
  Tile* tile = a->AddComponent<Tile>();
  GameObject* b = GameObject::Create("b");
  BigTile* big = b->AddComponent<BigTile>();
  for (int round = 0; round < 2; ++round) {  // the first answer, then the kept one
    EXPECT_EQ(a->GetComponent<Tappable>(), static_cast<Tappable*>(tile));
    EXPECT_EQ(a->GetComponent<Tappable>()->id(), 7);
    EXPECT_EQ(b->GetComponent<Tappable>()->id(), 70);
    EXPECT_EQ(b->GetComponent<Tile>(), big);
    // A miss is asked for twice as well, so a remembered "not found" must stay null.
    EXPECT_EQ(b->GetComponent<Recorder>(), nullptr);
    // The two are the Recorder and the Tile; the object's transform is not counted as a component.
    EXPECT_EQ(a->GetComponents<Component>().size(), 2u);
  }
  EXPECT_EQ(FindObjectsOfType<Tappable>().size(), 2u);
  // The per-type list takes in components added later and drops destroyed ones.
  GameObject* c = GameObject::Create("c");
  Tile* late = c->AddComponent<Tile>();
  // An id of 3 marks this tile out from 7 and 70, so the check on back() also shows that results
  // come in the order the components were added.
  late->n = 3;
  auto all = FindObjectsOfType<Tappable>();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all.back()->id(), 3);
  Destroy(a);
  Frame();
  // The lookup is repeated because the earlier vector is a snapshot that still holds a pointer to
  // the destroyed tile. With that tile gone, the BigTile (70) moves to the front.
  all = FindObjectsOfType<Tappable>();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all.front()->id(), 70);
  EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
}

// Update, LateUpdate and FixedUpdate declared private, or only in a base
// between Component and the class, still count as the class's own.
class PrivateUpdates : public Component {
  void Update() override { g_calls.push_back("private.Update"); }
  void LateUpdate() override { g_calls.push_back("private.LateUpdate"); }
  void FixedUpdate() override { g_calls.push_back("private.FixedUpdate"); }
};
// Declares nothing itself; its update callbacks come only from Recorder, so detection that looked
// at the class alone would miss them.
struct InheritsUpdate : Recorder {};
// Has no update callback at all, but must still get its Start, exactly once.
struct NoUpdates : Component {
  int starts = 0;
  void Start() override { ++starts; }
};

TEST_F(CoreTest, EveryClassThatHasAnUpdateGetsItCalled) {
  GameObject::Create("p")->AddComponent<PrivateUpdates>();
  GameObject::Create("i")->AddComponent<InheritsUpdate>()->tagName = "inherited";
  NoUpdates* none = GameObject::Create("n")->AddComponent<NoUpdates>();
  Frame(0.02f);
  // Searches by presence and not by position, because this test does not care about the order
  // between different objects.
  auto has = [](const std::string& s) { return std::find(g_calls.begin(), g_calls.end(), s) != g_calls.end(); };
  for (const char* s : {"private.Update", "private.LateUpdate", "private.FixedUpdate", "inherited.Update",
                        "inherited.LateUpdate", "inherited.FixedUpdate"})
    EXPECT_TRUE(has(s)) << s;
  EXPECT_EQ(none->starts, 1);
}

TEST_F(CoreTest, WorldMatricesFollowWritesAnywhereUpTheChain) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b", a->transform());
  GameObject* c = GameObject::Create("c", b->transform());
  c->transform()->localPosition = {1, 0, 0};
  EXPECT_NEAR(c->transform()->position().x, 1, 1e-5);
  // Writing the field directly gives the transform no call in which to mark itself changed, so
  // reading position() has to notice the new value. The result is 5 + 1 = 6.
  a->transform()->localPosition.x = 5;  // a field write, no setter
  EXPECT_NEAR(c->transform()->position().x, 6, 1e-5);
  // b's scale stretches c's offset from 1 to 3, so x is 5 + 3 = 8.
  b->transform()->localScale = {3, 3, 1};
  EXPECT_NEAR(c->transform()->position().x, 8, 1e-5);
  // A quarter turn about z sends the stretched offset (3, 0) to (0, 3), which leaves x at a's 5
  // and puts y at 3.
  b->transform()->localEulerAngles.z = 90;
  EXPECT_NEAR(c->transform()->position().x, 5, 1e-5);
  EXPECT_NEAR(c->transform()->position().y, 3, 1e-5);
  // The stamp stands for the state of the whole parent chain: equal on two reads with no write
  // between them, different after reparenting.
  const uint64_t before = c->transform()->chainStamp();
  EXPECT_EQ(c->transform()->chainStamp(), before) << "nothing moved";
  // False keeps the local values, so c jumps in the world: b's scale and turn drop out and x
  // becomes 5 + 1 = 6.
  c->transform()->SetParent(a->transform(), false);
  EXPECT_NE(c->transform()->chainStamp(), before);
  EXPECT_NEAR(c->transform()->position().x, 6, 1e-5);
  // The kept matrix is the one a full product gives.
  Mat4 full = a->transform()->localMatrix() * c->transform()->localMatrix();
  // Compared with exact equality, so the kept matrix must come from the same multiplication order,
  // parent times local, and not merely be close. Two factors suffice because b has left the chain.
  Mat4 kept = c->transform()->localToWorldMatrix();
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(kept.m[i][j], full.m[i][j]);
}

TEST_F(CoreTest, TransformsComposeAndReparentKeepsWorldPosition) {
  GameObject* a = GameObject::Create("a");
  a->transform()->localPosition = {10, 0, 0};
  a->transform()->localEulerAngles = {0, 0, 90};
  a->transform()->localScale = {2, 2, 1};
  GameObject* b = GameObject::Create("b", a->transform());
  b->transform()->localPosition = {1, 0, 0};
  // Scale comes first, then rotation, then translation: (1, 0) becomes (2, 0), then (0, 2), then
  // (10, 2).
  Vec3 p = b->transform()->position();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.y, 2, 1e-4);
  // True keeps the world pose, so a's position, turn and scale are folded into b's local values
  // now that no parent supplies them.
  b->transform()->SetParent(nullptr, true);
  EXPECT_NEAR(b->transform()->localPosition.x, 10, 1e-4);
  EXPECT_NEAR(b->transform()->localPosition.y, 2, 1e-4);
  EXPECT_NEAR(b->transform()->localScale.x, 2, 1e-4);
  EXPECT_NEAR(b->transform()->eulerAngles().z, 90, 1e-4);
  // The reverse trip: undoing a's transform on world (10, 2) brings the local position back to (1,
  // 0).
  b->transform()->SetParent(a->transform(), true);
  EXPECT_NEAR(b->transform()->localPosition.x, 1, 1e-4);
  EXPECT_NEAR(b->transform()->localPosition.y, 0, 1e-4);
  EXPECT_EQ(b->transform()->GetSiblingIndex(), 0);
  GameObject* c = GameObject::Create("c", a->transform());
  // c was appended after b; moving it to the front pushes b from index 0 to 1.
  c->transform()->SetAsFirstSibling();
  EXPECT_EQ(a->transform()->GetChild(0), c->transform());
  EXPECT_EQ(b->transform()->GetSiblingIndex(), 1);
}

TEST_F(CoreTest, TemplatesGiveFreshCopies) {
  int built = 0;
  // The builder runs once per copy, and built counts the runs. It captures a local by reference,
  // so the template must not be instantiated after this scope ends.
  Template card("Card", [&](GameObject& root) {
    ++built;
    root.AddComponent<Recorder>()->tagName = "card";
    GameObject::Create("Face", root.transform());
  });
  GameObject* parent = GameObject::Create("Grid");
  parent->transform()->localPosition = {5, 0, 0};
  // The position is in world space even with a parent given: x is 7, not the grid's 5 plus 7.
  GameObject* one = card.Instantiate(Vec3{7, 1, 0}, {}, parent->transform());
  EXPECT_EQ(built, 1);
  EXPECT_EQ(one->name, "Card");
  EXPECT_EQ(one->transform()->parent(), parent->transform());
  EXPECT_NEAR(one->transform()->position().x, 7, 1e-4);
  EXPECT_NE(one->transform()->Find("Face"), nullptr);
  // The name set inside the builder already shows in Awake, so instantiation holds Awake back
  // until the builder has filled the fields.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"card.Awake", "card.OnEnable"}));
  one->transform()->localScale = {3, 3, 1};
  // Copying an instance runs the builder again, hence built == 2 and a separate Recorder, and then
  // carries over the source's changed scale.
  GameObject* two = Instantiate(one, parent->transform());
  ASSERT_NE(two, nullptr);
  EXPECT_NE(two->GetComponent<Recorder>(), one->GetComponent<Recorder>());
  EXPECT_EQ(two->transform()->localScale.x, 3);
  EXPECT_EQ(built, 2);
  GameObject* plain = GameObject::Create("plain");
  EXPECT_EQ(Instantiate(plain), nullptr) << "objects not made from a template cannot be copied";
}

TEST_F(CoreTest, NamedOperationsAndSendMessage) {
  struct Mole : Component {
    int available = 0;
    // Registered in Awake, so the name is available as soon as AddComponent returns. SendMessage
    // reports whether a handler was found.
    void Awake() override { Expose("SetAsAvailable", [this] { ++available; }); }
  };
  GameObject* go = GameObject::Create("mole");
  auto* m = go->AddComponent<Mole>();
  EXPECT_TRUE(go->SendMessage("SetAsAvailable"));
  EXPECT_FALSE(go->SendMessage("Unknown"));
  EXPECT_EQ(m->available, 1);
}

TEST_F(CoreTest, DestroyingAParentDestroysTheSubtreeOnce) {
  GameObject* p = GameObject::Create("p");
  GameObject* c = GameObject::Create("c", p->transform());
  p->AddComponent<Recorder>()->tagName = "p";
  c->AddComponent<Recorder>()->tagName = "c";
  Frame();
  g_calls.clear();
  // The child is queued first by itself and then again through its parent, so its OnDestroy must
  // not run a second time.
  Destroy(c);
  Destroy(p);
  Frame();
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "c.OnDestroy"), 1);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "p.OnDestroy"), 1);
  EXPECT_TRUE(World::Get().objects().empty());
  EXPECT_TRUE(World::Get().components().empty());
}

}  // namespace
}  // namespace lumo
