// The tracing data of the 28 letters, checked against the glyphs the text
// engine draws (the real fonts, as the letter table shows them).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/text/TextEngine.h"
#include "shell/letters/tracing/LetterPaths.h"

using namespace lumo;
using namespace lumo::shell;

namespace {

// The letter's coverage in a box of `box` pixels, drawn straight with the text
// engine from its placement (not through RenderParts).
struct Glyph {
  int box = 0;
  std::vector<uint8_t> alpha;  // row 0 at the top
  uint8_t at(int x, int y) const { return x < 0 || y < 0 || x >= box || y >= box ? 0 : alpha[y * box + x]; }
};

Glyph Draw(const std::string& letter, int box) {
  const GlyphPlacement place = LetterPaths::Get().Placement(letter, box);
  auto img = text::TextEngine::Get().Render(letter, place.style, place.canvas, place.canvas);
  Glyph g;
  g.box = box;
  g.alpha.assign(static_cast<std::size_t>(box) * box, 0);
  for (int y = 0; y < box; ++y)
    for (int x = 0; x < box; ++x) {
      const int ix = x + place.left, iy = y + place.top;
      if (ix >= 0 && iy >= 0 && ix < img->width && iy < img->height)
        g.alpha[y * box + x] = img->rgba[(static_cast<std::size_t>(iy) * img->width + ix) * 4 + 3];
    }
  return g;
}

// Whether there is solid ink within `radius` pixels of a box point.
bool InkNear(const Glyph& g, Vec2 p, int radius) {
  const int cx = static_cast<int>(p.x * g.box), cy = static_cast<int>((1 - p.y) * g.box);
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx)
      if (dx * dx + dy * dy <= radius * radius && g.at(cx + dx, cy + dy) >= 128) return true;
  return false;
}

Vec2 PointAtArc(const std::vector<Vec2>& pts, float s) {
  for (std::size_t i = 1; i < pts.size(); ++i) {
    const float seg = Vec2::Distance(pts[i - 1], pts[i]);
    if (s <= seg) return Vec2::Lerp(pts[i - 1], pts[i], seg > 0 ? s / seg : 0);
    s -= seg;
  }
  return pts.back();
}

const LetterPath& Path(const std::string& letter) {
  const LetterPath* lp = LetterPaths::Get().Find(letter);
  EXPECT_NE(lp, nullptr) << letter;
  static const LetterPath empty;
  return lp ? *lp : empty;
}

}  // namespace

TEST(LetterPaths, EveryLetterHasWaypointsOnItsInkInsideTheBox) {
  ASSERT_EQ(LetterPaths::Alphabet().size(), 28u);
  for (const std::string& letter : LetterPaths::Alphabet()) {
    const LetterPath& lp = Path(letter);
    SCOPED_TRACE(lp.name);
    ASSERT_FALSE(lp.strokes.empty());
    // A size other than the one the paths were taken at: the placement scales.
    const Glyph g = Draw(letter, 400);
    for (const TracingStroke& s : lp.strokes) {
      ASSERT_FALSE(s.waypoints.empty());
      for (Vec2 w : s.waypoints) {
        EXPECT_TRUE(w.x > 0 && w.x < 1 && w.y > 0 && w.y < 1) << w.x << "," << w.y;
        EXPECT_TRUE(InkNear(g, w, 2)) << "waypoint off the ink at " << w.x << "," << w.y;
      }
      for (Vec2 p : s.points) EXPECT_TRUE(InkNear(g, p, 4)) << "path off the ink at " << p.x << "," << p.y;
    }
  }
}

TEST(LetterPaths, PartsAreTheBodyThenMarksThenOneDotEach) {
  const std::map<std::string, int> dots = {
      {"ب", 1}, {"ت", 2}, {"ث", 3}, {"ج", 1}, {"خ", 1}, {"ذ", 1}, {"ز", 1}, {"ش", 3},
      {"ض", 1}, {"ظ", 1}, {"غ", 1}, {"ف", 1}, {"ق", 2}, {"ن", 1}, {"ي", 2}};
  for (const std::string& letter : LetterPaths::Alphabet()) {
    const LetterPath& lp = Path(letter);
    SCOPED_TRACE(lp.name);
    const int expectedDots = dots.count(letter) ? dots.at(letter) : 0;
    const int expectedMarks = letter == "ك" ? 1 : 0;  // kaf's little zigzag
    ASSERT_EQ(static_cast<int>(lp.parts.size()), 1 + expectedMarks + expectedDots);
    EXPECT_EQ(lp.dots, expectedDots);

    // parts[0] is the body and owns the first strokes; kinds never go back.
    EXPECT_EQ(lp.parts[0].kind, PartKind::Body);
    int next = 0;
    for (std::size_t p = 0; p < lp.parts.size(); ++p) {
      const LetterPart& part = lp.parts[p];
      EXPECT_EQ(part.kind, p == 0 ? PartKind::Body : p <= static_cast<std::size_t>(expectedMarks) ? PartKind::Mark : PartKind::Dot);
      ASSERT_FALSE(part.strokes.empty());
      for (int s : part.strokes) {
        EXPECT_EQ(s, next++);
        EXPECT_EQ(lp.strokes[s].part, static_cast<int>(p));
        EXPECT_EQ(lp.strokes[s].kind, part.kind);
        for (Vec2 w : lp.strokes[s].waypoints)
          EXPECT_TRUE(part.bounds.Contains(w)) << "waypoint outside its part at " << w.x << "," << w.y;
      }
      if (part.kind == PartKind::Dot) {
        ASSERT_EQ(part.strokes.size(), 1u);
        EXPECT_EQ(lp.strokes[part.strokes[0]].waypoints.size(), 1u);  // a dot is one tap
      }
    }
    EXPECT_EQ(next, static_cast<int>(lp.strokes.size()));

    // Dots are taken right to left.
    for (std::size_t p = 2 + expectedMarks; p < lp.parts.size(); ++p)
      EXPECT_GE(lp.parts[p - 1].bounds.center().x, lp.parts[p].bounds.center().x - 0.01f);
  }
}

TEST(LetterPaths, WaypointsAreEvenlySpacedAlongEachStroke) {
  for (const std::string& letter : LetterPaths::Alphabet()) {
    const LetterPath& lp = Path(letter);
    SCOPED_TRACE(lp.name);
    for (const TracingStroke& s : lp.strokes) {
      if (s.kind == PartKind::Dot) continue;
      const int n = static_cast<int>(s.waypoints.size());
      EXPECT_GE(n, s.kind == PartKind::Body ? 3 : 2);
      float len = 0;
      for (std::size_t i = 1; i < s.points.size(); ++i) len += Vec2::Distance(s.points[i - 1], s.points[i]);
      EXPECT_NEAR(len, s.length, 1e-3f);
      // Waypoint i sits i steps of arc length from the start; the first and last on the ends.
      const float step = len / static_cast<float>(n - 1);
      for (int i = 0; i < n; ++i) {
        const Vec2 want = PointAtArc(s.points, step * static_cast<float>(i));
        EXPECT_LT(Vec2::Distance(want, s.waypoints[i]), 2e-3f) << "waypoint " << i;
      }
      // About one waypoint per 0.08 of the box.
      if (len > 0.2f) {
        EXPECT_GT(step, 0.055f);
        EXPECT_LT(step, 0.11f);
      }
    }
  }
}

// Where each letter's first stroke starts and where its body ends, as a share
// of the body's ink box (u: 0 left .. 1 right, v: 0 bottom .. 1 top): right to
// left and top to bottom, with the letters a teacher starts elsewhere.
TEST(LetterPaths, BodiesStartWhereATeacherStarts) {
  struct Case {
    const char* letter;
    float u0, u1, v0, v1;  // where the first waypoint lies
    float eu0, eu1, ev0, ev1;  // where the body's last waypoint lies
  };
  const Case cases[] = {
      {"ا", 0.0f, 1.0f, 0.85f, 1.0f, 0.0f, 1.0f, 0.0f, 0.15f},  // top down
      {"ب", 0.85f, 1.0f, 0.5f, 1.0f, 0.0f, 0.15f, 0.5f, 1.0f},  // right tip to left tip
      {"ن", 0.8f, 1.0f, 0.7f, 1.0f, 0.0f, 0.2f, 0.4f, 1.0f},
      {"ج", 0.0f, 0.35f, 0.8f, 1.0f, 0.6f, 1.0f, 0.0f, 0.35f},  // cap from its left end, bowl to the tail
      {"د", 0.5f, 1.0f, 0.8f, 1.0f, 0.0f, 0.2f, 0.0f, 0.4f},
      {"ر", 0.6f, 1.0f, 0.8f, 1.0f, 0.0f, 0.2f, 0.0f, 0.3f},
      {"س", 0.85f, 1.0f, 0.6f, 1.0f, 0.0f, 0.1f, 0.4f, 1.0f},
      {"ص", 0.3f, 0.5f, 0.6f, 1.0f, 0.0f, 0.1f, 0.4f, 1.0f},  // down the neck, the loop, the bowl
      {"ع", 0.5f, 1.0f, 0.8f, 1.0f, 0.8f, 1.0f, 0.0f, 0.3f},
      {"ف", 0.75f, 1.0f, 0.4f, 0.8f, 0.0f, 0.1f, 0.5f, 1.0f},  // the head from where it meets the body
      {"و", 0.7f, 1.0f, 0.4f, 0.8f, 0.0f, 0.2f, 0.0f, 0.3f},
      {"ل", 0.7f, 1.0f, 0.85f, 1.0f, 0.0f, 0.15f, 0.2f, 0.5f},
      {"م", 0.0f, 0.6f, 0.7f, 1.0f, 0.0f, 0.4f, 0.0f, 0.1f},  // the head, then the tail down
      {"ي", 0.8f, 1.0f, 0.8f, 1.0f, 0.0f, 0.15f, 0.4f, 1.0f},
  };
  for (const Case& c : cases) {
    const LetterPath& lp = Path(c.letter);
    SCOPED_TRACE(lp.name);
    ASSERT_FALSE(lp.strokes.empty());
    const Rect b = lp.parts[0].bounds;
    auto uv = [&](Vec2 p) { return Vec2{(p.x - b.x) / b.width, (p.y - b.y) / b.height}; };
    const Vec2 s = uv(lp.strokes.front().waypoints.front());
    const Vec2 e = uv(lp.strokes[lp.parts[0].strokes.back()].waypoints.back());
    EXPECT_TRUE(s.x >= c.u0 && s.x <= c.u1 && s.y >= c.v0 && s.y <= c.v1) << "starts at " << s.x << "," << s.y;
    EXPECT_TRUE(e.x >= c.eu0 && e.x <= c.eu1 && e.y >= c.ev0 && e.y <= c.ev1) << "ends at " << e.x << "," << e.y;
  }
  // Tah: the loop first, then the upright from the top down to it.
  const LetterPath& tah = Path("ط");
  ASSERT_EQ(tah.parts[0].strokes.size(), 2u);
  const TracingStroke& upright = tah.strokes[1];
  EXPECT_GT(upright.waypoints.front().y, tah.parts[0].bounds.yMax() - 0.05f);
  EXPECT_LT(upright.waypoints.back().y, tah.parts[0].bounds.center().y);
  EXPECT_LT(std::abs(upright.waypoints.front().x - upright.waypoints.back().x), 0.05f);
}

TEST(LetterPaths, RenderPartsSplitsTheGlyphByPart) {
  for (const char* letter : {"ث", "ك", "ي"}) {
    const LetterPath& lp = Path(letter);
    SCOPED_TRACE(lp.name);
    const int box = 300;
    const auto parts = LetterPaths::Get().RenderParts(letter, box);
    ASSERT_EQ(parts.size(), lp.parts.size());
    const Glyph g = Draw(letter, box);
    // Together the parts are the glyph, each pixel in exactly one part.
    for (int y = 0; y < box; ++y)
      for (int x = 0; x < box; ++x) {
        int sum = 0, owners = 0;
        for (const auto& t : parts) {
          const int a = t->pixels()[(static_cast<std::size_t>(y) * box + x) * 4 + 3];
          sum += a;
          owners += a > 0;
        }
        ASSERT_EQ(sum, g.at(x, y)) << x << "," << y;
        ASSERT_LE(owners, 1);
      }
    // Each part's own strokes lie on its own ink.
    for (std::size_t p = 0; p < parts.size(); ++p) {
      Glyph own;
      own.box = box;
      for (int i = 0; i < box * box; ++i) own.alpha.push_back(parts[p]->pixels()[i * 4 + 3]);
      for (int s : lp.parts[p].strokes)
        for (Vec2 w : lp.strokes[s].waypoints) EXPECT_TRUE(InkNear(own, w, 2)) << "part " << p;
    }
  }
}

TEST(LetterPaths, SameOutputEveryTime) {
  std::vector<LetterPath> first;
  for (int i = 0; i < 28; ++i) first.push_back(*LetterPaths::Get().At(i));
  LetterPaths::Get().Clear();
  text::TextEngine::Get().ClearCache();
  for (int i = 0; i < 28; ++i) {
    const LetterPath& again = *LetterPaths::Get().At(i);
    SCOPED_TRACE(again.name);
    ASSERT_EQ(again.strokes.size(), first[i].strokes.size());
    for (std::size_t s = 0; s < again.strokes.size(); ++s) {
      EXPECT_EQ(again.strokes[s].points, first[i].strokes[s].points);
      EXPECT_EQ(again.strokes[s].waypoints, first[i].strokes[s].waypoints);
    }
    ASSERT_EQ(again.parts.size(), first[i].parts.size());
    for (std::size_t p = 0; p < again.parts.size(); ++p) EXPECT_EQ(again.parts[p].bounds, first[i].parts[p].bounds);
  }
  // Cached: the same object comes back.
  EXPECT_EQ(LetterPaths::Get().Find("ب"), LetterPaths::Get().At(1));
}

TEST(LetterPaths, UnknownLettersAreLoggedAndGetNothing) {
  Log::Clear();
  EXPECT_EQ(LetterPaths::Get().Find("x"), nullptr);
  EXPECT_EQ(LetterPaths::Get().Find("بت"), nullptr);
  EXPECT_EQ(LetterPaths::Get().Find(""), nullptr);
  EXPECT_EQ(LetterPaths::Get().At(28), nullptr);
  EXPECT_EQ(LetterPaths::Get().At(-1), nullptr);
  EXPECT_TRUE(LetterPaths::Get().RenderParts("x", 100).empty());
  EXPECT_TRUE(LetterPaths::Get().RenderParts("ب", 0).empty());
  EXPECT_TRUE(Log::Contains("tracing: \"x\" is not one of the 28 letters"));
  int errors = 0;
  for (const LogLine& l : Log::Lines()) errors += l.level == LogLevel::Error;
  EXPECT_EQ(errors, 6);
}
