/*
 * Declares a value slider and a scroll view, both driven by pointer events and finished off in
 * LateUpdate. Their properties run through private getters and setters, so an assignment clamps or
 * moves things and sends events as a drag does. The public settings are plain fields without
 * setters, and a change to them takes effect at the next update or event that reads them.
 */
#pragma once
// Slider and scroll view.
#include "engine/ui/Button.h"

namespace lumo {

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
  Ref<RectTransform> fillRect;    // stretched from the start to the value
  Ref<RectTransform> handleRect;  // placed at the value
  Direction direction = Direction::LeftToRight;
  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  UIEvent<float> onValueChanged;

  // Always within minValue..maxValue (and whole when wholeNumbers).
  Property<float> value{[this] { return Clamp(value_); }, [this](float v) { Set(v, true); }};
  Property<float> normalizedValue{[this] { return Normalized(); }, [this](float v) { SetNormalized(v, true); }};
  void SetValueWithoutNotify(float v) { Set(v, false); }

  void Start() override;
  void LateUpdate() override;
  void OnPointerDown(PointerEventData& e) override;
  // Without the threshold the value follows the pointer from its first movement.
  void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
  void OnDrag(PointerEventData& e) override;
  void UpdateVisuals();
  std::string typeName() const override { return "Slider"; }

 private:
  float Clamp(float v) const;
  float Normalized() const;
  void Set(float v, bool notify);
  void SetNormalized(float n, bool notify);
  void UpdateDrag(PointerEventData& e);
  bool horizontalAxis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft; }
  bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
  // The stored value can lie outside a range that has just changed until LateUpdate brings it
  // back; reads through value are clamped meanwhile.
  float value_ = 0;
  // From the handle's centre to the grab point, in the space of the handle's parent.
  Vec2 offset_{0, 0};
};

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  // Unrestricted content isn't corrected at the edges, Elastic may be pulled past them and springs
  // back, and Clamped stops there.
  enum class MovementType { Unrestricted, Elastic, Clamped };
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // default: this object's rectangle
  bool horizontal = true, vertical = true;
  MovementType movementType = MovementType::Elastic;
  // The spring's smoothing time in seconds; smaller returns faster.
  float elasticity = 0.1f;
  bool inertia = true;
  // The share of speed left after one second of coasting.
  float decelerationRate = 0.135f;
  Vec2 velocity{0, 0};
  UIEvent<Vec2> onValueChanged;

  // 0: content's left (bottom) edge at the viewport's; 1: right (top) edge.
  Property<float> horizontalNormalizedPosition{[this] { return GetNormalized(0); },
                                               [this](float v) { SetNormalized(v, 0); }};
  Property<float> verticalNormalizedPosition{[this] { return GetNormalized(1); },
                                             [this](float v) { SetNormalized(v, 1); }};
  void StopMovement() { velocity = {0, 0}; }
  bool dragging() const { return dragging_; }

  void LateUpdate() override;
  // A press stops coasting content, even if no drag follows.
  void OnInitializePotentialDrag(PointerEventData& e) override { velocity = {0, 0}; }
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override { dragging_ = false; }
  std::string typeName() const override { return "ScrollRect"; }

 private:
  RectTransform* View();
  Rect ViewBounds();
  Rect ContentBounds();
  Vec2 CalculateOffset(Vec2 delta);
  bool LocalPoint(Vec2 screen, Vec2& out);
  void SetContentPosition(Vec2 p);
  float GetNormalized(int axis);
  void SetNormalized(float v, int axis);
  bool dragging_ = false;
  // Pointer in the view's space and content position, both taken when the drag began;
  // prevPosition_ is from the last update and serves to measure speed.
  Vec2 pointerStart_, contentStart_, prevPosition_;
  // False until one update has stored prevPosition_, so no speed is measured from an unset
  // position.
  bool hasPrev_ = false;
};

}  // namespace lumo
