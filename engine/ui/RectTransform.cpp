/*
 * Turns anchors, pivot, anchored position and size delta into a local rectangle and a local
 * position for the object's Transform. Sizes come down the chain, since a rectangle is computed
 * from the direct parent's. Positions go both ways: ApplyLocal first folds outside moves of the
 * Transform into anchoredPosition, then writes the result back. Matrices are current only after
 * the parents have been applied, which is the order ForceUpdate follows.
 */
#include "engine/ui/RectTransform.h"

#include "engine/ui/Canvas.h"

namespace lumo {

RectTransform* RectOf(GameObject* go) {
  if (!go) return nullptr;
  if (auto* rt = go->GetComponent<RectTransform>()) return rt;
  return go->AddComponent<RectTransform>();
}

GameObject* CreateUIObject(std::string name, Transform* parent) {
  GameObject* go = GameObject::Create(std::move(name), parent);
  go->AddComponent<RectTransform>();
  return go;
}

// A null result is cached too, so an object without a parent rectangle is looked up once per
// structure version.
RectTransform* RectTransform::parentRect() const {
  if (parentRectFor_ == detail::StructureVersion()) return parentRect_;
  Transform* p = transform()->parent();
  parentRect_ = p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
  parentRectFor_ = detail::StructureVersion();
  return parentRect_;
}

// Without a parent rectangle the size is sizeDelta alone and the anchors sit at the origin.
Rect RectTransform::ParentRect() const {
  RectTransform* p = parentRect();
  return p ? p->rect() : Rect(0, 0, 0, 0);
}

Rect RectTransform::rect() const {
  const uint64_t pass = detail::FrozenPass();
  // Pass 0 means nothing is frozen, so the value is computed afresh and not stored.
  if (pass && rectFor_ == pass) return rect_;
  const Rect r = RectIn(ParentRect());
  if (pass) {
    rect_ = r;
    rectFor_ = pass;
  }
  return r;
}

// With a parent 200 wide, anchors 0..1, sizeDelta.x -20 and pivot 0.5, the width is 180 and x is
// -90.
Rect RectTransform::RectIn(const Rect& pr) const {
  const float w = pr.width * (anchorMax.x - anchorMin.x) + sizeDelta.x;
  const float h = pr.height * (anchorMax.y - anchorMin.y) + sizeDelta.y;
  return Rect(-pivot.x * w, -pivot.y * h, w, h);
}

Vec2 RectTransform::AnchorReference(const Rect& pr) const {
  return {pr.x + pr.width * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x),
          pr.y + pr.height * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y)};
}

// Edges of the rectangle relative to its anchors.
Vec2 RectTransform::offsetMin() const {
  return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vec2 RectTransform::offsetMax() const {
  return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x), anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
}

// Moves the lower edges and leaves offsetMax as it was: with pivot 0.5, size 100 and position 0,
// setting -30 gives size 80 and position 10, so the upper edge stays at 50.
void RectTransform::SetOffsetMin(Vec2 v) {
  Vec2 cur = offsetMin();
  Vec2 d = v - cur;
  sizeDelta -= d;
  anchoredPosition += Vec2{d.x * (1 - pivot.x), d.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMax(Vec2 v) {
  Vec2 cur = offsetMax();
  Vec2 d = v - cur;
  sizeDelta += d;
  anchoredPosition += Vec2{d.x * pivot.x, d.y * pivot.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const Rect pr = ParentRect();
  if (axis == Axis::Horizontal)
    sizeDelta.x = size - pr.width * (anchorMax.x - anchorMin.x);
  else
    sizeDelta.y = size - pr.height * (anchorMax.y - anchorMin.y);
}

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {0, 0};
  sizeDelta = {0, 0};
}

void RectTransform::ApplyLocal() {
  // A root screen canvas places itself in front of the screen or camera.
  if (auto* c = gameObject()->GetComponent<Canvas>();
      c && c->enabled() && c->renderMode != RenderMode::WorldSpace && c->isRootCanvas()) {
    c->PlaceCanvas();
    return;
  }
  ApplyLocal(ParentRect());
}

void RectTransform::ApplyLocal(const Rect& parentRect) {
  if (auto* c = detail::MayHave<Canvas>(gameObject()) ? gameObject()->GetComponent<Canvas>() : nullptr;
      c && c->enabled() && c->renderMode != RenderMode::WorldSpace && c->isRootCanvas()) {
    c->PlaceCanvas();
    return;
  }
  Transform* t = transform();
  Transform* p = t->parent();
  Vec3 lp = t->localPosition;
  if (!parentKnown_) {
    parentKnown_ = true;
    lastParent_ = p;
  } else if (p != lastParent_) {
    // Reparented. If the move kept the world position (the local one changed),
    // the anchored position follows the new local position; otherwise the
    // anchored position stays as it was.
    lastParent_ = p;
    // lastWritten_ is set to lp here so that the outside-move check below doesn't add the same
    // shift again.
    if (lp.x != lastWritten_.x || lp.y != lastWritten_.y) {
      anchoredPosition = lp.xy() - AnchorReference(parentRect);
      lastWritten_ = lp;
    }
  }
  // A Transform moved from 10 to 15 since the last write adds 5 to anchoredPosition. Depth isn't
  // laid out, so lp.z passes through.
  if (lp.x != lastWritten_.x || lp.y != lastWritten_.y) anchoredPosition += (lp - lastWritten_).xy();
  const Vec2 pos = AnchorReference(parentRect) + anchoredPosition;
  t->localPosition = Vec3(pos.x, pos.y, lp.z);
  lastWritten_ = t->localPosition;
}

// Recording the position and parent keeps the next ApplyLocal from taking this write for an
// outside move.
void RectTransform::SetDrivenLocalPosition(Vec3 lp) {
  transform()->localPosition = lp;
  lastWritten_ = lp;
  lastParent_ = transform()->parent();
  parentKnown_ = true;
}

void RectTransform::ForceUpdate() {
  if (RectTransform* p = parentRect()) p->ForceUpdate();
  ApplyLocal();
}

void RectTransform::GetLocalCorners(Vec3 out[4]) const {
  Rect r = rect();
  out[0] = {r.x, r.y, 0};
  out[1] = {r.x, r.yMax(), 0};
  out[2] = {r.xMax(), r.yMax(), 0};
  out[3] = {r.xMax(), r.y, 0};
}

void RectTransform::GetWorldCorners(Vec3 out[4]) {
  // The matrix below is built from the chain's local positions, so they must be written first.
  ForceUpdate();
  GetLocalCorners(out);
  const Mat4 m = transform()->localToWorldMatrix();
  for (int i = 0; i < 4; ++i) out[i] = m.MultiplyPoint(out[i]);
}

}  // namespace lumo
