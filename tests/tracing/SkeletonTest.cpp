// The skeleton steps on drawn shapes whose right answer is known: a comb (a
// bar with teeth a writer goes up and down), a ring with a tail (the head of
// waw), a bar with a pen blob, and dots drawn touching.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "shell/letters/tracing/Skeleton.h"

using namespace lumo;
using namespace lumo::shell::tracing;

namespace {

void FillRect(Bitmap& b, int x0, int y0, int x1, int y1) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) b.set(x, y, true);
}

void FillRing(Bitmap& b, Vec2 c, float r0, float r1) {
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) {
      const float d = Vec2::Distance({static_cast<float>(x), static_cast<float>(y)}, c);
      if (d >= r0 && d <= r1) b.set(x, y, true);
    }
}

// Every skeleton pixel lies within `tol` of the route.
void ExpectCovers(const Bitmap& skel, const Route& r, float tol) {
  for (int y = 0; y < skel.height; ++y)
    for (int x = 0; x < skel.width; ++x) {
      if (!skel.at(x, y)) continue;
      float best = 1e9f;
      for (Vec2 p : r.points) best = std::min(best, Vec2::Distance(p, {static_cast<float>(x), static_cast<float>(y)}));
      EXPECT_LE(best, tol) << "skeleton pixel " << x << "," << y << " not on the route";
    }
}

int EndNearest(const SkelGraph& g, Vec2 p) {
  int best = -1;
  for (std::size_t i = 0; i < g.nodes.size(); ++i)
    if (g.nodes[i].alive && g.degree(static_cast<int>(i)) == 1 &&
        (best < 0 || Vec2::Distance(g.nodes[i].pos, p) < Vec2::Distance(g.nodes[best].pos, p)))
      best = static_cast<int>(i);
  return best;
}

}  // namespace

TEST(Skeleton, ThinningLeavesOnePixelLinesWithTwoNeighbours) {
  Bitmap b(120, 80);
  FillRect(b, 10, 50, 110, 57);  // the bar
  FillRect(b, 30, 15, 37, 57);   // two teeth
  FillRect(b, 70, 15, 77, 57);
  const Bitmap skel = Thin(b);
  int ends = 0, junctions = 0;
  for (int y = 0; y < skel.height; ++y)
    for (int x = 0; x < skel.width; ++x) {
      if (!skel.at(x, y)) continue;
      EXPECT_TRUE(b.at(x, y));
      int n = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) n += (dx || dy) && skel.at(x + dx, y + dy);
      // No 2x2 block survives: a line is one pixel wide.
      EXPECT_FALSE(skel.at(x + 1, y) && skel.at(x, y + 1) && skel.at(x + 1, y + 1));
      ends += n == 1;
      junctions += n >= 3;
    }
  EXPECT_EQ(ends, 4);  // two bar ends, two tooth tips
  EXPECT_GE(junctions, 2);
  EXPECT_NEAR(StrokeWidth(b, skel), 8.0f, 1.5f);
}

TEST(Skeleton, WalkGoesUpAndDownEachToothAndEndsAtTheFarEnd) {
  // Like sin: two teeth near the right, a long run to the left.
  Bitmap b(120, 80);
  FillRect(b, 5, 50, 115, 57);
  FillRect(b, 60, 20, 67, 57);
  FillRect(b, 90, 20, 97, 57);
  const Bitmap skel = Thin(b);
  SkelGraph g = BuildGraph(skel);
  Prune(g, 10, 16);
  const int start = EndNearest(g, {115, 53});
  ASSERT_GE(start, 0);
  const Route r = CoverWalk(g, start, {-1, 0}, 8);
  ASSERT_GE(r.points.size(), 2u);
  ExpectCovers(skel, r, 1.5f);
  EXPECT_GT(r.points.front().x, 105);
  EXPECT_LT(r.points.back().x, 15);  // the teeth are retraced, the long run is not
  EXPECT_TRUE(r.startsAtEnd);
  EXPECT_TRUE(r.endsAtEnd);
  // The bar once, each tooth up and down: no other retracing.
  float all = 0, teeth = 0;
  for (int y = 0; y < skel.height; ++y)
    for (int x = 0; x < skel.width; ++x) {
      all += skel.at(x, y);
      teeth += skel.at(x, y) && y < 50;
    }
  EXPECT_NEAR(PolylineLength(r.points), all + teeth, 0.06f * (all + teeth));
  // Right to left: the right tooth comes before the left one.
  std::size_t rightTooth = 0, leftTooth = 0;
  for (std::size_t i = 0; i < r.points.size(); ++i) {
    if (r.points[i].y < 30 && std::abs(r.points[i].x - 93.5f) < 3 && !rightTooth) rightTooth = i;
    if (r.points[i].y < 30 && std::abs(r.points[i].x - 63.5f) < 3 && !leftTooth) leftTooth = i;
  }
  EXPECT_GT(rightTooth, 0u);
  EXPECT_GT(leftTooth, rightTooth);
}

TEST(Skeleton, WalkGoesRoundARingAndARouteFollowsTheGuide) {
  Bitmap b(100, 120);
  FillRing(b, {50, 40}, 14, 22);  // head
  FillRect(b, 68, 40, 75, 110);   // tail down from its right side
  const Bitmap skel = Thin(b);
  SkelGraph g = BuildGraph(skel);
  Prune(g, 10, 16);
  const int tailEnd = EndNearest(g, {71, 110});
  ASSERT_GE(tailEnd, 0);
  const Route walk = CoverWalk(g, tailEnd, {0, -1}, 8);
  ExpectCovers(skel, walk, 1.5f);
  EXPECT_GT(walk.points.front().y, 95);

  // Clockwise on screen from the top of the ring, then down the tail: the
  // guide's points decide the way round.
  Route guided;
  ASSERT_TRUE(RouteThrough(g, {{50, 22}, {68, 40}, {50, 58}, {32, 40}, {50, 22}, {71, 110}}, 6, guided));
  ExpectCovers(skel, guided, 1.5f);
  EXPECT_TRUE(guided.endsAtEnd);
  EXPECT_FALSE(guided.startsAtEnd);
  // After the start the route heads right (clockwise on screen), not left.
  Vec2 early;
  for (Vec2 p : guided.points)
    if (Vec2::Distance(p, guided.points.front()) > 8) {
      early = p;
      break;
    }
  EXPECT_GT(early.x, guided.points.front().x);
  EXPECT_GT(guided.points.back().y, 100);
  // A guide point away from the ink is refused, not forced onto it.
  Route off;
  EXPECT_FALSE(RouteThrough(g, {{50, 22}, {5, 5}}, 6, off));
  EXPECT_TRUE(off.points.empty());
}

TEST(Skeleton, PruningDropsPenBlobsButKeepsStrokes) {
  Bitmap b(120, 60);
  FillRect(b, 10, 25, 110, 32);  // a stroke
  FillRect(b, 55, 18, 62, 25);   // a blob on it, hardly higher than the stroke is thick
  FillRect(b, 90, 5, 96, 25);    // a real branch
  SkelGraph g = BuildGraph(Thin(b));
  Prune(g, 10, 16);
  int ends = 0, edges = 0;
  for (std::size_t i = 0; i < g.nodes.size(); ++i) ends += g.nodes[i].alive && g.degree(static_cast<int>(i)) == 1;
  for (const SkelGraph::Edge& e : g.edges) edges += e.alive;
  EXPECT_EQ(ends, 3);   // both ends of the stroke and the branch's tip
  EXPECT_EQ(edges, 3);  // the stroke in two runs and the branch
}

TEST(Skeleton, TouchingDotsAreSplitApart) {
  Bitmap b(60, 30);
  FillRect(b, 5, 5, 16, 16);   // three dots in a row, each touching the next
  FillRect(b, 17, 8, 28, 19);
  FillRect(b, 29, 5, 40, 16);
  const std::vector<Blob> blobs = FindBlobs(b, 1);
  ASSERT_EQ(blobs.size(), 1u);
  std::vector<Blob> dots = SplitBlob(blobs[0], 3, b.width);
  ASSERT_EQ(dots.size(), 3u);
  std::sort(dots.begin(), dots.end(), [](const Blob& a, const Blob& c) { return a.centroid.x < c.centroid.x; });
  const float want[3] = {10.5f, 22.5f, 34.5f};
  int area = 0;
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(dots[i].centroid.x, want[i], 1.5f);
    EXPECT_NEAR(dots[i].area(), 144, 20);
    area += dots[i].area();
  }
  EXPECT_EQ(area, blobs[0].area());  // every pixel goes to exactly one dot
}
