#include "shell/letters/tracing/LetterPaths.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "shell/letters/tracing/LetterGuides.h"
#include "shell/letters/tracing/Skeleton.h"

namespace lumo::shell {

using namespace tracing;

namespace {

constexpr int kN = LetterPaths::kAnalysisBox;
constexpr int kRefEm = 128;        // pixel size of the first pass that measures the alphabet
constexpr float kMargin = 0.08f;   // free border of the box around the largest letter
constexpr int kInkThreshold = 128;  // coverage counted as ink
constexpr float kPointStep = 0.01f;

text::TextStyle GlyphStyle(int pixelSize) {
  text::TextStyle s;
  s.font = LetterPaths::kFont;
  s.pixelSize = pixelSize;
  s.halign = text::HAlign::Center;
  s.valign = text::VAlign::Middle;
  s.direction = text::Direction::RightToLeft;
  s.wrap = false;
  return s;
}

struct InkBox {
  bool any = false;
  int left = 0, top = 0, right = 0, bottom = 0;  // inclusive
};

InkBox FindInk(const text::TextImage& img) {
  InkBox b;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      if (img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4 + 3] < kInkThreshold) continue;
      if (!b.any) {
        b = {true, x, y, x, y};
        continue;
      }
      b.left = std::min(b.left, x);
      b.right = std::max(b.right, x);
      b.top = std::min(b.top, y);
      b.bottom = std::max(b.bottom, y);
    }
  return b;
}

// Box pixel (y down) to box coordinates (y up) and back.
Vec2 ToBox(Vec2 p, int n) { return {(p.x + 0.5f) / n, 1.0f - (p.y + 0.5f) / n}; }
Vec2 ToPixel(Vec2 b, int n) { return {b.x * n - 0.5f, (1.0f - b.y) * n - 0.5f}; }

Rect BlobBounds(const Blob& b, int n) {
  return {static_cast<float>(b.minX) / n, 1.0f - static_cast<float>(b.maxY + 1) / n,
          static_cast<float>(b.boxWidth()) / n, static_cast<float>(b.boxHeight()) / n};
}

bool DotLike(const Blob& b, const Blob& body) {
  const float aspect = static_cast<float>(std::max(b.boxWidth(), b.boxHeight())) /
                       static_cast<float>(std::min(b.boxWidth(), b.boxHeight()));
  return b.area() * 4 < body.area() && aspect <= 2.5f && b.fill() >= 0.35f;
}

// Right to left; one above the other (within half a dot), the upper first.
void SortRightToLeft(std::vector<Blob>& blobs) {
  std::stable_sort(blobs.begin(), blobs.end(), [](const Blob& a, const Blob& b) {
    const float tol = 0.5f * static_cast<float>(std::max(a.boxWidth(), b.boxWidth()));
    if (std::abs(a.centroid.x - b.centroid.x) > tol) return a.centroid.x > b.centroid.x;
    return a.centroid.y < b.centroid.y;
  });
}

}  // namespace

std::vector<Vec2> LetterPath::allWaypoints() const {
  std::vector<Vec2> out;
  for (const TracingStroke& s : strokes) out.insert(out.end(), s.waypoints.begin(), s.waypoints.end());
  return out;
}

struct LetterPaths::Impl {
  struct Analysis {
    LetterPath path;
    std::vector<int> nearestPart;  // per box pixel at kN: the part whose ink is closest (-1: no ink at all)
  };

  bool measured = false;
  float emPerBox = 0.5f;    // text pixel size per box pixel
  float bandOffset = 0;     // centre of the alphabet's ink below the line's centre, in em
  std::vector<std::unique_ptr<Analysis>> cache;

  void Measure();
  std::shared_ptr<const text::TextImage> Draw(int index, int boxPixels, GlyphPlacement& place);
  std::unique_ptr<Analysis> Analyse(int index);
  // The blob's strokes as pixel polylines; `guided` tells whether the hand guide was followed.
  std::vector<std::vector<Vec2>> Trace(const Blob& blob, const LetterGuide* guide, const std::string& name,
                                       bool* guided);
};

void LetterPaths::Impl::Measure() {
  if (measured) return;
  measured = true;
  // The whole alphabet at one size: the box must hold the widest and the
  // tallest letter, and every letter keeps the line's baseline, so a letter's
  // height in its box is the one the child sees beside the others.
  const int canvas = 4 * kRefEm;
  int top = canvas, bottom = -1, widest = 0;
  for (const std::string& l : Alphabet()) {
    auto img = text::TextEngine::Get().Render(l, GlyphStyle(kRefEm), canvas, canvas);
    const InkBox ink = img ? FindInk(*img) : InkBox{};
    if (!ink.any) continue;
    top = std::min(top, ink.top);
    bottom = std::max(bottom, ink.bottom);
    widest = std::max(widest, ink.right - ink.left + 1);
  }
  if (bottom < 0) {
    Log::Error("tracing: no letter could be drawn with " + std::string(kFont) + "; the letters have no strokes");
    return;
  }
  const float extent = static_cast<float>(std::max(bottom - top + 1, widest));
  emPerBox = (1.0f - 2.0f * kMargin) * kRefEm / extent;
  bandOffset = ((top + bottom + 1) * 0.5f - canvas * 0.5f) / kRefEm;
}

std::shared_ptr<const text::TextImage> LetterPaths::Impl::Draw(int index, int boxPixels, GlyphPlacement& place) {
  Measure();
  place.box = boxPixels;
  place.style = GlyphStyle(std::max(4, static_cast<int>(std::lround(emPerBox * boxPixels))));
  place.canvas = 2 * boxPixels;
  auto img = text::TextEngine::Get().Render(Alphabet()[index], place.style, place.canvas, place.canvas);
  const InkBox ink = img ? FindInk(*img) : InkBox{};
  place.left = ink.any ? static_cast<int>(std::lround((ink.left + ink.right + 1) * 0.5f - boxPixels * 0.5f))
                       : (place.canvas - boxPixels) / 2;
  place.top = static_cast<int>(std::lround(place.canvas * 0.5f + bandOffset * place.style.pixelSize - boxPixels * 0.5f));
  return img;
}

std::vector<std::vector<Vec2>> LetterPaths::Impl::Trace(const Blob& blob, const LetterGuide* guide,
                                                        const std::string& name, bool* guided) {
  const Bitmap mask = BlobMask(blob, kN, kN);
  const Bitmap skel = Thin(mask);
  const float w = StrokeWidth(mask, skel);
  SkelGraph g = BuildGraph(skel);
  Prune(g, kSpurWidths * w, kLoopWidths * w);

  std::vector<Route> routes;
  if (guide) {
    for (const auto& stroke : guide->strokes) {
      std::vector<Vec2> vias;
      for (Vec2 p : stroke) vias.push_back(ToPixel(p, kN));
      Route r;
      if (!RouteThrough(g, vias, kGuideSnap * kN, r)) {
        Log::Warning("tracing: the hand guide of " + name + " is off its skeleton; the automatic walk is used");
        routes.clear();
        break;
      }
      routes.push_back(std::move(r));
    }
  }
  if (guided) *guided = !routes.empty();
  if (routes.empty()) {
    // A writer starts at the right and at the top: the branch end furthest
    // that way, or with no end at all (a ring), the node furthest that way.
    int start = -1;
    float best = -1e9f;
    for (int pass = 0; pass < 2 && start < 0; ++pass)
      for (std::size_t i = 0; i < g.nodes.size(); ++i) {
        const int d = g.degree(static_cast<int>(i));
        if (!g.nodes[i].alive || d == 0 || (pass == 0 && d != 1)) continue;
        const float score = g.nodes[i].pos.x - g.nodes[i].pos.y;
        if (score > best) best = score, start = static_cast<int>(i);
      }
    if (start >= 0) {
      // Leaving a junction start, head left (the way the line is written).
      routes.push_back(CoverWalk(g, start, {-1, 0}, 1.5f * w));
    } else {
      // Nothing left of the skeleton (a tiny blob): its centre.
      Route r;
      r.points = {blob.centroid};
      routes.push_back(r);
    }
  }
  std::vector<std::vector<Vec2>> out;
  for (Route& r : routes) {
    if (r.points.empty()) continue;
    ExtendEnds(r, mask, kKeepInside * w, w);
    out.push_back(Smooth(r.points, kSmoothWidths * w));
  }
  return out;
}

std::unique_ptr<LetterPaths::Impl::Analysis> LetterPaths::Impl::Analyse(int index) {
  auto a = std::make_unique<Analysis>();
  const LetterInfo& info = Letters()[index];
  LetterPath& lp = a->path;
  lp.letter = Alphabet()[index];
  lp.name = info.name;
  lp.index = index;
  lp.dots = info.dots;

  GlyphPlacement place;
  auto img = Draw(index, kN, place);
  Bitmap ink(kN, kN);
  if (img)
    for (int y = 0; y < kN; ++y)
      for (int x = 0; x < kN; ++x) {
        const int ix = x + place.left, iy = y + place.top;
        if (ix < 0 || iy < 0 || ix >= img->width || iy >= img->height) continue;
        ink.set(x, y, img->rgba[(static_cast<std::size_t>(iy) * img->width + ix) * 4 + 3] >= kInkThreshold);
      }
  std::vector<Blob> blobs = FindBlobs(ink, 6);
  if (blobs.empty()) {
    Log::Error("tracing: " + lp.name + " has no ink; it gets no strokes");
    return a;
  }

  // The largest blob is the body; of the rest, the compact ones are dots.
  const Blob body = blobs[0];
  std::vector<Blob> dots, marks;
  for (std::size_t i = 1; i < blobs.size(); ++i) (DotLike(blobs[i], body) ? dots : marks).push_back(blobs[i]);
  // More dot-like blobs than the letter has dots: the least compact are marks.
  std::stable_sort(dots.begin(), dots.end(), [](const Blob& x, const Blob& y) { return x.fill() > y.fill(); });
  while (static_cast<int>(dots.size()) > info.dots) {
    marks.push_back(dots.back());
    dots.pop_back();
  }
  // Dots drawn touching come out as one blob: split the largest until the count is right.
  while (static_cast<int>(dots.size()) < info.dots && !dots.empty()) {
    auto big = std::max_element(dots.begin(), dots.end(), [](const Blob& x, const Blob& y) { return x.area() < y.area(); });
    std::vector<Blob> parts = SplitBlob(*big, 2, kN);
    if (parts.size() < 2) break;
    dots.erase(big);
    dots.insert(dots.end(), parts.begin(), parts.end());
  }
  if (static_cast<int>(dots.size()) != info.dots)
    Log::Warning("tracing: " + lp.name + " shows " + std::to_string(dots.size()) + " dots, " +
                 std::to_string(info.dots) + " expected");
  SortRightToLeft(marks);
  SortRightToLeft(dots);

  std::vector<const Blob*> partBlobs;
  auto addPart = [&](PartKind kind, const Blob& blob, std::vector<std::vector<Vec2>> strokes) {
    LetterPart part;
    part.kind = kind;
    part.bounds = BlobBounds(blob, kN);
    const int partIndex = static_cast<int>(lp.parts.size());
    for (auto& pts : strokes) {
      if (pts.empty()) continue;
      TracingStroke s;
      s.kind = kind;
      s.part = partIndex;
      std::vector<Vec2> boxPts;
      for (Vec2 p : pts) boxPts.push_back(ToBox(p, kN));
      s.length = PolylineLength(boxPts);
      if (kind == PartKind::Dot || s.length <= 0) {
        s.points = {boxPts.front()};
        s.waypoints = {boxPts.front()};
        s.length = 0;
      } else {
        s.points = Resample(boxPts, std::max(2, static_cast<int>(std::ceil(s.length / kPointStep)) + 1));
        s.length = PolylineLength(s.points);
        const int least = kind == PartKind::Body ? 3 : 2;
        const int count = std::max(least, 1 + static_cast<int>(std::lround(s.length / kWaypointStep)));
        s.waypoints = Resample(s.points, count);
      }
      part.strokes.push_back(static_cast<int>(lp.strokes.size()));
      lp.strokes.push_back(std::move(s));
    }
    lp.parts.push_back(std::move(part));
    partBlobs.push_back(&blob);
  };

  const LetterGuide* guide = info.guide.strokes.empty() ? nullptr : &info.guide;
  addPart(PartKind::Body, body, Trace(body, guide, lp.name, &lp.guided));
  for (const Blob& m : marks) addPart(PartKind::Mark, m, Trace(m, nullptr, lp.name, nullptr));
  for (const Blob& d : dots) addPart(PartKind::Dot, d, {{d.centroid}});

  // Which part each pixel of the box is nearest to (a breadth-first flood from
  // every part's ink), so the parts can be drawn at any size.
  a->nearestPart.assign(static_cast<std::size_t>(kN) * kN, -1);
  std::deque<int> queue;
  for (std::size_t p = 0; p < partBlobs.size(); ++p)
    for (int px : partBlobs[p]->pixels) {
      a->nearestPart[px] = static_cast<int>(p);
      queue.push_back(px);
    }
  while (!queue.empty()) {
    const int px = queue.front();
    queue.pop_front();
    const int x = px % kN, y = px / kN;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= kN || ny >= kN) continue;
        const int q = ny * kN + nx;
        if (a->nearestPart[q] >= 0) continue;
        a->nearestPart[q] = a->nearestPart[px];
        queue.push_back(q);
      }
  }
  return a;
}

// --- LetterPaths ---------------------------------------------------------------------------------

LetterPaths::LetterPaths() : impl_(std::make_unique<Impl>()) { impl_->cache.resize(Alphabet().size()); }
LetterPaths::~LetterPaths() = default;

LetterPaths& LetterPaths::Get() {
  static LetterPaths instance;
  return instance;
}

const std::vector<std::string>& LetterPaths::Alphabet() {
  static const std::vector<std::string> letters = [] {
    std::vector<std::string> v;
    for (const LetterInfo& l : Letters()) v.push_back(l.letter);
    return v;
  }();
  return letters;
}

int LetterPaths::IndexOf(std::string_view letter) {
  const auto& a = Alphabet();
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] == letter) return static_cast<int>(i);
  return -1;
}

const LetterPath* LetterPaths::At(int index) {
  if (index < 0 || index >= static_cast<int>(impl_->cache.size())) {
    Log::Error("tracing: no letter at position " + std::to_string(index));
    return nullptr;
  }
  auto& slot = impl_->cache[index];
  if (!slot) slot = impl_->Analyse(index);
  return &slot->path;
}

const LetterPath* LetterPaths::Find(std::string_view letter) {
  const int i = IndexOf(letter);
  if (i < 0) {
    Log::Error("tracing: \"" + std::string(letter) + "\" is not one of the 28 letters");
    return nullptr;
  }
  return At(i);
}

GlyphPlacement LetterPaths::Placement(std::string_view letter, int boxPixels) {
  GlyphPlacement place;
  const int i = IndexOf(letter);
  if (i < 0 || boxPixels <= 0) return place;
  impl_->Draw(i, boxPixels, place);
  return place;
}

std::vector<std::shared_ptr<Texture2D>> LetterPaths::RenderParts(std::string_view letter, int boxPixels) {
  std::vector<std::shared_ptr<Texture2D>> out;
  const LetterPath* lp = Find(letter);
  if (!lp || lp->parts.empty() || boxPixels <= 0) return out;
  // Each part's picture is drawn when it is first shown (or read), and again
  // from the letter whenever the renderer needs it: no copy is kept.
  const int index = lp->index;
  for (std::size_t p = 0; p < lp->parts.size(); ++p) {
    const int part = static_cast<int>(p);
    out.push_back(Texture2D::Lazy(
        boxPixels, boxPixels,
        [this, index, part, boxPixels](std::vector<uint8_t>& rgba, std::string* error) {
          if (!DrawPart(index, part, boxPixels, rgba)) {
            if (error) *error = "the letter could not be drawn";
            return false;
          }
          return true;
        },
        "letter part"));
  }
  return out;
}

bool LetterPaths::DrawPart(int index, int part, int boxPixels, std::vector<uint8_t>& rgba) {
  if (index < 0 || index >= static_cast<int>(Alphabet().size()) || !At(index)) return false;  // worked out (again, after a Clear)
  const auto& nearest = impl_->cache[index]->nearestPart;
  GlyphPlacement place;
  auto img = impl_->Draw(index, boxPixels, place);
  if (!img) return false;
  rgba.assign(static_cast<std::size_t>(boxPixels) * boxPixels * 4, 0);
  const float scale = static_cast<float>(kN) / static_cast<float>(boxPixels);
  for (int y = 0; y < boxPixels; ++y)
    for (int x = 0; x < boxPixels; ++x) {
      const int ix = x + place.left, iy = y + place.top;
      if (ix < 0 || iy < 0 || ix >= img->width || iy >= img->height) continue;
      const uint8_t alpha = img->rgba[(static_cast<std::size_t>(iy) * img->width + ix) * 4 + 3];
      if (!alpha) continue;
      const int ax = std::clamp(static_cast<int>((x + 0.5f) * scale), 0, kN - 1);
      const int ay = std::clamp(static_cast<int>((y + 0.5f) * scale), 0, kN - 1);
      if (nearest[ay * kN + ax] != part) continue;
      uint8_t* px = rgba.data() + (static_cast<std::size_t>(y) * boxPixels + x) * 4;
      px[0] = px[1] = px[2] = 255;
      px[3] = alpha;
    }
  return true;
}

void LetterPaths::Clear() {
  for (auto& slot : impl_->cache) slot.reset();
  impl_->measured = false;
}

}  // namespace lumo::shell
