#pragma once
// Tracing data for the 28 letters of the letter table: for each letter (its
// isolated form) the strokes a child traces, in the order and direction they
// are written, the parts the letter's CharacterManager shows one after the
// other (the body, then any mark, then each dot), and evenly spaced waypoints
// along every stroke for the WaypointManager.
//
// The strokes come from the glyph itself: the letter is rendered large with
// the text engine, split into ink blobs (the body, marks, dots), each thinned
// to a skeleton that is walked from where a writer starts. A small table of
// hand guides corrects the letters whose automatic walk would start or turn
// the wrong way. A letter is worked out on first use and kept.
//
// Coordinates are those of a square box: 0..1 on both axes, origin lower-left,
// y up. Every letter is drawn at the same size on the same baseline, so a
// letter sits in its box as it would on a line beside the others (alif tall,
// ha small, ya below the line). Placement() says where the glyph sits in a box
// of a given pixel size, and RenderParts() draws the parts there, so a scene
// can show the letter and lay the waypoints over it with the same box: a box
// point w shown in a rect R (y up) is at (R.x + w.x * R.width, R.y + w.y * R.height).
//
// A tracing panel's scene builder, for letter L in rect R:
//   const LetterPath* lp = LetterPaths::Get().Find(L);
//   auto images = LetterPaths::Get().RenderParts(L, pixels);  // one per lp->parts[i]
//   one object per part, all over R, in lp->parts order -> CharacterManager::LettreParts
//   one waypoint object per lp->allWaypoints() point      -> WaypointManager::waypoits
//
// Main thread only, like the text engine it draws with.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/text/TextEngine.h"

namespace lumo {
class Texture2D;
}

namespace lumo::shell {

enum class PartKind {
  Body,  // the main stroke(s) of the letter
  Mark,  // a separate small stroke that is not a dot (the little zigzag inside kaf)
  Dot,   // one dot, tapped rather than traced
};

struct TracingStroke {
  PartKind kind = PartKind::Body;
  int part = 0;                 // index into LetterPath::parts
  std::vector<Vec2> points;     // the path in writing order, about 0.01 apart; a dot is a single point
  std::vector<Vec2> waypoints;  // equally spaced along points by arc length, first and last on its ends
  float length = 0;             // of points, in box units
};

struct LetterPart {
  PartKind kind = PartKind::Body;
  std::vector<int> strokes;  // indices into LetterPath::strokes, in tracing order
  Rect bounds;               // the part's ink, in box coordinates
};

struct LetterPath {
  std::string letter;  // the isolated letter, UTF-8
  std::string name;    // its Latin name for logs and tools ("alif", "ba", ...)
  int index = -1;      // 0..27 in alphabet order
  int dots = 0;        // dots the letter carries
  // Strokes in tracing order: the body's first, then the marks', then one per dot.
  std::vector<TracingStroke> strokes;
  // Parts in showing order: parts[0] is the body, then marks, then one per dot.
  std::vector<LetterPart> parts;
  bool guided = false;  // whether the body follows a hand guide rather than the automatic walk

  // All waypoints of the letter, stroke after stroke (the order a WaypointManager walks them).
  std::vector<Vec2> allWaypoints() const;
};

// Where the glyph sits inside a square box of `box` pixels: render `letter`
// with `style` into a canvas of canvas x canvas pixels, and the box is the
// square of `box` pixels whose top-left corner is at (left, top) of that image.
struct GlyphPlacement {
  text::TextStyle style;
  int canvas = 0;
  int left = 0, top = 0;
  int box = 0;
};

class LetterPaths {
 public:
  static LetterPaths& Get();

  // The 28 letters in alphabet order, isolated forms, UTF-8.
  static const std::vector<std::string>& Alphabet();
  // Position of a letter in Alphabet(), -1 for anything else.
  static int IndexOf(std::string_view letter);
  // The font the paths are taken from (and the letter must be shown in): the
  // labels' Naskh, whose forms are the ones children learn to write. Its
  // varying stroke leaves pen-blob spurs on the skeleton, which are pruned;
  // Kufi's square corners thin worse (cut corners, a lost kaf mark).
  static constexpr const char* kFont = "NotoNaskhArabic-Bold";
  static constexpr int kAnalysisBox = 256;      // pixels of the box the skeletons are taken in
  static constexpr float kWaypointStep = 0.08f;  // about one waypoint per this much stroke

  // The letter's tracing data, worked out on first use. Null, with a logged
  // error, for a string that is not one of the 28 letters. A letter whose glyph
  // cannot be drawn (no Arabic font at all) gets a path with no strokes.
  const LetterPath* Find(std::string_view letter);
  const LetterPath* At(int index);

  // How the letter is drawn in a box of boxPixels square; all zero for an
  // unknown letter or a box of no pixels.
  GlyphPlacement Placement(std::string_view letter, int boxPixels);
  // The letter drawn in a box of boxPixels square, one texture per part in
  // LetterPath::parts order: white ink with the glyph's coverage in alpha,
  // transparent elsewhere. Empty for an unknown letter or an undrawable glyph.
  std::vector<std::shared_ptr<Texture2D>> RenderParts(std::string_view letter, int boxPixels);
  // The RGBA pixels of one part of letter `index` (what RenderParts' textures hold).
  bool DrawPart(int index, int part, int boxPixels, std::vector<uint8_t>& rgba);

  // Drops everything worked out (the next Find starts afresh).
  void Clear();

  LetterPaths(const LetterPaths&) = delete;
  LetterPaths& operator=(const LetterPaths&) = delete;

 private:
  LetterPaths();
  ~LetterPaths();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace lumo::shell
