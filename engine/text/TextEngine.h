#pragma once
// Arabic-first text: bidi reordering (FriBidi), shaping (HarfBuzz), line
// wrapping and rasterisation (FreeType) into an alpha bitmap. Labels ask for a
// TextImage and tint it when they draw. Results are cached by (text, style,
// box), so a label whose text did not change costs one hash lookup; shaped
// words and rasterised glyphs are cached too, so a label whose text changes
// every frame (a clock) only re-composes glyphs it already has.
//
// Main thread only, like the rest of the engine.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace lumo::text {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };
// Base paragraph direction. Auto takes it from the first strong character;
// the app's labels are right-to-left.
enum class Direction {
  Auto,
  RightToLeft,
  LeftToRight,
  // No reordering: the characters are already in display order, left to
  // right (labels written for displays without bidi support).
  Visual,
};

struct TextStyle {
  std::string font = "NotoNaskhArabic-Bold";  // file stem under <resources>/fonts
  int pixelSize = 48;
  HAlign halign = HAlign::Center;
  VAlign valign = VAlign::Middle;
  Direction direction = Direction::RightToLeft;
  bool wrap = true;           // wrap at the box width (word boundaries)
  float lineSpacing = 1.0f;   // multiple of the font's line height
  bool bestFit = false;       // shrink (not below minSize) until the text fits the box
  int minSize = 10;
  bool operator==(const TextStyle&) const = default;
};

// One glyph of a shaped line, in visual order (left to right), in pixels.
struct ShapedGlyph {
  uint32_t glyph = 0;    // glyph id in its font
  uint32_t cluster = 0;  // index of the first code point it came from, within its paragraph
  float xAdvance = 0, xOffset = 0, yOffset = 0;  // yOffset up
  std::string font;      // stem of the font the glyph came from (fallbacks included)
};

struct TextLine {
  std::string visual;  // the line's characters in visual (left-to-right display) order
  int x = 0, y = 0;    // top-left of the line inside the image
  int width = 0, height = 0;
};

// A label as glyph quads of the glyph atlas: what Render would compose, as
// pieces (for text that changes often, which then needs no new picture per
// change). Places in the label's picture, top-left origin, y down, pixels.
struct GlyphQuad {
  int x = 0, y = 0, w = 0, h = 0;  // in the label's picture (the size of the TextImage)
  int u = 0, v = 0;                 // top-left of the glyph in its atlas page
};
struct GlyphRun {
  int width = 0, height = 0;  // of the label's picture, as the TextImage's
  int page = -1;              // atlas page of every quad; -1: none (nothing to draw, or too many glyphs for a page)
  std::vector<GlyphQuad> quads;
  std::vector<TextLine> lines;
  int usedPixelSize = 0;
};

// White glyphs with coverage in alpha (RGBA8, premultiplied not), row 0 at the top.
struct TextImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  std::vector<TextLine> lines;
  int usedPixelSize = 0;  // after best fit
  uint64_t id = 0;        // unique per distinct rasterisation (for texture caches)
};

class TextEngine {
 public:
  static TextEngine& Get();

  // Fonts are found under this folder as <stem>.ttf (default: <resources>/fonts),
  // then in the system's Noto folder. A stem found nowhere logs one warning and
  // falls back to another Arabic font; characters a font lacks (Latin in the
  // Arabic fonts) come from the next font that has them. Empty: the default.
  void SetFontFolder(const std::string& folder);

  // Lays out and rasterises `utf8` inside a box of boxWidth x boxHeight pixels
  // (0 for unbounded). Each side of the image is the box's when bounded (text
  // beyond it is clipped), else the laid-out size grown to hold all the ink.
  // Lines also break at '\n'. Invalid UTF-8 is replaced (one warning), never
  // fatal; an empty string gives an empty (0 x 0) image.
  std::shared_ptr<const TextImage> Render(const std::string& utf8, const TextStyle& style, int boxWidth, int boxHeight);
  // The same label as glyph quads of the atlas (not cached: cheap to make again).
  std::shared_ptr<const GlyphRun> RenderGlyphs(const std::string& utf8, const TextStyle& style, int boxWidth,
                                               int boxHeight);
  // The glyph atlas: pages of kAtlasSize x kAtlasSize coverage bytes (row 0 at
  // the top). A page's version changes whenever glyphs are added to it.
  static constexpr int kAtlasSize = 512;
  const std::vector<uint8_t>& AtlasPage(int page) const;
  uint64_t AtlasVersion(int page) const;
  // Size of the laid-out text without rasterising it (wrapped at boxWidth when
  // style.wrap; best fit does not apply). Cached like Render.
  Vec2 Measure(const std::string& utf8, const TextStyle& style, int boxWidth = 0);
  // One line's characters in visual order (for tests and the driver).
  std::string VisualOrder(const std::string& utf8, Direction base = Direction::RightToLeft);
  // The glyphs of `utf8` at style.pixelSize, unwrapped, lines one after the
  // other, each line in visual order (for tests and the driver).
  std::vector<ShapedGlyph> Shape(const std::string& utf8, const TextStyle& style);
  // The file a font stem resolves to (after the fallbacks); empty when none.
  std::string FontPath(const std::string& stem);

  void ClearCache();
  std::size_t cacheSize() const;  // whole results held
  // Bounds of the whole-result cache (least recently used go first). By
  // default it is bounded by bytes only (kDefaultCacheBytes): many small
  // labels or a few large pictures, never more than that in memory.
  void SetCacheCapacity(std::size_t maxResults, std::size_t maxBytes);
  static constexpr std::size_t kDefaultCacheBytes = 4u << 20;

  TextEngine(const TextEngine&) = delete;
  TextEngine& operator=(const TextEngine&) = delete;

 private:
  TextEngine();
  ~TextEngine();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace lumo::text
