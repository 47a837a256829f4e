// Drawing figures: a scene of 300 sprites and 20 labels through the headless
// pass (collect, cull, sort, meshes), the offscreen software renderer and,
// when a display is there, the desktop renderer; and a clock label whose text
// changes every frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/ui/UI.h"

using namespace lumo;

namespace {

// Every drawing benchmark calls this on the shared World, so Reset comes first to drop whatever an
// earlier run left. Google Benchmark may also call one function several times while it settles on
// an iteration count, and the scene is rebuilt each time.
void BuildScene() {
  World::Get().Reset();
  World::Get().BeginBuild();
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>()->orthographicSize = 5.4f;
  std::vector<std::shared_ptr<Sprite>> sprites;
  for (int k = 0; k < 6; ++k) {
    auto t = std::make_shared<Texture2D>(96, 96);
    // Texels where x + y is a multiple of 7 get alpha 0.5, so each texture mixes opaque and
    // translucent pixels. Red rises and blue falls with k, which keeps the six apart.
    for (int y = 0; y < 96; ++y)
      for (int x = 0; x < 96; ++x) t->SetPixel(x, y, Color(k / 6.0f, 0.5f, 1 - k / 6.0f, (x + y) % 7 ? 1 : 0.5f));
    sprites.push_back(Sprite::Whole(t));
  }
  for (int i = 0; i < 300; ++i) {
    GameObject* go = GameObject::Create("S" + std::to_string(i));
    // A grid of 20 columns and 15 rows: i = 299 is column 19, row 14, at (9.05, 4.8).
    go->transform()->localPosition = {-9 + (i % 20) * 0.95f, -5 + (i / 20) * 0.7f, 0};
    go->transform()->localEulerAngles = {0, 0, static_cast<float>(i * 7 % 360)};
    auto* sr = go->AddComponent<SpriteRenderer>();
    // Six sprites against five sorting orders: order 0 takes i = 0, 5, 10, 15, hence sprites 0, 5,
    // 4, 3, so neighbours within an order differ in texture.
    sr->sprite = sprites[i % sprites.size()];
    sr->sortingOrder = i % 5;
  }
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  for (int i = 0; i < 20; ++i) {
    GameObject* go = CreateUIObject("L" + std::to_string(i), canvas->transform());
    auto* rt = go->GetComponent<RectTransform>();
    rt->anchoredPosition = {-800.0f + (i % 5) * 400, -400.0f + (i / 5) * 200};
    rt->sizeDelta = {360, 120};
    auto* t = go->AddComponent<Text>();
    // The ten odd labels share one string, while each even label has its own number and so a
    // distinct text.
    t->text = i % 2 ? "عالم لومو" : "الحروف " + std::to_string(i);
    t->fontSize = 56;
  }
  World::Get().EndBuild();
  World::Get().Frame(1.0f / 60);
}

// The caller owns the backend, which outlives the World reset at the end. The triangle count is
// read before that reset and describes the last frame, not a sum over iterations.
void Draw(benchmark::State& state, RenderBackend& backend) {
  BuildScene();
  RenderSystem::Get().Render(backend);  // uploads and label pictures happen once
  for (auto _ : state) RenderSystem::Get().Render(backend);
  state.counters["triangles"] = RenderSystem::Get().lastFrame().triangles;
  state.counters["batches"] = backend.stats().batches;
  World::Get().Reset();
}

void BM_Scene300Sprites20Labels_Headless(benchmark::State& state) {
  NullRenderBackend null;
  Draw(state, null);
}
BENCHMARK(BM_Scene300Sprites20Labels_Headless)->Unit(benchmark::kMicrosecond);

void BM_Scene300Sprites20Labels_OffscreenSoftware(benchmark::State& state) {
  auto sw = SdlRenderBackend::Offscreen();
  if (!sw) {
    // SkipWithError only marks the run, so the return is what keeps the null backend from being
    // dereferenced.
    state.SkipWithError("no software renderer");
    return;
  }
  Draw(state, *sw);
}
BENCHMARK(BM_Scene300Sprites20Labels_OffscreenSoftware)->Unit(benchmark::kMillisecond);

void BM_Scene300Sprites20Labels_Desktop(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display (run under scripts/xvfb-run.sh)");
    return;
  }
  DesktopOptions o;
  // With vsync on, Present could wait for the display's refresh and the wait would hide the
  // drawing cost.
  o.vsync = false;
  o.hidden = true;
  auto desk = DesktopBackend::Create(o);
  if (!desk) {
    state.SkipWithError("no window");
    return;
  }
  // Draw's steps are repeated here because each timed iteration must also present the frame.
  BuildScene();
  RenderSystem::Get().Render(desk->sdl());
  for (auto _ : state) {
    RenderSystem::Get().Render(desk->sdl());
    desk->sdl().Present();
  }
  state.SetLabel(desk->sdl().rendererName());
  World::Get().Reset();
}
BENCHMARK(BM_Scene300Sprites20Labels_Desktop)->Unit(benchmark::kMillisecond);

// A "01:07"-style timer label updated every frame, drawn through the headless pass.
void BM_ClockLabelEveryFrame(benchmark::State& state) {
  World::Get().Reset();
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* go = CreateUIObject("Timer", canvas->transform());
  go->GetComponent<RectTransform>()->sizeDelta = {240, 90};
  auto* t = go->AddComponent<Text>();
  t->fontSize = 64;
  NullRenderBackend null;
  World::Get().Frame(1.0f / 60);
  int s = 0;
  char buf[16];
  for (auto _ : state) {
    ++s;
    // s = 67 gives "01:07". The text wraps to "00:00" at s = 3600, so longer runs repeat earlier
    // strings.
    std::snprintf(buf, sizeof buf, "%02d:%02d", (s / 60) % 60, s % 60);
    t->text = buf;
    RenderSystem::Get().Render(null);
  }
  // Read before Reset, while the label is still in the World.
  state.counters["renders"] = t->renderCount();
  World::Get().Reset();
}
BENCHMARK(BM_ClockLabelEveryFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Echo is turned off before any benchmark runs, so log output does not add to the timings.
  Log::SetEchoToStderr(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
