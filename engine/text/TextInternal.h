#pragma once
// Pieces of the text engine behind TextEngine.h: UTF-8 decoding, fonts and
// the glyph cache (FreeType), shaping with its cache (HarfBuzz), bidi and
// line breaking (FriBidi). Only the engine's own sources include this.
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/text/TextEngine.h"

typedef struct hb_blob_t hb_blob_t;
typedef struct hb_face_t hb_face_t;
typedef struct hb_font_t hb_font_t;
typedef struct hb_buffer_t hb_buffer_t;
typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace lumo::text::detail {

// ---- Unicode helpers ------------------------------------------------------

// Strict UTF-8 decoding. Each maximal invalid subsequence (stray continuation
// bytes, truncated sequences, overlong forms, surrogates, values past
// U+10FFFF) becomes one U+FFFD. Returns false when anything was replaced.
bool DecodeUtf8(std::string_view in, std::u32string& out);
void AppendUtf8(std::string& out, char32_t c);
std::string EncodeUtf8(std::u32string_view s);

// Spaces after which a line may break (not the no-break spaces).
bool IsBreakSpace(char32_t c);

// ---- A small least-recently-used map -------------------------------------

// Hash and Eq must be transparent when lookups use a lighter key type.
template <class K, class V, class Hash, class Eq = std::equal_to<>>
class LruCache {
 public:
  explicit LruCache(std::size_t capacity) : capacity_(capacity) {}

  template <class Q>
  V* Find(const Q& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    items_.splice(items_.begin(), items_, it->second);
    return &it->second->second;
  }
  // Inserts (or replaces) and returns the stored value; evicts from the cold end.
  V& Insert(K key, V value, std::size_t bytes = 0) {
    auto it = index_.find(key);
    if (it != index_.end()) {
      bytes_ -= it->second->bytes;
      items_.erase(it->second);
      index_.erase(it);
    }
    items_.push_front(Item{std::move(key), std::move(value), bytes});
    index_.emplace(items_.front().first, items_.begin());
    bytes_ += bytes;
    Trim(1);
    return items_.front().second;
  }
  void SetCapacity(std::size_t entries, std::size_t bytes) {
    capacity_ = entries;
    maxBytes_ = bytes;
    Trim(0);
  }
  void Clear() {
    index_.clear();
    items_.clear();
    bytes_ = 0;
  }
  std::size_t size() const { return items_.size(); }
  std::size_t bytes() const { return bytes_; }

 private:
  struct Item {
    K first;
    V second;
    std::size_t bytes;
  };
  // Keeps at least `keep` newest entries even when they alone are over the byte budget.
  void Trim(std::size_t keep) {
    while (items_.size() > keep && (items_.size() > capacity_ || (maxBytes_ && bytes_ > maxBytes_))) {
      index_.erase(items_.back().first);
      bytes_ -= items_.back().bytes;
      items_.pop_back();
    }
  }
  std::list<Item> items_;
  std::unordered_map<K, typename std::list<Item>::iterator, Hash, Eq> index_;
  std::size_t capacity_;
  std::size_t maxBytes_ = 0;
  std::size_t bytes_ = 0;
};

inline std::size_t HashMix(std::size_t h, std::size_t v) {
  return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

// ---- Fonts and glyph bitmaps ----------------------------------------------

struct FontFace {
  std::string stem, path;
  std::vector<uint8_t> bytes;  // the file; HarfBuzz and FreeType read it in place
  hb_blob_t* blob = nullptr;
  hb_face_t* hbFace = nullptr;
  hb_font_t* hbFont = nullptr;  // scale = units per em: shaping is size independent
  FT_Face ft = nullptr;
  int ftPixelSize = 0;
  int upem = 1000;
  int ascender = 0, descender = 0, lineGap = 0;  // font units, descender negative
  bool bold = false;

  ~FontFace();
  bool Has(char32_t c) const;
};

// Coverage of one glyph at one size and sub-pixel phase.
struct GlyphBitmap {
  int left = 0, top = 0;  // from the pen position; top is up from the baseline
  int width = 0, height = 0;
  std::vector<uint8_t> alpha;
};

class FontLibrary {
 public:
  static constexpr const char* kSystemFolder = "/usr/share/fonts/truetype/noto";
  static constexpr int kSubpixelSteps = 4;

  FontLibrary();
  ~FontLibrary();

  void SetFolder(std::string folder);  // empty: <resources>/fonts
  std::string folder() const;

  // Face index for a stem, after the fallbacks; -1 when no font is usable.
  int Resolve(const std::string& stem);
  // The primary face, then the faces tried for characters it lacks.
  const std::vector<int>& Chain(int primary);
  FontFace& face(int index) { return *faces_[index]; }

  std::shared_ptr<const GlyphBitmap> Glyph(int face, int pixelSize, uint32_t glyph, int subpixel);
  static uint64_t GlyphKey(int face, int pixelSize, uint32_t glyph, int subpixel) {
    pixelSize = pixelSize < 1 ? 1 : pixelSize > 4095 ? 4095 : pixelSize;
    return (static_cast<uint64_t>(face & 0xFFF) << 52) | (static_cast<uint64_t>(pixelSize) << 40) |
           (static_cast<uint64_t>(subpixel & 3) << 32) | glyph;
  }
  void ClearGlyphs();
  std::size_t glyphCount() const { return glyphs_.size(); }

 private:
  int Load(const std::string& path, const std::string& stem);
  int FindAndLoad(const std::string& stem);

  FT_Library ft_ = nullptr;
  std::string folder_;
  std::vector<std::unique_ptr<FontFace>> faces_;
  std::unordered_map<std::string, int> byPath_;   // -1: the file is not a usable font
  std::unordered_map<std::string, int> byStem_;   // resolved, fallbacks included
  std::unordered_map<int, std::vector<int>> chains_;
  bool noFontLogged_ = false;

  struct GlyphHash {
    std::size_t operator()(uint64_t k) const { return std::hash<uint64_t>()(k); }
  };
  std::unordered_map<uint64_t, std::shared_ptr<const GlyphBitmap>, GlyphHash> glyphs_;
  std::size_t glyphBytes_ = 0;
};

// Glyph bitmaps packed into pages of coverage for drawing labels glyph by
// glyph: shelves filled left to right, a pixel of space around each glyph so
// filtering never reaches a neighbour. Pages stay until ClearCache.
class GlyphAtlas {
 public:
  static constexpr int kSize = TextEngine::kAtlasSize;
  struct Slot {
    int page, x, y;
  };
  // Where the glyph is, added first if new; null when it cannot fit a page.
  const Slot* Find(uint64_t key, const GlyphBitmap& bmp);
  const std::vector<uint8_t>& Page(int page) const;
  uint64_t Version(int page) const;
  int pages() const { return static_cast<int>(pages_.size()); }
  void Clear();

 private:
  struct PageData {
    std::vector<uint8_t> alpha;
    uint64_t version = 0;
    int shelfY = 1, shelfH = 0, x = 1;  // the open shelf
  };
  std::vector<PageData> pages_;
  uint64_t versions_ = 0;  // unique over the run
  std::unordered_map<uint64_t, Slot> slots_;
};

// ---- Shaping --------------------------------------------------------------

struct Glyph {
  uint32_t id;
  uint32_t cluster;  // code point index within the shaped piece
  int32_t ax, dx, dy;  // font units
};

struct ShapedRun {
  std::vector<Glyph> glyphs;  // visual order (HarfBuzz reverses right-to-left runs)
  int32_t advance = 0;        // font units
};

class Shaper {
 public:
  Shaper();
  ~Shaper();
  // Shapes `text` with one character of context each side (0: none), so the
  // joining forms at a cut inside a word stay the forms of the whole word.
  std::shared_ptr<const ShapedRun> Shape(FontLibrary& fonts, int face, bool rtl, uint32_t script,
                                         char32_t before, char32_t after, std::u32string_view text);
  void Clear() { cache_.Clear(); }
  std::size_t size() const { return cache_.size(); }

 private:
  struct Key {
    int face;
    bool rtl;
    uint32_t script;
    char32_t before, after;
    std::u32string text;
  };
  struct KeyView {
    int face;
    bool rtl;
    uint32_t script;
    char32_t before, after;
    std::u32string_view text;
  };
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(const KeyView& k) const;
    std::size_t operator()(const Key& k) const { return (*this)(KeyView{k.face, k.rtl, k.script, k.before, k.after, k.text}); }
  };
  struct KeyEq {
    using is_transparent = void;
    static KeyView V(const Key& k) { return {k.face, k.rtl, k.script, k.before, k.after, k.text}; }
    static const KeyView& V(const KeyView& k) { return k; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      const KeyView x = V(a), y = V(b);
      return x.face == y.face && x.rtl == y.rtl && x.script == y.script && x.before == y.before &&
             x.after == y.after && x.text == y.text;
    }
  };
  hb_buffer_t* buffer_ = nullptr;
  LruCache<Key, std::shared_ptr<const ShapedRun>, KeyHash, KeyEq> cache_{16384};
};

// ---- Bidi, pieces and lines -----------------------------------------------

// A stretch of one paragraph shaped as a unit: one bidi level, one font, one
// script, either all break spaces or none.
struct Piece {
  int start = 0, end = 0;  // code point range in the paragraph
  int level = 0;
  bool space = false;
  int face = 0;
  uint32_t script = 0;
  std::shared_ptr<const ShapedRun> run;
};

struct Paragraph {
  std::u32string text;
  std::vector<uint32_t> types;  // bidi types
  std::vector<int8_t> levels;   // resolved embedding levels
  uint32_t baseDir = 0;         // resolved paragraph direction (FriBidi)
  std::vector<Piece> pieces;    // logical order
};

// Text ready for line breaking at any size: split into paragraphs, bidi
// resolved, pieces shaped. Built once per text and style.
struct Prepared {
  std::vector<Paragraph> paragraphs;
  int face = -1;  // primary face; -1 when no font could be loaded (or no text)
};

struct LineRun {
  Piece piece;
  float x = 0;      // pen start from the line's left edge, pixels
  float scale = 0;  // pixels per font unit
};

struct Line {
  std::vector<LineRun> runs;  // visual order
  float width = 0;
  std::u32string visual;
  int paragraph = 0;
  int start = 0;  // first code point in the paragraph (logical)
};

struct Layout {
  std::vector<Line> lines;
  int pixelSize = 0;
  float lineHeight = 0, ascender = 0, lineAdvance = 0;
  float width = 0, height = 0;
  bool brokeWord = false;  // some word was wider than the box and was cut
};

// Bidi levels without FriBidi for text that cannot need it (a number such as
// "01:07"); false for any other text. The levels are FriBidi's.
bool SimpleLevels(const std::u32string& text, Direction base, std::vector<int8_t>& levels, uint32_t& baseDir);

// Visual order of each paragraph of `text` (no shaping, no wrapping), joined by newlines.
std::u32string VisualOrder(const std::u32string& text, Direction base);

Prepared Prepare(FontLibrary& fonts, Shaper& shaper, const std::u32string& text, const TextStyle& style);
// maxWidth <= 0: no wrapping.
Layout BreakLines(FontLibrary& fonts, Shaper& shaper, const Prepared& prepared, const TextStyle& style,
                  int pixelSize, float maxWidth);

}  // namespace lumo::text::detail
