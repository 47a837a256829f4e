// A label whose text changes every frame (a clock), against HarfBuzz shaping
// the same string alone:
//
//   bench_label [--benchmark_filter=...]
//
//   BM_HarfBuzzShapesTheClock    hb_shape of "mm:ss" with a buffer kept
//                                between calls (the floor: shaping alone)
//   BM_ClockLabelChangesEveryFrame  a Text whose text is a new "mm:ss" every
//                                call, as the label builds its mesh for the
//                                frame (layout, glyphs, quads)
//   BM_ClockPictureEveryFrame    the same text as one new picture per change
//                                (what every label did before glyph drawing)
//
// "times_shaping" is the label's time over the HarfBuzz figure of the same run.
#include <benchmark/benchmark.h>
#include <hb-ft.h>
#include <hb.h>

#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/text/TextEngine.h"
#include "engine/ui/UI.h"

namespace {

using namespace lumo;

const std::string kFontFile = std::string(LUMO_BENCH_FONT_DIR) + "/NotoNaskhArabic-Bold.ttf";
constexpr int kSize = 40;
double g_hbNanoseconds = 0;

void Clock(int64_t i, char* buf, std::size_t n) {
  std::snprintf(buf, n, "%02lld:%02lld", static_cast<long long>((i / 60) % 60), static_cast<long long>(i % 60));
}

void BM_HarfBuzzShapesTheClock(benchmark::State& state) {
  hb_blob_t* blob = hb_blob_create_from_file(kFontFile.c_str());
  hb_face_t* face = hb_face_create(blob, 0);
  hb_font_t* font = hb_font_create(face);
  hb_font_set_scale(font, kSize * 64, kSize * 64);
  hb_buffer_t* buf = hb_buffer_create();
  char text[16];
  int64_t i = 0;
  for (auto _ : state) {
    Clock(++i, text, sizeof text);
    hb_buffer_clear_contents(buf);
    hb_buffer_add_utf8(buf, text, -1, 0, -1);
    hb_buffer_set_direction(buf, HB_DIRECTION_LTR);
    hb_buffer_set_script(buf, HB_SCRIPT_ARABIC);
    hb_shape(font, buf, nullptr, 0);
    benchmark::DoNotOptimize(hb_buffer_get_length(buf));
  }
  hb_buffer_destroy(buf);
  hb_font_destroy(font);
  hb_face_destroy(face);
  hb_blob_destroy(blob);
  g_hbNanoseconds = 0;
}
BENCHMARK(BM_HarfBuzzShapesTheClock);

struct LabelScene {
  Text* label = nullptr;
  LabelScene() {
    Log::SetEchoToStderr(false);
    World::Get().Reset();
    text::TextEngine::Get().SetFontFolder(LUMO_BENCH_FONT_DIR);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* go = CreateUIObject("Timer", canvas->transform());
    go->GetComponent<RectTransform>()->sizeDelta = {200, 70};
    label = go->AddComponent<Text>();
    label->fontSize = kSize;
    World::Get().Frame(1.0f / 60);
  }
  ~LabelScene() { World::Get().Reset(); }
};

void BM_ClockLabelChangesEveryFrame(benchmark::State& state) {
  LabelScene scene;
  VertexHelper vh;
  char text[16];
  int64_t i = 0;
  for (int warm = 0; warm < 120; ++warm) {  // every digit in the atlas
    Clock(++i, text, sizeof text);
    scene.label->text = text;
    vh.Clear();
    scene.label->Populate(vh);
  }
  for (auto _ : state) {
    Clock(++i, text, sizeof text);
    scene.label->text = text;
    vh.Clear();
    scene.label->Populate(vh);
    benchmark::DoNotOptimize(vh.verts.data());
  }
  if (vh.indices.size() < 6 * 4) state.SkipWithError("the label did not draw its glyphs");
  state.counters["quads"] = static_cast<double>(vh.indices.size() / 6);
}
BENCHMARK(BM_ClockLabelChangesEveryFrame);

void BM_ClockPictureEveryFrame(benchmark::State& state) {
  LabelScene scene;
  text::TextEngine& te = text::TextEngine::Get();
  text::TextStyle style;
  style.pixelSize = kSize;
  char text[16];
  int64_t i = 0;
  for (auto _ : state) {
    Clock(++i, text, sizeof text);
    benchmark::DoNotOptimize(te.Render(text, style, 200, 70).get());
  }
}
BENCHMARK(BM_ClockPictureEveryFrame);

}  // namespace

BENCHMARK_MAIN();
