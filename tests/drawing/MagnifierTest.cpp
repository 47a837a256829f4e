// The magnifier in the bubble while a stroke is drawn, as the software
// renderer draws the screen: the stroke under the pointer at the disc's
// centre, the paper, the picture's outline and a finished stroke (held in the
// bake only) where they lie around it, twice as large as on the board; and
// the bubble gone once the stroke ends.
#include "drawing/board/BoardBake.h"
#include "drawing/board/Magnifier.h"
#include "engine/platform/Platform.h"
#include "tests/drawing/DrawingTestSupport.h"

namespace lumo::drawing {
namespace {

using testing::DrawingTest;

class MagnifierTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    headless_ = HeadlessBackend::Create();
  }
  void TearDown() override {
    DrawingTest::TearDown();
    headless_.reset();
  }
  // The centre of the disc on the screen (reference pixels, y up).
  static Vec2 DiscCentre(MagnifierDisc* disc) {
    lumo::ui::UpdateLayout();
    Vec3 c[4];
    disc->rectTransform()->GetWorldCorners(c);
    return disc->canvas()->WorldToScreen((c[0] + c[2]) * 0.5f);
  }
  static Color At(const Texture2D& screen, Vec2 p) {
    return screen.GetPixel(static_cast<int>(p.x), 1079 - static_cast<int>(p.y));
  }
  std::unique_ptr<HeadlessBackend> headless_;
};

TEST_F(MagnifierTest, TheBubbleShowsTheBoardUnderThePointerTwiceAsLargeWhileAStrokeIsDrawn) {
  OpenBoard();
  auto* bake = FindObjectOfType<BoardBake>();
  ASSERT_NE(bake, nullptr);
  bake->keepLive = 1;  // every finished step goes into the bake
  Click("Pencil");
  Click("Blue");
  // A finished blue stroke down box A, at column 262 of the picture.
  Drag(OnPicture({262, 200}), OnPicture({262, 298}), 12);
  Ref<GameObject> blue(Strokes().back());
  Click("Red");
  // A red stroke along row 285 of box A, held at its end: the outline of the
  // box's bottom is 11 to 15 picture pixels below the pointer.
  const Vec2 end = OnPicture({250, 285});
  Press(OnPicture({150, 285}));
  for (int i = 1; i <= 10; ++i) MoveTo(Vec2::Lerp(OnPicture({150, 285}), end, i / 10.0f));
  for (int i = 0; i < 6; ++i) Frame();
  ASSERT_TRUE(blue->GetComponent<StrokeRenderer>()->forceRenderingOff) << "the blue stroke is not in the bake";
  ASSERT_TRUE(gm->CursorZoomOutput->activeInHierarchy());

  auto* disc = FindObjectOfType<MagnifierDisc>();
  ASSERT_NE(disc, nullptr);
  const Vec2 centre = DiscCentre(disc);
  Texture2D screen(1920, 1080);
  ASSERT_TRUE(headless_->RenderPixels(screen));
  // Offsets in the disc are twice those on the board (1.7 screen pixels a
  // picture pixel), under the bubble's light tint.
  struct Sample {
    const char* what;
    Vec2 offset;  // from the disc's centre, screen pixels
    bool (*expected)(Color);
  };
  const Sample samples[] = {
      {"the red stroke under the pointer", {0, 0}, [](Color c) { return c.r > 0.8f && c.g < 0.45f && c.b < 0.45f; }},
      {"the paper between the stroke and the outline (6.5 px below)", {0, -22}, [](Color c) {
         return c.r > 0.95f && c.g > 0.95f && c.b > 0.95f;  // not the lavender table around the paper
       }},
      {"the outline of the box (13 px below)", {0, -44}, [](Color c) { return c.r < 0.45f && c.g < 0.45f && c.b < 0.45f; }},
      {"the blue stroke in the bake (12 px to the right)", {41, 0}, [](Color c) {
         return c.b > 0.6f && c.r < 0.45f && c.b > c.g + 0.2f;
       }},
  };
  for (const Sample& s : samples) {
    const Color c = At(screen, centre + s.offset);
    EXPECT_TRUE(s.expected(c)) << s.what << ": " << c.r << ", " << c.g << ", " << c.b;
  }

  Release();
  EXPECT_FALSE(gm->CursorZoomOutput->activeInHierarchy());
  ASSERT_TRUE(headless_->RenderPixels(screen));
  const Color after = At(screen, centre);
  EXPECT_FALSE(samples[0].expected(after)) << "the bubble still shows the stroke after it ended";
}

}  // namespace
}  // namespace lumo::drawing
