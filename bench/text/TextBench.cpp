// Label costs per frame:
//   bench_text [--benchmark_filter=...]
//
// CachedUnchangedLabel   a label whose text did not change: one cache lookup
// ClockLabelEveryFrame   "mm:ss" new every frame (never seen before): bidi,
//                        shaping of the digits, composing cached glyphs
// LongWrappedParagraph   a 120-word paragraph laid out and rasterised again
//                        (warm word and glyph caches, new result)
// ...Unboxed             the clock in an image of its own size
// ...Cold                the same from empty caches (first display)
// MeasureWrappedParagraph the paragraph's layout alone (no cached result)
// Sdl2Ttf*               the same labels through SDL2_ttf's HarfBuzz path,
//                        for comparison (no bidi, no caching of its own)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/text/TextEngine.h"

#ifdef LUMO_BENCH_SDL2_TTF
#include <SDL_ttf.h>
#endif

namespace {

using namespace lumo;
using namespace lumo::text;

const std::string kNoto = "/usr/share/fonts/truetype/noto";

const std::string kParagraph = [] {
  const std::string s =
      "تعلم الحروف العربية مع لومو في رحلة ممتعة بين الكلمات والصور والألعاب الجميلة، "
      "حيث يلتقط الطفل الحرف الصحيح ويسمع اسمه ثم ينتقل إلى الكلمة والجملة. ";
  std::string out;
  for (int i = 0; i < 6; ++i) out += s;  // about 120 words
  return out;
}();

TextEngine& Engine() {
  static TextEngine& te = [] () -> TextEngine& {
    Log::SetEchoToStderr(false);
    TextEngine& e = TextEngine::Get();
    e.SetFontFolder(kNoto);
    return e;
  }();
  return te;
}

TextStyle Style(int size) {
  TextStyle s;
  s.font = "NotoNaskhArabic-Bold";
  s.pixelSize = size;
  return s;
}

void ClockText(int64_t frame, char* buf, std::size_t n) {
  std::snprintf(buf, n, "%02lld:%02lld", static_cast<long long>(frame / 60), static_cast<long long>(frame % 60));
}

void CachedUnchangedLabel(benchmark::State& state) {
  TextEngine& te = Engine();
  te.ClearCache();
  te.SetCacheCapacity(512, 64u << 20);
  const TextStyle s = Style(48);
  const std::string text = "سنحاول من جديد";
  te.Render(text, s, 600, 120);
  for (auto _ : state) benchmark::DoNotOptimize(te.Render(text, s, 600, 120).get());
}
BENCHMARK(CachedUnchangedLabel);

void ClockLabelEveryFrame(benchmark::State& state) {
  TextEngine& te = Engine();
  te.ClearCache();
  te.SetCacheCapacity(512, 64u << 20);
  const TextStyle s = Style(40);
  char buf[32];
  ClockText(0, buf, sizeof buf);
  te.Render(buf, s, 200, 70);  // glyphs 0-9 and ':' become warm within the first frames
  int64_t frame = 1;
  for (auto _ : state) {
    ClockText(frame++, buf, sizeof buf);  // a time never shown before: every layer but the glyphs misses
    benchmark::DoNotOptimize(te.Render(buf, s, 200, 70).get());
  }
  state.SetLabel("200x70 box, 40 px");
}
BENCHMARK(ClockLabelEveryFrame);

// Image of the ink's size, as SDL2_ttf makes it (for the comparison below).
void ClockLabelEveryFrameUnboxed(benchmark::State& state) {
  TextEngine& te = Engine();
  te.ClearCache();
  te.SetCacheCapacity(512, 64u << 20);
  const TextStyle s = Style(40);
  char buf[32];
  int64_t frame = 1;
  for (auto _ : state) {
    ClockText(frame++, buf, sizeof buf);
    benchmark::DoNotOptimize(te.Render(buf, s, 0, 0).get());
  }
}
BENCHMARK(ClockLabelEveryFrameUnboxed);

void ClockLabelEveryFrameCold(benchmark::State& state) {
  TextEngine& te = Engine();
  const TextStyle s = Style(40);
  char buf[32];
  int64_t frame = 0;
  for (auto _ : state) {
    te.ClearCache();
    ClockText(frame++, buf, sizeof buf);
    benchmark::DoNotOptimize(te.Render(buf, s, 200, 70).get());
  }
}
BENCHMARK(ClockLabelEveryFrameCold);

void LongWrappedParagraph(benchmark::State& state) {
  TextEngine& te = Engine();
  te.ClearCache();
  te.SetCacheCapacity(1, 64u << 20);  // every frame a new result
  const TextStyle s = Style(36);
  int frame = 0, lines = 0;
  for (auto _ : state) {
    auto img = te.Render(kParagraph, s, 900 + (frame++ & 1), 0);
    lines = static_cast<int>(img->lines.size());
    benchmark::DoNotOptimize(img.get());
  }
  te.SetCacheCapacity(512, 64u << 20);
  state.SetLabel(std::to_string(lines) + " lines, 900 px wide, 36 px");
}
BENCHMARK(LongWrappedParagraph)->Unit(benchmark::kMicrosecond);

void LongWrappedParagraphCold(benchmark::State& state) {
  TextEngine& te = Engine();
  const TextStyle s = Style(36);
  for (auto _ : state) {
    te.ClearCache();
    benchmark::DoNotOptimize(te.Render(kParagraph, s, 900, 0).get());
  }
}
BENCHMARK(LongWrappedParagraphCold)->Unit(benchmark::kMicrosecond);

// Layout without rasterising: a new box width every call (more widths than
// the cache holds), so every call lays out again.
void MeasureWrappedParagraph(benchmark::State& state) {
  TextEngine& te = Engine();
  const TextStyle s = Style(36);
  int frame = 0;
  for (auto _ : state) benchmark::DoNotOptimize(te.Measure(kParagraph, s, 900 + (frame++ % 1000)));
}
BENCHMARK(MeasureWrappedParagraph)->Unit(benchmark::kMicrosecond);

void BestFitLabel(benchmark::State& state) {
  TextEngine& te = Engine();
  te.ClearCache();
  te.SetCacheCapacity(1, 64u << 20);
  TextStyle s = Style(72);
  s.bestFit = true;
  int frame = 0, used = 0;
  for (auto _ : state) {
    auto img = te.Render("سنحاول من جديد مرة أخرى", s, 300 + (frame++ & 1), 90);
    used = img->usedPixelSize;
    benchmark::DoNotOptimize(img.get());
  }
  te.SetCacheCapacity(512, 64u << 20);
  state.SetLabel("72 px shrunk to " + std::to_string(used));
}
BENCHMARK(BestFitLabel);

#ifdef LUMO_BENCH_SDL2_TTF
TTF_Font* TtfFont(int size) {
  static bool init = TTF_Init() == 0;
  if (!init) return nullptr;
  TTF_Font* f = TTF_OpenFont((kNoto + "/NotoNaskhArabic-Bold.ttf").c_str(), size);
  if (f) {
    TTF_SetFontDirection(f, TTF_DIRECTION_RTL);
    TTF_SetFontScriptName(f, "Arab");
  }
  return f;
}

void Sdl2TtfClockLabelEveryFrame(benchmark::State& state) {
  TTF_Font* f = TtfFont(40);
  if (!f) {
    state.SkipWithError("SDL2_ttf could not open the font");
    return;
  }
  char buf[32];
  int64_t frame = 1;
  for (auto _ : state) {
    ClockText(frame++, buf, sizeof buf);
    SDL_Surface* surf = TTF_RenderUTF8_Blended(f, buf, SDL_Color{255, 255, 255, 255});
    benchmark::DoNotOptimize(surf);
    SDL_FreeSurface(surf);
  }
  TTF_CloseFont(f);
}
BENCHMARK(Sdl2TtfClockLabelEveryFrame);

void Sdl2TtfLongWrappedParagraph(benchmark::State& state) {
  TTF_Font* f = TtfFont(36);
  if (!f) {
    state.SkipWithError("SDL2_ttf could not open the font");
    return;
  }
  for (auto _ : state) {
    SDL_Surface* surf = TTF_RenderUTF8_Blended_Wrapped(f, kParagraph.c_str(), SDL_Color{255, 255, 255, 255}, 900);
    benchmark::DoNotOptimize(surf);
    SDL_FreeSurface(surf);
  }
  TTF_CloseFont(f);
}
BENCHMARK(Sdl2TtfLongWrappedParagraph)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
