// The board's bake against the board drawn stroke by stroke: after every kind
// of step (strokes, stamps, fills over strokes, undo past the bakes, redo, a
// new stroke after undo, clearing, zooming in and panning), the screen the
// software renderer draws is the same with the bake as without it, and the
// bake holds what it should.
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "drawing/board/BoardBake.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "tests/drawing/DrawingTestSupport.h"

namespace lumo::drawing {
namespace {

using testing::DrawingTest;
using testing::kInA;
using testing::kInB;

// Through the offscreen software renderer (the driver's screenshots), and
// through a window's GPU renderer when there is a display.
class BakeTest : public DrawingTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    if (GetParam()) {
      if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under scripts/xvfb-run.sh)";
      DesktopOptions o;
      o.vsync = false;
      o.hidden = true;
      o.width = 1920;  // the bake at the reference size, as the screenshot
      o.height = 1080;
      window_ = DesktopBackend::Create(o);
      if (!window_) GTEST_SKIP() << "no window could be opened";
    } else {
      headless_ = HeadlessBackend::Create();
    }
  }
  void TearDown() override {
    DrawingTest::TearDown();
    headless_.reset();
    window_.reset();
  }
  bool Render(Texture2D& out) {
    if (headless_) return headless_->RenderPixels(out);
    const std::string path = ::testing::TempDir() + "/lumo-bake-test-" + std::to_string(getpid()) + ".png";
    // One file per process: ctest runs the other window tests beside this one.
    if (!window_->Screenshot(path)) return false;
    auto png = Texture2D::LoadFile(path);
    std::remove(path.c_str());
    if (!png) return false;
    out = *png;
    return true;
  }
  void Open() {
    OpenBoard();
    bake = FindObjectOfType<BoardBake>();
    ASSERT_NE(bake, nullptr);
    // Small windows, so that a few steps go through every bake.
    bake->keepLive = 2;
    bake->spareLag = 3;
  }
  // Frames until what is due is baked.
  void Settle(int frames = 12) {
    for (int i = 0; i < frames; ++i) Frame();
  }
  struct Difference {
    int pixels = 0, worst = 0;
    int outside = 0;  // of them, outside `allowed`
  };
  // The screen with the bake against the screen drawn without it.
  Difference Compare(std::optional<Rect> allowed = std::nullopt) {
    Texture2D baked(1920, 1080), direct(1920, 1080);
    EXPECT_TRUE(Render(baked));
    bake->baking = false;
    EXPECT_TRUE(Render(direct));
    bake->baking = true;
    Difference d;
    for (std::size_t i = 0; i < baked.pixels().size(); i += 4) {
      int worst = 0;
      for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(baked.pixels()[i + c] - direct.pixels()[i + c]));
      if (worst == 0) continue;
      ++d.pixels;
      d.worst = std::max(d.worst, worst);
      const float x = static_cast<float>((i / 4) % 1920), y = static_cast<float>(1079 - static_cast<int>((i / 4) / 1920));
      if (!allowed || x < allowed->x || x > allowed->xMax() || y < allowed->y || y > allowed->yMax()) ++d.outside;
    }
    return d;
  }
  // Where a stroke is on the screen (reference pixels, y up), a few pixels wider.
  Rect ScreenBoundsOf(GameObject* stroke) const {
    const Rect w = stroke->GetComponent<StrokeRenderer>()->bounds();
    const Vec2 a = gm->drawCamera->WorldToScreenPoint(Vec3(w.x, w.y, 0)).xy();
    const Vec2 b = gm->drawCamera->WorldToScreenPoint(Vec3(w.xMax(), w.yMax(), 0)).xy();
    return Rect(a.x - 4, a.y - 4, b.x - a.x + 8, b.y - a.y + 8);
  }
  void Stroke(Vec2 from, Vec2 to) { Drag(OnPicture(from), OnPicture(to), 12); }
  // The GPU gives the same pixels. The software renderer fills some pixels
  // along the edge of a patterned stroke (the magic brush's pictures) drawn
  // over the bake otherwise than over the board drawn piece by piece: with
  // one on the board, what differs must lie on it.
  void ExpectSame(const Difference& d, bool patternedLive = false) {
    if (!GetParam() && patternedLive) {
      EXPECT_EQ(d.outside, 0) << d.pixels << " differ, largest channel difference " << d.worst;
    } else {
      EXPECT_EQ(d.pixels, 0) << "largest channel difference " << d.worst;
    }
  }
  std::unique_ptr<HeadlessBackend> headless_;
  std::unique_ptr<DesktopBackend> window_;
  BoardBake* bake = nullptr;
};

// The frame's window is wider than the 800 x 440 paper: what shows beside
// the paper is paper, not strips of another colour.
TEST_P(BakeTest, TheFramesWindowIsPaperFromEdgeToEdge) {
  Open();
  Settle();
  Texture2D screen(1920, 1080);
  ASSERT_TRUE(Render(screen));
  // Across the middle row of the window, left of the picture to right of it
  // (the window runs from x 212 to 1708 inside its border; the paper from 280 to 1640).
  int other = 0;
  for (int x = 212; x <= 1706; x += 2) {
    const Color c = screen.GetPixel(x, 540);
    if (c.r < 0.9f || c.g < 0.9f || c.b < 0.9f) {
      // The picture's own outlines are inside the paper; beside it, nothing but paper.
      if (x < 275 || x > 1645) ++other;
    }
  }
  EXPECT_EQ(other, 0);
  const Color beside = screen.GetPixel(230, 300);
  EXPECT_GT(std::min({beside.r, beside.g, beside.b}), 0.95f) << "left of the paper";
}

TEST_P(BakeTest, TheBakedBoardLooksAsTheBoardDrawnStrokeByStroke) {
  Open();
  Click("Bucket");
  Click("Red");
  Tap(OnPicture(kInA));
  Click("Pencil");
  for (int i = 0; i < 4; ++i) Stroke({60.0f + 40 * i, 380}, {140.0f + 40 * i, 60});
  Click("Stamps");
  Tap(OnPicture({650, 380}));
  Click("Bucket");
  Click("Blue");
  Tap(OnPicture(kInA));  // over the strokes that cross it
  Tap(OnPicture(kInB));
  Click("Crayon");
  Stroke({380, 400}, {760, 60});
  Click("Brush");
  Stroke({100, 240}, {700, 300});
  Settle(90);  // the fills fade in, the crayon's streaks grow
  Ref<GameObject> brush(Strokes().back());

  const int steps = static_cast<int>(history()->pool.size());
  ASSERT_EQ(steps, 10);
  enum Spare { kNone, kReady, kEither };
  struct Case {
    const char* what;
    std::function<void()> act;
    int line;  // the bake shown afterwards (-2: set below)
    Spare spare = kEither;
  };
  const Case cases[] = {
      {"all steps: no spare bake while the child draws on", [] {}, steps - 1 - 2, kNone},
      {"an undo inside the live steps: the spare one is made", [&] { Click("Undo"); }, steps - 1 - 2, kReady},
      {"an undo past the main bake: the spare one", [&] { Click("Undo"); Click("Undo"); }, steps - 1 - 2 - 3},
      {"the fill over the strokes undone: the part under them again",
       [&] {
         Click("Undo");
         Click("Undo");
       },
       -2},  // set below: whatever is ready, the screen is the same
      {"redo", [&] { Click("Redo"); Click("Redo"); Click("Redo"); }, -2},
      {"a new stroke after undo drops the redo branch, and the spare bake",
       [&] {
         Click("Pencil");
         Stroke({700, 420}, {780, 380});
       },
       -2, kNone},
      {"clearing keeps the fills", [&] { Click("Trash"); Click("TrashYes"); }, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.act();
    Settle(60);
    if (c.line != -2) EXPECT_EQ(bake->shownLine(), c.line);
    if (history()->pointer >= bake->keepLive) {
      EXPECT_GE(bake->shownLine(), 0) << "a bake is shown once the frames caught up";
    } else {
      EXPECT_EQ(bake->shownLine(), -1) << "no more steps than are kept live: the paper and the parts alone baked";
    }
    if (c.spare == kNone) EXPECT_EQ(bake->spareLine(), -2);
    if (c.spare == kReady) EXPECT_GE(bake->spareLine(), 0);
    const bool brushShown = history()->pointer == steps - 1;
    ExpectSame(Compare(brushShown ? std::optional<Rect>(ScreenBoundsOf(brush.get())) : std::nullopt), brushShown);
  }
}

TEST_P(BakeTest, ABakeTheGpuCannotMakeLeavesTheBoardDrawnStrokeByStroke) {
  Open();
  Click("Pencil");
  for (int i = 0; i < 5; ++i) Stroke({80.0f + 100 * i, 400}, {160.0f + 100 * i, 40});
  Settle();
  ASSERT_GE(bake->shownLine(), 0);
  ASSERT_NE(bake->shownTexture(), nullptr);
  bake->shownTexture()->SetFailed();  // as a backend marks it when the GPU has no room
  Frame();
  EXPECT_EQ(bake->shownLine(), -2);
  EXPECT_TRUE(Log::Contains("drawn stroke by stroke"));
  for (GameObject* s : Strokes()) EXPECT_FALSE(s->GetComponent<StrokeRenderer>()->forceRenderingOff);
  ExpectSame(Compare());
}

TEST_P(BakeTest, ZoomedInTheCloseBakeShowsTheViewWhereItCameToRest) {
  Open();
  Click("Pencil");
  for (int i = 0; i < 6; ++i) Stroke({80.0f + 100 * i, 400}, {160.0f + 100 * i, 40});
  Settle();
  CameraZoom::currentOrthographicSize = 2.5f;
  Frame();
  EXPECT_FALSE(bake->showingClose()) << "the view is moving";
  Settle(120);
  EXPECT_TRUE(bake->showingClose());
  EXPECT_EQ(bake->shownLine(), 6 - 1 - 2);
  ExpectSame(Compare());
  // Panned with the hand, and a stroke drawn there.
  Click("Hand");
  Drag({900, 500}, {1200, 650});
  Settle(120);
  Click("Pencil");
  Drag({700, 400}, {1000, 600});
  Settle(120);
  EXPECT_TRUE(bake->showingClose());
  ExpectSame(Compare());
  // Back to the whole picture: the main bake, pixel for pixel.
  events->ResetZoom();
  Settle(240);
  EXPECT_FALSE(bake->showingClose());
  ExpectSame(Compare());
}

INSTANTIATE_TEST_SUITE_P(Renderers, BakeTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Window" : "Offscreen"; });

}  // namespace
}  // namespace lumo::drawing
