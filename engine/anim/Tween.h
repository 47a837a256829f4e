#pragma once
// Tweens: a value eased from where it is to a target over a time.
//
//   Tween::Scale(panel, Vec3::one(), 0.3f).SetEase(Ease::OutBack).SetUnscaledTime();
//   Tween::Alpha(star, 1, 0.2f);
//   Tween::MoveLocal(card, {0, 2, 0}, 1).SetLoops(-1, LoopType::PingPong);
//   int id = Tween::Value(go, 0, 100, 2, [&](float v) { label->text = ...; }).id();
//
// A tween starts (reads its start value) on its first update after the delay,
// and advances once per frame after the animators. Its target object (and the
// owner component, when given) bound its life: a tween whose target is
// destroyed stops silently, without its completion call. Tweens keep running
// on inactive objects, so a panel can fade out before it is deactivated.
// Scaled time is the default; SetUnscaledTime() keeps a tween running while the
// game is paused.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace lumo {

enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

// Eased progress for t in 0..1: 0 at 0 and 1 at 1 (back and elastic overshoot between).
float EaseValue(Ease ease, float t);

// Restart: every pass runs from the start value to the target. PingPong:
// passes alternate direction, so two passes go there and back.
enum class LoopType { Restart, PingPong };

namespace tween_detail {
struct TweenData;
}

// Handle returned by every Tween call; chain the setters right after it. A
// handle outliving its tween does nothing.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::shared_ptr<tween_detail::TweenData> d);

  int id() const { return id_; }
  bool active() const;  // not finished, cancelled or orphaned

  TweenHandle& SetEase(Ease e);
  TweenHandle& SetDelay(float seconds);
  // count = number of passes in all, -1 for ever.
  TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
  TweenHandle& SetPingPong(int count = -1) { return SetLoops(count, LoopType::PingPong); }
  TweenHandle& SetUnscaledTime(bool on = true);
  // Called once when the last pass ends (never for endless loops, never after a cancel).
  TweenHandle& OnComplete(std::function<void()> fn);
  // Called after every update with the eased progress.
  TweenHandle& OnUpdate(std::function<void(float)> fn);
  // The tween also stops when this component is destroyed.
  TweenHandle& SetOwner(Component* owner);
  void Cancel(bool callComplete = false);

 private:
  std::weak_ptr<tween_detail::TweenData> d_;
  int id_ = 0;
};

class Tween {
 public:
  static TweenHandle Move(GameObject* target, Vec3 worldTo, float duration);
  static TweenHandle MoveLocal(GameObject* target, Vec3 to, float duration);
  // An interface element's anchored position, through the "anchoredPosition.x"
  // and "anchoredPosition.y" properties (AnimatedProperty); an object without
  // them moves its local position instead (logged).
  static TweenHandle MoveAnchored(GameObject* target, Vec2 to, float duration);
  static TweenHandle Scale(GameObject* target, Vec3 to, float duration);
  static TweenHandle RotateLocal(GameObject* target, Vec3 toEuler, float duration);
  static TweenHandle RotateZ(GameObject* target, float toDegrees, float duration);
  // Tint alpha / colour of the object's Colorable components (and those of its
  // children with includeChildren).
  static TweenHandle Alpha(GameObject* target, float to, float duration, bool includeChildren = false);
  static TweenHandle ColorTo(GameObject* target, Color to, float duration, bool includeChildren = false);
  // A float property registered with AnimatedProperty, e.g. a canvas group's "alpha".
  static TweenHandle Property(GameObject* target, const std::string& property, float to, float duration);
  // Any float through a getter/setter pair; `target` (may be null) bounds its life.
  static TweenHandle Float(GameObject* target, std::function<float()> get, std::function<void(float)> set, float to,
                           float duration);
  // A value from `from` to `to` handed to onValue every update.
  static TweenHandle Value(GameObject* target, float from, float to, float duration,
                           std::function<void(float)> onValue);

  // Cancels every tween on the object; returns how many.
  static int Cancel(GameObject* target, bool callComplete = false);
  static bool Cancel(int id, bool callComplete = false);
  // Ends every tween, also those with no target (tests, shutdown).
  static void CancelAll();
  static bool IsTweening(GameObject* target);
  static bool IsTweening(int id);
  static int count();  // tweens running
};

}  // namespace lumo
