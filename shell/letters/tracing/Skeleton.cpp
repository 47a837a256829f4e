/*
 * Turns a black-and-white ink bitmap into ordered centre lines. FindBlobs and SplitBlob separate
 * the ink into pieces, Thin reduces ink to one-pixel lines, BuildGraph turns those into nodes
 * joined by edges, and Prune drops short spurs and loops. CoverWalk or RouteThrough then reads a
 * Route off the graph, and ExtendEnds, Resample and Smooth work on the resulting points. Pixels
 * travel as single indices, y * width + x, so an index only has meaning with the width it was made
 * with. Pruned nodes and edges stay in their vectors with alive set to false, which keeps every
 * stored index valid.
 */
#include "shell/letters/tracing/Skeleton.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>
#include <utility>

namespace lumo::shell::tracing {

namespace {

// The order runs clockwise with y growing downwards. Even indices are the four straight
// neighbours, odd ones the diagonals, and (k + 1) % 8 is the next pixel round the ring. Thin
// depends on this order in its transition count and its N, E, S, W tests.
constexpr int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};  // N, NE, E, SE, S, SW, W, NW
constexpr int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
constexpr float kInf = std::numeric_limits<float>::infinity();

// Counts the ink pixels among the eight around (x, y). For a border pixel this asks for
// coordinates one step outside the bitmap, so it relies on Bitmap::at to answer for those.
int Neighbours(const Bitmap& b, int x, int y) {
  int n = 0;
  for (int k = 0; k < 8; ++k) n += b.at(x + kDx[k], y + kDy[k]);
  return n;
}

// Whether the ink neighbours of (x, y) form one 8-connected group without it,
// so that removing the pixel keeps the skeleton's shape.
bool NeighboursStayConnected(const Bitmap& b, int x, int y) {
  std::array<int, 8> on{};
  int count = 0;
  for (int k = 0; k < 8; ++k) {
    on[k] = b.at(x + kDx[k], y + kDy[k]);
    count += on[k];
  }
  // A pixel with one neighbour is the tip of a line and one with none is a dot. Refusing both
  // keeps lines from being shortened and dots from vanishing.
  if (count < 2) return false;
  std::array<int, 8> group{};
  group.fill(-1);
  int groups = 0;
  for (int k = 0; k < 8; ++k) {
    if (!on[k] || group[k] >= 0) continue;
    ++groups;
    std::vector<int> stack{k};
    group[k] = groups;
    while (!stack.empty()) {
      const int i = stack.back();
      stack.pop_back();
      for (int j = 0; j < 8; ++j) {
        if (!on[j] || group[j] >= 0) continue;
        // Two neighbours touch when they differ by at most one on both axes. N (0,-1) and E (1,0)
        // differ by one and one, so they stay joined across the corner; N and S differ by two in
        // y, so the centre pixel is what joins them.
        if (std::abs(kDx[i] - kDx[j]) <= 1 && std::abs(kDy[i] - kDy[j]) <= 1) {
          group[j] = groups;
          stack.push_back(j);
        }
      }
    }
  }
  return groups == 1;
}

// Sorting puts the pixels in row order, whatever order the flood fill reached them in. The width
// must be the one the indices were built with, or the bounds and the centroid come out wrong.
Blob MakeBlob(std::vector<int> pixels, int width) {
  Blob b;
  std::sort(pixels.begin(), pixels.end());
  b.pixels = std::move(pixels);
  // The bounds start inside out so that the first pixel sets all four. An empty list leaves them
  // that way and leaves the centroid at its default.
  b.minX = b.minY = std::numeric_limits<int>::max();
  b.maxX = b.maxY = std::numeric_limits<int>::min();
  double sx = 0, sy = 0;
  for (int p : b.pixels) {
    const int x = p % width, y = p / width;
    b.minX = std::min(b.minX, x);
    b.maxX = std::max(b.maxX, x);
    b.minY = std::min(b.minY, y);
    b.maxY = std::max(b.maxY, y);
    sx += x;
    sy += y;
  }
  if (!b.pixels.empty())
    b.centroid = {static_cast<float>(sx / b.pixels.size()), static_cast<float>(sy / b.pixels.size())};
  return b;
}

// The point `dist` along the polyline from its start (clamped to its ends).
Vec2 PointAt(const std::vector<Vec2>& pts, float dist) {
  if (pts.empty()) return {};
  for (std::size_t i = 1; i < pts.size(); ++i) {
    const float seg = Vec2::Distance(pts[i - 1], pts[i]);
    // The seg > 0 test skips repeated points, which would otherwise divide by zero. For (0,0),
    // (3,0), (3,4) and a distance of 5, the first segment uses up 3 and the remaining 2 of 4 gives
    // t = 0.5, the point (3,2).
    if (dist <= seg && seg > 0) return Vec2::Lerp(pts[i - 1], pts[i], dist / seg);
    dist -= seg;
  }
  return pts.back();
}

}  // namespace

// Flood-fills each 8-connected group with an explicit stack, so a large area of ink cannot exhaust
// the call stack. Diagonal contact is enough to make two pixels one blob.
std::vector<Blob> FindBlobs(const Bitmap& ink, int minArea) {
  const int w = ink.width, h = ink.height;
  std::vector<uint8_t> seen(ink.bits.size(), 0);
  std::vector<Blob> blobs;
  std::vector<int> stack;
  for (int start = 0; start < w * h; ++start) {
    if (!ink.bits[start] || seen[start]) continue;
    std::vector<int> pixels;
    stack.assign(1, start);
    seen[start] = 1;
    while (!stack.empty()) {
      const int p = stack.back();
      stack.pop_back();
      pixels.push_back(p);
      const int x = p % w, y = p / w;
      for (int k = 0; k < 8; ++k) {
        const int nx = x + kDx[k], ny = y + kDy[k];
        if (!ink.at(nx, ny)) continue;
        const int q = ny * w + nx;
        if (seen[q]) continue;
        // Marked when pushed, not when popped, so a pixel reached from several neighbours enters
        // the stack and the blob once.
        seen[q] = 1;
        stack.push_back(q);
      }
    }
    if (static_cast<int>(pixels.size()) >= minArea) blobs.push_back(MakeBlob(std::move(pixels), w));
  }
  // Largest first, with ties settled by the top edge and then the left edge, so equal-sized dots
  // come out in a repeatable order.
  std::stable_sort(blobs.begin(), blobs.end(), [](const Blob& a, const Blob& b) {
    if (a.area() != b.area()) return a.area() > b.area();
    if (a.minY != b.minY) return a.minY < b.minY;
    return a.minX < b.minX;
  });
  return blobs;
}

// Divides one blob into up to k by k-means on its pixel positions, for instance when dots have run
// together. The parts come back in the order of their seeds, not by size as from FindBlobs.
std::vector<Blob> SplitBlob(const Blob& blob, int k, int width) {
  // With at least k pixels, every farthest-point seed falls on a pixel not chosen before. A
  // smaller blob could not supply k different seeds and is returned whole.
  if (k <= 1 || blob.area() < k) return {blob};
  std::vector<Vec2> pts;
  pts.reserve(blob.pixels.size());
  for (int p : blob.pixels) pts.push_back({static_cast<float>(p % width), static_cast<float>(p / width)});
  // Farthest-point seeds: deterministic, and well spread for dots in a row or a triangle.
  std::vector<Vec2> centres;
  auto farthest = [&](auto distTo) {
    std::size_t best = 0;
    float bestD = -1;
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const float d = distTo(pts[i]);
      // The strict comparison keeps the earliest pixel on a tie, and starting from -1 lets the
      // first pixel win even at distance zero.
      if (d > bestD) bestD = d, best = i;
    }
    return pts[best];
  };
  // The first seed is the pixel farthest from the centroid, so it lies at an extremity. Each later
  // one is the pixel whose nearest existing seed is farthest away.
  centres.push_back(farthest([&](Vec2 p) { return Vec2::Distance(p, blob.centroid); }));
  while (static_cast<int>(centres.size()) < k)
    centres.push_back(farthest([&](Vec2 p) {
      float d = kInf;
      for (Vec2 c : centres) d = std::min(d, Vec2::Distance(p, c));
      return d;
    }));
  std::vector<int> label(pts.size(), 0);
  // Each round labels every pixel with its nearest centre, then moves each centre to the mean of
  // its pixels. The cap bounds the work if the labels keep changing.
  for (int iter = 0; iter < 30; ++iter) {
    bool moved = false;
    for (std::size_t i = 0; i < pts.size(); ++i) {
      int best = 0;
      for (int c = 1; c < k; ++c)
        if ((pts[i] - centres[c]).sqrMagnitude() < (pts[i] - centres[best]).sqrMagnitude()) best = c;
      if (label[i] != best) moved = true;
      label[i] = best;
    }
    std::vector<Vec2> sum(k);
    std::vector<int> n(k, 0);
    for (std::size_t i = 0; i < pts.size(); ++i) sum[label[i]] += pts[i], ++n[label[i]];
    // A centre that attracted no pixels keeps its place, which also avoids dividing by zero.
    for (int c = 0; c < k; ++c)
      if (n[c]) centres[c] = sum[c] / static_cast<float>(n[c]);
    if (!moved && iter > 0) break;
  }
  std::vector<Blob> out;
  for (int c = 0; c < k; ++c) {
    std::vector<int> pixels;
    for (std::size_t i = 0; i < pts.size(); ++i)
      if (label[i] == c) pixels.push_back(blob.pixels[i]);
    // Empty groups are left out, so the caller may get fewer than k blobs.
    if (!pixels.empty()) out.push_back(MakeBlob(std::move(pixels), width));
  }
  return out;
}

// Gives the blob a bitmap of its own. The size must be that of the bitmap the blob was found in,
// because its pixel indices are written straight into the bits.
Bitmap BlobMask(const Blob& blob, int width, int height) {
  Bitmap m(width, height);
  for (int p : blob.pixels) m.bits[p] = 1;
  return m;
}

// Peels the ink from its outside until only lines remain, by the two-pass Zhang-Suen method, then
// clears the corner pixels that method leaves. BuildGraph needs both steps, since it takes a pixel
// with exactly two neighbours for the inside of a line.
Bitmap Thin(const Bitmap& ink) {
  Bitmap b = ink;
  const int w = b.width, h = b.height;
  // Only the ink's bounding box can change.
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (b.at(x, y)) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  // Pixels are collected here and cleared after the scan, so that every decision within a pass
  // sees the same image. Clearing them at once would make the result depend on scan order and
  // could eat a line away from one side.
  std::vector<int> remove;
  // A blank bitmap leaves x1 at -1, so neither this loop nor the corner scan below does anything.
  for (bool changed = x1 >= 0; changed;) {
    changed = false;
    // Pass 0 peels mainly the south and east sides, pass 1 the north and west. In a bar two rows
    // thick, pass 0 clears the lower row, which has no ink to the south, but keeps the upper row,
    // which has ink to the E, S and W. One pass for all sides would clear both rows.
    for (int pass = 0; pass < 2; ++pass) {
      remove.clear();
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
          if (!b.at(x, y)) continue;
          int p[8];
          for (int k = 0; k < 8; ++k) p[k] = b.at(x + kDx[k], y + kDy[k]);
          const int n = p[0] + p[1] + p[2] + p[3] + p[4] + p[5] + p[6] + p[7];
          // Fewer than two neighbours means a tip or a dot, which must stay. More than six means
          // the pixel is still too deep in the ink to be on the edge.
          if (n < 2 || n > 6) continue;
          int transitions = 0;
          // Counts the changes from background to ink round the ring. One change means the
          // neighbours form a single run, so the pixel is not a link. With ink only at N and S
          // there are two changes, and removing the pixel would cut the line.
          for (int k = 0; k < 8; ++k) transitions += (!p[k] && p[(k + 1) % 8]);
          if (transitions != 1) continue;
          // p[0]=N p[2]=E p[4]=S p[6]=W
          if (pass == 0 && ((p[0] && p[2] && p[4]) || (p[2] && p[4] && p[6]))) continue;
          if (pass == 1 && ((p[0] && p[2] && p[6]) || (p[0] && p[4] && p[6]))) continue;
          remove.push_back(y * w + x);
        }
      for (int i : remove) b.bits[i] = 0;
      changed = changed || !remove.empty();
    }
  }
  // Zhang-Suen leaves 4-connected stair steps (a pixel with ink both above and
  // beside it); without them every branch pixel has exactly two neighbours.
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      if (!b.at(x, y)) continue;
      const bool n = b.at(x, y - 1), e = b.at(x + 1, y), s = b.at(x, y + 1), wv = b.at(x - 1, y);
      if (!((n && e) || (e && s) || (s && wv) || (wv && n))) continue;
      // Cleared at once, unlike in the passes above, so that later pixels are tested against what
      // is left. A corner with ink at N and E goes, as those two touch diagonally. Add ink at SW
      // and it stays, because SW touches neither.
      if (NeighboursStayConnected(b, x, y)) b.set(x, y, false);
    }
  return b;
}

// Estimates the pen width as the median, over the skeleton, of the distance to the nearest
// background. Both bitmaps must have the same size, since one index is used for both.
float StrokeWidth(const Bitmap& ink, const Bitmap& skeleton) {
  // Chamfer (3-4) distance to the nearest background pixel.
  const int w = ink.width, h = ink.height;
  std::vector<int> d(ink.bits.size());
  // Stands for "not reached yet" and is small enough that adding a step of 3 or 4 cannot overflow
  // an int.
  const int big = 1 << 28;
  for (int i = 0; i < w * h; ++i) d[i] = ink.bits[i] ? big : 0;
  // Everything outside the bitmap counts as background, so ink that runs up to the border still
  // gets a finite distance.
  auto get = [&](int x, int y) { return (x < 0 || y < 0 || x >= w || y >= h) ? 0 : d[y * w + x]; };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int& v = d[y * w + x];
      if (!v) continue;
      // The scan down takes distances from the left and from the row above, which are already
      // worked out. The scan up adds the other half of the neighbours. A straight step costs 3 and
      // a diagonal 4, close to 1 : 1.41 without floating point.
      v = std::min({v, get(x - 1, y) + 3, get(x, y - 1) + 3, get(x - 1, y - 1) + 4, get(x + 1, y - 1) + 4});
    }
  for (int y = h - 1; y >= 0; --y)
    for (int x = w - 1; x >= 0; --x) {
      int& v = d[y * w + x];
      if (!v) continue;
      v = std::min({v, get(x + 1, y) + 3, get(x, y + 1) + 3, get(x + 1, y + 1) + 4, get(x - 1, y + 1) + 4});
    }
  std::vector<float> at;
  for (int i = 0; i < w * h; ++i)
    if (skeleton.bits[i]) at.push_back(static_cast<float>(d[i]) / 3.0f);
  if (at.empty()) return 1;
  // The median is little affected by wide junctions and narrow tips. In a bar five rows thick the
  // centre row lies three steps from the background, so its distance is 9, or 3 pixels, and 2 * 3
  // - 1 gives the width 5.
  std::nth_element(at.begin(), at.begin() + at.size() / 2, at.end());
  // The chamfer distance of the centre pixel runs about half a pixel long.
  return std::max(1.0f, 2.0f * at[at.size() / 2] - 1.0f);
}

// --- graph ---------------------------------------------------------------------------------------

int SkelGraph::degree(int node) const {
  // A loop edge counts twice, once for each of its ends. The odd-and-even reasoning in CoverWalk
  // depends on this.
  int d = 0;
  for (const Edge& e : edges) {
    if (!e.alive) continue;
    d += (e.a == node) + (e.b == node);
  }
  return d;
}

// Unlike degree, this lists a loop edge once, so the two disagree exactly where a loop is
// attached.
std::vector<int> SkelGraph::edgesAt(int node) const {
  std::vector<int> out;
  for (std::size_t i = 0; i < edges.size(); ++i)
    if (edges[i].alive && (edges[i].a == node || edges[i].b == node)) out.push_back(static_cast<int>(i));
  return out;
}

// Makes nodes from every skeleton pixel that does not have exactly two neighbours, then walks the
// runs between them into edges. Each edge's path starts at the position of node a and ends at that
// of node b, which the later functions rely on when they reverse or join paths.
SkelGraph BuildGraph(const Bitmap& skel) {
  const int w = skel.width, h = skel.height;
  SkelGraph g;
  std::vector<int> nodeOf(skel.bits.size(), -1);
  std::vector<int> deg(skel.bits.size(), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (skel.at(x, y)) deg[y * w + x] = Neighbours(skel, x, y);
  auto pos = [w](int p) { return Vec2{static_cast<float>(p % w), static_cast<float>(p / w)}; };

  // Nodes: ends and lone pixels on their own, touching junction pixels merged.
  for (int p = 0; p < w * h; ++p) {
    if (!skel.bits[p] || deg[p] == 2 || nodeOf[p] >= 0) continue;
    const int id = static_cast<int>(g.nodes.size());
    std::vector<int> cluster{p};
    nodeOf[p] = id;
    if (deg[p] >= 3) {
      // The cluster grows while it is being read, so the loop goes by index; a push_back could
      // invalidate iterators.
      for (std::size_t i = 0; i < cluster.size(); ++i) {
        const int x = cluster[i] % w, y = cluster[i] / w;
        for (int k = 0; k < 8; ++k) {
          const int nx = x + kDx[k], ny = y + kDy[k];
          if (!skel.at(nx, ny)) continue;
          const int q = ny * w + nx;
          if (deg[q] >= 3 && nodeOf[q] < 0) {
            nodeOf[q] = id;
            cluster.push_back(q);
          }
        }
      }
    }
    Vec2 c;
    for (int q : cluster) c += pos(q);
    // A junction sits at the mean of its pixels, so its position can fall between pixels.
    g.nodes.push_back({c / static_cast<float>(cluster.size())});
  }

  std::vector<uint8_t> visited(skel.bits.size(), 0);
  auto addEdge = [&](int a, int b, std::vector<Vec2> path) {
    SkelGraph::Edge e;
    e.a = a;
    e.b = b;
    e.path = std::move(path);
    e.length = PolylineLength(e.path);
    g.edges.push_back(std::move(e));
  };
  // Walks a run of two-neighbour pixels from `first` (next to a pixel of node
  // `from`, `prev`) until it meets a node; returns that node.
  auto walk = [&](int from, int prev, int first, std::vector<Vec2>& path) {
    int cur = first;
    for (;;) {
      visited[cur] = 1;
      path.push_back(pos(cur));
      const int x = cur % w, y = cur / w;
      int next = -1;
      for (int k = 0; k < 8; ++k) {
        const int nx = x + kDx[k], ny = y + kDy[k];
        if (!skel.at(nx, ny)) continue;
        const int q = ny * w + nx;
        if (q == prev) continue;
        // A node pixel next to the run ends the walk at once, ahead of any plain pixel. Leaving
        // out prev stops the walk from turning straight back, yet it may still return to its own
        // node through another pixel and so form a loop edge.
        if (nodeOf[q] >= 0) {
          next = q;
          break;
        }
        if (nodeOf[q] < 0 && !visited[q]) next = q;
      }
      if (next < 0) return -1;
      if (nodeOf[next] >= 0) return nodeOf[next];
      prev = cur;
      cur = next;
    }
  };

  // Pairs of nodes whose pixels touch with no run between them, such as a tip right beside a
  // junction. The scan meets each pair from both sides, so the lower id goes first and the pair is
  // recorded once.
  std::vector<std::pair<int, int>> direct;
  for (int p = 0; p < w * h; ++p) {
    const int n = skel.bits[p] ? nodeOf[p] : -1;
    if (n < 0) continue;
    const int x = p % w, y = p / w;
    for (int k = 0; k < 8; ++k) {
      const int nx = x + kDx[k], ny = y + kDy[k];
      if (!skel.at(nx, ny)) continue;
      const int q = ny * w + nx;
      const int m = nodeOf[q];
      if (m == n) continue;
      if (m >= 0) {
        const auto key = std::minmax(n, m);
        if (std::find(direct.begin(), direct.end(), std::pair{key.first, key.second}) != direct.end()) continue;
        direct.emplace_back(key.first, key.second);
        addEdge(n, m, {g.nodes[n].pos, g.nodes[m].pos});
        continue;
      }
      // A run is found from both of its ends. The first walk marks its pixels, which keeps the
      // second from adding the same edge again.
      if (visited[q]) continue;
      std::vector<Vec2> path{g.nodes[n].pos};
      const int end = walk(n, p, q, path);
      if (end < 0) continue;  // a run that lost its way: cannot happen on a clean skeleton
      path.push_back(g.nodes[end].pos);
      addEdge(n, end, std::move(path));
    }
  }
  // Closed rings with no end or junction: the first pixel becomes a node.
  for (int p = 0; p < w * h; ++p) {
    if (!skel.bits[p] || visited[p] || nodeOf[p] >= 0) continue;
    const int id = static_cast<int>(g.nodes.size());
    g.nodes.push_back({pos(p)});
    // Set before the walk, because walk stops at a pixel that belongs to a node. That is how the
    // ring closes on its own start.
    nodeOf[p] = id;
    visited[p] = 1;
    const int x = p % w, y = p / w;
    for (int k = 0; k < 8; ++k) {
      const int nx = x + kDx[k], ny = y + kDy[k];
      if (!skel.at(nx, ny) || visited[ny * w + nx]) continue;
      std::vector<Vec2> path{pos(p)};
      if (walk(id, p, ny * w + nx, path) == id) {
        path.push_back(pos(p));
        addEdge(id, id, std::move(path));
      }
      // One direction is enough: the walk goes all the way round and marks the ring's pixels.
      break;
    }
  }
  return g;
}

// Cuts one edge at a time, the shortest first, and rejoins what is left before judging again. With
// branches of 3, 4 and 20 at a junction and a spurLength of 5, the 3 goes, the 4 and 20 become one
// edge of 24, and nothing more is cut. Cutting all short branches together would have taken the 4
// as well.
void Prune(SkelGraph& g, float spurLength, float loopLength) {
  auto join = [&g]() {
    for (std::size_t n = 0; n < g.nodes.size(); ++n) {
      if (!g.nodes[n].alive) continue;
      const std::vector<int> at = g.edgesAt(static_cast<int>(n));
      // Both counts are needed. A lone ring has degree 2 but a single edge, and a loop with one
      // branch has two edges but degree 3; neither may be joined.
      if (at.size() != 2 || g.degree(static_cast<int>(n)) != 2) continue;
      // Copies, not references, because the push_back below may move the edges. They are turned so
      // that e1 ends at this node and e2 begins there, with a and b swapped to match each reversed
      // path.
      SkelGraph::Edge e1 = g.edges[at[0]], e2 = g.edges[at[1]];
      if (e1.b != static_cast<int>(n)) {
        std::reverse(e1.path.begin(), e1.path.end());
        std::swap(e1.a, e1.b);
      }
      if (e2.a != static_cast<int>(n)) {
        std::reverse(e2.path.begin(), e2.path.end());
        std::swap(e2.a, e2.b);
      }
      g.edges[at[0]].alive = g.edges[at[1]].alive = false;
      g.nodes[n].alive = false;
      SkelGraph::Edge joined;
      joined.a = e1.a;
      joined.b = e2.b;
      joined.path = e1.path;
      // Skips the first point of e2, which is the shared node and already ends e1.
      joined.path.insert(joined.path.end(), e2.path.begin() + 1, e2.path.end());
      joined.length = e1.length + e2.length;
      g.edges.push_back(std::move(joined));
    }
  };
  for (;;) {
    int worst = -1;
    for (std::size_t i = 0; i < g.edges.size(); ++i) {
      const SkelGraph::Edge& e = g.edges[i];
      if (!e.alive) continue;
      bool prunable = false;
      if (e.a == e.b) {
        // A loop goes only while something else is attached to its node, so a small ring standing
        // alone survives.
        prunable = e.length < loopLength && g.edgesAt(e.a).size() > 1;
      } else {
        const int da = g.degree(e.a), db = g.degree(e.b);
        // A spur has one free end and one end in a junction. A short stroke with two free ends
        // does not qualify and is kept.
        prunable = e.length < spurLength && ((da == 1 && db >= 3) || (db == 1 && da >= 3));
      }
      if (prunable && (worst < 0 || e.length < g.edges[worst].length)) worst = static_cast<int>(i);
    }
    if (worst < 0) break;
    SkelGraph::Edge& e = g.edges[worst];
    e.alive = false;
    if (e.a != e.b) {
      if (g.degree(e.a) == 0) g.nodes[e.a].alive = false;
      if (g.degree(e.b) == 0) g.nodes[e.b].alive = false;
    }
    join();
  }
  // Needed when nothing was cut, since the graph may already contain nodes with just two edges.
  join();
}

// --- routes --------------------------------------------------------------------------------------

namespace {

// Shortest distances over live edges from one node, with the edge each node was reached by.
void NodeDijkstra(const SkelGraph& g, int from, std::vector<float>& dist, std::vector<int>& via) {
  dist.assign(g.nodes.size(), kInf);
  via.assign(g.nodes.size(), -1);
  using Item = std::pair<float, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> q;
  dist[from] = 0;
  q.push({0, from});
  while (!q.empty()) {
    auto [d, u] = q.top();
    q.pop();
    // Better distances are pushed as new entries and the old ones stay in the queue, so outdated
    // entries are dropped here.
    if (d > dist[u]) continue;
    for (std::size_t i = 0; i < g.edges.size(); ++i) {
      const SkelGraph::Edge& e = g.edges[i];
      if (!e.alive || (e.a != u && e.b != u) || e.a == e.b) continue;
      const int v = e.a == u ? e.b : e.a;
      if (d + e.length < dist[v]) {
        dist[v] = d + e.length;
        via[v] = static_cast<int>(i);
        q.push({dist[v], v});
      }
    }
  }
}

// Gives the direction of travel on leaving the start, or on arriving at the end, so both point
// forwards along the path. The look distance is limited to half the length, which keeps the far
// half of a short path out of it. The list must not be empty.
Vec2 Heading(const std::vector<Vec2>& pts, float look, bool fromStart) {
  const float len = PolylineLength(pts);
  const float l = std::min(look, len * 0.5f);
  if (fromStart) return (PointAt(pts, l) - pts.front()).normalized();
  return (pts.back() - PointAt(pts, len - l)).normalized();
}

}  // namespace

// Finds a walk that draws every edge connected to the start at least once and retraces as little
// as it can. A walk that uses each edge once exists only if no node but its start and end has an
// odd degree, so the other odd nodes are paired and the paths between them doubled. The walk then
// prefers the straightest way on.
Route CoverWalk(const SkelGraph& g, int start, Vec2 firstDir, float look) {
  Route r;
  if (start < 0 || start >= static_cast<int>(g.nodes.size())) return r;
  if (g.degree(start) == 0) {
    // A node without edges is a dot, and its route is that one point.
    r.points = {g.nodes[start].pos};
    return r;
  }
  const int n = static_cast<int>(g.nodes.size());
  // Which branch ends must be joined up by retraced runs: the odd nodes, with
  // the walk's own start and end left odd.
  std::vector<int> odd;
  for (int i = 0; i < n; ++i)
    if (g.nodes[i].alive && g.degree(i) % 2 == 1) odd.push_back(i);
  std::vector<std::vector<float>> dist(n);
  std::vector<std::vector<int>> via(n);
  for (int i = 0; i < n; ++i)
    if (g.nodes[i].alive) NodeDijkstra(g, i, dist[i], via[i]);

  // Least-cost pairing of the given nodes: exhaustive for the few a letter
  // has, nearest-first beyond that (a ragged skeleton must not stall the app).
  std::function<float(std::vector<int>&, std::vector<std::pair<int, int>>&)> match =
      [&](std::vector<int>& rest, std::vector<std::pair<int, int>>& pairs) -> float {
    if (rest.empty()) return 0;
    const int a = rest[0];
    float best = kInf;
    std::vector<std::pair<int, int>> bestPairs;
    // Zero means that all partners are tried; it cannot be a real choice, because index 0 is the
    // node being paired. Ten nodes have 9 * 7 * 5 * 3 = 945 pairings and twelve already 10395.
    // Once nearest-first has brought the list down to ten, the full search takes over.
    std::size_t nearest = 0;
    if (rest.size() > 10) {
      for (std::size_t j = 1; j < rest.size(); ++j)
        if (!nearest || dist[a][rest[j]] < dist[a][rest[nearest]]) nearest = j;
    }
    for (std::size_t j = 1; j < rest.size(); ++j) {
      if (nearest && j != nearest) continue;
      const int b = rest[j];
      if (dist[a][b] == kInf) continue;
      std::vector<int> sub;
      for (std::size_t k = 1; k < rest.size(); ++k)
        if (k != j) sub.push_back(rest[k]);
      std::vector<std::pair<int, int>> subPairs;
      const float c = dist[a][b] + match(sub, subPairs);
      if (c < best) {
        best = c;
        subPairs.emplace_back(a, b);
        bestPairs = std::move(subPairs);
      }
    }
    pairs = std::move(bestPairs);
    return best;
  };

  float bestCost = kInf;
  std::vector<std::pair<int, int>> bestPairs;
  // Tries every node the start can reach as the end of the walk and keeps the cheapest.
  for (int t = 0; t < n; ++t) {
    if (!g.nodes[t].alive || g.degree(t) == 0 || dist[start][t] == kInf) continue;
    std::vector<int> set = odd;  // start and end toggled out (both in when start == end)
    // In a T with tips A, B, C and junction J, all four are odd. Starting at A and ending at C
    // leaves B and J, so the only cost is going back over branch B.
    for (int v : {start, t}) {
      auto it = std::find(set.begin(), set.end(), v);
      if (it != set.end())
        set.erase(it);
      else
        set.push_back(v);
    }
    std::sort(set.begin(), set.end());
    std::vector<std::pair<int, int>> pairs;
    // A walk that ends on a branch end reads better than one that stops in a junction.
    const float cost = match(set, pairs) + (g.degree(t) == 1 ? 0.0f : 0.5f);
    if (cost < bestCost) {
      bestCost = cost;
      bestPairs = std::move(pairs);
    }
  }

  // The walk's multigraph: every live edge once, plus the retraced runs.
  std::vector<int> multi;
  for (std::size_t i = 0; i < g.edges.size(); ++i)
    if (g.edges[i].alive) multi.push_back(static_cast<int>(i));
  for (auto [a, b] : bestPairs)
    for (int v = b; v != a && via[a][v] >= 0;) {
      // via[a] holds the edge by which each node was reached from a, so stepping back from b
      // collects the shortest path edge by edge. Each of these edges is then in the list one more
      // time.
      const int e = via[a][v];
      multi.push_back(e);
      v = g.edges[e].a == v ? g.edges[e].b : g.edges[e].a;
    }
  // Goes by position in multi, not by edge index, so the copies of a retraced edge are used up
  // separately.
  std::vector<uint8_t> used(multi.size(), 0);

  auto reach = [&](int from) {
    std::vector<uint8_t> seen(n, 0);
    std::vector<int> stack{from};
    seen[from] = 1;
    int count = 1;
    while (!stack.empty()) {
      const int u = stack.back();
      stack.pop_back();
      for (std::size_t i = 0; i < multi.size(); ++i) {
        if (used[i]) continue;
        const SkelGraph::Edge& e = g.edges[multi[i]];
        if (e.a != u && e.b != u) continue;
        const int v = e.a == u ? e.b : e.a;
        if (!seen[v]) {
          seen[v] = 1;
          ++count;
          stack.push_back(v);
        }
      }
    }
    return count;
  };

  int cur = start;
  Vec2 heading = firstDir;
  r.points.push_back(g.nodes[start].pos);
  for (;;) {
    struct Choice {
      std::size_t m;
      bool reversed;
      float score;
    };
    std::vector<Choice> choices;
    int incident = 0;
    for (std::size_t i = 0; i < multi.size(); ++i) {
      if (used[i]) continue;
      const SkelGraph::Edge& e = g.edges[multi[i]];
      if (e.a != cur && e.b != cur) continue;
      ++incident;
      // A loop edge has both ends at this node and is offered in both directions. It still counts
      // as one incident edge.
      for (bool rev : {false, true}) {
        if ((rev ? e.b : e.a) != cur) continue;
        std::vector<Vec2> p = e.path;
        if (rev) std::reverse(p.begin(), p.end());
        // Both vectors are directions, so the score is highest straight ahead and lowest for
        // doubling back.
        choices.push_back({i, rev, Vec2::Dot(heading, Heading(p, look, true))});
      }
    }
    if (choices.empty()) break;
    std::stable_sort(choices.begin(), choices.end(), [](const Choice& a, const Choice& b) { return a.score > b.score; });
    const Choice* pick = &choices.front();
    if (incident > 1) {
      // Takes the straightest edge that is not a bridge. Each candidate is marked used for a
      // moment; if fewer nodes can then be reached from its far end, it was the only link, and
      // crossing it now would strand the edges left behind. If all are bridges, the straightest
      // stays picked.
      const int before = reach(cur);
      for (const Choice& c : choices) {
        const SkelGraph::Edge& e = g.edges[multi[c.m]];
        const int other = c.reversed ? e.a : e.b;
        used[c.m] = 1;
        const bool bridge = reach(other) < before;
        used[c.m] = 0;
        if (!bridge) {
          pick = &c;
          break;
        }
      }
    }
    used[pick->m] = 1;
    const SkelGraph::Edge& e = g.edges[multi[pick->m]];
    std::vector<Vec2> p = e.path;
    if (pick->reversed) std::reverse(p.begin(), p.end());
    // The edge's first point is the current node, which already ends the route.
    r.points.insert(r.points.end(), p.begin() + 1, p.end());
    heading = Heading(p, look, false);
    cur = pick->reversed ? e.a : e.b;
  }
  // Records whether each end of the walk is a free branch tip. ExtendEnds lengthens only such
  // ends.
  r.startsAtEnd = g.degree(start) == 1;
  r.endsAtEnd = g.degree(cur) == 1;
  return r;
}

// Snaps each via to the nearest skeleton point and links them in order by shortest paths. Returns
// false if a via is farther than maxSnap from the skeleton or a leg has no connection, and out is
// written only on success.
bool RouteThrough(const SkelGraph& g, const std::vector<Vec2>& vias, float maxSnap, Route& out) {
  // Every skeleton point a vertex: the nodes first, then each edge's inner points.
  std::vector<Vec2> vpos;
  std::vector<std::vector<std::pair<int, float>>> adj;
  for (const SkelGraph::Node& nd : g.nodes) vpos.push_back(nd.pos);
  adj.resize(vpos.size());
  auto link = [&](int a, int b) {
    const float d = Vec2::Distance(vpos[a], vpos[b]);
    adj[a].push_back({b, d});
    adj[b].push_back({a, d});
  };
  for (const SkelGraph::Edge& e : g.edges) {
    if (!e.alive) continue;
    int prev = e.a;
    // The first and last path points are the nodes themselves, which are already vertices. Writing
    // i + 1 < size() keeps an empty path from wrapping round below zero.
    for (std::size_t i = 1; i + 1 < e.path.size(); ++i) {
      const int v = static_cast<int>(vpos.size());
      vpos.push_back(e.path[i]);
      adj.emplace_back();
      link(prev, v);
      prev = v;
    }
    link(prev, e.b);
  }
  std::vector<int> snapped;
  for (std::size_t k = 0; k < vias.size(); ++k) {
    const Vec2 p = vias[k];
    int best = -1;
    float bestD = kInf;
    for (std::size_t i = 0; i < vpos.size(); ++i) {
      // Pruned and isolated nodes have no links and must not attract a via.
      if (adj[i].empty()) continue;
      const float d = Vec2::Distance(vpos[i], p);
      if (d < bestD) bestD = d, best = static_cast<int>(i);
    }
    if (best < 0 || bestD > maxSnap) return false;
    // A route that starts or stops near a branch end runs all the way to it.
    if (k == 0 || k + 1 == vias.size()) {
      // With a maxSnap of 10, a first or last via 4 pixels from a branch tip goes to the tip, even
      // if another skeleton point is only 1 pixel away.
      float endD = maxSnap * 0.5f;
      for (std::size_t i = 0; i < g.nodes.size(); ++i)
        if (g.nodes[i].alive && g.degree(static_cast<int>(i)) == 1 && Vec2::Distance(vpos[i], p) < endD)
          endD = Vec2::Distance(vpos[i], p), best = static_cast<int>(i);
    }
    // Neighbouring vias that snap to the same vertex count as one, so a route can shrink to a
    // single point.
    if (snapped.empty() || snapped.back() != best) snapped.push_back(best);
  }
  if (snapped.empty()) return false;
  std::vector<Vec2> pts{vpos[snapped[0]]};
  for (std::size_t s = 1; s < snapped.size(); ++s) {
    std::vector<float> dist(vpos.size(), kInf);
    std::vector<int> prev(vpos.size(), -1);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> q;
    dist[snapped[s - 1]] = 0;
    q.push({0, snapped[s - 1]});
    while (!q.empty()) {
      auto [d, u] = q.top();
      q.pop();
      if (d > dist[u]) continue;
      // A vertex taken from the queue with its current distance is final, so the rest of the graph
      // need not be searched.
      if (u == snapped[s]) break;
      for (auto [v, w] : adj[u])
        if (d + w < dist[v]) {
          dist[v] = d + w;
          prev[v] = u;
          q.push({dist[v], v});
        }
    }
    if (dist[snapped[s]] == kInf) return false;
    std::vector<Vec2> leg;
    // Goes back from the target and stops before the leg's start, which is already the last point
    // in pts. The leg is therefore appended in reverse.
    for (int v = snapped[s]; v != snapped[s - 1]; v = prev[v]) leg.push_back(vpos[v]);
    pts.insert(pts.end(), leg.rbegin(), leg.rend());
  }
  const int nodes = static_cast<int>(g.nodes.size());
  out.points = std::move(pts);
  // Vertices numbered from g.nodes.size() upwards are points inside an edge, so a route that
  // starts or stops there does not count as being at a tip.
  out.startsAtEnd = snapped.front() < nodes && g.degree(snapped.front()) == 1;
  out.endsAtEnd = snapped.back() < nodes && g.degree(snapped.back()) == 1;
  return true;
}

// --- polylines -----------------------------------------------------------------------------------

void ExtendEnds(Route& r, const Bitmap& ink, float keepInside, float lookBack) {
  // Thinning pulls tips back from the edge of the ink, so free ends are run out again in a
  // straight line. One point alone gives no direction to follow.
  if (r.points.size() < 2) return;
  auto reach = [&](Vec2 from, Vec2 dir) {
    float t = 0;
    // Moves in half-pixel steps for as long as the nearest pixel ahead is ink. The limit ends the
    // search even if the direction never leads out of the ink.
    while (t < 200) {
      const Vec2 p = from + dir * (t + 0.5f);
      if (!ink.at(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)))) break;
      t += 0.5f;
    }
    return t;
  };
  if (r.startsAtEnd) {
    // Negated because Heading points along the route, and the start has to grow backwards.
    const Vec2 d = -Heading(r.points, lookBack, true);
    // With 6 pixels of ink ahead and a keepInside of 2, the end moves out by 4. A gain of half a
    // pixel or less is ignored.
    const float ext = reach(r.points.front(), d) - keepInside;
    if (ext > 0.5f) r.points.insert(r.points.begin(), r.points.front() + d * ext);
  }
  if (r.endsAtEnd) {
    const Vec2 d = Heading(r.points, lookBack, false);
    const float ext = reach(r.points.back(), d) - keepInside;
    if (ext > 0.5f) r.points.push_back(r.points.back() + d * ext);
  }
}

float PolylineLength(const std::vector<Vec2>& pts) {
  float l = 0;
  for (std::size_t i = 1; i < pts.size(); ++i) l += Vec2::Distance(pts[i - 1], pts[i]);
  return l;
}

// Gives count points at equal arc-length steps with both ends kept exactly. Over a length of 10,
// five points fall at 0, 2.5, 5, 7.5 and 10. A single input point is repeated count times, and a
// count of one gives just the first point.
std::vector<Vec2> Resample(const std::vector<Vec2>& pts, int count) {
  if (pts.empty() || count <= 0) return {};
  if (count == 1 || pts.size() == 1) return std::vector<Vec2>(static_cast<std::size_t>(count), pts.front());
  const float len = PolylineLength(pts);
  std::vector<Vec2> out;
  out.reserve(count);
  out.push_back(pts.front());
  std::size_t seg = 1;
  float segStart = 0;  // arc length at pts[seg - 1]
  for (int i = 1; i < count - 1; ++i) {
    const float target = len * static_cast<float>(i) / static_cast<float>(count - 1);
    // The targets only increase, so seg never has to go back. Stopping at the last segment keeps
    // rounding in the summed lengths from running past the end.
    while (seg < pts.size() - 1 && segStart + Vec2::Distance(pts[seg - 1], pts[seg]) < target) {
      segStart += Vec2::Distance(pts[seg - 1], pts[seg]);
      ++seg;
    }
    const float sl = Vec2::Distance(pts[seg - 1], pts[seg]);
    // A segment of zero length would divide by zero, so its start is used; the clamp takes up
    // small rounding errors.
    const float t = sl > 0 ? std::clamp((target - segStart) / sl, 0.0f, 1.0f) : 0.0f;
    out.push_back(Vec2::Lerp(pts[seg - 1], pts[seg], t));
  }
  out.push_back(pts.back());
  return out;
}

std::vector<Vec2> Smooth(const std::vector<Vec2>& pts, float radius) {
  const float len = PolylineLength(pts);
  if (pts.size() < 3 || len < 2) return pts;
  // Even one-pixel steps first, so the window spans arc length, not point count.
  const std::vector<Vec2> even = Resample(pts, std::max(3, static_cast<int>(std::ceil(len)) + 1));
  const int n = static_cast<int>(even.size());
  // Half the window in points, which is about the radius in pixels because of the even spacing. It
  // is at least one, so a radius of zero still smooths a little.
  const int k = std::max(1, static_cast<int>(std::lround(radius)));
  std::vector<Vec2> out(even.size());
  for (int i = 0; i < n; ++i) {
    const int r = std::min({k, i, n - 1 - i});  // the window shrinks at the ends, which stay put
    Vec2 s;
    for (int j = i - r; j <= i + r; ++j) s += even[j];
    out[i] = s / static_cast<float>(2 * r + 1);
  }
  return out;
}

}  // namespace lumo::shell::tracing
