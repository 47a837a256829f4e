// The interface at scale: whole frames (World::Frame with the headless
// backend: pointer events, layout, the render pass) of a canvas holding 5,000
// images in 50 rows of 100, the way a long list or a big board is built.
//
//   bench_ui [--benchmark_filter=...]
//
//   BM_Ui5000Images_Moving   the rows' parent slides every frame, so every
//                            image is placed and meshed again
//   BM_Ui5000Images_OneTint  one image changes colour every frame
//   BM_Ui5000Images_Still    nothing changes
//
// "per_image" is the frame's time divided by 5,000: the budget is a frame of
// 16.7 ms, and the goal is 5,000 images in a fifth of it (0.45 us an image).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UI.h"

namespace {

using namespace lumo;

constexpr int kRows = 50, kPerRow = 100, kImages = kRows * kPerRow;
constexpr float kFrame = 1.0f / 60;

struct Scene {
  RectTransform* board = nullptr;
  Image* first = nullptr;
};

Scene Build() {
  Log::SetEchoToStderr(false);
  World& w = World::Get();
  w.Reset();
  w.BeginBuild();
  auto tex = std::make_shared<Texture2D>(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) tex->SetPixel(x, y, Color(x / 32.0f, y / 32.0f, 0.5f, 1));
  auto sprite = Sprite::Whole(tex);
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  GameObject* board = CreateUIObject("Board", canvas->transform());
  Scene s;
  s.board = board->GetComponent<RectTransform>();
  s.board->sizeDelta = {1900, 1060};
  for (int r = 0; r < kRows; ++r) {
    GameObject* row = CreateUIObject("Row" + std::to_string(r), board->transform());
    auto* rrt = row->GetComponent<RectTransform>();
    rrt->anchorMin = {0, 1};
    rrt->anchorMax = {1, 1};
    rrt->sizeDelta = {0, 20};
    rrt->anchoredPosition = {0, -10.0f - 21.0f * r};
    for (int i = 0; i < kPerRow; ++i) {
      GameObject* go = CreateUIObject("I" + std::to_string(i), row->transform());
      auto* rt = go->GetComponent<RectTransform>();
      rt->anchorMin = rt->anchorMax = {0, 0.5f};
      rt->sizeDelta = {18, 18};
      rt->anchoredPosition = {10.0f + 19.0f * i, 0};
      auto* img = go->AddComponent<Image>();
      img->sprite = sprite;
      if (!s.first) s.first = img;
    }
  }
  w.EndBuild();
  return s;
}

void Run(benchmark::State& state, int mode) {
  auto backend = HeadlessBackend::Create();
  Scene s = Build();
  World& w = World::Get();
  for (int i = 0; i < 3; ++i) w.Frame(kFrame);
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    if (mode == 1) s.board->anchoredPosition = {static_cast<float>(frame % 40), 0};
    if (mode == 2) s.first->color = Color(1, (frame % 50) / 50.0f, 1, 1);
    w.Frame(kFrame);
  }
  const auto& f = RenderSystem::Get().lastFrame();
  if (f.triangles < 2 * kImages) state.SkipWithError("the images were not all drawn");
  state.counters["per_image"] =
      benchmark::Counter(kImages, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["triangles"] = f.triangles;
  w.Reset();
}

void BM_Ui5000Images_Moving(benchmark::State& state) { Run(state, 1); }
void BM_Ui5000Images_OneTint(benchmark::State& state) { Run(state, 2); }
void BM_Ui5000Images_Still(benchmark::State& state) { Run(state, 0); }
BENCHMARK(BM_Ui5000Images_Moving)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ui5000Images_OneTint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ui5000Images_Still)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
