// The first frame drawn on the CPU (SoftwareFrame): the demo scene as SDL's
// software renderer draws it, the window's letterbox, clips, shared edges
// drawn once, picture edges without dark fringes, and render textures left
// to the GPU renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SoftwareFrame.h"
#include "tests/render/DemoScene.h"

using namespace lumo;

namespace {

struct Bgra {
  int b, g, r;
};

Bgra At(const std::vector<uint8_t>& px, int width, int x, int y) {
  const uint8_t* p = px.data() + (static_cast<std::size_t>(y) * width + x) * 4;
  return {p[0], p[1], p[2]};
}

// A quad of reference pixels (y up), its picture the right way up.
void Quad(DrawList& list, Texture2D* t, float x, float y, float w, float h, Color c) {
  list.AddQuad(t, Vertex::Make({x, y}, c, {0, 1}), Vertex::Make({x + w, y}, c, {1, 1}),
               Vertex::Make({x + w, y + h}, c, {1, 0}), Vertex::Make({x, y + h}, c, {0, 0}));
}

std::vector<uint8_t> Draw(SoftwareFrame& frame, int w, int h) {
  std::vector<uint8_t> px;
  EXPECT_TRUE(frame.Draw(px, w, h, 3));
  return px;
}

TEST(SoftwareFrame, DrawsTheDemoSceneAsTheSoftwareRendererDoes) {
  World::Get().Reset();
  auto headless = HeadlessBackend::Create();
  demo::BuildDemoScene();
  for (int i = 0; i < 3; ++i) World::Get().Frame(1.0f / 60);
  Texture2D reference(1920, 1080);
  ASSERT_TRUE(headless->RenderPixels(reference));
  SoftwareFrame frame;
  RenderSystem::Get().Render(frame);
  const std::vector<uint8_t> px = Draw(frame, 1920, 1080);
  ASSERT_EQ(px.size(), 1920u * 1080 * 4);
  // SDL's software renderer takes the nearest texel where this frame
  // filters (as the GL renderer does): they differ at the fine detail of
  // pictures and letters, a little.
  const demo::FrameDifference d = demo::Compare(px, reference, 24);
  EXPECT_LT(d.mean, 1.5) << "mean difference, in levels of 255";
  EXPECT_LT(d.farShare, 0.03) << "share of pixels far from the reference";
  headless.reset();
  World::Get().Reset();
}

TEST(SoftwareFrame, AWindowOfAnotherShapeHasBlackBandsAroundTheFrame) {
  SoftwareFrame frame;
  frame.Clear(Color(1, 0, 0));
  struct Case {
    int w, h;
    int bandX, bandY;  // a pixel in a band, or -1 for none
  } cases[] = {{1280, 720, -1, -1}, {1000, 1000, 500, 100}, {1000, 400, 60, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const std::vector<uint8_t> px = Draw(frame, c.w, c.h);
    const Bgra mid = At(px, c.w, c.w / 2, c.h / 2);
    EXPECT_EQ(mid.r, 255);
    EXPECT_EQ(mid.g, 0);
    if (c.bandX >= 0) EXPECT_EQ(At(px, c.w, c.bandX, c.bandY).r, 0) << "the band is black";
    EXPECT_EQ(px[3], 255) << "opaque";
  }
}

TEST(SoftwareFrame, TrianglesSharingAnEdgeDrawItOnceAndClipsCut) {
  // A half-transparent white quad over black, at the reference size: every
  // pixel it covers the same grey, the diagonal too, and none outside it.
  SoftwareFrame frame;
  frame.Clear(Color::black());
  DrawList list;
  Quad(list, nullptr, 100, 100, 300, 200, Color(1, 1, 1, 0.5f));
  list.SetClip(Rect(1000, 100, 50, 50));
  Quad(list, nullptr, 900, 0, 400, 400, Color(0, 1, 0, 1));
  frame.Submit(list);
  const std::vector<uint8_t> px = Draw(frame, 1920, 1080);
  int covered = 0, odd = 0;
  for (int y = 1080 - 300; y < 1080 - 100; ++y)
    for (int x = 100; x < 400; ++x) {
      ++covered;
      odd += At(px, 1920, x, y).r != At(px, 1920, 101, 1080 - 101).r;
    }
  EXPECT_EQ(odd, 0) << "of " << covered << " pixels";
  EXPECT_NEAR(At(px, 1920, 200, 1080 - 200).r, 128, 1);
  EXPECT_EQ(At(px, 1920, 99, 1080 - 200).r, 0);
  EXPECT_EQ(At(px, 1920, 400, 1080 - 200).r, 0);
  EXPECT_EQ(At(px, 1920, 200, 1080 - 301).r, 0);
  // The green quad shows only inside its clip.
  EXPECT_EQ(At(px, 1920, 1025, 1080 - 125).g, 255);
  EXPECT_EQ(At(px, 1920, 995, 1080 - 125).g, 0);
  EXPECT_EQ(At(px, 1920, 1055, 1080 - 125).g, 0);
  EXPECT_EQ(At(px, 1920, 1025, 1080 - 155).g, 0);
}

TEST(SoftwareFrame, APicturesClearEdgesBringNoDarkFringe) {
  // White, opaque in the middle, its clear border black: drawn four times
  // its size over red, the filter must not blend black in at the border.
  Texture2D picture(8, 8);
  std::vector<uint8_t>& p = picture.mutablePixels();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      uint8_t* q = p.data() + (y * 8 + x) * 4;
      const bool inside = x >= 2 && x < 6 && y >= 2 && y < 6;
      q[0] = q[1] = q[2] = inside ? 255 : 0;
      q[3] = inside ? 255 : 0;
    }
  SoftwareFrame frame;
  frame.Clear(Color(1, 0, 0));
  DrawList list;
  Quad(list, &picture, 500, 500, 32, 32, Color::white());
  frame.Submit(list);
  const std::vector<uint8_t> px = Draw(frame, 1920, 1080);
  int whiteish = 0;
  for (int y = 1080 - 540; y < 1080 - 490; ++y)
    for (int x = 490; x < 540; ++x) {
      const Bgra c = At(px, 1920, x, y);
      ASSERT_EQ(c.r, 255) << "at " << x << "," << y << ": red and white both have all the red";
      whiteish += c.g > 200;
    }
  EXPECT_GT(whiteish, 100) << "the picture's middle is there";
}

TEST(SoftwareFrame, AFrameThatShowsARenderTextureIsLeftToTheRenderer) {
  RenderTexture target(64, 64, Color::white());
  SoftwareFrame frame;
  frame.Clear(Color::black());
  DrawList list;
  Quad(list, &target, 0, 0, 64, 64, Color::white());
  frame.Submit(list);
  std::vector<uint8_t> px;
  EXPECT_FALSE(frame.Draw(px, 1280, 720, 2));
}

}  // namespace
