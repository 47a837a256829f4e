// Scene registry, loads, survivors, background loads and the loaded event.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace lumo {
namespace {

// Exercises scene loading through World frames: requests are queued, and the switch happens as a
// frame ends. The fixture registers three small scenes, each building one object with a Marker,
// and subscribes to the loaded event. Markers and that subscription write to the shared g_events
// list, so its order shows how destruction, Awake, the event and Start interleave.
std::vector<std::string> g_events;

// Builders set label after AddComponent, yet "awake" lines carry the scene's name, because a scene
// load holds Awake back until its builder is done. A Marker added directly by a test logs an empty
// label there.
struct Marker : Component {
  std::string label;
  void Awake() override { g_events.push_back("awake " + label); }
  void Start() override { g_events.push_back("start " + label); }
  void OnDestroy() override { g_events.push_back("destroy " + label); }
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Get().Reset();
    SceneManager::ClearRegistry();
    g_events.clear();
    // Registration order fixes the build index: Splash is 0, which the tests use to load it by
    // number.
    for (const char* name : {"Splash", "MainMenuAndro", "Hourouf"}) {
      std::string n = name;
      // n is captured by value because the builder runs later, when the loop variable is gone.
      SceneManager::Register(n, [n] {
        GameObject::Create(n + "Root")->AddComponent<Marker>()->label = n;
      });
    }
    // The returned Subscription must be kept; letting it go would end the subscription at once.
    sub_ = SceneManager::sceneLoaded().Subscribe([](const Scene& s, LoadSceneMode m) {
      g_events.push_back("loaded " + s.name + (m == LoadSceneMode::Single ? " single" : " additive"));
    });
  }
  void TearDown() override {
    World::Get().Reset();
    SceneManager::ClearRegistry();
  }
  static void Frame() { World::Get().Frame(0.02f); }
  Subscription sub_;
};

TEST_F(SceneTest, LoadHappensAtEndOfFrameAndDestroysAllButSurvivors) {
  SceneManager::LoadScene("Splash");
  Frame();
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Splash");
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
  GameObject* music = GameObject::Create("Music");
  music->AddComponent<Marker>()->label = "music";
  // Takes the object out of the set that a single-mode load destroys, which is why no "destroy
  // music" line appears below.
  DontDestroyOnLoad(music);
  Frame();
  g_events.clear();
  SceneManager::LoadScene("MainMenuAndro");
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Splash") << "the switch waits for the end of the frame";
  Frame();
  EXPECT_EQ(SceneManager::GetActiveScene().name, "MainMenuAndro");
  EXPECT_EQ(g_events, (std::vector<std::string>{"destroy Splash", "awake MainMenuAndro", "loaded MainMenuAndro single"}))
      << "the loaded event comes after the new scene's Awake and before its Start";
  EXPECT_NE(GameObject::Find("Music"), nullptr);
  EXPECT_EQ(GameObject::Find("SplashRoot"), nullptr);
  Frame();
  EXPECT_EQ(g_events.back(), "start MainMenuAndro");
  // The clock restarted with the load at the end of the previous frame, so exactly one 0.02 step
  // has passed.
  EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.02f, 1e-5);
}

TEST_F(SceneTest, UnknownSceneLogsAnErrorAndChangesNothing) {
  SceneManager::LoadScene("Splash");
  Frame();
  // Emptied first so that the last line checked below can only come from the two failed requests
  // or the frame after them.
  Log::Clear();
  SceneManager::LoadScene("NoSuchScene");
  EXPECT_EQ(SceneManager::LoadSceneAsync("NoSuchScene"), nullptr);
  Frame();
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Splash");
  ASSERT_FALSE(Log::Lines().empty());
  EXPECT_EQ(Log::Lines().back().level, LogLevel::Error);
  EXPECT_TRUE(Log::Contains("NoSuchScene"));
}

TEST_F(SceneTest, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
  SceneManager::LoadScene(0);
  Frame();
  auto op = SceneManager::LoadSceneAsync("MainMenuAndro");
  ASSERT_TRUE(op);
  // Keeps the finished load from switching scenes. Ten frames pass, progress stops at 0.9 and the
  // old scene stays active; once this is set to true, a single frame completes the switch.
  op->allowSceneActivation = false;
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Splash");
  op->allowSceneActivation = true;
  Frame();
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "MainMenuAndro");
}

TEST_F(SceneTest, ReloadAdditiveAndUnload) {
  SceneManager::LoadScene("Hourouf");
  Frame();
  // The name is the same after a reload, so the handle is what tells the new scene from the old
  // one.
  int handle = SceneManager::GetActiveScene().handle;
  SceneManager::ReloadActiveScene();
  Frame();
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Hourouf");
  EXPECT_NE(SceneManager::GetActiveScene().handle, handle) << "a reload builds a fresh scene";
  SceneManager::LoadScene("Splash", LoadSceneMode::Additive);
  Frame();
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_NE(GameObject::Find("SplashRoot"), nullptr);
  auto op = SceneManager::UnloadSceneAsync("Splash");
  ASSERT_TRUE(op);
  Frame();
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(GameObject::Find("SplashRoot"), nullptr);
  EXPECT_NE(GameObject::Find("HouroufRoot"), nullptr);
  // The scene is no longer loaded, so there is no operation to return.
  EXPECT_EQ(SceneManager::UnloadSceneAsync("Splash"), nullptr);
}

TEST_F(SceneTest, SubscriptionEndsWithItsOwner) {
  int calls = 0;
  {
    // Lives only inside this block. Two scenes are loaded in all, but the second load comes after
    // the subscription's destructor, so calls stays at 1.
    Subscription s = SceneManager::sceneLoaded().Subscribe([&](const Scene&, LoadSceneMode) { ++calls; });
    SceneManager::LoadScene("Splash");
    Frame();
  }
  SceneManager::LoadScene("Hourouf");
  Frame();
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace lumo
