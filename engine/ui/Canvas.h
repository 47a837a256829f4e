#pragma once
// Canvases hold the interface. A screen-overlay canvas draws after every
// camera; a screen-camera canvas is placed in front of its camera, sized to
// fill the view, and sorts with the world's renderers by its sorting layer and
// order; a world-space canvas is placed by its own Transform. All lay out in
// reference pixels (1920 x 1080), so the scale factor is 1 in every mode.
#include <optional>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace lumo {

class Camera;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Drawable {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Camera* worldCamera = nullptr;  // screen-camera and world-space canvases
  float planeDistance = 100;
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  bool overrideSorting = false;  // nested canvas drawn on its own, at its own order
  static constexpr Vec2 referenceResolution{1920, 1080};

  float scaleFactor() const { return 1; }
  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  Camera* eventCamera() const;  // null for overlay
  RectTransform* rectTransform();

  // Reference pixels <-> the canvas's world space.
  Vec2 WorldToScreen(Vec3 world) const;
  Vec3 ScreenToWorld(Vec2 screen, float worldZ = 0) const;

  // Places the canvas (its Transform and rectangle) for this frame.
  void PlaceCanvas();

  struct Entry {
    Graphic* graphic;
    float alpha;                   // product of the canvas groups above it
    bool blocksRaycasts;
    std::optional<Rect> clip;      // reference pixels, from RectMask2D parents
  };
  // Graphics in drawing order (nested canvases drawn on their own are left out).
  void Collect(std::vector<Entry>& out, bool forRaycast);

  // --- Drawable ---
  bool isOverlay() const override;
  bool drawsOnItsOwn() const override { return isRootCanvas() || overrideSorting; }
  int sortingLayerValue() const override { return SortingLayer::GetLayerValueFromName(sortingLayerName); }
  int sortOrder() const override { return sortingOrder; }
  Camera* onlyCamera() const override;
  void Draw(DrawContext& ctx) override;

  void Awake() override;
  std::string typeName() const override { return "Canvas"; }

  // Every canvas that draws on its own, topmost first (pointer hits).
  static std::vector<Canvas*> DrawingCanvasesTopFirst();

 private:
  VertexHelper vh_;
  std::vector<Entry> entries_;
  std::vector<Vertex> verts_;
  // rootCanvas() while the object structure stays the same.
  mutable Canvas* root_ = nullptr;
  mutable uint64_t rootFor_ = 0;
};

// Fades and switches off a subtree of the interface.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
  std::string typeName() const override { return "CanvasGroup"; }
};

// Clips its subtree to its rectangle (drawing and pointer hits).
class RectMask2D : public Component {
 public:
  // Reference-pixel rectangle of the mask (axis-aligned bounds of its corners).
  std::optional<Rect> ScreenRect();
  std::string typeName() const override { return "RectMask2D"; }
};

// A mask shaped like its image; here it clips to the rectangle like RectMask2D.
class Mask : public RectMask2D {
 public:
  bool showMaskGraphic = true;
  std::string typeName() const override { return "Mask"; }
};

namespace ui {
// The interface layout pass: places canvases, fits content, arranges layout
// groups and writes every RectTransform, parents first. Runs before pointer
// events and before drawing; safe to call any time.
void UpdateLayout();
// Installs the layout pass before drawing (idempotent).
void InstallRenderStep();
// Whether interaction is allowed by the canvas groups above an object.
bool GroupsAllowInteraction(const GameObject* go);
}  // namespace ui

}  // namespace lumo
