// The first frame drawn on the CPU (SoftwareFrame) for a 1280 x 720 window,
// as the desktop app draws it while its GL renderer is made: a full-screen
// picture (1920 x 1080), a character and a title's label over it (straight
// alpha), and a tinted, translucent panel.
//
//   bench_software_frame [--benchmark_filter=...]
//
// Argument: threads. The goal is a few milliseconds: the frame should be
// ready before the window is.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/render/SoftwareFrame.h"
#include "engine/render/Texture.h"

namespace {

using namespace lumo;

Texture2D Picture(int w, int h, bool translucent) {
  Texture2D t(w, h);
  std::vector<uint8_t>& px = t.mutablePixels();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = px.data() + (static_cast<std::size_t>(y) * w + x) * 4;
      p[0] = static_cast<uint8_t>(x * 7);
      p[1] = static_cast<uint8_t>(y * 5);
      p[2] = static_cast<uint8_t>((x + y) * 3);
      p[3] = translucent ? static_cast<uint8_t>(((x / 16 + y / 16) % 2) * 255) : 255;
    }
  return t;
}

void Quad(DrawList& list, Texture2D* t, float x, float y, float w, float h, Color c) {
  list.AddQuad(t, Vertex::Make({x, y}, c, {0, 1}), Vertex::Make({x + w, y}, c, {1, 1}),
               Vertex::Make({x + w, y + h}, c, {1, 0}), Vertex::Make({x, y + h}, c, {0, 0}));
}

void BM_SoftwareFrame(benchmark::State& state) {
  Texture2D background = Picture(1920, 1080, false), character = Picture(380, 380, true), label = Picture(900, 200, true);
  DrawList list;
  Quad(list, &background, 0, 0, 1920, 1080, Color::white());
  Quad(list, &character, 770, 300, 380, 380, Color::white());
  Quad(list, &label, 510, 700, 900, 200, Color(1, 1, 1, 1));
  Quad(list, nullptr, 200, 100, 1520, 300, Color(0.2f, 0.3f, 0.9f, 0.5f));
  SoftwareFrame frame;
  frame.Clear(Color::black());
  frame.Submit(list);
  std::vector<uint8_t> bgra;
  for (auto _ : state) {
    frame.Draw(bgra, 1280, 720, static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(bgra.data());
  }
  state.counters["ns_per_pixel"] =
      benchmark::Counter(1280.0 * 720, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SoftwareFrame)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
