/*
 * Draws text by asking the text engine for a laid-out picture and putting it on a quad. LabelCache
 * sits between the labels and the engine: it rebuilds only when the request changes, shares
 * uploads between equal labels, and switches fast-changing text to single glyphs from a common
 * atlas. Interface text fits the result into its rectangle, while world text scales it and places
 * it by an anchor. Both read the image size from the cache, so Get must run first. Without the
 * engine, nothing is drawn and preferred sizes are 0.
 */
#include "engine/ui/Text.h"

#include <cmath>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/text/TextEngine.h"

namespace lumo {
namespace {

// Anchors are numbered row by row, three to a row: 5 gives column 2, right, here and row 1,
// middle, in VOf.
text::HAlign HOf(TextAnchor a) {
  switch (static_cast<int>(a) % 3) {
    case 0: return text::HAlign::Left;
    case 1: return text::HAlign::Center;
    default: return text::HAlign::Right;
  }
}
text::VAlign VOf(TextAnchor a) {
  switch (static_cast<int>(a) / 3) {
    case 0: return text::VAlign::Top;
    case 1: return text::VAlign::Middle;
    default: return text::VAlign::Bottom;
  }
}

text::TextStyle StyleOf(const std::string& font, int pixelSize, TextAnchor alignment, bool wrap, bool bestFit,
                        int minSize, float lineSpacing, bool visualOrder = false) {
  text::TextStyle s;
  s.font = font;
  // The engine is asked for at least one pixel, even if the label's size is zero or negative.
  s.pixelSize = std::max(1, pixelSize);
  s.halign = HOf(alignment);
  s.valign = VOf(alignment);
  s.direction = visualOrder ? text::Direction::Visual : text::Direction::RightToLeft;
  s.wrap = wrap;
  s.bestFit = bestFit;
  s.minSize = minSize;
  s.lineSpacing = lineSpacing;
  return s;
}

}  // namespace

#if LUMO_HAVE_TEXT_ENGINE
bool TextEngineAvailable() { return true; }
#else
bool TextEngineAvailable() { return false; }
#endif

#if LUMO_HAVE_TEXT_ENGINE
namespace {

// The atlas pages as textures, shared by every label that draws glyph by
// glyph; made again from the atlas (white, coverage in alpha) when glyphs were
// added since the last upload.
Texture2D* AtlasTexture(int page) {
  struct Page {
    std::shared_ptr<Texture2D> texture;
    uint64_t version = 0;
  };
  // Textures are held by shared pointer, so growing this vector doesn't invalidate pointers
  // already handed out.
  static std::vector<Page> pages;
  if (page < 0) return nullptr;
  if (static_cast<std::size_t>(page) >= pages.size()) pages.resize(page + 1);
  Page& p = pages[page];
  text::TextEngine& te = text::TextEngine::Get();
  if (!p.texture) {
    constexpr int n = text::TextEngine::kAtlasSize;
    // The loader captures the page number, not the Page, whose address changes when the vector
    // grows. It reads the atlas when pixels are wanted, so it picks up glyphs added by then.
    p.texture = Texture2D::Lazy(n, n, [page](std::vector<uint8_t>& rgba, std::string*) {
      const std::vector<uint8_t>& a = text::TextEngine::Get().AtlasPage(page);
      rgba.resize(a.size() * 4);
      for (std::size_t i = 0; i < a.size(); ++i) {
        uint8_t* px = &rgba[i * 4];
        px[0] = px[1] = px[2] = 255;
        px[3] = a[i];
      }
      return true;
    }, "glyph atlas " + std::to_string(page));
    p.version = te.AtlasVersion(page);
  } else if (p.version != te.AtlasVersion(page)) {
    // The texture object stays the same, so labels holding it pick up the new glyphs without a new
    // pointer.
    p.version = te.AtlasVersion(page);
    p.texture->ReleasePixels();
    p.texture->Touch();
  }
  return p.texture.get();
}

}  // namespace
#endif

// Returns the texture to draw with, or null when there is nothing to draw. It may be the label's
// own picture or a shared atlas page; run_ tells which. A box size of 0 lays the text out
// unbounded.
Texture2D* LabelCache::Get(const std::string& str, const std::string& font, int pixelSize, TextAnchor alignment,
                           bool wrap, bool bestFit, int minSize, float lineSpacing, int boxW, int boxH,
                           bool visualOrder) {
  if (str.empty()) {
    // With the key empty, the next text counts as a first one rather than as a change.
    key_.clear();
    imageId_ = 0;
    texture_.reset();
    run_.reset();
    size_ = {};
    return nullptr;
  }
  // The request as bytes: the text, the font, then the numbers as they are
  // in memory (no formatting, and every difference counts).
  std::string& key = scratchKey_;
  // The scratch string is swapped with key_ further down, so both buffers keep their capacity and
  // steady text needs no new allocation.
  key.clear();
  key.append(str).append("\x1f").append(font).append("\x1f");
  const int ints[6] = {pixelSize, static_cast<int>(alignment), minSize, boxW, boxH,
                       (wrap ? 1 : 0) | (bestFit ? 2 : 0) | (visualOrder ? 4 : 0)};
  key.append(reinterpret_cast<const char*>(ints), sizeof ints);
  key.append(reinterpret_cast<const char*>(&lineSpacing), sizeof lineSpacing);
  const float now = Time::unscaledTime;
  if (key == key_) {
#if LUMO_HAVE_TEXT_ENGINE
    if (run_) {
      // Goes through AtlasTexture rather than a kept pointer, so a page that has gained glyphs is
      // refreshed.
      if (now - changes_[0] < 1.0f) return AtlasTexture(run_->page);
      // An empty key also makes newText false below, which rules out the glyph path for this call.
      key_.clear();  // still for a second: a picture of its own again
    } else {
      return texture_.get();
    }
#else
    return texture_.get();
#endif
  }
  const bool newText = !key_.empty();
  key_.swap(key);
  if (newText) {
    // The times of the last three changes, newest first.
    changes_[2] = changes_[1];
    changes_[1] = changes_[0];
    changes_[0] = now;
  }
#if LUMO_HAVE_TEXT_ENGINE
  const text::TextStyle style = StyleOf(font, pixelSize, alignment, wrap, bestFit, minSize, lineSpacing, visualOrder);
  ++renders_;
  // True when this change and the two before it fall within half a second. Changes at 5.0, 5.1 and
  // 5.2 give 0.2 and use glyphs; three a second give about 0.67 and get a picture.
  if (allowGlyphs_ && newText && now - changes_[2] < 0.5f) {
    auto run = text::TextEngine::Get().RenderGlyphs(str, style, boxW, boxH);
    // A negative page with a real size means the run can't be drawn from one page, so it falls
    // through to the picture. An empty run has nothing to draw either way.
    if (run->page >= 0 || run->width <= 0 || run->height <= 0) {
      texture_.reset();
      imageId_ = 0;
      if (run->width <= 0 || run->height <= 0) {
        run_.reset();
        size_ = {};
        return nullptr;
      }
      run_ = std::move(run);
      size_ = {static_cast<float>(run_->width), static_cast<float>(run_->height)};
      return AtlasTexture(run_->page);
    }
  }
  run_.reset();
  auto img = text::TextEngine::Get().Render(str, style, boxW, boxH);
  // key_ is already stored, so repeating a request that failed returns null at once instead of
  // rendering again.
  if (!img || img->width <= 0 || img->height <= 0) {
    imageId_ = 0;
    texture_.reset();
    size_ = {};
    return nullptr;
  }
  // The engine hands back the same picture for the same request: keep the
  // upload, and share it with every label showing that picture (a label and
  // its shadow). Picture ids are never reused.
  static std::unordered_map<uint64_t, std::weak_ptr<Texture2D>> shared;
  if (!(texture_ && img->id == imageId_)) {
    std::shared_ptr<Texture2D> t;
    // The map holds weak pointers, so a picture's texture goes away with its last user and lock()
    // then gives null.
    if (auto it = shared.find(img->id); it != shared.end()) t = it->second.lock();
    if (!t) {
      // The picture is asked of the engine again (its cache, or a new layout)
      // whenever the renderer needs the pixels, so no label keeps them.
      t = Texture2D::Lazy(img->width, img->height,
                          [str, style, boxW, boxH, w = img->width, h = img->height](std::vector<uint8_t>& rgba,
                                                                                    std::string* error) {
                            auto again = text::TextEngine::Get().Render(str, style, boxW, boxH);
                            // The texture was created with the first layout's dimensions, so
                            // pixels of another size can't fill it.
                            if (!again || again->width != w || again->height != h) {
                              if (error) *error = "the label laid out differently";
                              return false;
                            }
                            rgba = again->rgba;
                            return true;
                          },
                          "label");
      t->SetEdgesColoured(true);  // white all over: nothing to spread
      // Expired entries are swept only once the map has grown past 256; entries still in use stay,
      // however many there are.
      if (shared.size() > 256)
        for (auto it = shared.begin(); it != shared.end();) it = it->second.expired() ? shared.erase(it) : std::next(it);
      shared[img->id] = t;
    }
    texture_ = std::move(t);
    imageId_ = img->id;
  }
  size_ = {static_cast<float>(img->width), static_cast<float>(img->height)};
  return texture_.get();
#else
  // Static, so the warning appears once per run and not for every label.
  static bool told = false;
  if (!told) {
    told = true;
    Log::Warning("labels: built without the text engine; text is not drawn");
  }
  (void)font;
  (void)pixelSize;
  (void)alignment;
  (void)wrap;
  (void)bestFit;
  (void)minSize;
  (void)lineSpacing;
  (void)boxW;
  (void)boxH;
  (void)visualOrder;
  return nullptr;
#endif
}

// ---------------------------------------------------------------------------

float Text::preferredWidth() {
#if LUMO_HAVE_TEXT_ENGINE
  if (text.empty()) return 0;
  return text::TextEngine::Get()
      .Measure(text, StyleOf(font, fontSize, alignment, false, false, resizeTextMinSize, lineSpacing), 0)
      .x;
#else
  return 0;
#endif
}

float Text::preferredHeight() {
#if LUMO_HAVE_TEXT_ENGINE
  if (text.empty()) return 0;
  RectTransform* rt = rectTransform();
  // Width 0 means no limit, so a rectangle narrower than one pixel is measured without wrapping.
  int w = rt && horizontalOverflow == HorizontalWrapMode::Wrap ? static_cast<int>(rt->rect().width) : 0;
  return text::TextEngine::Get()
      .Measure(text, StyleOf(font, fontSize, alignment, w > 0, false, resizeTextMinSize, lineSpacing), w)
      .y;
#else
  return 0;
#endif
}

void Text::Populate(VertexHelper& vh) {
  RectTransform* rt = rectTransform();
  // Cleared first, so an early return doesn't leave the previous text's texture in use.
  texture_ = nullptr;
  if (!rt || text.empty()) return;
  const Rect r = rt->rect();
  // Rounded to whole pixels and kept at 1 or more, because 0 would ask for an unbounded layout.
  const int w = std::max(1, static_cast<int>(std::lround(r.width)));
  const int h = std::max(1, static_cast<int>(std::lround(r.height)));
  const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  // Best fit is given its largest size here and resizeTextMinSize as the lower limit.
  const int size = resizeTextForBestFit ? resizeTextMaxSize : fontSize;
  // Labels that may overflow their box are laid out unbounded and aligned here.
  const bool unbounded = !wrap && verticalOverflow == VerticalWrapMode::Overflow && !resizeTextForBestFit;
  texture_ = cache_.Get(text, font, size, alignment, wrap, resizeTextForBestFit, resizeTextMinSize, lineSpacing,
                        unbounded ? 0 : w, unbounded ? 0 : h, visualOrder);
  if (!texture_) return;
  Vec2 is = cache_.imageSize();
  float x = r.x, y = r.y;
  if (unbounded) {
    // Text wider than the box spills out according to its alignment: 140 in a box of 100 with a
    // fraction of 0.5 starts 20 to the left of it.
    x = r.x + (r.width - is.x) * AnchorX(alignment);
    y = r.yMax() - is.y - (r.height - is.y) * AnchorY(alignment);
  } else {
    // The layout has already aligned the text within the box, so the image just hangs from the top
    // left corner.
    y = r.yMax() - is.y;
  }
#if LUMO_HAVE_TEXT_ENGINE
  if (const text::GlyphRun* run = cache_.glyphs()) {
    // Each glyph where the picture would have it, from the atlas.
    constexpr float k = 1.0f / text::TextEngine::kAtlasSize;
    const float top = y + is.y;
    for (const text::GlyphQuad& q : run->quads) {
      // Glyph positions count down from the top of the image while the interface's y grows
      // upwards, hence the subtraction; the v coordinates below are swapped for the same reason.
      const Vec2 bl{x + q.x, top - q.y - q.h}, tr{x + q.x + q.w, top - q.y};
      vh.AddQuad(bl, tr, color, {q.u * k, (q.v + q.h) * k}, {(q.u + q.w) * k, q.v * k});
    }
    return;
  }
#endif
  vh.AddQuad({x, y}, {x + is.x, y + is.y}, color, {0, 1}, {1, 0});
}

// ---------------------------------------------------------------------------

Texture2D* TextMesh::Picture() const {
  // Unwrapped and unbounded, since world text has no box. Repeated calls in a frame cost little
  // because an unchanged request is answered from the cache.
  return cache_.Get(text, font, fontSize, alignment, false, false, 10, lineSpacing, 0, 0);
}

// Needs Picture() to have run for the current text, as it reads the size the cache stored then.
// Corners go from bottom left round to top left, the order in which Draw pairs them with texture
// coordinates.
void TextMesh::LocalQuad(Vec2 out[4]) const {
  Vec2 is = cache_.imageSize();
  // One image pixel is a tenth of characterSize: 200 pixels at size 1 become 20 units.
  const float k = characterSize / 10.0f;
  float w = is.x * k, h = is.y * k;
  float x = -w * AnchorX(anchor), top = h * AnchorY(anchor);
  out[0] = {x, top - h};
  out[1] = {x + w, top - h};
  out[2] = {x + w, top};
  out[3] = {x, top};
}

// The upright box around the four transformed corners, so rotated text gets a box larger than its
// quad.
Rect TextMesh::bounds() const {
  if (!Picture()) return Renderer::bounds();
  Vec2 q[4];
  LocalQuad(q);
  const Mat4 m = transform()->localToWorldMatrix();
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (const Vec2& p : q) {
    Vec3 w = m.MultiplyPoint(Vec3(p));
    minX = std::min(minX, w.x);
    maxX = std::max(maxX, w.x);
    minY = std::min(minY, w.y);
    maxY = std::max(maxY, w.y);
  }
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

void TextMesh::Draw(DrawContext& ctx) {
  Texture2D* tex = Picture();
  if (!tex || color.a <= 0) return;
  Vec2 q[4];
  LocalQuad(q);
  const Mat4 m = transform()->localToWorldMatrix();
  // A material tints the text by multiplication, alpha included.
  Color c = material ? color * material->color : color;
  const Vertex v[4] = {Vertex::Make(ctx.ToScreen(m.MultiplyPoint(Vec3(q[0]))), c, {0, 1}),
                       Vertex::Make(ctx.ToScreen(m.MultiplyPoint(Vec3(q[1]))), c, {1, 1}),
                       Vertex::Make(ctx.ToScreen(m.MultiplyPoint(Vec3(q[2]))), c, {1, 0}),
                       Vertex::Make(ctx.ToScreen(m.MultiplyPoint(Vec3(q[3]))), c, {0, 0})};
  ctx.list->AddQuad(tex, v[0], v[1], v[2], v[3]);
  // Reached only when a quad was added; empty or fully transparent text returns earlier and isn't
  // marked.
  MarkDrawn();
}

}  // namespace lumo
