#pragma once
// Interface layout: a rectangle placed inside its parent's rectangle by
// anchors, pivot, anchored position and size delta (the usual UI model).
//
// A RectTransform drives its object's Transform (local x and y), so children,
// rotation and scale compose as for any object. Code may also move the object
// through its Transform: the change is taken into the anchored position at the
// next layout pass. Layout runs before pointer events and before drawing;
// rect() and GetWorldCorners() bring the chain up to date on demand.
#include "engine/core/Object.h"

namespace lumo {

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  enum class Axis { Horizontal, Vertical };

  // The rectangle in the object's local space (pivot at 0,0).
  Rect rect() const;
  Vec2 size() const { return rect().size(); }
  // Bottom-left, top-left, top-right, bottom-right, in world space.
  void GetWorldCorners(Vec3 out[4]);
  void GetLocalCorners(Vec3 out[4]) const;
  // Edges relative to the anchors.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Fills the parent: anchors 0..1, no offsets.
  void Stretch();
  // Anchors and pivot at the same point (for example {0.5, 0.5}).
  void SetAnchors(Vec2 both) { anchorMin = anchorMax = both; }

  RectTransform* parentRect() const;
  // Writes the transform from the layout: parents first, then this one.
  void ForceUpdate();
  // This one only; the layout pass calls it parents first.
  void ApplyLocal();
  // The same, for a caller that already knows the parent's rectangle (the
  // layout pass hands each level's rectangle down instead of climbing the
  // parents again for every object).
  void ApplyLocal(const Rect& parentRect);
  // rect() for a given parent rectangle.
  Rect RectIn(const Rect& parentRect) const;
  // For whoever drives the transform itself (a canvas placing itself).
  void SetDrivenLocalPosition(Vec3 lp);

  std::string typeName() const override { return "RectTransform"; }

 private:
  Rect ParentRect() const;
  Vec2 AnchorReference(const Rect& parent) const;
  Vec3 lastWritten_{0, 0, 0};
  Transform* lastParent_ = nullptr;
  bool parentKnown_ = false;
  mutable RectTransform* parentRect_ = nullptr;  // parentRect() while the object structure stays the same
  mutable uint64_t parentRectFor_ = 0;
  mutable Rect rect_;  // rect() during one read-only pass (detail::ReadOnlyPass)
  mutable uint64_t rectFor_ = 0;
};

// The RectTransform of an object, added when missing.
RectTransform* RectOf(GameObject* go);
// A new interface object with a RectTransform.
GameObject* CreateUIObject(std::string name, Transform* parent = nullptr);

}  // namespace lumo
