#pragma once
// Things drawn on a canvas: the Graphic base (colour, pointer target) and the
// images. Each graphic builds its mesh in its own rectangle's space; the canvas
// places it on screen and draws graphics in hierarchy order.
#include <memory>
#include <vector>

#include "engine/core/Colorable.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace lumo {

class Canvas;

struct UIVertex {
  Vec2 position;  // in the graphic's rectangle space
  Color color;
  Vec2 uv;        // v = 0 at the texture's top row
};

class VertexHelper {
 public:
  void Clear() {
    verts.clear();
    indices.clear();
  }
  int AddVert(Vec2 p, Color c, Vec2 uv) {
    verts.push_back({p, c, uv});
    return static_cast<int>(verts.size()) - 1;
  }
  void AddTriangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }
  // Corners bottom-left, bottom-right, top-right, top-left.
  void AddQuad(Vec2 bl, Vec2 tr, Color c, Vec2 uvBL, Vec2 uvTR);
  std::vector<UIVertex> verts;
  std::vector<int> indices;
};

class Graphic : public Component, public Colorable {
 public:
  Color color = Color::white();
  bool raycastTarget = true;
  // Multiplied in when drawing; buttons tint their graphic through it, so code
  // that sets `color` and a button's highlight never fight.
  Color stateTint = Color::white();

  RectTransform* rectTransform();
  Canvas* canvas() const;  // the canvas it draws on (nearest up the parents)
  virtual Texture2D* mainTexture() { return nullptr; }
  // Mesh in rectangle space; empty: nothing drawn.
  virtual void Populate(VertexHelper& vh) = 0;
  // Whether a screen point (reference pixels) falls on this graphic.
  virtual bool Raycast(Vec2 screenPoint);

  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }
  void CrossFadeAlpha(float alpha) { color.a = alpha; }

  void Awake() override;

 protected:
  Ref<RectTransform> rt_;

 private:
  mutable Canvas* canvas_ = nullptr;  // canvas() while the object structure stays the same
  mutable uint64_t canvasFor_ = 0;
};

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
// Fill origins: Horizontal: Left, Right; Vertical: Bottom, Top;
// Radial360: Bottom, Right, Top, Left (where the fill starts).
struct FillOrigin {
  static constexpr int Left = 0, Right = 1;
  static constexpr int Bottom = 0, Top = 1;
  static constexpr int Radial360Bottom = 0, Radial360Right = 1, Radial360Top = 2, Radial360Left = 3;
};

class Image : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount = 1;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool fillCenter = true;
  bool preserveAspect = false;
  float pixelsPerUnitMultiplier = 1;

  void SetNativeSize();
  Texture2D* mainTexture() override { return sprite && sprite->texture ? sprite->texture.get() : nullptr; }
  void Populate(VertexHelper& vh) override;
  std::string typeName() const override { return "Image"; }

  // The drawn area of a Simple or Filled image inside `r` (preserveAspect).
  Rect DrawRect(const Rect& r) const;
};

class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture2D> texture;
  Rect uvRect{0, 0, 1, 1};  // x, y from the texture's lower-left corner

  void SetNativeSize();
  Texture2D* mainTexture() override { return texture.get(); }
  void Populate(VertexHelper& vh) override;
  std::string typeName() const override { return "RawImage"; }
};

}  // namespace lumo
