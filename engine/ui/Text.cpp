#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/text/TextEngine.h"

namespace lumo {
namespace {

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

Texture2D* LabelCache::Get(const std::string& str, const std::string& font, int pixelSize, TextAnchor alignment,
                           bool wrap, bool bestFit, int minSize, float lineSpacing, int boxW, int boxH,
                           bool visualOrder) {
  if (str.empty()) {
    key_.clear();
    image_.reset();
    texture_.reset();
    size_ = {};
    return nullptr;
  }
  std::string key;
  key.reserve(str.size() + font.size() + 48);
  key.append(str).append("\x1f").append(font).append("\x1f");
  key.append(std::to_string(pixelSize)).append(",").append(std::to_string(static_cast<int>(alignment)));
  key.append(wrap ? "w" : "n").append(bestFit ? "b" : "-").append(std::to_string(minSize)).append(",");
  key.append(std::to_string(lineSpacing)).append(",").append(std::to_string(boxW)).append("x").append(std::to_string(boxH));
  if (visualOrder) key.append("v");
  if (key == key_) return texture_.get();
  key_ = std::move(key);
#if LUMO_HAVE_TEXT_ENGINE
  auto img = text::TextEngine::Get().Render(str, StyleOf(font, pixelSize, alignment, wrap, bestFit, minSize, lineSpacing, visualOrder),
                                            boxW, boxH);
  ++renders_;
  if (!img || img->width <= 0 || img->height <= 0) {
    image_.reset();
    texture_.reset();
    size_ = {};
    return nullptr;
  }
  // The engine hands back the same picture for the same request: keep the upload.
  if (!(image_ && texture_ && img->id == image_->id)) {
    texture_ = std::make_shared<Texture2D>(img->width, img->height, img->rgba);
    texture_->name = "label";
  }
  image_ = img;
  size_ = {static_cast<float>(img->width), static_cast<float>(img->height)};
  return texture_.get();
#else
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
  texture_ = nullptr;
  if (!rt || text.empty()) return;
  const Rect r = rt->rect();
  const int w = std::max(1, static_cast<int>(std::lround(r.width)));
  const int h = std::max(1, static_cast<int>(std::lround(r.height)));
  const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  const int size = resizeTextForBestFit ? resizeTextMaxSize : fontSize;
  // Labels that may overflow their box are laid out unbounded and aligned here.
  const bool unbounded = !wrap && verticalOverflow == VerticalWrapMode::Overflow && !resizeTextForBestFit;
  texture_ = cache_.Get(text, font, size, alignment, wrap, resizeTextForBestFit, resizeTextMinSize, lineSpacing,
                        unbounded ? 0 : w, unbounded ? 0 : h, visualOrder);
  if (!texture_) return;
  Vec2 is = cache_.imageSize();
  float x = r.x, y = r.y;
  if (unbounded) {
    x = r.x + (r.width - is.x) * AnchorX(alignment);
    y = r.yMax() - is.y - (r.height - is.y) * AnchorY(alignment);
  } else {
    y = r.yMax() - is.y;
  }
  vh.AddQuad({x, y}, {x + is.x, y + is.y}, color, {0, 1}, {1, 0});
}

// ---------------------------------------------------------------------------

Texture2D* TextMesh::Picture() const {
  return cache_.Get(text, font, fontSize, alignment, false, false, 10, lineSpacing, 0, 0);
}

void TextMesh::LocalQuad(Vec2 out[4]) const {
  Vec2 is = cache_.imageSize();
  const float k = characterSize / 10.0f;
  float w = is.x * k, h = is.y * k;
  float x = -w * AnchorX(anchor), top = h * AnchorY(anchor);
  out[0] = {x, top - h};
  out[1] = {x + w, top - h};
  out[2] = {x + w, top};
  out[3] = {x, top};
}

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
  Color c = material ? color * material->color : color;
  const Vertex v[4] = {Vertex::Make(ctx.ToScreen(m.MultiplyPoint(Vec3(q[0]))), c, {0, 1}),
                       Vertex::Make(ctx.ToScreen(m.MultiplyPoint(Vec3(q[1]))), c, {1, 1}),
                       Vertex::Make(ctx.ToScreen(m.MultiplyPoint(Vec3(q[2]))), c, {1, 0}),
                       Vertex::Make(ctx.ToScreen(m.MultiplyPoint(Vec3(q[3]))), c, {0, 0})};
  ctx.list->AddQuad(tex, v[0], v[1], v[2], v[3]);
  MarkDrawn();
}

}  // namespace lumo
