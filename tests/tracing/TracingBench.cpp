// Cost of the tracing data: the whole alphabet from cold (nothing cached, not
// even the text engine's glyphs), one letter, and drawing a letter's parts.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/text/TextEngine.h"
#include "shell/letters/tracing/LetterPaths.h"

using namespace lumo;
using namespace lumo::shell;

static void BM_AlphabetCold(benchmark::State& state) {
  Log::SetEchoToStderr(false);
  for (auto _ : state) {
    LetterPaths::Get().Clear();
    text::TextEngine::Get().ClearCache();
    for (int i = 0; i < 28; ++i) benchmark::DoNotOptimize(LetterPaths::Get().At(i));
  }
}
BENCHMARK(BM_AlphabetCold)->Unit(benchmark::kMillisecond);

static void BM_OneLetterCold(benchmark::State& state) {
  Log::SetEchoToStderr(false);
  LetterPaths::Get().At(0);  // the alphabet's measurement, shared by all letters, done once
  for (auto _ : state) {
    state.PauseTiming();
    LetterPaths::Get().Clear();
    LetterPaths::Get().At(0);
    state.ResumeTiming();
    benchmark::DoNotOptimize(LetterPaths::Get().Find("ش"));
  }
}
BENCHMARK(BM_OneLetterCold)->Unit(benchmark::kMillisecond);

static void BM_CachedLookup(benchmark::State& state) {
  LetterPaths::Get().Find("ش");
  for (auto _ : state) benchmark::DoNotOptimize(LetterPaths::Get().Find("ش"));
}
BENCHMARK(BM_CachedLookup);

static void BM_RenderParts(benchmark::State& state) {
  LetterPaths::Get().Find("ش");
  for (auto _ : state) benchmark::DoNotOptimize(LetterPaths::Get().RenderParts("ش", static_cast<int>(state.range(0))));
}
BENCHMARK(BM_RenderParts)->Arg(256)->Arg(512)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
