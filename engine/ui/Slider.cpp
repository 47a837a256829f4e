/*
 * Turns pointer positions into slider values and scroll offsets by mapping screen points into a
 * rectangle's local space. The slider keeps one value and shows it through the anchors of its fill
 * and handle. The scroll view moves its content's anchoredPosition: a drag sets it from the press
 * point, and LateUpdate then coasts, springs back or clamps. Both bring layout up to date before
 * measuring, because rectangles and matrices may be stale when events arrive.
 */
#include "engine/ui/Slider.h"

#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"

namespace lumo {
namespace {

// Screen point -> a rectangle's local space, through its canvas.
bool ToLocal(RectTransform* rt, Vec2 screen, Vec2& out) {
  // On failure out is left untouched, so callers must test the result before using it.
  if (!rt) return false;
  Canvas* c = rt->gameObject()->GetComponentInParent<Canvas>();
  if (!c) return false;
  rt->ForceUpdate();
  // The rectangle's own depth picks the world point, which then goes into local space.
  Vec3 w = c->ScreenToWorld(screen, rt->transform()->position().z);
  out = rt->transform()->InverseTransformPoint(w).xy();
  return true;
}

// A critically damped spring, with a polynomial in place of the exponential. From 10 to 0 at rest,
// with smoothTime 0.1 and dt 0.02, omega is 20 and exp about 0.67, giving about 9.38 and a
// velocity near -53.6. It divides by dt, so dt must be above zero.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float out = target + (change + temp) * exp;
  // True when the step reached or passed the target from either side. It then lands exactly there
  // with zero velocity, so it can't swing back.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = (out - target) / dt;
  }
  return out;
}

// Shrinks an overshoot so that it approaches viewSize but doesn't reach it: 100 over in a view of
// 200 gives about 43. The sign of over is kept.
float RubberDelta(float over, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

}  // namespace

// ---------------------------------------------------------------------------
// Slider

float Slider::Clamp(float v) const {
  // The ends may be given in either order; std::clamp requires lo <= hi.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

float Slider::Normalized() const {
  // An empty range has no fraction, so it reads as 0.
  if (maxValue == minValue) return 0;
  return mathf::InverseLerp(minValue, maxValue, Clamp(value_));
}

void Slider::Set(float v, bool notify) {
  float nv = Clamp(v);
  // An unchanged value sends no event, which also ends the loop when a listener sets the same
  // value again. The visuals are still refreshed, since the range or direction may differ.
  if (nv == value_) {
    UpdateVisuals();
    return;
  }
  value_ = nv;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(nv);
}

void Slider::SetNormalized(float n, bool notify) {
  Set(mathf::LerpUnclamped(minValue, maxValue, std::clamp(n, 0.0f, 1.0f)), notify);
}

void Slider::UpdateVisuals() {
  const float n = Normalized();
  const int axis = horizontalAxis() ? 0 : 1;
  auto setAxis = [axis](Vec2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
  if (RectTransform* f = fillRect.get()) {
    if (reversed()) {
      setAxis(f->anchorMin, 1 - n);
      setAxis(f->anchorMax, 1);
    } else {
      setAxis(f->anchorMin, 0);
      setAxis(f->anchorMax, n);
    }
  }
  if (RectTransform* h = handleRect.get()) {
    float p = reversed() ? 1 - n : n;
    setAxis(h->anchorMin, p);
    setAxis(h->anchorMax, p);
  }
}

void Slider::Start() {
  // Written directly, so the initial clamping sends no event.
  value_ = Clamp(value_);
  UpdateVisuals();
}

void Slider::LateUpdate() {
  Selectable::LateUpdate();
  // The range may have changed under the value: bring it back inside.
  float c = Clamp(value_);
  if (c != value_) Set(c, true);
  UpdateVisuals();
}

void Slider::UpdateDrag(PointerEventData& e) {
  // The handle's anchors are fractions of its parent, so that parent is the track to measure
  // along. The fill's parent and then the slider's own rectangle stand in when there is none.
  RectTransform* area = handleRect ? handleRect->parentRect() : fillRect ? fillRect->parentRect() : nullptr;
  if (!area) area = RectOf(gameObject());
  Vec2 local;
  if (!ToLocal(area, e.position, local)) return;
  local -= offset_;
  Rect r = area->rect();
  const int axis = horizontalAxis() ? 0 : 1;
  float size = axis == 0 ? r.width : r.height;
  if (size <= 0) return;
  // On a track from -100 with width 200, a point at 50 gives 0.75, or 0.25 when reversed.
  float t = ((axis == 0 ? local.x - r.x : local.y - r.y)) / size;
  t = std::clamp(t, 0.0f, 1.0f);
  SetNormalized(reversed() ? 1 - t : t, true);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (e.button != InputButton::Left || !IsInteractable()) return;
  // Cleared on each accepted press, so a press on the track doesn't inherit the last handle grab.
  offset_ = {0, 0};
  // Grabbing the handle keeps it under the finger; elsewhere on the track the value jumps there.
  if (RectTransform* h = handleRect.get()) {
    Vec2 local;
    if (ToLocal(h, e.position, local) && h->rect().Contains(local)) {
      Vec2 hc = h->rect().center();
      offset_ = local - hc;
      // The offset is measured in the handle's space; the drag reads in its parent's.
      Vec3 s = h->transform()->localScale;
      offset_ = {offset_.x * s.x, offset_.y * s.y};
      // Leaves without UpdateDrag, so merely grabbing the handle doesn't change the value.
      return;
    }
  }
  UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
  if (e.button != InputButton::Left || !IsInteractable()) return;
  UpdateDrag(e);
}

// ---------------------------------------------------------------------------
// ScrollRect

RectTransform* ScrollRect::View() {
  if (RectTransform* v = viewport.get()) return v;
  return RectOf(gameObject());
}

Rect ScrollRect::ViewBounds() { return View()->rect(); }

// The content's box in the view's local space, taken from its four world corners so that scale and
// rotation count. Each axis is then widened to at least the view's size, which the offset and
// normalized calculations rely on.
Rect ScrollRect::ContentBounds() {
  RectTransform* c = content.get();
  if (!c) return Rect();
  RectTransform* v = View();
  Vec3 corners[4];
  c->GetWorldCorners(corners);
  // The view may lie outside the content's parent chain, so it needs its own update before its
  // matrix is read.
  v->ForceUpdate();
  const Mat4 inv = v->transform()->worldToLocalMatrix();
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (const Vec3& w : corners) {
    Vec3 p = inv.MultiplyPoint(w);
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  Rect b(minX, minY, maxX - minX, maxY - minY);
  // Content smaller than the view lines up by its pivot.
  Rect view = ViewBounds();
  if (b.width < view.width) {
    float excess = view.width - b.width;
    // With a view of 200 and content of 120 the excess is 80: pivot 0 lines up the left edges,
    // pivot 1 the right ones.
    b.x -= excess * c->pivot.x;
    b.width = view.width;
  }
  if (b.height < view.height) {
    float excess = view.height - b.height;
    b.y -= excess * c->pivot.y;
    b.height = view.height;
  }
  return b;
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) {
  Vec2 offset{0, 0};
  if (movementType == MovementType::Unrestricted || !content) return offset;
  Rect view = ViewBounds(), b = ContentBounds();
  if (horizontal) {
    float minX = b.x + delta.x, maxX = b.xMax() + delta.x;
    float maxOffset = view.xMax() - maxX, minOffset = view.x - minX;
    if (minOffset < -0.001f)
      offset.x = minOffset;
    else if (maxOffset > 0.001f)
      offset.x = maxOffset;
  }
  if (vertical) {
    float minY = b.y + delta.y, maxY = b.yMax() + delta.y;
    float maxOffset = view.yMax() - maxY, minOffset = view.y - minY;
    if (maxOffset > 0.001f)
      offset.y = maxOffset;
    else if (minOffset < -0.001f)
      offset.y = minOffset;
  }
  return offset;
}

bool ScrollRect::LocalPoint(Vec2 screen, Vec2& out) { return ToLocal(View(), screen, out); }

void ScrollRect::SetContentPosition(Vec2 p) {
  RectTransform* c = content.get();
  if (!c) return;
  if (!horizontal) p.x = c->anchoredPosition.x;
  if (!vertical) p.y = c->anchoredPosition.y;
  if (p != c->anchoredPosition) {
    c->anchoredPosition = p;
    // The transform is written before listeners run, so they see the content where it now is.
    c->ForceUpdate();
    onValueChanged.Invoke(Vec2{GetNormalized(0), GetNormalized(1)});
  }
}

float ScrollRect::GetNormalized(int axis) {
  if (!content) return 0;
  Rect view = ViewBounds(), b = ContentBounds();
  float bSize = axis == 0 ? b.width : b.height, vSize = axis == 0 ? view.width : view.height;
  float bMin = axis == 0 ? b.x : b.y, vMin = axis == 0 ? view.x : view.y;
  // Nothing is hidden, so there is no range to divide by; the answer is just one end or the other.
  if (bSize <= vSize + 1e-4f) return vMin > bMin + 1e-4f ? 1.0f : 0.0f;
  // Content 300 wide starting at -50 behind a view of 100 starting at 0 gives 50 / 200 = 0.25.
  return (vMin - bMin) / (bSize - vSize);
}

// The inverse of GetNormalized: it finds where the content's lower edge should be and shifts by
// the difference. v isn't clamped here, so a value outside 0..1 goes past the edge until
// LateUpdate corrects it, unless movement is unrestricted.
void ScrollRect::SetNormalized(float v, int axis) {
  RectTransform* c = content.get();
  if (!c) return;
  Rect view = ViewBounds(), b = ContentBounds();
  float bSize = axis == 0 ? b.width : b.height, vSize = axis == 0 ? view.width : view.height;
  float bMin = axis == 0 ? b.x : b.y, vMin = axis == 0 ? view.x : view.y;
  float hidden = bSize - vSize;
  float wantMin = vMin - v * hidden;
  Vec2 p = c->anchoredPosition;
  float& comp = axis == 0 ? p.x : p.y;
  float newPos = comp + wantMin - bMin;
  if (std::fabs(comp - newPos) > 0.01f) {
    comp = newPos;
    c->anchoredPosition = p;
    c->ForceUpdate();
    // Stops this axis only, so leftover speed doesn't carry the content away from the requested
    // position.
    velocity = axis == 0 ? Vec2{0, velocity.y} : Vec2{velocity.x, 0};
    onValueChanged.Invoke(Vec2{GetNormalized(0), GetNormalized(1)});
  }
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (e.button != InputButton::Left || !content) return;
  // From where the finger went down, so the content stays under it.
  if (!LocalPoint(e.pressPosition, pointerStart_)) return;
  contentStart_ = content->anchoredPosition;
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || e.button != InputButton::Left || !content) return;
  Vec2 local;
  if (!LocalPoint(e.position, local)) return;
  // Computed from the start of the drag rather than from the last event, so the rubber band's
  // shrinking doesn't build up.
  Vec2 pos = contentStart_ + (local - pointerStart_);
  // The bounds are measured where the content is now, so the move is passed relative to that.
  Vec2 offset = CalculateOffset(pos - content->anchoredPosition);
  pos += offset;
  if (movementType == MovementType::Elastic) {
    Rect view = ViewBounds();
    // Adding the offset put the content at the edge; this lets it back out by the shrunken
    // distance.
    if (offset.x != 0) pos.x -= RubberDelta(offset.x, view.width);
    if (offset.y != 0) pos.y -= RubberDelta(offset.y, view.height);
  }
  SetContentPosition(pos);
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  if (!c) return;
  // Unscaled time keeps scrolling alive while game time is slowed or stopped.
  const float dt = Time::unscaledDeltaTime;
  if (dt <= 0) return;
  Vec2 offset = CalculateOffset({0, 0});
  if (!dragging_ && (offset != Vec2{0, 0} || velocity != Vec2{0, 0})) {
    Vec2 pos = c->anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
      float& p = axis == 0 ? pos.x : pos.y;
      float& v = axis == 0 ? velocity.x : velocity.y;
      float off = axis == 0 ? offset.x : offset.y;
      if (movementType == MovementType::Elastic && off != 0) {
        p = SmoothDamp(p, p + off, v, elasticity, dt);
        if (std::fabs(v) < 1) v = 0;
      } else if (inertia) {
        // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a speed
        // of 1000 falls to 135 after one second. Speeds below 1 are cut to 0 so that the motion
        // ends.
        v *= std::pow(decelerationRate, dt);
        if (std::fabs(v) < 1) v = 0;
        p += v * dt;
      } else {
        v = 0;
      }
    }
    if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - c->anchoredPosition);
    SetContentPosition(pos);
  }
  if (dragging_ && inertia && hasPrev_) {
    Vec2 nv = (c->anchoredPosition - prevPosition_) / dt;
    // Blending evens out jerky pointer samples: at dt 0.02 the new speed counts for a fifth. This
    // is the speed the content coasts with on release.
    velocity = Vec2::Lerp(velocity, nv, std::min(1.0f, dt * 10));
  }
  // Kept up outside drags too, so the first frame of a drag has a recent position to measure from.
  prevPosition_ = c->anchoredPosition;
  hasPrev_ = true;
}

}  // namespace lumo
