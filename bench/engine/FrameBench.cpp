// One frame of the engine, World::Get().Frame(1/60 s), with 1,000 objects.
//
//   bench_engine [--benchmark_filter=...]
//
//   BM_FrameEmpty            a frame with nothing in the scene (the fixed cost)
//   BM_Frame1000Active       1,000 objects, each with an Update that moves it
//                            and a delayed call "Tick" that re-schedules itself
//                            every 0.5 s (the calls are spread so that about
//                            1/30 of them fall due in any one frame)
//   BM_Frame1000Inactive     the same objects, deactivated: no Update, but
//                            their delayed calls still fire (as in the engine:
//                            deactivation does not cancel Invoke)
//   BM_Frame1000Routines     1,000 objects each running a routine that awaits
//                            NextFrame in a loop
//
// Every benchmark checks afterwards that the work it measured did happen.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace {

using namespace lumo;

constexpr int kObjects = 1000;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kTickPeriod = 0.5f;

long g_updates = 0;
long g_ticks = 0;
long g_resumes = 0;

// A per-frame step with a little work in it, and a delayed call that keeps
// re-scheduling itself from inside, the way spawners and timers of the games do.
struct Mover : Component {
  float speed = 1;
  float phase = 0;
  float firstTick = 0;
  void Awake() override {
    Expose("Tick", [this] { Tick(); });
  }
  void Start() override { Invoke("Tick", firstTick); }
  void Update() override {
    phase += Time::deltaTime * speed;
    Vec3 p = transform()->localPosition;
    p.x = std::sin(phase) * 3.0f;
    p.y += Time::deltaTime * 0.1f;
    if (p.y > 5) p.y = -5;
    transform()->localPosition = p;
    ++g_updates;
  }
  void Tick() {
    ++g_ticks;
    speed = speed > 2 ? 1 : speed + 0.25f;
    Invoke("Tick", kTickPeriod);
  }
};

struct Waiter : Component {
  void Start() override { StartCoroutine(Loop()); }
  Task Loop() {
    for (;;) {
      ++g_resumes;
      co_await NextFrame{};
    }
  }
};

void Fresh() {
  Log::SetEchoToStderr(false);
  World::Get().Reset();
  g_updates = g_ticks = g_resumes = 0;
}

std::vector<GameObject*> MakeMovers() {
  std::vector<GameObject*> objects;
  GameObject* root = GameObject::Create("Letters");
  for (int i = 0; i < kObjects; ++i) {
    GameObject* go = GameObject::Create("Letter" + std::to_string(i), root->transform());
    go->transform()->localPosition = {static_cast<float>(i % 40) * 0.25f, static_cast<float>(i / 40) * 0.4f - 5, 0};
    auto* m = go->AddComponent<Mover>();
    m->speed = 1 + (i % 5) * 0.25f;
    m->firstTick = static_cast<float>(i % 30) * kFrame;
    objects.push_back(go);
  }
  // Start runs in the first frame; the next second spreads the ticks out.
  for (int f = 0; f < 60; ++f) World::Get().Frame(kFrame);
  return objects;
}

void Report(benchmark::State& state, long done, const char* what) {
  state.SetItemsProcessed(state.iterations());  // frames per second
  state.counters["objects"] = static_cast<double>(World::Get().objects().size());
  state.counters[what] = benchmark::Counter(static_cast<double>(done) / static_cast<double>(state.iterations()));
}

void BM_FrameEmpty(benchmark::State& state) {
  Fresh();
  World::Get().Frame(kFrame);
  for (auto _ : state) World::Get().Frame(kFrame);
  state.SetItemsProcessed(state.iterations());
  World::Get().Reset();
}
BENCHMARK(BM_FrameEmpty);

void BM_Frame1000Active(benchmark::State& state) {
  Fresh();
  MakeMovers();
  g_updates = g_ticks = 0;
  for (auto _ : state) World::Get().Frame(kFrame);
  // Each frame: every Update, and about 1,000 / 30 delayed calls.
  if (g_updates != static_cast<long>(state.iterations()) * kObjects) state.SkipWithError("not every Update ran");
  if (state.iterations() >= 60 && g_ticks < static_cast<long>(state.iterations()) * kObjects / 40)
    state.SkipWithError("the delayed calls did not fire");
  Report(state, g_ticks, "ticks_per_frame");
  World::Get().Reset();
}
BENCHMARK(BM_Frame1000Active)->Unit(benchmark::kMicrosecond);

void BM_Frame1000Inactive(benchmark::State& state) {
  Fresh();
  for (GameObject* go : MakeMovers()) go->SetActive(false);
  World::Get().Frame(kFrame);
  g_updates = g_ticks = 0;
  for (auto _ : state) World::Get().Frame(kFrame);
  if (g_updates != 0) state.SkipWithError("an inactive object ran its Update");
  Report(state, g_ticks, "ticks_per_frame");
  World::Get().Reset();
}
BENCHMARK(BM_Frame1000Inactive)->Unit(benchmark::kMicrosecond);

void BM_Frame1000Routines(benchmark::State& state) {
  Fresh();
  GameObject* root = GameObject::Create("Routines");
  for (int i = 0; i < kObjects; ++i)
    GameObject::Create("Waiter" + std::to_string(i), root->transform())->AddComponent<Waiter>();
  World::Get().Frame(kFrame);
  World::Get().Frame(kFrame);
  if (World::Get().routineCount() != kObjects) state.SkipWithError("the routines did not start");
  g_resumes = 0;
  for (auto _ : state) World::Get().Frame(kFrame);
  if (g_resumes != static_cast<long>(state.iterations()) * kObjects) state.SkipWithError("not every routine resumed");
  Report(state, g_resumes, "resumes_per_frame");
  World::Get().Reset();
}
BENCHMARK(BM_Frame1000Routines)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
