/*
 * Holds the lists of enabled players and steps them from World hooks, which are installed the
 * first time a player is added or removed. Both animator hooks walk the same list and pick by
 * updateMode, so an animator runs on frame time or on physics time. A player that is removed
 * during a pass leaves an empty slot until the pass is over.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace lumo::anim_detail {

namespace {

// Stepping may enable or disable players (events, active curves), so the lists
// only grow during a pass; removed entries are blanked and swept afterwards.
template <class T>
struct PlayerList {
  std::vector<Ref<T>> items;
  int depth = 0;
  bool dirty = false;

  void Add(T* p) {
    // A second entry for the same player would step it twice per pass.
    for (auto& r : items)
      if (r.get() == p) return;
    items.emplace_back(p);
  }
  void Remove(T* p) {
    for (auto& r : items)
      if (r.get() == p) {
        r.reset();
        dirty = true;
      }
    Sweep();
  }
  void Sweep() {
    // depth counts the passes under way, nested ones too; erasing during one would shift the
    // entries and make the index loop skip a player.
    if (depth > 0 || !dirty) return;
    items.erase(std::remove_if(items.begin(), items.end(), [](const Ref<T>& r) { return !r; }), items.end());
    dirty = false;
  }
  template <class Fn>
  void ForEach(Fn fn) {
    ++depth;
    // By index and with a fresh size() each time, since fn may add players and make the vector
    // reallocate. Players added this way are still visited in this pass.
    for (std::size_t i = 0; i < items.size(); ++i) {
      T* p = items[i].get();
      if (!p) {
        // The player was removed or destroyed without leaving the list itself; its slot is swept
        // later.
        dirty = true;
        continue;
      }
      if (p->isActiveAndEnabled()) fn(p);
    }
    --depth;
    Sweep();
  }
};

struct System {
  PlayerList<Animator> animators;
  PlayerList<Animation> animations;

  System() {
    World& w = World::Get();
    w.AddHook(FramePhase::AfterUpdate, kAnimatorHookOrder, "animators", [this] {
      animators.ForEach([](Animator* a) {
        if (a->updateMode == AnimatorUpdateMode::Normal)
          a->Step(Time::deltaTime);
        else if (a->updateMode == AnimatorUpdateMode::UnscaledTime)
          a->Step(Time::unscaledDeltaTime);
      });
    });
    w.AddHook(FramePhase::FixedStep, kAnimatorHookOrder, "animators (physics)", [this] {
      animators.ForEach([](Animator* a) {
        if (a->updateMode == AnimatorUpdateMode::AnimatePhysics) a->Step(Time::fixedDeltaTime);
      });
    });
    w.AddHook(FramePhase::AfterUpdate, kAnimationHookOrder, "animations", [this] {
      animations.ForEach([](Animation* a) { a->Step(a->useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime); });
    });
  }
};

System& Get() {
  // The hooks capture this object's address, so it has to stay alive as long as they can run.
  static System* s = new System();  // hooks outlive every scene; never torn down
  return *s;
}

}  // namespace

void Add(Animator* a) { Get().animators.Add(a); }
void Remove(Animator* a) { Get().animators.Remove(a); }
void Add(Animation* a) { Get().animations.Add(a); }
void Remove(Animation* a) { Get().animations.Remove(a); }

}  // namespace lumo::anim_detail
