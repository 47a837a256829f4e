/*
 * Turns UTF-8 labels into alpha-covered pictures or into quads on glyph atlas pages, and answers
 * measuring and shaping queries. Lay decodes the text, shapes it once and picks the pixel size;
 * Place then puts each glyph on whole pixels. From there Compose blends the bitmaps into a
 * picture, while RenderGlyphs looks them up in the atlas. Render and Measure keep their answers in
 * caches keyed by text, style and box, which have to be emptied when the font folder changes.
 */
#include "engine/text/TextEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/text/TextInternal.h"

namespace lumo::text {

using namespace detail;

namespace {

constexpr std::size_t kDefaultMaxResults = std::size_t(1) << 30;  // bounded by bytes
constexpr std::size_t kDefaultMaxBytes = TextEngine::kDefaultCacheBytes;

struct ResultKey {
  std::string text;
  TextStyle style;
  int width, height;
};
// Borrowed form of ResultKey, so that a lookup copies neither the text nor the style. It points at
// the caller's data and must not outlive the call.
struct ResultKeyView {
  std::string_view text;
  const TextStyle* style;
  int width, height;
};
// Both key forms are brought to the same view before hashing and comparing. A lookup by view finds
// a stored key only because the two hash alike.
const ResultKeyView& View(const ResultKeyView& k) { return k; }
ResultKeyView View(const ResultKey& k) { return {k.text, &k.style, k.width, k.height}; }

struct ResultHash {
  using is_transparent = void;
  template <class K>
  std::size_t operator()(const K& key) const {
    const ResultKeyView k = View(key);
    const TextStyle& s = *k.style;
    std::size_t h = std::hash<std::string_view>()(k.text);
    h = HashMix(h, std::hash<std::string>()(s.font));
    uint32_t spacing;
    // The bits of the float are hashed, since a cast to an integer would make 1.0 and 1.25 the
    // same.
    std::memcpy(&spacing, &s.lineSpacing, sizeof spacing);
    h = HashMix(h, (static_cast<std::size_t>(s.pixelSize) << 32) | static_cast<uint32_t>(s.minSize));
    h = HashMix(h, (static_cast<std::size_t>(spacing) << 32) | (static_cast<std::size_t>(s.halign) << 12) |
                       (static_cast<std::size_t>(s.valign) << 8) | (static_cast<std::size_t>(s.direction) << 4) |
                       (s.wrap ? 2u : 0u) | (s.bestFit ? 1u : 0u));
    // The casts through uint32_t stop a negative number from spreading its sign into the other
    // half: the height of -1 that Measure uses fills the low 32 bits and leaves the width intact.
    h = HashMix(h, (static_cast<std::size_t>(static_cast<uint32_t>(k.width)) << 32) | static_cast<uint32_t>(k.height));
    return h;
  }
};
struct ResultEq {
  using is_transparent = void;
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    const ResultKeyView x = View(a), y = View(b);
    return x.width == y.width && x.height == y.height && x.text == y.text && *x.style == *y.style;
  }
};

// Brings a style into the range the layout code relies on. The order matters: minSize is limited
// by the pixelSize already clamped, so a pixelSize of 0 with a minSize of 20 gives 1 and 1. NaN
// has to be replaced before the clamp, which would let it through.
TextStyle Sanitised(const TextStyle& in) {
  TextStyle s = in;
  s.pixelSize = std::clamp(s.pixelSize, 1, 1024);
  s.minSize = std::clamp(s.minSize, 1, s.pixelSize);
  if (!std::isfinite(s.lineSpacing)) s.lineSpacing = 1.0f;
  s.lineSpacing = std::clamp(s.lineSpacing, 0.0f, 100.0f);
  return s;
}

}  // namespace

struct TextEngine::Impl {
  FontLibrary fonts;
  Shaper shaper;
  LruCache<ResultKey, std::shared_ptr<const TextImage>, ResultHash, ResultEq> results{kDefaultMaxResults};
  LruCache<ResultKey, Vec2, ResultHash, ResultEq> measures{kDefaultMaxResults};  // height: -1
  // Each newly built picture takes the next number, even an empty one. A cache hit returns the
  // same picture and so the same id.
  uint64_t nextId = 1;

  // The member initialiser passes only the entry count; the byte limit is set here.
  Impl() { results.SetCapacity(kDefaultMaxResults, kDefaultMaxBytes); }

  // UTF-8 to code points; invalid bytes become U+FFFD with one warning per text.
  static std::u32string Decode(std::string_view utf8) {
    std::u32string u;
    if (!DecodeUtf8(utf8, u))
      Log::Warning("TextEngine: invalid UTF-8 in label text, bad bytes shown as U+FFFD");
    return u;
  }

  GlyphAtlas atlas;

  // Where every glyph of a layout lands in the label's picture, and the
  // picture's size: shared by Compose and the glyph runs, so both place the
  // same glyphs on the same pixels.
  struct Placed {
    // Shared ownership keeps the bitmap alive until the placement has been drawn, whatever the
    // glyph cache does meanwhile.
    std::shared_ptr<const GlyphBitmap> bmp;
    int x, y;  // top-left in the picture, y down
    // Made from the same face, size, glyph and subpixel step as the bitmap, and used to find its
    // atlas slot.
    uint64_t key;
  };
  struct Placement {
    std::vector<Placed> glyphs;
    std::vector<TextLine> lines;
    int width = 0, height = 0;
  };
  bool Lay(std::string_view utf8, const TextStyle& in, int boxW, int boxH, Layout& layout, int& face);
  Placement Place(const Layout& layout, const TextStyle& style, int boxW, int boxH);
  std::shared_ptr<const TextImage> Build(std::string_view utf8, const TextStyle& in, int boxW, int boxH);
  std::shared_ptr<TextImage> Compose(const Layout& layout, const TextStyle& style, int face, int boxW, int boxH);
};

// Returns false when no face was resolved or the text is empty; `layout` then holds only the
// requested pixel size. A box side of 0 or less is unbounded.
bool TextEngine::Impl::Lay(std::string_view utf8, const TextStyle& in, int boxW, int boxH, Layout& layout, int& face) {
  const TextStyle style = Sanitised(in);
  const std::u32string text = Decode(utf8);
  const Prepared prepared = Prepare(fonts, shaper, text, style);
  face = prepared.face;
  if (prepared.face < 0 || prepared.paragraphs.empty()) {
    layout = Layout{};
    layout.pixelSize = style.pixelSize;
    return false;
  }
  const float maxWidth = style.wrap && boxW > 0 ? static_cast<float>(boxW) : 0.0f;
  // An unbounded side fits at any size, and half a pixel of excess is tolerated. A layout that had
  // to cut a word counts as not fitting, so best fit goes to a smaller size before it splits
  // words.
  auto fits = [&](const Layout& l) {
    return (boxH <= 0 || l.height <= boxH + 0.5f) && (boxW <= 0 || l.width <= boxW + 0.5f) && !l.brokeWord;
  };
  layout = BreakLines(fonts, shaper, prepared, style, style.pixelSize, maxWidth);
  if (style.bestFit && (boxW > 0 || boxH > 0) && !fits(layout)) {
    // Largest size that fits; the shaped pieces are size independent, so each
    // try is only a new line breaking.
    Layout best = BreakLines(fonts, shaper, prepared, style, style.minSize, maxWidth);
    // The full size has just failed and the smallest is in hand, so only sizes between them are
    // tried. For 10 to 40 the range is 11 to 39 and the first try is 25; if it fits the search
    // goes on from 26, otherwise up to 24. This takes it that a size below a fitting one fits too.
    int lo = style.minSize + 1, hi = style.pixelSize - 1;
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      Layout l = BreakLines(fonts, shaper, prepared, style, mid, maxWidth);
      if (fits(l)) {
        best = std::move(l);
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    layout = std::move(best);
  }
  return true;
}

std::shared_ptr<const TextImage> TextEngine::Impl::Build(std::string_view utf8, const TextStyle& in, int boxW,
                                                         int boxH) {
  Layout layout;
  int face = -1;
  if (!Lay(utf8, in, boxW, boxH, layout, face)) {
    // Text that cannot be laid out gives an empty picture and not a null pointer, because Render
    // reads the result without a check.
    auto empty = std::make_shared<TextImage>();
    empty->usedPixelSize = Sanitised(in).pixelSize;
    empty->id = nextId++;
    return empty;
  }
  return Compose(layout, Sanitised(in), face, boxW, boxH);
}

// Works in two passes: glyphs and lines are first placed relative to the box, then shifted by the
// picture's origin once its extent is known.
TextEngine::Impl::Placement TextEngine::Impl::Place(const Layout& layout, const TextStyle& style, int boxW, int boxH) {
  Placement out;
  // Without a box width, lines are aligned against the widest line of the layout.
  const float contentW = boxW > 0 ? static_cast<float>(boxW) : std::ceil(layout.width);
  float offY = 0;
  if (boxH > 0) {
    // The offset goes negative when the text is taller than the box: 30 pixels of text in a box of
    // 20 start at -5 for Middle and at -10 for Bottom.
    if (style.valign == VAlign::Middle) offY = std::round((boxH - layout.height) / 2);
    if (style.valign == VAlign::Bottom) offY = std::round(boxH - layout.height);
  }
  std::vector<Placed>& placed = out.glyphs;
  std::vector<int> lineX(layout.lines.size()), lineY(layout.lines.size());
  const int px = layout.pixelSize;
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    const Line& line = layout.lines[i];
    float x = 0;
    if (style.halign == HAlign::Center) x = std::round((contentW - line.width) / 2);
    if (style.halign == HAlign::Right) x = std::round(contentW - line.width);
    // Each line is rounded from its own multiple, so rounding errors do not add up: an advance of
    // 18.4 gives 0, 18, 37 and 55.
    const float top = offY + std::round(i * layout.lineAdvance);
    const int baseline = static_cast<int>(std::lround(top + layout.ascender));
    lineX[i] = static_cast<int>(x);
    lineY[i] = static_cast<int>(top);
    for (const LineRun& run : line.runs) {
      float pen = x + run.x;
      for (const Glyph& g : run.piece.run->glyphs) {
        // The glyph's offset moves only this glyph; the pen goes on by the advance alone.
        const float gx = pen + g.dx * run.scale;
        pen += g.ax * run.scale;
        // The position is split into a whole pixel and a subpixel step. floor keeps the fraction
        // positive left of zero: -0.25 becomes pixel -1 and fraction 0.75. The clamp is needed
        // because a tiny negative gx can round to a fraction of exactly 1.0, one step too many.
        const float fx = std::floor(gx);
        const int sub = std::clamp(static_cast<int>((gx - fx) * FontLibrary::kSubpixelSteps), 0,
                                   FontLibrary::kSubpixelSteps - 1);
        auto bmp = fonts.Glyph(run.piece.face, px, g.id, sub);
        // Blank glyphs such as spaces have nothing to draw, but the pen has already moved past
        // them.
        if (bmp->width == 0 || bmp->height == 0) continue;
        // Font offsets grow upwards and picture rows downwards, hence the subtractions: baseline
        // 20 with a bitmap top of 12 starts at row 8.
        const int gy = baseline - static_cast<int>(std::lround(g.dy * run.scale)) - bmp->top;
        const int gxi = static_cast<int>(fx) + bmp->left;
        placed.push_back({std::move(bmp), gxi, gy, FontLibrary::GlyphKey(run.piece.face, px, g.id, sub)});
      }
    }
  }

  // Bounded sides are the box; an unbounded side is the laid-out size grown to the ink.
  int x0 = 0, x1 = boxW > 0 ? boxW : static_cast<int>(std::ceil(layout.width));
  int y0 = 0, y1 = boxH > 0 ? boxH : static_cast<int>(std::ceil(layout.height));
  for (const Placed& p : placed) {
    if (boxW <= 0) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x + p.bmp->width);
    if (boxH <= 0) y0 = std::min(y0, p.y), y1 = std::max(y1, p.y + p.bmp->height);
  }
  out.width = x1 - x0;
  out.height = y1 - y0;
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    const Line& line = layout.lines[i];
    out.lines.push_back(TextLine{EncodeUtf8(line.visual), lineX[i] - x0, lineY[i] - y0,
                                 static_cast<int>(std::ceil(line.width)),
                                 static_cast<int>(std::lround(layout.lineHeight))});
  }
  for (Placed& p : placed) {
    p.x -= x0;
    p.y -= y0;
  }
  return out;
}

std::shared_ptr<TextImage> TextEngine::Impl::Compose(const Layout& layout, const TextStyle& style, int face, int boxW,
                                                     int boxH) {
  auto img = std::make_shared<TextImage>();
  img->usedPixelSize = layout.pixelSize;
  img->id = nextId++;
  Placement pl = Place(layout, style, boxW, boxH);
  const int W = pl.width, H = pl.height;
  img->width = W;
  img->height = H;
  img->lines = std::move(pl.lines);
  // The fill below writes a whole pixel before it looks at the size, so an empty picture must
  // leave here.
  if (W <= 0 || H <= 0) {
    img->width = img->height = 0;
    return img;
  }

  // White everywhere (so filtering at the edges never darkens), coverage in
  // alpha, composed with "over" so strokes that meet at a join leave no seam.
  img->rgba.resize(static_cast<std::size_t>(W) * H * 4);
  {
    static constexpr uint8_t kWhite[4] = {255, 255, 255, 0};
    uint8_t* p = img->rgba.data();
    const std::size_t n = img->rgba.size();
    std::memcpy(p, kWhite, 4);
    // Copies the filled part onto the rest, doubling it each time. For three pixels, 4 bytes grow
    // to 8 and then, cut by the min, to 12. The copied ranges do not overlap, as memcpy requires.
    for (std::size_t done = 4; done < n; done *= 2) std::memcpy(p + done, p, std::min(done, n - done));
  }
  uint8_t* const rgba = img->rgba.data();
  for (const Placed& p : pl.glyphs) {
    const GlyphBitmap& b = *p.bmp;
    const int ox = p.x, oy = p.y;
    // Limits the loops to the part of the bitmap inside the picture: a bitmap 10 wide at ox -3 is
    // read from column 3 on.
    const int cx0 = std::max(0, -ox), cx1 = std::min(b.width, W - ox);
    const int cy0 = std::max(0, -oy), cy1 = std::min(b.height, H - oy);
    for (int y = cy0; y < cy1; ++y) {
      const uint8_t* src = b.alpha.data() + static_cast<std::size_t>(y) * b.width;
      uint8_t* dst = rgba + (static_cast<std::size_t>(oy + y) * W + ox) * 4 + 3;
      for (int x = cx0; x < cx1; ++x) {
        const unsigned sv = src[x], d = dst[x * 4];
        // Adds coverage as d + s - d*s/255, with 127 for rounding, so the sum cannot pass 255: 128
        // over 128 gives 192. Only the alpha byte is written and the colour stays white.
        dst[x * 4] = static_cast<uint8_t>(d == 0 ? sv : d + sv - (d * sv + 127) / 255);
      }
    }
  }
  return img;
}

TextEngine& TextEngine::Get() {
  static TextEngine engine;
  return engine;
}

TextEngine::TextEngine() : impl_(std::make_unique<Impl>()) {}
// Defined here because destroying the unique_ptr needs the complete Impl.
TextEngine::~TextEngine() = default;

// The cached pictures and sizes are keyed by font name, and the same name may lead to another file
// in the new folder.
void TextEngine::SetFontFolder(const std::string& folder) {
  impl_->fonts.SetFolder(folder);
  impl_->results.Clear();
  impl_->measures.Clear();
}

// The quads of a run all come from one atlas page. A page of -1 with no quads, although the size
// is set, tells the caller to use a picture instead. Runs are not cached here, so each call lays
// the text out again.
std::shared_ptr<const GlyphRun> TextEngine::RenderGlyphs(const std::string& utf8, const TextStyle& style,
                                                         int boxWidth, int boxHeight) {
  boxWidth = std::max(0, boxWidth);
  boxHeight = std::max(0, boxHeight);
  auto run = std::make_shared<GlyphRun>();
  Layout layout;
  int face = -1;
  run->usedPixelSize = Sanitised(style).pixelSize;
  if (!impl_->Lay(utf8, style, boxWidth, boxHeight, layout, face)) return run;
  run->usedPixelSize = layout.pixelSize;
  Impl::Placement pl = impl_->Place(layout, Sanitised(style), boxWidth, boxHeight);
  run->width = pl.width;
  run->height = pl.height;
  run->lines = std::move(pl.lines);
  if (pl.width <= 0 || pl.height <= 0) {
    run->width = run->height = 0;
    return run;
  }
  run->quads.reserve(pl.glyphs.size());
  for (const Impl::Placed& p : pl.glyphs) {
    const GlyphAtlas::Slot* slot = impl_->atlas.Find(p.key, *p.bmp);
    if (!slot || (run->page >= 0 && slot->page != run->page)) {
      // On two pages (or too big for one): the caller composes a picture instead.
      run->page = -1;
      run->quads.clear();
      return run;
    }
    run->page = slot->page;
    // Clipped to the picture, as Compose clips.
    GlyphQuad q{p.x, p.y, p.bmp->width, p.bmp->height, slot->x, slot->y};
    // Position and atlas coordinates move by the same amount, so the remaining pixels keep their
    // place: a quad at x -2, u 40 and 10 wide becomes x 0, u 42 and 8 wide.
    const int cx0 = std::max(0, -q.x), cy0 = std::max(0, -q.y);
    const int cx1 = std::min(q.w, pl.width - q.x), cy1 = std::min(q.h, pl.height - q.y);
    if (cx1 <= cx0 || cy1 <= cy0) continue;
    q.x += cx0;
    q.y += cy0;
    q.u += cx0;
    q.v += cy0;
    q.w = cx1 - cx0;
    q.h = cy1 - cy0;
    run->quads.push_back(q);
  }
  return run;
}

const std::vector<uint8_t>& TextEngine::AtlasPage(int page) const { return impl_->atlas.Page(page); }
uint64_t TextEngine::AtlasVersion(int page) const { return impl_->atlas.Version(page); }

std::shared_ptr<const TextImage> TextEngine::Render(const std::string& utf8, const TextStyle& style, int boxWidth,
                                                    int boxHeight) {
  // Clamped before the lookup, so that every negative size shares the entry of 0, meaning
  // unbounded.
  boxWidth = std::max(0, boxWidth);
  boxHeight = std::max(0, boxHeight);
  if (auto* hit = impl_->results.Find(ResultKeyView{utf8, &style, boxWidth, boxHeight})) return *hit;
  std::shared_ptr<const TextImage> img = impl_->Build(utf8, style, boxWidth, boxHeight);
  // Estimated cost for the cache's byte limit, taken before `img` is moved away. Pixels usually
  // dominate: 200 by 50 already costs 40000 bytes.
  const std::size_t bytes = img->rgba.size() + utf8.size() + sizeof(TextImage) + img->lines.size() * 64 + 128;
  return impl_->results.Insert(ResultKey{utf8, style, boxWidth, boxHeight}, std::move(img), bytes);
}

// Measures at the style's full pixel size: bestFit is not applied, so Render may settle on a
// smaller size for the same style.
Vec2 TextEngine::Measure(const std::string& utf8, const TextStyle& style, int boxWidth) {
  boxWidth = std::max(0, boxWidth);
  if (const Vec2* hit = impl_->measures.Find(ResultKeyView{utf8, &style, boxWidth, -1})) return *hit;
  const TextStyle s = Sanitised(style);
  const Prepared prepared = Prepare(impl_->fonts, impl_->shaper, Impl::Decode(utf8), s);
  const float maxWidth = s.wrap && boxWidth > 0 ? static_cast<float>(boxWidth) : 0.0f;
  const Layout l = BreakLines(impl_->fonts, impl_->shaper, prepared, s, s.pixelSize, maxWidth);
  return impl_->measures.Insert(ResultKey{utf8, style, boxWidth, -1}, Vec2{l.width, l.height});
}

std::string TextEngine::VisualOrder(const std::string& utf8, Direction base) {
  return EncodeUtf8(detail::VisualOrder(Impl::Decode(utf8), base));
}

// Lays the text out without a width limit, so only line breaks in the text start new lines. Glyphs
// come out in visual order within each line.
std::vector<ShapedGlyph> TextEngine::Shape(const std::string& utf8, const TextStyle& style) {
  const TextStyle s = Sanitised(style);
  const Prepared prepared = Prepare(impl_->fonts, impl_->shaper, Impl::Decode(utf8), s);
  const Layout l = BreakLines(impl_->fonts, impl_->shaper, prepared, s, s.pixelSize, 0);
  std::vector<ShapedGlyph> out;
  for (const Line& line : l.lines)
    for (const LineRun& run : line.runs) {
      const std::string& stem = impl_->fonts.face(run.piece.face).stem;
      // Clusters count from the start of their piece, so the piece's start is added: cluster 2 in
      // a piece starting at 5 is reported as 7. The index counts code points in the paragraph, not
      // UTF-8 bytes, and starts again in each paragraph.
      for (const Glyph& g : run.piece.run->glyphs)
        out.push_back({g.id, static_cast<uint32_t>(run.piece.start) + g.cluster, g.ax * run.scale, g.dx * run.scale,
                       g.dy * run.scale, stem});
    }
  return out;
}

std::string TextEngine::FontPath(const std::string& stem) {
  const int i = impl_->fonts.Resolve(stem);
  return i >= 0 ? impl_->fonts.face(i).path : std::string();
}

// Pictures already handed out live on through their shared pointers; rendering the same label
// again builds a new one with a new id.
void TextEngine::ClearCache() {
  impl_->results.Clear();
  impl_->atlas.Clear();
  impl_->measures.Clear();
  impl_->shaper.Clear();
  impl_->fonts.ClearGlyphs();
}

std::size_t TextEngine::cacheSize() const { return impl_->results.size(); }

// Applies to finished pictures only, not to measures or shaped runs. At least one entry is
// allowed, even if 0 is asked for.
void TextEngine::SetCacheCapacity(std::size_t maxResults, std::size_t maxBytes) {
  impl_->results.SetCapacity(std::max<std::size_t>(1, maxResults), maxBytes);
}

}  // namespace lumo::text
