// Lifecycle order, activation, destruction, templates and Refs.
#include <gtest/gtest.h>

#include "engine/core/Template.h"
#include "engine/core/World.h"

namespace lumo {
namespace {

std::vector<std::string> g_calls;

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
  Frame(0.02f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
  g_calls.clear();
  Destroy(go);
  EXPECT_TRUE(g_calls.empty()) << "destruction waits for the end of the frame";
  Ref<GameObject> ref(go);
  EXPECT_TRUE(ref);
  Frame(0.001f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
  EXPECT_FALSE(ref) << "a Ref reads null once its target is gone";
}

TEST_F(CoreTest, BuildDefersAwakeUntilFieldsAreSet) {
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
  parent->SetActive(false);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisable"}));
  g_calls.clear();
  parent->SetActive(true);
  Frame();
  EXPECT_EQ(g_calls.front(), "r.OnEnable");
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.Start"), 1);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.Awake"), 0) << "Awake runs once";
}

TEST_F(CoreTest, ObjectsCreatedDuringAFrameStartBeforeTheNext) {
  struct Spawner : Component {
    void Update() override {
      if (!done) {
        done = true;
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
  EXPECT_EQ(g_calls.front(), "s.Start");
}

TEST_F(CoreTest, DisabledComponentSkipsFramesButKeepsObjectRunning) {
  GameObject* go = GameObject::Create("A");
  auto* r = go->AddComponent<Recorder>();
  Frame();
  g_calls.clear();
  r->SetEnabled(false);
  Frame();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisable"}));
}

TEST_F(CoreTest, FindAndComponentLookup) {
  GameObject* root = GameObject::Create("Canvas");
  GameObject* panel = GameObject::Create("Panel", root->transform());
  GameObject* button = GameObject::Create("Button", panel->transform());
  auto* rec = button->AddComponent<Recorder>();
  EXPECT_EQ(GameObject::Find("Button"), button);
  EXPECT_EQ(GameObject::Find("Canvas/Panel/Button"), button);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), rec);
  EXPECT_EQ(button->GetComponentInParent<Recorder>(), rec);
  EXPECT_EQ(FindObjectOfType<Recorder>(), rec);
  panel->SetActive(false);
  EXPECT_EQ(GameObject::Find("Button"), nullptr) << "Find sees only active objects";
  EXPECT_EQ(root->transform()->Find("Panel/Button"), button->transform()) << "Transform::Find sees inactive ones";
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), rec);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
}

TEST_F(CoreTest, TransformsComposeAndReparentKeepsWorldPosition) {
  GameObject* a = GameObject::Create("a");
  a->transform()->localPosition = {10, 0, 0};
  a->transform()->localEulerAngles = {0, 0, 90};
  a->transform()->localScale = {2, 2, 1};
  GameObject* b = GameObject::Create("b", a->transform());
  b->transform()->localPosition = {1, 0, 0};
  Vec3 p = b->transform()->position();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.y, 2, 1e-4);
  b->transform()->SetParent(nullptr, true);
  EXPECT_NEAR(b->transform()->localPosition.x, 10, 1e-4);
  EXPECT_NEAR(b->transform()->localPosition.y, 2, 1e-4);
  EXPECT_NEAR(b->transform()->localScale.x, 2, 1e-4);
  EXPECT_NEAR(b->transform()->eulerAngles().z, 90, 1e-4);
  b->transform()->SetParent(a->transform(), true);
  EXPECT_NEAR(b->transform()->localPosition.x, 1, 1e-4);
  EXPECT_NEAR(b->transform()->localPosition.y, 0, 1e-4);
  EXPECT_EQ(b->transform()->GetSiblingIndex(), 0);
  GameObject* c = GameObject::Create("c", a->transform());
  c->transform()->SetAsFirstSibling();
  EXPECT_EQ(a->transform()->GetChild(0), c->transform());
  EXPECT_EQ(b->transform()->GetSiblingIndex(), 1);
}

TEST_F(CoreTest, TemplatesGiveFreshCopies) {
  int built = 0;
  Template card("Card", [&](GameObject& root) {
    ++built;
    root.AddComponent<Recorder>()->tagName = "card";
    GameObject::Create("Face", root.transform());
  });
  GameObject* parent = GameObject::Create("Grid");
  parent->transform()->localPosition = {5, 0, 0};
  GameObject* one = card.Instantiate(Vec3{7, 1, 0}, {}, parent->transform());
  EXPECT_EQ(built, 1);
  EXPECT_EQ(one->name, "Card");
  EXPECT_EQ(one->transform()->parent(), parent->transform());
  EXPECT_NEAR(one->transform()->position().x, 7, 1e-4);
  EXPECT_NE(one->transform()->Find("Face"), nullptr);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"card.Awake", "card.OnEnable"}));
  one->transform()->localScale = {3, 3, 1};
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
