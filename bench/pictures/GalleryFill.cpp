// Figures of the picture galleries against the real content server on
// loopback, in a real-time frame loop (60 frames a second, headless):
//
//   - the longest frame while a jigsaw gallery of 50 thumbnails fills (all 50
//     in flight at once), and how long the fill takes;
//   - that fill time against the slowest of the same 50 thumbnails fetched
//     one at a time in the same run, as a ratio (1 would be perfectly
//     parallel, 50 one after another);
//   - a story thumbnail shown from the device cache against its download.
//
//   bench_gallery [--pack DIR] [--size WxH] [--runs N]
//
// DIR is the sample content pack (build/content-pack): its jigsaw thumbnails
// are served fifty times over under new numbers. --size re-encodes them
// larger (as a phone's gallery would ask for), e.g. 480x270.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/Formats.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/media/Downloads.h"
#include "engine/media/PictureFile.h"
#include "engine/net/HttpClient.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Resources.h"
#include "engine/ui/UI.h"
#include "games/pictures/PictureScenes.h"
#include "games/pictures/gallery/Galleries.h"
#include "games/pictures/gallery/ThumbnailCache.h"
#include "server_process.hpp"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace lumo;

namespace {

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// One frame of the app: real time passes as on a device.
struct FrameLoop {
  Clock::time_point last = Clock::now();
  std::vector<double> frames;
  double Step() {
    const auto begin = Clock::now();
    World::Get().Frame(1.0f / 60);
    const double work = Ms(Clock::now() - begin);
    frames.push_back(work);
    // Keep to 60 frames a second.
    std::this_thread::sleep_until(begin + std::chrono::microseconds(16667));
    return work;
  }
};

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * (v.size() - 1)))];
}

void WritePack(const fs::path& pack, const fs::path& sample, int count, int width, int height) {
  fs::create_directories(pack / "records");
  fs::create_directories(pack / "media/images/puzzle/thumbs");
  std::ofstream(pack / "settings.json") << "{}";
  auto record = [&](const std::string& code, std::vector<std::string> strings) {
    nlohmann::json list = nlohmann::json::array();
    for (auto& s : strings) list.push_back({{"data_id", code}, {"data_string", s}});
    std::ofstream(pack / "records" / (code + ".json")) << nlohmann::json{{"Gdata", list}}.dump();
  };
  record("AppData-005", {"صور", std::to_string(count)});
  std::vector<fs::path> thumbs;
  for (const auto& e : fs::directory_iterator(sample / "media/images/puzzle/thumbs")) thumbs.push_back(e.path());
  std::sort(thumbs.begin(), thumbs.end());
  for (int n = 1; n <= count; ++n) {
    record("AppG011-" + content::D3(n), {"{{BASE}}/media/images/puzzle/" + std::to_string(n) + ".jpg", "كلمة",
                                         "{{BASE}}/media/w.mp3"});
    const fs::path src = thumbs[static_cast<std::size_t>(n - 1) % thumbs.size()];
    const fs::path dst = pack / "media/images/puzzle/thumbs" / (content::D2(n) + ".jpg");
    if (width > 0) {
      auto t = Texture2D::LoadFile(src.string());
      Texture2D big(width, height);
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) big.SetPixel(x, y, t->GetPixel(x * t->width() / width, y * t->height() / height));
      auto bytes = big.EncodeToJPG(85);
      std::ofstream(dst, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    } else {
      fs::copy_file(src, dst, fs::copy_options::overwrite_existing);
    }
  }
  // A story thumbnail for the cache figure.
  fs::create_directories(pack / "media/images/stories");
  fs::copy_file(thumbs[0], pack / "media/images/stories/1.jpg", fs::copy_options::overwrite_existing);
}

struct FillFigures {
  double fillMs = 0, longestFrame = 0, p95Frame = 0, medianFrame = 0, slowestSingle = 0;
  int frames = 0;
};

FillFigures Fill(const std::string& base, int count) {
  FillFigures f;
  FrameLoop loop;
  SceneManager::LoadScene("PuzzlejigsawScene");
  loop.Step();
  const auto start = Clock::now();
  Ref<pictures::GalleryBuilder> b(FindObjectOfType<pictures::GalleryBuilder>());
  loop.frames.clear();
  int spawnedBefore = 0;
  while (b && !(b->settled() && b->spawned() == count)) {
    const double ms = loop.Step();
    if (getenv("BENCH_TRACE") && ms > 4) std::fprintf(stderr, "frame %.1f ms: %d buttons appeared\n", ms, b->spawned() - spawnedBefore);
    spawnedBefore = b ? b->spawned() : 0;
    if (Ms(Clock::now() - start) > 30000) {
      std::fprintf(stderr, "the gallery did not fill in 30 s (%d of %d)\n", b ? b->spawned() : -1, count);
      break;
    }
  }
  f.fillMs = Ms(Clock::now() - start);
  f.frames = static_cast<int>(loop.frames.size());
  f.longestFrame = *std::max_element(loop.frames.begin(), loop.frames.end());
  f.p95Frame = Percentile(loop.frames, 0.95);
  f.medianFrame = Percentile(loop.frames, 0.5);

  // The same thumbnails, one at a time, in the same frame loop.
  for (int n = 1; n <= count; ++n) {
    auto req = WebRequestTexture::GetTexture(base + "/media/images/puzzle/thumbs/" + content::D2(n) + ".jpg");
    const auto t0 = Clock::now();
    req->Send();
    while (!req->IsDone()) loop.Step();
    f.slowestSingle = std::max(f.slowestSingle, Ms(Clock::now() - t0));
  }
  return f;
}

// Time from the button becoming active to its thumbnail on screen.
double StoryThumbnail(const std::string& base) {
  FrameLoop loop;
  World::Get().Reset();
  auto* list = GameObject::Create("List")->AddComponent<pictures::ThumbnailList>();
  list->Stroylink = base + "/media/images/stories/";
  list->versionS = list->currentVersion = 1;
  GameObject* b = CreateUIObject("1");
  b->SetActive(false);
  auto* image = b->AddComponent<RawImage>();
  auto* t = b->AddComponent<pictures::GetStoriThumbnail>();
  t->ImageWord = image;
  t->_getStories = list;
  t->FolderName = "BenchStories";
  const auto start = Clock::now();
  b->SetActive(true);
  // The component waits 0.1 s of game time before it looks; count from there.
  while (!image->texture) loop.Step();
  const double ms = Ms(Clock::now() - start) - 100;
  // Let the cache write land.
  for (int i = 0; i < 5; ++i) loop.Step();
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path sample = "build/content-pack";
  int width = 0, height = 0, runs = 3;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--pack" && i + 1 < argc) sample = argv[++i];
    else if (a == "--size" && i + 1 < argc) std::sscanf(argv[++i], "%dx%d", &width, &height);
    else if (a == "--runs" && i + 1 < argc) runs = std::stoi(argv[++i]);
  }
  constexpr int kCount = 50;
  lumo::test::TempDir dir;
  WritePack(dir.path() / "pack", sample, kCount, width, height);
  lumo::test::ServerProcess server;
  if (!server.start(LUMO_SERVER_BIN, {"--pack", (dir.path() / "pack").string(), "--db", (dir.path() / "db").string()})) {
    std::fprintf(stderr, "the content server did not start: %s\n", server.error().c_str());
    return 1;
  }
  Log::SetEchoToStderr(false);
  Settings::Override("LUMO_CONTENT_URL", server.base_url());
  Settings::Override("LUMO_DATA_DIR", (dir.path() / "data").string());
  if (fs::exists(sample.parent_path() / "resources"))
    Settings::Override("LUMO_RESOURCE_DIR", (sample.parent_path() / "resources").string());
  PlayerPrefs::Attach(nullptr);
  World::Get().AddHook(FramePhase::BeginFrame, 0, "http", [] { HttpClient::Instance().Poll(); });
  World::Get().AddHook(FramePhase::BeforeUpdate, -10, "layout", [] { ui::UpdateLayout(); });
  pictures::RegisterScenes();

  std::printf("jigsaw gallery of %d thumbnails (%s), all in flight at once, %d runs\n", kCount,
              width ? (std::to_string(width) + "x" + std::to_string(height)).c_str() : "the sample's 240x135", runs);
  std::printf("run  fill ms  frames  median frame ms  p95 frame ms  longest frame ms  slowest single ms  fill/slowest\n");
  for (int r = 0; r < runs; ++r) {
    World::Get().Reset();
    FillFigures f = Fill(server.base_url(), kCount);
    std::printf("%3d  %7.0f  %6d  %15.2f  %12.2f  %16.2f  %17.1f  %12.1f\n", r + 1, f.fillMs, f.frames, f.medianFrame,
                f.p95Frame, f.longestFrame, f.slowestSingle, f.fillMs / f.slowestSingle);
  }
  const double download = StoryThumbnail(server.base_url());
  const double cached = StoryThumbnail(server.base_url());
  std::printf("story thumbnail: downloaded and shown %.1f ms, shown from the device cache %.1f ms\n", download, cached);
  World::Get().Reset();
  server.stop();
  return 0;
}
