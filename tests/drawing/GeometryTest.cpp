// The board's geometry on its own: smoothing a stroke point by point, the
// stroke's mesh (as painted into a saved picture), and the parts found in a
// line-art picture.
#include <cmath>
#include <set>

#include "drawing/board/StrokeGeometry.h"
#include "drawing/picture/PictureRegions.h"
#include "drawing/saving/BoardRaster.h"
#include "tests/drawing/DrawingTestSupport.h"

namespace lumo::drawing {
namespace {

// Three separate tests, none of which opens a board. The first feeds one SmoothPath a stroke that
// grows by a point at a time and compares its samples with those of a path given the whole stroke
// at once. The second turns a stroke into a mesh, rasterises it through Painted and judges the
// pixels by their distance from the stroke's straight segments. The third splits a line-art
// picture into parts and reads the masks and the ink layer around one outline.
TEST(StrokeGeometry, SmoothingPointByPointMatchesSmoothingTheWholeStroke) {
  struct Case {
    const char* what;
    std::vector<Vec2> points;
  };
  std::vector<Vec2> circle, zigzag;
  for (int i = 0; i < 40; ++i) circle.push_back({std::cos(i * 0.2f) * 2, std::sin(i * 0.2f) * 2});
  for (int i = 0; i < 30; ++i) zigzag.push_back({i * 0.1f, (i % 2) * 0.3f});
  const Case cases[] = {
      {"two points", {{0, 0}, {1, 0}}},
      {"a straight line", {{0, 0}, {0.5f, 0}, {1, 0}, {1.5f, 0}, {2, 0}}},
      {"a circle", circle},
      {"a zigzag", zigzag},
      {"a point met twice", {{0, 0}, {1, 1}, {1, 1}, {2, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SmoothPath grown, whole;
    std::vector<Vec2> so_far;
    for (const Vec2& p : c.points) {
      so_far.push_back(p);
      // Update is handed the whole list so far, not the new point alone, so this path passes
      // through all the shorter lengths, starting with a single point.
      grown.Update(so_far);
    }
    whole.Update(c.points);
    // Must stop the test on a mismatch, since the loop below indexes both sample lists by the
    // length of one.
    ASSERT_EQ(grown.samples().size(), whole.samples().size());
    for (std::size_t i = 0; i < whole.samples().size(); ++i) {
      EXPECT_NEAR(grown.samples()[i].x, whole.samples()[i].x, 1e-5f) << i;
      EXPECT_NEAR(grown.samples()[i].y, whole.samples()[i].y, 1e-5f) << i;
    }
    // The path runs through every point of the stroke, first and last included.
    EXPECT_EQ(whole.samples().front(), c.points.front());
    EXPECT_EQ(whole.samples().back(), c.points.back());
  }
}

// Paints one stroke alone on a 4 x 2 board (100 pixels a unit) and returns
// its coverage of each pixel: 1 stroke colour, 0 paper.
std::vector<float> Painted(const std::vector<Vec2>& points, float width, bool roundCaps = true) {
  StrokeStyle style;
  style.startWidth = style.endWidth = width;
  style.colors = Gradient::Between(Color::black(), Color::black());
  style.roundCaps = roundCaps;
  StrokeMesh mesh;
  BuildStrokeMesh(points, style, mesh);
  BoardPicture pic;
  pic.area = Rect(0, 0, 4, 2);
  pic.width = 400;
  pic.height = 200;
  RasterLayer L;
  L.kind = RasterLayer::Kind::Mesh;
  L.vertices = mesh.vertices;
  L.indices = mesh.indices;
  pic.layers.push_back(std::move(L));
  auto t = RasterBoard(std::move(pic));
  std::vector<float> out(400 * 200);
  // The stroke is black, so the red byte alone gives the coverage: 0 becomes 1, 255 becomes 0, and
  // a softened edge falls between.
  for (int i = 0; i < 400 * 200; ++i) out[i] = 1 - t->pixels()[i * 4] / 255.0f;
  return out;
}

TEST(StrokeGeometry, AStrokeCoversExactlyItsWidthAroundItsPathWithRoundEnds) {
  struct Case {
    const char* what;
    std::vector<Vec2> points;
    float width;
  };
  const Case cases[] = {
      {"a dot", {{2, 1}}, 0.4f},
      {"a straight stroke", {{0.5f, 1}, {3.5f, 1}}, 0.3f},
      {"sharp corners", {{0.5f, 0.5f}, {2, 1.5f}, {2.2f, 0.4f}, {3.5f, 1.4f}}, 0.25f},
      {"a hairpin", {{0.5f, 1}, {3, 1.05f}, {0.6f, 1.1f}}, 0.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<float> cover = Painted(c.points, c.width);
    int wrongInside = 0, wrongOutside = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 400; ++x) {
        // The pixel's centre in board units. Rows count down from the top while y goes up, hence
        // the 2 minus: column 99, row 99 is (0.995, 1.005).
        const Vec2 p{(x + 0.5f) / 100, 2 - (y + 0.5f) / 100};
        // Starting from the first point gives the dot a distance too, as it has no segment for the
        // loop to measure.
        float d = Vec2::Distance(p, c.points[0]);
        for (std::size_t i = 0; i + 1 < c.points.size(); ++i) d = std::min(d, DistanceToSegment(p, c.points[i], c.points[i + 1]));
        const float v = cover[y * 400 + x];
        // The margin of 0.012 is 1.2 pixels, so the softened rim is not judged. For the dot of
        // width 0.4, paint is required below 0.188 and forbidden above 0.212.
        if (d < c.width / 2 - 0.012f && v < 0.99f) ++wrongInside;
        if (d > c.width / 2 + 0.012f && v > 0.01f) ++wrongOutside;
      }
    EXPECT_EQ(wrongInside, 0) << "gaps in the stroke (a join or an end left open)";
    EXPECT_EQ(wrongOutside, 0) << "paint beyond the stroke's width";
  }
  // Square ends stop at the last point.
  const std::vector<float> square = Painted({{1, 1}, {3, 1}}, 0.3f, false);
  // Column 90 has its centre at x = 0.905. A round end of radius 0.15 at x = 1 would paint it, so
  // this tells the two kinds of end apart.
  EXPECT_LT(square[100 * 400 + 90], 0.01f) << "0.1 before the first point";
  EXPECT_GT(square[100 * 400 + 110], 0.99f);
}

TEST(PictureRegions, PartsAreTheAreasBetweenTheLinesAndReachUnderThem) {
  testing::LineArt art = testing::PictureOne();
  // A speck of paper inside the outline of box A (a gap in its antialiasing).
  for (int y = 101; y < 103; ++y) art.t->SetPixel(200, y, Color::white());
  const PictureRegions found = FindRegions(*art.t);
  ASSERT_EQ(found.regions.size(), 4u) << "paper, A, B and C; the speck is no part";
  const int paper = found.RegionAt(50, 400), a = found.RegionAt(200, 200), b = found.RegionAt(450, 220),
            c = found.RegionAt(550, 220);
  EXPECT_EQ(std::set<int>({paper, a, b, c}).size(), 4u);
  EXPECT_EQ(found.RegionAt(102, 200), -1) << "ink belongs to no part";
  // Box A is 200 pixels wide with an outline of 4 on either side, which leaves 192. The pixels
  // reached under the outline are not counted here.
  EXPECT_EQ(found.regions[a].pixels, 192 * 192);

  const PartMask& ma = *found.regions[a].mask;
  const auto at = [&](int region, int x, int y) {
    // A mask starts at its region's own corner, so picture coordinates are shifted by r.x and r.y
    // before the lookup.
    const auto& r = found.regions[region];
    return r.mask->At(x - r.x, y - r.y);
  };
  EXPECT_EQ(at(a, 200, 200), 255);
  EXPECT_EQ(at(a, 103, 200), 160) << "the part reaches under its outline";
  EXPECT_EQ(at(a, 101, 200), 0) << "but no further than two pixels";
  EXPECT_EQ(at(paper, 101, 200), 160) << "the paper reaches under it from outside";
  EXPECT_EQ(at(a, 98, 200), 0) << "and never into another part";
  // Wider than the 192 pixels of open paper, because the mask also holds the strip under the
  // outline.
  EXPECT_GT(ma.width, 192);

  // The ink layer: the outlines opaque, the paper clear.
  auto ink = InkOf(*art.t);
  EXPECT_EQ(ink->GetPixel(102, 200).a, 1.0f);
  EXPECT_EQ(ink->GetPixel(200, 200).a, 0.0f);
}

}  // namespace
}  // namespace lumo::drawing
