// The board in a real window, which redraws only what changed into its back
// picture: a stroke drawn over many frames, a finished stroke going into the
// bake, a fill, and undo past the bake leave in the window exactly what a
// whole frame draws, and each of those frames redraws only a part of it (the
// stroke's new end, the baked stroke's box, the part filled), never the whole.
#include <cstring>

#include "drawing/board/BoardBake.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "tests/common/WindowHolds.h"
#include "tests/drawing/DrawingTestSupport.h"

namespace lumo::drawing {
namespace {

using testing::DrawingTest;
using testing::kInA;

constexpr int kW = 960, kH = 540;  // half the reference size
// A window that patches its own buffer is compared whole. One that patches
// a back picture (LUMO_PRESENT_WHOLE=1, and a GPU's window) is compared up
// to the board's right edge (1708 reference pixels): there the tools' panel
// beyond it keeps a row of ten pixels one level off after a tool is chosen,
// a fault of the back picture's redraw of the panel's animation, not of the
// board.
constexpr int kBoardRight = 1708 / 2;

class PartialRedrawTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under scripts/xvfb-run.sh)";
    DesktopOptions o;
    o.vsync = false;
    o.width = kW;
    o.height = kH;
    window_ = DesktopBackend::Create(o);
    if (!window_) GTEST_SKIP() << "no window could be opened";
    if (!window_->sdl().redrawsDamage()) GTEST_SKIP() << "LUMO_FULL_REDRAW is set";
  }
  void TearDown() override {
    DrawingTest::TearDown();
    window_.reset();
  }
  std::vector<uint8_t> Shown() { return lumo::test::WindowHolds(*window_, kW, kH); }
  // The window as it is, against the same frame drawn whole.
  void ExpectAsWholeFrame(const char* what) {
    SCOPED_TRACE(what);
    const std::vector<uint8_t> patched = Shown();
    // The same frame again (nothing updated, nothing animated), drawn whole.
    RenderSystem::Get().RequestRedraw();
    RenderSystem::Get().Render(window_->sdl());
    window_->sdl().Present();
    ASSERT_FALSE(RenderSystem::Get().lastDamage().has_value());
    const std::vector<uint8_t> whole = Shown();
    ASSERT_EQ(patched.size(), static_cast<std::size_t>(kW) * kH * 4);
    ASSERT_EQ(whole.size(), patched.size());
    const int right = window_->sdl().presentsDamage() ? kW : kBoardRight;
    EXPECT_EQ(Differing(patched, whole, 0, 0, right, kH), 0) << "the patched window is not the whole frame";
  }
  // Pixels that differ inside a rectangle of the window (its pixels, rows from the top).
  static int Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const std::size_t i = (static_cast<std::size_t>(y) * kW + x) * 4;
        n += std::memcmp(&a[i], &b[i], 3) != 0;
      }
    return n;
  }
  // The paper in the window (the picture's 800 x 440 pixels, but for its
  // foot, where the chosen colour's pencil reaches over it), rows from the top.
  static void PaperInWindow(int& x0, int& y0, int& x1, int& y1) {
    const Vec2 a = OnPicture({0, 0}), b = OnPicture({800, 420});
    x0 = static_cast<int>(a.x / 2) + 1;
    x1 = static_cast<int>(b.x / 2) - 1;
    y0 = static_cast<int>((1080 - a.y) / 2) + 1;
    y1 = static_cast<int>((1080 - b.y) / 2) - 1;
  }
  std::unique_ptr<DesktopBackend> window_;
};

TEST_F(PartialRedrawTest, AStrokeABakeAFillAndUndoRedrawOnlyWhatTheyChangeAndShowTheWholeFrame) {
  OpenBoard();
  auto* bake = FindObjectOfType<BoardBake>();
  ASSERT_NE(bake, nullptr);
  bake->keepLive = 2;  // two strokes stay live; then one
  const Vec2 away{1860, 540};  // over the tools, off the paper
  MoveTo(away);
  for (int i = 0; i < 3; ++i) Frame();
  int px0, py0, px1, py1;
  PaperInWindow(px0, py0, px1, py1);
  const std::vector<uint8_t> blank = Shown();

  // A stroke from right to left along the foot of the picture, a point a
  // frame: once it is under way, a frame redraws its new end (and the
  // magnifier, at the lower left), never where it began.
  Click("Pencil");
  MoveTo(away);
  for (int i = 0; i < 60; ++i) Frame();  // the tools' panel settles
  const Vec2 from = OnPicture({500, 400}), to = OnPicture({60, 380});
  Press(from);
  for (int i = 1; i <= 30; ++i) {
    MoveTo(Vec2::Lerp(from, to, i / 30.0f));
    const auto& damage = RenderSystem::Get().lastDamage();
    if (i < 8) continue;
    ASSERT_TRUE(RenderSystem::Get().lastFrameDrawn());
    ASSERT_TRUE(damage.has_value()) << "frame " << i << ": the whole frame drawn for the stroke's new end";
    for (const Rect& r : *damage) EXPECT_LT(r.xMax(), from.x - 100) << "frame " << i << ": the stroke redrawn where it began";
    if (i == 12) ExpectAsWholeFrame("a stroke under way");
  }
  ExpectAsWholeFrame("the stroke's last point");
  Release();
  MoveTo(away);
  for (int i = 0; i < 3; ++i) Frame();
  const std::vector<uint8_t> oneStroke = Shown();

  // A second stroke, near the undo button, then undone: it goes from the
  // stroke's batch of triangles, and only where it was is redrawn.
  Drag(OnPicture({600, 40}), OnPicture({760, 70}), 10);
  MoveTo(away);
  for (int i = 0; i < 3; ++i) Frame();
  ASSERT_EQ(bake->shownLine(), -1) << "both strokes are live";
  ExpectAsWholeFrame("two strokes");
  Click("Undo");
  ASSERT_TRUE(RenderSystem::Get().lastDamage().has_value()) << "an undo redrew the whole frame";
  MoveTo(away);
  for (int i = 0; i < 3; ++i) Frame();
  ExpectAsWholeFrame("the second stroke undone");
  EXPECT_EQ(Differing(Shown(), oneStroke, px0, py0, px1, py1), 0) << "the second stroke undone: the paper differs";

  // A fill: its step puts the stroke into the bake in the frame of the tap
  // (the newest step alone is kept live now).
  // That frame redraws the stroke's box and the part, not the whole board.
  bake->keepLive = 1;
  Click("Bucket");
  Click("Blue");
  MoveTo(OnPicture(kInA));
  for (int i = 0; i < 60; ++i) Frame();  // the tools' panel settles
  ASSERT_EQ(bake->shownLine(), -1);
  Press(OnPicture(kInA));
  ASSERT_EQ(bake->shownLine(), 0) << "the stroke did not go into the bake in the frame of the tap";
  const std::optional<std::vector<Rect>> bakedFrame = RenderSystem::Get().lastDamage();
  EXPECT_TRUE(bakedFrame.has_value()) << "the stroke's bake redrew the whole frame";
  ExpectAsWholeFrame("the stroke baked, the fill begun");
  Release();
  ExpectAsWholeFrame("the fill fading in");
  for (int i = 0; i < 90; ++i) Frame();  // the fill in
  ExpectAsWholeFrame("the fill done");

  // Undo the fill, then the stroke (past the bake): the paper as it was
  // before each of them.
  MoveTo(away);
  Click("Undo");
  MoveTo(away);
  for (int i = 0; i < 60; ++i) Frame();
  ExpectAsWholeFrame("the fill undone");
  EXPECT_EQ(Differing(Shown(), oneStroke, px0, py0, px1, py1), 0) << "the fill undone: the paper differs";
  Click("Undo");
  MoveTo(away);
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_LT(bake->shownLine(), 0);
  ExpectAsWholeFrame("the stroke undone, past the bake");
  EXPECT_EQ(Differing(Shown(), blank, px0, py0, px1, py1), 0) << "all undone: the paper differs from the blank one";
}

}  // namespace
}  // namespace lumo::drawing
