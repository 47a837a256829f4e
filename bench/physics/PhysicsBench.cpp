// One physics step with 100 bodies: the whole fixed-step work (sync of
// objects and bodies, the Box2D step, writing poses back, gathering and
// delivering contacts).
//
//   build-av/bench/physics/bench_physics
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace lumo {
namespace {

// Counts the calls it gets, so contact delivery is part of the cost.
class Counter : public Component {
 public:
  int calls = 0;
  void OnCollisionEnter2D(const Collision2D&) override { ++calls; }
  void OnCollisionStay2D(const Collision2D&) override { ++calls; }
  void OnCollisionExit2D(const Collision2D&) override { ++calls; }
  void OnTriggerEnter2D(Collider2D*) override { ++calls; }
  void OnTriggerExit2D(Collider2D*) override { ++calls; }
};

// 100 bodies, half boxes and half circles, in a box with a floor; a trigger
// band across the middle. `settled`: run 5 s first, so they rest in a pile of
// contacts; otherwise they are still falling through the band.
void Build(int bodies, bool settled) {
  World::Get().Reset();
  Log::SetEchoToStderr(false);
  auto wall = [](const char* name, Vec2 at, Vec2 size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->localPosition = {at.x, at.y, 0};
    go->AddComponent<BoxCollider2D>()->size = size;
  };
  wall("Floor", {0, -5}, {24, 1});
  wall("Left", {-12, 5}, {1, 20});
  wall("Right", {12, 5}, {1, 20});
  GameObject* band = GameObject::Create("Band");
  auto* trigger = band->AddComponent<BoxCollider2D>();
  trigger->size = {24, 2};
  trigger->isTrigger = true;
  for (int i = 0; i < bodies; ++i) {
    GameObject* go = GameObject::Create("Body");
    go->transform()->localPosition = {-10.0f + (i % 20) * 1.05f, 2.0f + (i / 20) * 1.2f, 0};
    go->transform()->localEulerAngles = {0, 0, static_cast<float>(i * 7 % 90)};
    go->AddComponent<Rigidbody2D>();
    if (i % 2) go->AddComponent<CircleCollider2D>()->radius = 0.45f;
    else go->AddComponent<BoxCollider2D>()->size = {0.9f, 0.9f};
    go->AddComponent<Counter>();
  }
  if (settled)
    for (int i = 0; i < 250; ++i) Physics2D::Simulate(0.02f);
}

void BM_PhysicsStep100(benchmark::State& state) {
  const bool settled = state.range(0) != 0;
  Build(100, settled);
  int n = 0;
  for (auto _ : state) {
    Physics2D::Simulate(0.02f);
    if (!settled && ++n % 100 == 0) {  // keep them falling: start again every 2 s
      state.PauseTiming();
      Build(100, false);
      state.ResumeTiming();
    }
  }
  state.SetLabel(settled ? "resting pile" : "falling");
  World::Get().Reset();
}
BENCHMARK(BM_PhysicsStep100)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumo

BENCHMARK_MAIN();
