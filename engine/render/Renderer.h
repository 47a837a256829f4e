#pragma once
// World renderers and what they share: sorting layers, materials, colour
// gradients, sorting groups and sprite masks.
//
// Draw order inside one camera: sorting layer, then sorting order, then
// hierarchy order (depth-first, parents before children, siblings in order).
// Renderers under a SortingGroup sort as one unit at the group's layer and
// order, and by their own values inside it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Colorable.h"
#include "engine/core/Object.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Texture.h"

namespace lumo {

class Camera;

// Named sorting layers in back-to-front order. "Default" always exists; a name
// that was never declared is added in front of all the declared ones.
class SortingLayer {
 public:
  static void SetLayers(const std::vector<std::string>& backToFront);
  static int GetLayerValueFromName(const std::string& name);
  static const std::vector<std::string>& layers();
};

// What a renderer is drawn with. Only the parts the 2D engine uses.
struct Material {
  std::string shader = "Sprites/Default";
  std::shared_ptr<Texture2D> mainTexture;
  Color color = Color::white();
  Vec2 mainTextureOffset{0, 0};
  Vec2 mainTextureScale{1, 1};
  static std::shared_ptr<Material> Create(std::string shader = "Sprites/Default", std::shared_ptr<Texture2D> tex = nullptr);
};

struct GradientColorKey {
  Color color;
  float time = 0;
};
struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
};
// Colour along 0..1, blended linearly between keys.
class Gradient {
 public:
  std::vector<GradientColorKey> colorKeys{{Color::white(), 0}, {Color::white(), 1}};
  std::vector<GradientAlphaKey> alphaKeys{{1, 0}, {1, 1}};
  void SetKeys(std::vector<GradientColorKey> c, std::vector<GradientAlphaKey> a);
  Color Evaluate(float t) const;
  static Gradient Between(Color a, Color b);
};

// Everything the render pass sorts and draws. Renderers draw through a camera;
// canvases (in the interface library) are drawables too.
struct DrawContext {
  Camera* camera = nullptr;  // null for screen-overlay drawing
  DrawList* list = nullptr;
  Rect viewRect;             // world rectangle seen by the camera
  std::optional<Rect> clip;  // current clip, reference pixels
  Vec2 ToScreen(Vec3 world) const;
};

class Drawable : public Component {
 public:
  // Left out of the render pass while set, though enabled and active (what it
  // shows is drawn another way, e.g. baked into a render texture).
  bool forceRenderingOff = false;
  // Overlay drawables come after every camera, by sortingOrder.
  virtual bool isOverlay() const { return false; }
  // False: not drawn on its own (a nested interface canvas draws with its parent).
  virtual bool drawsOnItsOwn() const { return true; }
  virtual int sortingLayerValue() const { return 0; }
  virtual int sortOrder() const { return 0; }
  // World bounds for culling; nullopt = never culled.
  virtual std::optional<Rect> cullBounds() const { return std::nullopt; }
  // Cameras that may draw it (null: any camera whose mask has the layer).
  virtual Camera* onlyCamera() const { return nullptr; }
  virtual void Draw(DrawContext& ctx) = 0;
};

enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

class Renderer : public Drawable, public Colorable {
 public:
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  std::shared_ptr<Material> material;
  SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

  bool isVisible() const { return lastDrawnFrame_ == currentFrame(); }
  virtual Rect bounds() const { return Rect(transform()->position().x, transform()->position().y, 0, 0); }
  int sortingLayerValue() const override { return SortingLayer::GetLayerValueFromName(sortingLayerName); }
  int sortOrder() const override { return sortingOrder; }
  std::optional<Rect> cullBounds() const override { return bounds(); }
  Color GetColor() const override { return Color::white(); }
  void SetColor(Color) override {}

  void MarkDrawn() { lastDrawnFrame_ = currentFrame(); }

 private:
  static int64_t currentFrame();
  int64_t lastDrawnFrame_ = -1;
};

// Makes its subtree's renderers sort as one unit.
class SortingGroup : public Component {
 public:
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  std::string typeName() const override { return "SortingGroup"; }
};

class SpriteRenderer : public Renderer {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::white();
  bool flipX = false, flipY = false;

  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }
  Rect bounds() const override;
  void Draw(DrawContext& ctx) override;
  std::string typeName() const override { return "SpriteRenderer"; }
};

// Renderers that ask for it (maskInteraction) are clipped to the mask's
// bounds: the nearest mask on the object or up its parents, else the first
// mask of the scene.
class SpriteMask : public Component {
 public:
  std::shared_ptr<Sprite> sprite;
  // Alpha below which the mask's sprite does not mask; scenes author it.
  float alphaCutoff = 0.2f;
  Rect bounds() const;
  std::string typeName() const override { return "SpriteMask"; }
};

// Texture coordinates of a sprite's rectangle: left, right, top, bottom.
struct SpriteUV {
  float u0, u1, v0, v1;
};
SpriteUV UVOf(const Sprite& s);

}  // namespace lumo
