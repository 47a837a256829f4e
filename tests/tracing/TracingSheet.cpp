// Contact sheet of the tracing paths, for a look by eye:
//   tracing_sheet [out.png] [cell pixels] [letter ...]
// Each cell shows the letter's parts (body grey, marks tan, dots blue), every
// stroke as a coloured line with an arrow at its end, its waypoints as rings
// and its number at its start. With letters given, only those are drawn.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/text/TextEngine.h"
#include "shell/letters/tracing/LetterPaths.h"

using namespace lumo;
using namespace lumo::shell;

namespace {

// Mixes one pixel of colour into the sheet; the parts, strokes, rings, labels and cell borders all
// reach the sheet through here. Pixels outside the sheet are dropped, so callers may draw shapes
// that overhang an edge. The coverage a is scaled by the colour's own alpha, and the result is
// written fully opaque.
void Blend(Texture2D& dst, int x, int y, Color c, float a) {
  if (x < 0 || y < 0 || x >= dst.width() || y >= dst.height() || a <= 0) return;
  const Color d = dst.GetPixel(x, y);
  a = std::min(1.0f, a * c.a);
  dst.SetPixel(x, y, {d.r + (c.r - d.r) * a, d.g + (c.g - d.g) * a, d.b + (c.b - d.b) * a, 1});
}

// Coverage falls from 1 to 0 over one pixel around the rim, measured from pixel centres: with r =
// 3, a centre 2.5 away is solid, 3 away is half, 3.5 away is untouched.
void Disc(Texture2D& dst, Vec2 p, float r, Color c) {
  for (int y = static_cast<int>(p.y - r - 1); y <= static_cast<int>(p.y + r + 1); ++y)
    for (int x = static_cast<int>(p.x - r - 1); x <= static_cast<int>(p.x + r + 1); ++x) {
      const float d = Vec2::Distance({x + 0.5f, y + 0.5f}, p);
      Blend(dst, x, y, c, std::clamp(r - d + 0.5f, 0.0f, 1.0f));
    }
}

// Same soft edge as Disc, but d is the distance from the circle itself, so width is split evenly
// inside and outside r.
void Ring(Texture2D& dst, Vec2 p, float r, float width, Color c) {
  for (int y = static_cast<int>(p.y - r - 2); y <= static_cast<int>(p.y + r + 2); ++y)
    for (int x = static_cast<int>(p.x - r - 2); x <= static_cast<int>(p.x + r + 2); ++x) {
      const float d = std::abs(Vec2::Distance({x + 0.5f, y + 0.5f}, p) - r);
      Blend(dst, x, y, c, std::clamp(width * 0.5f - d + 0.5f, 0.0f, 1.0f));
    }
}

// Stamps discs about a pixel apart, which gives round ends. At least one step is taken, so two
// equal points don't divide by zero.
void Line(Texture2D& dst, Vec2 a, Vec2 b, float width, Color c) {
  const float len = Vec2::Distance(a, b);
  const int steps = std::max(1, static_cast<int>(len));
  for (int i = 0; i <= steps; ++i) Disc(dst, Vec2::Lerp(a, b, static_cast<float>(i) / steps), width * 0.5f, c);
}

void Label(Texture2D& dst, const std::string& text, int size, Vec2 centre, Color c) {
  text::TextStyle s;
  s.font = "NotoSans-Bold";
  s.pixelSize = size;
  s.direction = text::Direction::LeftToRight;
  s.wrap = false;
  auto img = text::TextEngine::Get().Render(text, s, 0, 0);
  if (!img) return;
  // Centres the image on the point. Only its alpha byte is read below, so the text takes colour c.
  const int ox = static_cast<int>(centre.x) - img->width / 2, oy = static_cast<int>(centre.y) - img->height / 2;
  for (int y = 0; y < img->height; ++y)
    for (int x = 0; x < img->width; ++x)
      Blend(dst, ox + x, oy + y, c, img->rgba[(static_cast<std::size_t>(y) * img->width + x) * 4 + 3] / 255.0f);
}

const Color kStrokeColours[] = {{0.85f, 0.15f, 0.1f, 1}, {0.1f, 0.45f, 0.9f, 1}, {0.1f, 0.65f, 0.2f, 1},
                                {0.75f, 0.2f, 0.75f, 1}, {0.9f, 0.55f, 0.0f, 1}, {0.0f, 0.6f, 0.6f, 1}};

void DrawCell(Texture2D& sheet, const LetterPath& lp, int ox, int oy, int cell) {
  auto parts = LetterPaths::Get().RenderParts(lp.letter, cell);
  // Rendered parts and lp.parts are paired by index, so both must keep the same order.
  for (std::size_t p = 0; p < parts.size(); ++p) {
    const Color tint = lp.parts[p].kind == PartKind::Body ? Color{0.78f, 0.78f, 0.78f, 1}
                       : lp.parts[p].kind == PartKind::Mark ? Color{0.85f, 0.75f, 0.55f, 1}
                                                            : Color{0.6f, 0.75f, 0.95f, 1};
    const Texture2D& t = *parts[p];
    for (int y = 0; y < cell; ++y)
      for (int x = 0; x < cell; ++x) Blend(sheet, ox + x, oy + y, tint, t.GetPixel(x, y).a);
  }
  // Maps letter coordinates, fractions of the cell, to sheet pixels and flips y: in a 300 px cell
  // at (300, 0), (0.25, 0.75) lands on (375, 75).
  auto px = [&](Vec2 b) { return Vec2{ox + b.x * cell, oy + (1 - b.y) * cell}; };
  for (std::size_t s = 0; s < lp.strokes.size(); ++s) {
    const TracingStroke& st = lp.strokes[s];
    // Colours repeat after six strokes; the 6 must match the length of kStrokeColours.
    const Color c = kStrokeColours[s % 6];
    for (std::size_t i = 1; i < st.points.size(); ++i) Line(sheet, px(st.points[i - 1]), px(st.points[i]), 2.0f, c);
    if (st.points.size() >= 2) {
      // Arrow head at the end.
      const Vec2 tip = px(st.points.back());
      // Takes the direction from three points back, or from the first point of a shorter stroke,
      // so one tiny last segment doesn't decide where the arrow points.
      const Vec2 back = px(st.points[st.points.size() >= 4 ? st.points.size() - 4 : 0]);
      const Vec2 d = (tip - back).normalized(), n{-d.y, d.x};
      Line(sheet, tip, tip - d * 12 + n * 7, 2.5f, c);
      Line(sheet, tip, tip - d * 12 - n * 7, 2.5f, c);
    }
    // The first waypoint gets the larger ring, to mark where the stroke starts.
    for (std::size_t i = 0; i < st.waypoints.size(); ++i) Ring(sheet, px(st.waypoints[i]), i == 0 ? 7.0f : 5.0f, 2.0f, c);
    const Vec2 start = px(st.waypoints.front());
    Label(sheet, std::to_string(s + 1), 16, start + Vec2{-14, -14}, c);
  }
  Label(sheet, std::to_string(lp.index + 1) + " " + lp.name + (lp.guided ? " (guide)" : ""), 14,
        {ox + cell * 0.5f, oy + 12.0f}, {0.3f, 0.3f, 0.3f, 1});
  // Draws just two edges of the cell; the neighbouring cells supply the others.
  for (int i = 0; i < cell; ++i) {
    Blend(sheet, ox + i, oy, {0.6f, 0.6f, 0.6f, 1}, 1);
    Blend(sheet, ox, oy + i, {0.6f, 0.6f, 0.6f, 1}, 1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string out = argc > 1 ? argv[1] : "tracing_sheet.png";
  // Text that isn't a number reads as 0 and so becomes the 64 px minimum.
  const int cell = argc > 2 ? std::max(64, std::atoi(argv[2])) : 300;
  std::vector<int> letters;
  for (int i = 3; i < argc; ++i) {
    int idx = LetterPaths::IndexOf(argv[i]);
    // Not a known letter name, so try it as a number counted from 1. Unreadable text gives 0, then
    // -1, and is dropped below.
    if (idx < 0) idx = std::atoi(argv[i]) - 1;
    if (idx >= 0 && idx < 28) letters.push_back(idx);
  }
  // Also reached when every letter given was dropped.
  if (letters.empty())
    for (int i = 0; i < 28; ++i) letters.push_back(i);
  const int n = static_cast<int>(letters.size());
  // The full set makes 7 columns by 4 rows; fewer letters go in a near square, so 5 letters give 3
  // columns and 2 rows.
  const int cols = n >= 28 ? 7 : std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n)))));
  const int rows = (static_cast<int>(letters.size()) + cols - 1) / cols;
  Texture2D sheet(cols * cell, rows * cell);
  // Blend mixes with what is already there, so the white must go down before any cell.
  for (int y = 0; y < sheet.height(); ++y)
    for (int x = 0; x < sheet.width(); ++x) sheet.SetPixel(x, y, {1, 1, 1, 1});
  for (std::size_t i = 0; i < letters.size(); ++i) {
    const LetterPath* lp = LetterPaths::Get().At(letters[i]);
    // The cell position comes from i, so a skipped letter leaves a blank cell and the rest stay in
    // place.
    if (!lp) continue;
    DrawCell(sheet, *lp, static_cast<int>(i % cols) * cell, static_cast<int>(i / cols) * cell, cell);
    std::printf("%2d %-6s strokes %zu parts %zu waypoints %zu\n", lp->index + 1, lp->name.c_str(), lp->strokes.size(),
                lp->parts.size(), lp->allWaypoints().size());
    if (argc > 3)  // letters picked by hand: their waypoints too, for writing guides
      for (std::size_t s = 0; s < lp->strokes.size(); ++s) {
        std::printf("   stroke %zu:", s + 1);
        for (Vec2 w : lp->strokes[s].waypoints) std::printf(" (%.2f,%.2f)", w.x, w.y);
        std::printf("\n");
      }
  }
  std::string error;
  if (!WriteFileAtomic(out, sheet.EncodeToPNG(), &error)) {
    std::fprintf(stderr, "tracing_sheet: %s\n", error.c_str());
    return 1;
  }
  std::printf("wrote %s\n", out.c_str());
  return 0;
}
