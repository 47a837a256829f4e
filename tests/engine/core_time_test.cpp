// Delayed calls, routines and time scale.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace lumo {
namespace {

// Checks delayed calls, coroutines, fixed steps and time scale by feeding World small frames of
// known length, and checks the seeded random source separately. Run turns a span of seconds into
// repeated frames, so game time moves only when a test asks for it. Delayed calls and routines
// hang on a bare Host component and end when it is destroyed. World is reset around each fixture
// test, since pending calls and routines live there.
class TimeTest : public ::testing::Test {
 protected:
  void SetUp() override { World::Get().Reset(); }
  void TearDown() override { World::Get().Reset(); }
  // The 1e-6 margin absorbs small rounding in the float sum, so Run(0.1f) gives ten frames of 0.01
  // and not eleven.
  static void Run(float seconds, float step = 0.01f) {
    for (float t = 0; t < seconds - 1e-6f; t += step) World::Get().Frame(step);
  }
};

struct Host : Component {};

// Flips a flag when destroyed: stands in for a web request released with its routine.
struct Guard {
  // Points to a flag outside the routine, which must outlive it, because the destructor writes
  // through it when the routine's frame is released.
  bool* released;
  explicit Guard(bool* r) : released(r) {}
  ~Guard() { *released = true; }
};

TEST_F(TimeTest, DelayedCallsFireOnceAtTheirTimeAndCancelByName) {
  auto* h = GameObject::Create("h")->AddComponent<Host>();
  int fade = 0, load = 0;
  // Gives the name a function, so the Invoke below can refer to it by name alone; "loadmain"
  // passes its own function instead.
  h->Expose("showfade", [&] { ++fade; });
  h->Invoke("showfade", 0.5f);
  h->Invoke("loadmain", 0.5f, [&] { ++load; });
  EXPECT_TRUE(h->IsInvoking("showfade"));
  Run(0.45f);
  EXPECT_EQ(fade, 0);
  // Game time is about 0.45, just short of both calls. Cancelling one name must leave the other to
  // fire at 0.5.
  h->CancelInvoke("loadmain");
  Run(0.1f);
  EXPECT_EQ(fade, 1);
  EXPECT_EQ(load, 0);
  EXPECT_FALSE(h->IsInvoking());
  Run(1.0f);
  EXPECT_EQ(fade, 1);
}

TEST_F(TimeTest, RepeatingCallAndRescheduleFromInsideTheCall) {
  auto* h = GameObject::Create("spinner")->AddComponent<Host>();
  std::vector<float> fills;
  float fill = 0;
  // The function passes itself to the next Invoke and captures locals by reference, so those must
  // stay alive while frames still run.
  std::function<void()> step = [&] {
    if (fill >= 1.0f - 1e-4f) fill = 0;
    fill += 0.05f;
    fills.push_back(fill);
    h->Invoke("imageanim", 0.2f, step);
  };
  step();
  // One direct call plus one every 0.2 s gives about 23 entries, enough to pass the wrap. Entry 19
  // is 20 × 0.05 = 1.0; the next call resets fill to 0 and adds 0.05.
  Run(4.5f);
  ASSERT_GE(fills.size(), 21u);
  EXPECT_NEAR(fills[19], 1.0f, 1e-4);
  EXPECT_NEAR(fills[20], 0.05f, 1e-4) << "the spinner restarts after a full turn";
  int ticks = 0;
  h->InvokeRepeating("tick", 0.1f, 0.1f, [&] { ++ticks; });
  // Ticks fall at 0.1, 0.2, 0.3, 0.4 and 0.5. Stopping at 0.55 keeps the count clear of rounding
  // at the next tick.
  Run(0.55f);
  EXPECT_EQ(ticks, 5);
}

TEST_F(TimeTest, TimeScaleZeroStopsScaledTimeButNotRealTime) {
  auto* h = GameObject::Create("h")->AddComponent<Host>();
  int delayed = 0;
  bool scaledDone = false, realDone = false;
  h->Invoke("later", 0.2f, [&] { ++delayed; });
  // The flag comes in as a parameter because parameters are copied into the coroutine's frame. A
  // capture would live in the temporary lambda, which is gone once this statement ends.
  h->StartCoroutine([](bool* done) -> Task {
    co_await WaitForSeconds(0.2f);
    *done = true;
  }(&scaledDone));
  h->StartCoroutine([](bool* done) -> Task {
    co_await WaitForSecondsRealtime(0.2f);
    *done = true;
  }(&realDone));
  // Set before the first frame, so Time::time stays at 0 throughout the run and only the realtime
  // wait can finish.
  Time::timeScale = 0;
  Run(1.0f);
  EXPECT_EQ(delayed, 0);
  EXPECT_FALSE(scaledDone);
  EXPECT_TRUE(realDone);
  EXPECT_FLOAT_EQ(Time::time, 0.0f);
  Time::timeScale = 1;
  Run(0.25f);
  EXPECT_EQ(delayed, 1);
  EXPECT_TRUE(scaledDone);
}

TEST_F(TimeTest, FixedStepsFollowGameTime) {
  struct Counter : Component {
    int n = 0;
    void FixedUpdate() override { ++n; }
  };
  auto* c = GameObject::Create("c")->AddComponent<Counter>();
  World::Get().Frame(0.001f);  // Start
  c->n = 0;
  Run(1.0f, 0.005f);
  // One second in 200 frames of 0.005 gives about 50 steps, one per 0.02 s and so one every four
  // frames. The tolerance of 1 allows for a step landing just past either end.
  EXPECT_NEAR(c->n, 50, 1);
  Time::timeScale = 0;
  Run(1.0f, 0.005f);
  EXPECT_NEAR(c->n, 50, 1) << "no physics steps while paused";
}

TEST_F(TimeTest, RoutinesWaitForFramesConditionsAndNestedRoutines) {
  auto* h = GameObject::Create("h")->AddComponent<Host>();
  std::vector<std::string> log;
  bool flag = false;
  auto child = [](std::vector<std::string>* l) -> Task {
    l->push_back("child start");
    co_await NextFrame{};
    l->push_back("child end");
  };
  h->StartCoroutine([](std::vector<std::string>* l, bool* f, decltype(child) ch) -> Task {
    l->push_back("start");
    co_await NextFrame{};
    l->push_back("frame " + std::to_string(Time::frameCount));
    // Awaiting a Task runs the nested routine at once up to its own first wait, and the outer one
    // goes on only when it has ended.
    co_await ch(l);
    l->push_back("after child");
    co_await WaitUntil([f] { return *f; });
    l->push_back("condition");
    co_await EndOfFrame{};
    l->push_back("end of frame");
  }(&log, &flag, child));
  EXPECT_EQ(log, (std::vector<std::string>{"start"})) << "a routine runs at once up to its first wait";
  World::Get().Frame(0.01f);
  World::Get().Frame(0.01f);
  World::Get().Frame(0.01f);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "frame 1", "child start", "child end", "after child"}));
  // One frame is enough for both remaining lines: the condition is met, then the end-of-frame wait
  // finishes within that same frame.
  flag = true;
  World::Get().Frame(0.01f);
  EXPECT_EQ(log.back(), "end of frame");
  EXPECT_EQ(h->runningCoroutines(), 0);
}

TEST_F(TimeTest, RoutinesStopWithTheirObjectAndReleaseWhatTheyHold) {
  GameObject* go = GameObject::Create("loader");
  auto* h = go->AddComponent<Host>();
  bool released1 = false, released2 = false, finished = false;
  auto body = [](bool* released, bool* fin) -> Task {
    Guard g(released);
    // The condition never holds, so the guard's destructor can run only when the routine itself is
    // destroyed.
    co_await WaitUntil([] { return false; });  // a request that never ends
    *fin = true;
  };
  h->StartCoroutine(body(&released1, &finished));
  h->StartCoroutine(body(&released2, &finished));
  World::Get().Frame(0.01f);
  EXPECT_EQ(h->runningCoroutines(), 2);
  go->SetActive(false);
  World::Get().Frame(0.01f);
  EXPECT_TRUE(released1);
  EXPECT_TRUE(released2);
  EXPECT_FALSE(finished);
  EXPECT_EQ(World::Get().routineCount(), 0);
  // Starting on an inactive object is refused.
  EXPECT_FALSE(h->StartCoroutine(body(&released1, &finished)));
  go->SetActive(true);
  // A fresh flag is needed because the first two are already true. This time the routine ends
  // through Destroy, not through deactivation.
  bool released3 = false;
  h->StartCoroutine(body(&released3, &finished));
  Destroy(go);
  World::Get().Frame(0.01f);
  EXPECT_TRUE(released3);
}

TEST_F(TimeTest, ExceptionInARoutineEndsItWithoutReachingTheCaller) {
  auto* h = GameObject::Create("h")->AddComponent<Host>();
  bool after = false;
  h->StartCoroutine([](bool* a) -> Task {
    // Waiting first makes the throw happen inside World's Frame and not inside StartCoroutine.
    co_await NextFrame{};
    throw std::runtime_error("parse failed");
    *a = true;
  }(&after));
  EXPECT_NO_THROW(World::Get().Frame(0.01f));
  EXPECT_NO_THROW(World::Get().Frame(0.01f));
  EXPECT_FALSE(after);
  EXPECT_EQ(World::Get().routineCount(), 0);
}

TEST_F(TimeTest, DelayedCallsDieWithTheirComponent) {
  GameObject* go = GameObject::Create("h");
  auto* h = go->AddComponent<Host>();
  int n = 0;
  h->Invoke("x", 0.1f, [&] { ++n; });
  // The component is gone after the first frame, at about 0.01, well before the call is due at
  // 0.1.
  Destroy(go);
  Run(0.5f);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(World::Get().pendingInvokeCount(), 0);
}

TEST(RandomTest, RangesAndSeeding) {
  Random::InitState(42);
  std::vector<int> first;
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(0, 9);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 9) << "the integer upper bound is excluded";
    if (i < 10) first.push_back(v);
    float f = Random::Range(0.0f, 1.0f);
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 1.0f);
    // Tracks whether both ends of the range, 0 and 8, turn up. The fixed seed makes the 2000 draws
    // repeat from run to run.
    sawLow = sawLow || v == 0;
    sawHigh = sawHigh || v == 8;
  }
  EXPECT_TRUE(sawLow && sawHigh);
  Random::InitState(42);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(Random::Range(0, 9), first[i]);
    // The result is not used, but the draw is needed: the first loop took a float after each
    // integer, and skipping it would shift the sequence.
    Random::Range(0.0f, 1.0f);
  }
  // An empty range returns its lower bound.
  EXPECT_EQ(Random::Range(5, 5), 5);
}

}  // namespace
}  // namespace lumo
