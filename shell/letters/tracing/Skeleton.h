#pragma once
// Image steps behind the tracing paths: ink masks, connected ink blobs, thinning
// to a one-pixel skeleton, the skeleton as a graph of branches, and routes over
// that graph. Pixel coordinates throughout (x right, y down, pixel centres at
// integers); LetterPaths turns them into box coordinates.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace lumo::shell::tracing {

struct Bitmap {
  int width = 0, height = 0;
  std::vector<uint8_t> bits;  // 1 = ink, row 0 at the top

  Bitmap() = default;
  Bitmap(int w, int h) : width(w), height(h), bits(static_cast<std::size_t>(w) * h, 0) {}
  bool at(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && bits[y * width + x]; }
  void set(int x, int y, bool v) { bits[y * width + x] = v ? 1 : 0; }
};

// One 8-connected blob of ink.
struct Blob {
  std::vector<int> pixels;  // y * width + x, in raster order
  int minX = 0, minY = 0, maxX = 0, maxY = 0;
  Vec2 centroid;
  int area() const { return static_cast<int>(pixels.size()); }
  int boxWidth() const { return maxX - minX + 1; }
  int boxHeight() const { return maxY - minY + 1; }
  // Share of the bounding box that is ink: near 0.5..0.8 for a dot, low for a thin mark.
  float fill() const { return static_cast<float>(area()) / static_cast<float>(boxWidth() * boxHeight()); }
};

// Blobs of at least minArea pixels, largest first (ties: topmost, then leftmost).
std::vector<Blob> FindBlobs(const Bitmap& ink, int minArea);
// Splits a blob into k blobs by k-means on its pixels (two dots drawn touching).
std::vector<Blob> SplitBlob(const Blob& blob, int k, int width);
Bitmap BlobMask(const Blob& blob, int width, int height);

// Zhang-Suen thinning, then the staircase corners it leaves are removed, so
// every skeleton pixel on a branch has exactly two 8-neighbours.
Bitmap Thin(const Bitmap& ink);
// Typical stroke width: twice the median distance from a skeleton pixel to the background.
float StrokeWidth(const Bitmap& ink, const Bitmap& skeleton);

// The skeleton as a graph: nodes are branch ends and junctions, edges the
// pixel runs between them.
struct SkelGraph {
  struct Node {
    Vec2 pos;
    bool alive = true;
  };
  struct Edge {
    int a = -1, b = -1;
    std::vector<Vec2> path;  // from node a to node b, both node positions included
    float length = 0;
    bool alive = true;
  };
  std::vector<Node> nodes;
  std::vector<Edge> edges;

  int degree(int node) const;  // a loop counts twice
  std::vector<int> edgesAt(int node) const;
};

SkelGraph BuildGraph(const Bitmap& skeleton);
// Removes branches shorter than spurLength that end in the open (the shortest
// first), and loops shorter than loopLength, then joins the runs left behind.
void Prune(SkelGraph& g, float spurLength, float loopLength);

// A route over the skeleton, as the pixel polyline to trace.
struct Route {
  std::vector<Vec2> points;
  bool startsAtEnd = false, endsAtEnd = false;  // whether each end is a branch end (not a junction)
};

// A walk from `start` that passes every branch at least once with the least
// retracing: spurs are traced out and back, loops all the way round. At a
// junction it goes on along the smoothest branch that does not strand any
// other; `firstDir` breaks the tie where the walk begins on a junction.
// Headings are taken over `look` pixels of each branch.
Route CoverWalk(const SkelGraph& g, int start, Vec2 firstDir, float look);
// The shortest route over the skeleton through each via point in turn (each
// snapped to the nearest skeleton point). False, with nothing written, when a
// via point lies further than maxSnap from the skeleton.
bool RouteThrough(const SkelGraph& g, const std::vector<Vec2>& vias, float maxSnap, Route& out);

// Stretches each end that is a branch end along its direction, to `keepInside`
// pixels short of the edge of the ink (thinning stops about half a stroke short).
void ExtendEnds(Route& r, const Bitmap& ink, float keepInside, float lookBack);
// Moving average over `radius` pixels of arc length; the two ends stay put.
std::vector<Vec2> Smooth(const std::vector<Vec2>& pts, float radius);
float PolylineLength(const std::vector<Vec2>& pts);
// Points at equal arc-length steps, first and last included (count >= 1; 1 gives the start).
std::vector<Vec2> Resample(const std::vector<Vec2>& pts, int count);

}  // namespace lumo::shell::tracing
