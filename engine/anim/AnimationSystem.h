#pragma once
// Internal: the list of enabled animators and legacy players, stepped by World
// hooks (AfterUpdate for scaled and unscaled time, FixedStep for physics
// time). Players add themselves when enabled and leave when disabled.
namespace lumo {

class Animator;
class Animation;

namespace anim_detail {

void Add(Animator* a);
void Remove(Animator* a);
void Add(Animation* a);
void Remove(Animation* a);

// Hook order within AfterUpdate: animators, then legacy players, then tweens,
// so a tween started by an animation event runs in the same frame.
constexpr int kAnimatorHookOrder = 100;
constexpr int kAnimationHookOrder = 110;
constexpr int kTweenHookOrder = 200;

}  // namespace anim_detail
}  // namespace lumo
