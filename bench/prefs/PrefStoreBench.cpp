// One frame that writes 1,000 preferences, and the commit at its end.
//
//   bench_prefs [--benchmark_filter=...]
//
// The store file lives in LUMO_BENCH_DIR, or in the system's temporary folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"

namespace {

namespace fs = std::filesystem;
constexpr int kWrites = 1000;

fs::path BenchDir() {
  const char* env = std::getenv("LUMO_BENCH_DIR");
  fs::path base = env && *env ? fs::path(env) : fs::temp_directory_path();
  return base / ("lumo-prefs-bench-" + std::to_string(getpid()));
}

struct Frame {
  std::vector<std::string> keys;
  std::vector<std::string> texts[2];
  Frame() {
    for (int i = 0; i < kWrites; ++i) {
      keys.push_back("ImageUrlGallery-" + std::to_string(i));
      for (int t = 0; t < 2; ++t) {
        texts[t].push_back("https://content.example/media/pictures/" + std::to_string(i) + (t ? ".jpg" : ".png"));
      }
    }
  }
  // A third each of strings, ints and floats; `round` makes every value new.
  void Write(lumo::PrefStore& s, int round) const {
    const std::vector<std::string>& text = texts[round % 2];
    for (int i = 0; i < kWrites; ++i) {
      switch (i % 3) {
        case 0: s.SetString(keys[i], text[i]); break;
        case 1: s.SetInt(keys[i], round * kWrites + i); break;
        case 2: s.SetFloat(keys[i], static_cast<float>(round) + i * 0.001f); break;
      }
    }
  }
};

struct Store {
  fs::path dir = BenchDir();
  lumo::PrefStore store;
  Store() {
    lumo::Log::SetEchoToStderr(false);
    store.Open((dir / "prefs.db").string());
  }
  ~Store() {
    store.Close();
    fs::remove_all(dir);
  }
};

// The 1,000 writes alone (memory only).
void BM_Write1000(benchmark::State& state) {
  Store s;
  Frame frame;
  int round = 0;
  for (auto _ : state) {
    frame.Write(s.store, ++round);
    state.PauseTiming();
    s.store.EndOfFrame();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kWrites);
}
BENCHMARK(BM_Write1000)->Unit(benchmark::kMicrosecond);

// The end-of-frame commit of 1,000 pending writes: one transaction.
void BM_EndOfFrameCommit1000(benchmark::State& state) {
  Store s;
  Frame frame;
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    frame.Write(s.store, ++round);
    state.ResumeTiming();
    s.store.EndOfFrame();
  }
  state.SetItemsProcessed(state.iterations() * kWrites);
}
BENCHMARK(BM_EndOfFrameCommit1000)->Unit(benchmark::kMicrosecond);

// Save() of the same 1,000 writes: the commit plus a sync of the file.
void BM_Save1000(benchmark::State& state) {
  Store s;
  Frame frame;
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    frame.Write(s.store, ++round);
    state.ResumeTiming();
    s.store.Save();
  }
  state.SetItemsProcessed(state.iterations() * kWrites);
}
BENCHMARK(BM_Save1000)->Unit(benchmark::kMicrosecond);

// A frame that wrote nothing: what EndOfFrame costs every other frame.
void BM_EndOfFrameClean(benchmark::State& state) {
  Store s;
  for (auto _ : state) s.store.EndOfFrame();
}
BENCHMARK(BM_EndOfFrameClean);

}  // namespace

BENCHMARK_MAIN();
