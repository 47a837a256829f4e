#pragma once
// Labels. Text is an interface label laid out in its rectangle; TextMesh is a
// label in the world (letters on game objects), sorted like a sprite. Both are
// right-to-left Arabic through the text engine, which shapes and rasterises;
// the label keeps the uploaded picture and asks again only when its text,
// style or box changed. The picture is made again from the text engine when
// the renderer needs it, so no CPU copy of it stays once it is uploaded.
//
// A Text whose text keeps changing (a clock, a counter: three changes within
// half a second) draws glyph by glyph from the text engine's glyph atlas
// instead: no picture is composed or uploaded per change. Once it has been
// still for a second it goes back to a picture of its own.
#include <memory>
#include <string>

#include "engine/core/Textual.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace lumo {

namespace text {
struct TextImage;
struct GlyphRun;
}

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// The picture of one laid-out label, shared by Text and TextMesh.
class LabelCache {
 public:
  // Re-rendered only when the inputs change. Null when there is nothing to draw.
  Texture2D* Get(const std::string& text, const std::string& font, int pixelSize, TextAnchor alignment, bool wrap,
                 bool bestFit, int minSize, float lineSpacing, int boxW, int boxH, bool visualOrder = false);
  int renders() const { return renders_; }
  Vec2 imageSize() const { return size_; }
  // Glyph by glyph: the quads on the atlas page Get returned; null when the
  // label is one picture. `allowGlyphs` (Text does) lets a changing label switch.
  const text::GlyphRun* glyphs() const { return run_.get(); }
  void AllowGlyphs(bool on) { allowGlyphs_ = on; }

 private:
  std::string key_, scratchKey_;
  uint64_t imageId_ = 0;
  std::shared_ptr<Texture2D> texture_;
  std::shared_ptr<const text::GlyphRun> run_;
  Vec2 size_;
  int renders_ = 0;
  bool allowGlyphs_ = false;
  float changes_[3] = {-1e9f, -1e9f, -1e9f};  // times of the last changes, newest first
};

class Text : public Graphic, public Textual {
 public:
  std::string text;
  // The text is already in display order (no right-to-left reordering).
  bool visualOrder = false;
  const std::string& GetText() const override { return text; }
  void SetText(const std::string& t) override { text = t; }
  std::string font = "NotoNaskhArabic-Bold";
  int fontSize = 48;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;
  float lineSpacing = 1;

  Text() { cache_.AllowGlyphs(true); }
  float preferredWidth();
  float preferredHeight();
  // Times the text engine was asked for a new picture (tests, benchmarks).
  int renderCount() const { return cache_.renders(); }

  Texture2D* mainTexture() override { return texture_; }
  void Populate(VertexHelper& vh) override;
  std::string typeName() const override { return "Text"; }

 private:
  LabelCache cache_;
  Texture2D* texture_ = nullptr;
};

class TextMesh : public Renderer, public Textual {
 public:
  std::string text;
  const std::string& GetText() const override { return text; }
  void SetText(const std::string& t) override { text = t; }
  std::string font = "NotoNaskhArabic-Bold";
  int fontSize = 100;          // pixels the glyphs are rasterised at
  float characterSize = 0.1f;  // world units per 10 rasterised pixels
  TextAnchor anchor = TextAnchor::MiddleCenter;
  TextAnchor alignment = TextAnchor::MiddleCenter;  // of lines against each other
  float lineSpacing = 1;
  Color color = Color::white();

  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }
  Rect bounds() const override;
  void Draw(DrawContext& ctx) override;
  int renderCount() const { return cache_.renders(); }
  std::string typeName() const override { return "TextMesh"; }

 private:
  void LocalQuad(Vec2 out[4]) const;
  Texture2D* Picture() const;
  mutable LabelCache cache_;
};

// Whether the label code was built with the text engine (false: labels draw
// nothing and say so once in the log).
bool TextEngineAvailable();

}  // namespace lumo
