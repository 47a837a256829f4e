// Figures of the colouring board: a picture of 208 parts with 200 of them
// filled and 500 strokes on it, in the real colouring scene.
//
//   drawing_figures [--desktop] [--strokes N] [--frames N]
//
// Prints the CPU time of a frame while the pointer moves over the board (whole
// board in view, and zoomed in), with the board's finished work baked and, for
// comparison, drawn stroke by stroke as it was before the bake; the time from a
// pointer move to the stroke drawn, and what the magnifier's view costs while
// drawing; undo and redo at a child's pace, past both bakes, and the frames
// they land in; the memory the strokes take; and the frames while a save runs. --desktop draws through a window (run it under a
// display, for example scripts/xvfb-run.sh); without it the headless pass runs.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <ctime>
#include <string>
#include <vector>

#include "drawing/DrawingScenes.h"
#include "drawing/board/BoardBake.h"
#include "drawing/board/CameraControl.h"
#include "drawing/board/GameManager.h"
#include "drawing/board/Magnifier.h"
#include "drawing/board/UIEvents.h"
#include "drawing/picture/PictureParts.h"
#include "drawing/saving/SavedDrawings.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/ui/UI.h"

using namespace lumo;
using namespace lumo::drawing;
using Clock = std::chrono::steady_clock;

namespace {

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Spread {
  double mean = 0, p50 = 0, p95 = 0, max = 0;
};
Spread Of(std::vector<double> v) {
  Spread s;
  if (v.empty()) return s;
  std::sort(v.begin(), v.end());
  s.mean = std::accumulate(v.begin(), v.end(), 0.0) / v.size();
  s.p50 = v[v.size() / 2];
  s.p95 = v[std::min(v.size() - 1, v.size() * 95 / 100)];
  s.max = v.back();
  return s;
}

long RssKb() {
  std::ifstream in("/proc/self/statm");
  long pages = 0, rss = 0;
  in >> pages >> rss;
  return rss * 4;
}

// CPU time of this thread (the app's main thread), in ms. A desktop renderer
// without a GPU (a virtual display) rasterises in threads of its own; their
// work shows in the wall time.
double ThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

double lastWallMs = 0;
double FrameMs() {
  const auto t0 = Clock::now();
  const double c0 = ThreadCpuMs();
  World::Get().Frame(1.0f / 60);
  lastWallMs = Ms(Clock::now() - t0);
  return ThreadCpuMs() - c0;
}

// What a window redrew in each frame: the share of its picture drawn again
// (1 for a whole frame), and the pixels filled over the window's pixels, of
// them blended, and filled into render textures (the present's copy of the
// back picture into the window, 1, included).
DesktopBackend* desk = nullptr;
struct Redraws {
  std::vector<double> share;
  double filled = 0, blended = 0, into = 0;
  int frames = 0, whole = 0;
  void Note() {
    const RenderSystem& rs = RenderSystem::Get();
    if (!desk || !rs.lastFrameDrawn()) return;
    const auto& d = rs.lastDamage();
    double area = 0;
    if (d)
      for (const Rect& r : *d) area += r.width * r.height;
    share.push_back(d ? area / (1920.0 * 1080.0) : 1.0);
    whole += !d;
    const auto& st = desk->sdl().stats();
    constexpr double kFrame = 1920.0 * 1080.0;
    filled += st.filled / kFrame;
    blended += st.blended / kFrame;
    into += st.targetFilled / kFrame;
    ++frames;
  }
  void Print(const char* what) const {
    if (!frames) return;
    const Spread sp = Of(share);
    std::printf("redrawn while %s: %.1f %% of the window a frame (p50 %.1f %%, p95 %.1f %%), %d of %d frames whole; "
                "overdraw a frame: filled %.2f, blended %.2f, into render textures %.3f (the present's copy, 1.00, "
                "included)\n",
                what, 100 * sp.mean, 100 * sp.p50, 100 * sp.p95, whole, frames, filled / frames, blended / frames,
                into / frames);
  }
};

struct Run {
  Spread cpu, wall;
};
// Frames in which the pointer moves over the board (the cursor follows it, so
// every frame is drawn; a still screen is not drawn again on the desktop).
Vec2 hover{960, 540};
Run Frames(int n) {
  std::vector<double> cpu, wall;
  for (int i = 0; i < n; ++i) {
    const float a = static_cast<float>(i) * 0.05f;
    Input::FeedPointerMove(hover + Vec2{std::cos(a), std::sin(a)} * 40.0f);
    cpu.push_back(FrameMs());
    wall.push_back(lastWallMs);
  }
  return {Of(cpu), Of(wall)};
}

// An 800 x 440 grid of 16 x 13 boxes: 208 parts.
std::shared_ptr<Texture2D> GridPicture() {
  auto t = std::make_shared<Texture2D>(800, 440, std::vector<uint8_t>(800 * 440 * 4, 255));
  for (int y = 0; y < 440; ++y)
    for (int x = 0; x < 800; ++x)
      if (x % 50 < 4 || y % 34 < 4 || x >= 796 || y >= 436) t->SetPixel(x, y, Color(0.13f, 0.13f, 0.13f, 1));
  return t;
}

Vec2 ScreenOf(const GameManager* gm, Vec3 world) { return gm->drawCamera->WorldToScreenPoint(world).xy(); }

void Tap(Vec2 at) {
  Input::FeedPointerMove(at);
  Input::FeedPointerButton(0, true);
  World::Get().Frame(1.0f / 60);
  Input::FeedPointerButton(0, false);
  World::Get().Frame(1.0f / 60);
}

// A stroke as the board makes one, along a wandering path of `points` points.
void AddStroke(GameManager* gm, int points) {
  DrawingContents* rec = gm->record();
  GameObject* go = Instantiate(gm->lineTemplate, Vec3{0, 0, 0}, Vec3{0, 0, 0}, gm->ShapeArea->transform());
  go->name = "Line";
  go->layer = gm->ShapeArea->layer;
  Line* line = go->GetComponent<Line>();
  rec->currentSortingOrder = std::max(rec->currentSortingOrder, rec->lastPartSortingOrder) + 1;
  gm->history()->AddToPool({HistoryElement::Created, go, Color::white(), rec->currentSortingOrder});
  line->SetSortingOrder(rec->currentSortingOrder);
  const Color c(Random::value(), Random::value(), Random::value(), 1);
  line->SetColor(Gradient::Between(c, c));
  const float w = 0.05f + Random::value() * 0.3f;
  line->SetWidth(w, w);
  Vec2 p{Random::Range(-5.5f, 5.5f), Random::Range(-3.0f, 3.0f)};
  float heading = Random::Range(0.0f, 6.28f);
  for (int i = 0; i < points; ++i) {
    line->AddPoint(Vec3(p.x, p.y, 0));
    heading += Random::Range(-0.35f, 0.35f);
    p += Vec2{std::cos(heading), std::sin(heading)} * 0.08f;
    p.x = std::clamp(p.x, -6.2f, 6.2f);
    p.y = std::clamp(p.y, -3.4f, 3.4f);
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool desktop = false;
  int strokes = 500, frames = 600;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--desktop") desktop = true;
    if (a == "--strokes" && i + 1 < argc) strokes = std::atoi(argv[++i]);
    if (a == "--frames" && i + 1 < argc) frames = std::atoi(argv[++i]);
  }
  Log::SetEchoToStderr(false);
  const auto data = std::filesystem::temp_directory_path() / ("lumo-drawing-figures-" + std::to_string(::getpid()));
  Settings::Override("LUMO_DATA_DIR", data.string());
  Settings::Override("LUMO_RESOURCE_DIR", LUMO_RESOURCE_DIR);
  Random::InitState(7);
  AudioSystem::Get().Init(AudioBackend::Headless);

  std::unique_ptr<PlatformBackend> backend;
  std::string renderer = "headless (no pixels: collect, cull, sort, meshes)";
  if (desktop) {
    DesktopOptions o;
    o.vsync = false;  // CPU time, not the display's pace
    auto d = DesktopBackend::Create(o);
    if (!d) {
      std::fprintf(stderr, "no display: run under scripts/xvfb-run.sh\n");
      return 77;
    }
    renderer = std::string("desktop window, SDL renderer \"") + d->sdl().rendererName() + "\"";
    desk = d.get();
    backend = std::move(d);
  } else {
    backend = HeadlessBackend::Create();
  }

  drawing::RegisterScenes();
  SceneManager::LoadScene("DrwingGame");
  World::Get().Frame(1.0f / 60);
  World::Get().Frame(1.0f / 60);
  auto* gm = FindObjectOfType<GameManager>();
  auto* events = FindObjectOfType<UIEvents>();
  auto* parts = FindObjectOfType<PictureParts>();
  auto picture = GridPicture();
  KeepPixels(picture, std::make_shared<Texture2D>(800, 440, picture->pixels()));
  parts->picture->sprite = Sprite::Whole(picture);
  World::Get().Frame(1.0f / 60);

  // 200 parts filled with the bucket, by taps.
  Tool* bucket = nullptr;
  Tool* pencil = nullptr;
  for (Tool* t : FindObjectsOfType<Tool>(true)) {
    if (t->name() == "Bucket") bucket = t;
    if (t->name() == "Pencil") pencil = t;
  }
  events->ToolClickEvent(bucket);
  int filled = 0;
  for (Transform* t : parts->parts()->children()) {
    if (filled == 200) break;
    events->ToolContentClickEvent(bucket->contents[filled % 14]->GetComponent<ToolContent>());
    Tap(ScreenOf(gm, t->position()));
    ++filled;
  }
  const std::size_t fills = gm->history()->pool.size();

  // 500 strokes of 60 points, five a frame (the bake follows as they come).
  const long rssBefore = RssKb();
  std::vector<double> adding;
  for (int i = 0; i < strokes; ++i) {
    AddStroke(gm, 60);
    if (i % 5 == 4) adding.push_back(FrameMs());
  }
  for (int i = 0; i < 60; ++i) adding.push_back(FrameMs());
  const long rssAfter = RssKb();
  const Spread adds = Of(adding);
  std::size_t strokeBytes = 0, vertices = 0;
  for (GameObject* go : gm->contentsOfCurrentShape())
    if (auto* r = go->GetComponent<StrokeRenderer>()) {
      const Line* l = go->GetComponent<Line>();
      strokeBytes += r->bytes() + l->points.capacity() * sizeof(Vec3) + l->bezierDrawingPoints.capacity() * sizeof(Vec3);
      vertices += r->mesh().vertices.size();
    }

  std::printf("drawing board figures: %s\n", renderer.c_str());
  std::printf("board: %d parts, %zu filled by taps, %d strokes of 60 points (%zu vertices), history %zu steps\n",
              parts->parts()->childCount(), fills, strokes, vertices, gm->history()->pool.size());

  auto* bake = FindObjectOfType<BoardBake>();
  auto* zoom = FindObjectOfType<CameraZoom>();
  auto report = [&](const char* what, const Run& r) {
    const auto& st = RenderSystem::Get().lastFrame();
    std::printf("frame CPU (main thread), %s: mean %.2f ms, p50 %.2f, p95 %.2f, max %.2f (budget 16.7 ms); wall: mean %.2f ms, "
                "p95 %.2f; %d drawables drawn, %d triangles\n",
                what, r.cpu.mean, r.cpu.p50, r.cpu.p95, r.cpu.max, r.wall.mean, r.wall.p95, st.drawn, st.triangles);
  };
  std::printf("frames while the strokes were added, five a frame: p50 %.2f ms, p95 %.2f, max %.2f; then the main bake "
              "holds steps up to %d, the spare one up to %d\n",
              adds.p50, adds.p95, adds.max, bake->mainLine(), bake->spareLine());
  Frames(60);  // warm up: uploads, caches
  const Run whole = Frames(frames);
  report("whole board in view, baked", whole);
  bake->baking = false;
  Frames(30);
  const Run wholeDirect = Frames(frames / 2);
  report("whole board in view, drawn stroke by stroke (no bake)", wholeDirect);
  bake->baking = true;
  Frames(30);
  zoom->currentOrthographicSize = 2;
  Frames(240);  // eased in, and the close bake built where it rests
  const Run close = Frames(frames);
  report(bake->showingClose() ? "zoomed in (view size 2), the close bake" : "zoomed in (view size 2), the main bake enlarged", close);
  bake->baking = false;
  Frames(30);
  const Run closeDirect = Frames(frames / 2);
  report("zoomed in, no bake", closeDirect);
  bake->baking = true;
  zoom->ResetZoom();
  Frames(240);

  // From a pointer move to the stroke drawn: a long stroke with the pencil.
  events->ToolClickEvent(pencil);
  const Vec2 start = ScreenOf(gm, {-5, -2, 0});
  Input::FeedPointerMove(start);
  Input::FeedPointerButton(0, true);
  World::Get().Frame(1.0f / 60);
  std::vector<double> drawing, viewing;
  Redraws strokeRedraws;
  auto* magnifier = FindObjectOfType<Magnifier>();
  DrawList viewList;
  int viewTriangles = 0;
  int late = 0, moves = 0, added = 0;
  float worstGap = 0;
  std::size_t known = 0;
  for (int i = 1; i <= 600; ++i) {
    const Vec2 at = start + Vec2{static_cast<float>(i) * 3.0f, std::sin(i * 0.05f) * 120.0f};
    Input::FeedPointerMove(at);
    drawing.push_back(FrameMs());
    if (i > 10) strokeRedraws.Note();
    // After the frame of a move, the stroke drawn in that frame reaches the
    // pointer: to the point itself, or to within the spacing under which
    // points are not kept (0.05 units).
    const StrokeRenderer* r = gm->currentLine ? gm->currentLine->lineRenderer.get() : nullptr;
    const Vec2 world = gm->drawCamera->ScreenToWorldPoint(Vec3(at.x, at.y, 0)).xy();
    ++moves;
    if (!r || r->positions().empty() || !r->isVisible()) {
      ++late;
      continue;
    }
    const float gap = Vec2::Distance(r->positions().back(), world);
    worstGap = std::max(worstGap, gap);
    if (gap >= gm->currentLine->offsetBetweenPoints) ++late;
    if (gm->currentLine->points.size() > known) ++added;
    known = gm->currentLine->points.size();
    // The magnifier's view of this frame, drawn again on its own: what its
    // render texture costs the CPU to record (the window's renderer draws it
    // in the frame above; the headless pass does not draw it at all).
    if (RenderTexture* view = magnifier ? magnifier->texture() : nullptr; view && !view->painters().empty()) {
      viewList.Clear();
      const double c0 = ThreadCpuMs();
      for (const auto& paint : view->painters()) paint(viewList);
      viewing.push_back(ThreadCpuMs() - c0);
      viewTriangles = viewList.triangleCount();
    }
  }
  const int strokePoints = gm->currentLine ? gm->currentLine->GetPointsCount() : 0;
  Input::FeedPointerButton(0, false);
  World::Get().Frame(1.0f / 60);
  const Spread d = Of(drawing);
  std::printf("pointer move to stroke drawn: %d of %d moves drawn in the frame of the move, %d later (%d moves added a point; "
              "the drawn end was at most %.3f units from the pointer); frame CPU while drawing a %d-point stroke: "
              "mean %.2f ms, p95 %.2f, max %.2f\n",
              moves - late, moves, late, added, worstGap, strokePoints, d.mean, d.p95, d.max);
  strokeRedraws.Print("drawing that stroke (the magnifier in the lower left corner)");
  {
    // The same stroke's first half again, higher up, the magnifier's view
    // left as it was: the stroke alone. Then taps with the paint pot: each tap's step puts the
    // oldest live step into the bake, in the frame of the tap.
    if (magnifier) magnifier->SetEnabled(false);
    Redraws alone, taps;
    Input::FeedPointerMove(start + Vec2{0, 300});
    Input::FeedPointerButton(0, true);
    World::Get().Frame(1.0f / 60);
    for (int i = 1; i <= 300; ++i) {
      Input::FeedPointerMove(start + Vec2{static_cast<float>(i) * 3.0f, 300 + std::sin(i * 0.05f) * 120.0f});
      World::Get().Frame(1.0f / 60);
      if (i > 10) alone.Note();
    }
    Input::FeedPointerButton(0, false);
    World::Get().Frame(1.0f / 60);
    if (magnifier) magnifier->SetEnabled(true);
    alone.Print("drawing a stroke, the magnifier's view kept still");
    events->ToolClickEvent(bucket);
    Frames(60);
    int i = 0;
    for (Transform* t : parts->parts()->children()) {
      if (i++ == 20) break;
      const int before = bake->shownLine();
      Input::FeedPointerMove(ScreenOf(gm, t->position()));
      Input::FeedPointerButton(0, true);
      World::Get().Frame(1.0f / 60);
      if (bake->shownLine() != before) taps.Note();
      Input::FeedPointerButton(0, false);
      Frames(30);
    }
    taps.Print("a tap with the paint pot bakes the oldest live step (the frame of the tap)");
    events->ToolClickEvent(pencil);
  }
  const Spread v = Of(viewing);
  std::printf("the magnifier while drawing: shown in %zu of %d frames; its view (%dx%d) recorded on its own: mean %.3f ms, "
              "p95 %.3f, max %.3f, %d triangles\n",
              viewing.size(), moves, magnifier ? magnifier->resolution : 0, magnifier ? magnifier->resolution : 0, v.mean,
              v.p95, v.max, viewTriangles);

  // Undo and redo at a child's pace (ten a second, faster than any child
  // taps), 100 steps back past the main and the spare bakes, then forward.
  History* h = gm->history();
  Frames(120);
  std::vector<double> undo, redo, undoFrames, redoFrames, between;
  int lowestShown = 1 << 30;
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < 100; ++i) {
      const auto t0 = Clock::now();
      pass == 0 ? h->UnDo() : h->Redo();
      (pass == 0 ? undo : redo).push_back(Ms(Clock::now() - t0) * 1000);
      const Run landing = Frames(1);
      (pass == 0 ? undoFrames : redoFrames).push_back(landing.cpu.max);
      const Run rest = Frames(5);
      between.push_back(rest.cpu.max);
      lowestShown = std::min(lowestShown, bake->shownLine());
    }
  }
  const Spread u = Of(undo), r = Of(redo), uf = Of(undoFrames), rf = Of(redoFrames), bt = Of(between);
  std::printf("undo: mean %.1f us, max %.1f us; redo: mean %.1f us, max %.1f us; the frame of an undo: mean %.2f ms, p95 %.2f, "
              "max %.2f; of a redo: mean %.2f ms, max %.2f; the frames between: p95 %.2f ms, max %.2f (100 undos at ten a "
              "second, shown bake as low as step %d, then 100 redos)\n",
              u.mean, u.max, r.mean, r.max, uf.mean, uf.p95, uf.max, rf.mean, rf.max, bt.p95, bt.max, lowestShown);

  std::printf("memory of %d strokes: %.1f MB held by their points and meshes; process RSS grew %.1f MB (strokes, bakes, "
              "the GL driver's buffers)\n", strokes,
              strokeBytes / 1048576.0, (rssAfter - rssBefore) / 1024.0);

  auto* saver = FindObjectOfType<SaveDrawing>();
  {
    const auto t0 = Clock::now();
    BoardPicture pic = SnapshotBoard(*gm, parts, parts->picture.get(), 2);
    const auto t1 = Clock::now();
    auto painted = RasterBoard(std::move(pic));
    const auto t2 = Clock::now();
    auto png = painted->EncodeToPNG();
    const auto t3 = Clock::now();
    std::printf("save, by step: snapshot %.0f ms (main thread), paint 1600 x 880 %.0f ms, PNG %.0f ms (%zu KB) (worker)\n",
                Ms(t1 - t0), Ms(t2 - t1), Ms(t3 - t2), png.size() / 1024);
  }
  {
    // The save control: the copy in the frame of the tap, the rest on a worker.
    std::vector<double> saving;
    const auto t0 = Clock::now();
    const double c0 = ThreadCpuMs();
    saver->Save();  // in the frame of the tap
    const double tap = ThreadCpuMs() - c0;
    while (saver->busy()) saving.push_back(Frames(1).cpu.max);
    if (!saving.empty()) saving.front() += tap;
    const Spread sv = Of(saving);
    std::printf("save control: done after %zu frames (%.0f ms) with the pointer moving; frames while saving: p50 %.1f ms, "
                "the longest %.1f ms (the frame of the tap: %.1f ms)\n",
                saving.size(), Ms(Clock::now() - t0), sv.p50, sv.max, saving.empty() ? 0.0 : saving.front());
  }

  World::Get().Reset();
  backend.reset();
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  return 0;
}
