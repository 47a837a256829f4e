/*
 * Keeps the running tweens in one list and advances them once per frame from a World hook. Each
 * maker creates a record through Manager::Make and gives it two closures: begin, which captures
 * the start value when the delay is over, and apply, which writes the blend for an eased progress.
 * Handles hold only a weak reference to that record, so setters edit the tween in place and do
 * nothing once it is gone. Finishing and cancelling merely set the done flag; Sweep later drops
 * flagged records, but not while Update is walking the list.
 */
#include "engine/anim/Tween.h"

#include <cmath>
#include <vector>

#include "engine/anim/AnimatedProperty.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Colorable.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace lumo {

// ---------------------------------------------------------------------------
// Easing

namespace {
// Four parabolas of the same steepness, each shifted along t and raised so that neighbours meet at
// 1. For t = 0.5 the second applies: t becomes -0.04545, and 7.5625 * 0.002066 + 0.75 gives about
// 0.7656.
float OutBounce(float t) {
  constexpr float n1 = 7.5625f, d1 = 2.75f;
  if (t < 1 / d1) return n1 * t * t;
  if (t < 2 / d1) {
    t -= 1.5f / d1;
    return n1 * t * t + 0.75f;
  }
  if (t < 2.5f / d1) {
    t -= 2.25f / d1;
    return n1 * t * t + 0.9375f;
  }
  t -= 2.625f / d1;
  return n1 * t * t + 0.984375f;
}
}  // namespace

// The two early returns pin the ends to exactly 0 and 1, so the curves below need not hit them
// precisely. Between the ends the result may leave 0..1: InBack at 0.5 gives about -0.088, so code
// that takes the value must accept that.
float EaseValue(Ease ease, float t) {
  if (!(t > 0)) return 0;  // also NaN
  if (t >= 1) return 1;
  constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1;
  constexpr float c4 = 2 * kPi / 3, c5 = 2 * kPi / 4.5f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InBack: return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    case Ease::InOutBack:
      return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                      : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    case Ease::InElastic: return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c4);
    case Ease::OutElastic: return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
    case Ease::InOutElastic:
      return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                      : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c5)) / 2 + 1;
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  return t;
}

// ---------------------------------------------------------------------------
// The running list

namespace tween_detail {

// State of one tween, shared by the list and the closures' callers. elapsed counts time inside the
// current pass only, and pass counts the passes already completed.
struct TweenData {
  int id = 0;
  Ref<GameObject> target;
  // Tells "no target was given" apart from "the target was destroyed", since the Ref is empty in
  // both cases. hasOwner does the same for owner.
  bool hasTarget = false;
  Ref<Component> owner;
  bool hasOwner = false;
  float duration = 0;
  double delayLeft = 0;
  Ease ease = Ease::Linear;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool unscaled = false;
  std::function<void()> begin;
  std::function<void(float)> apply;
  std::function<void()> onComplete;
  std::function<void(float)> onUpdate;
  double elapsed = 0;
  int pass = 0;
  bool started = false;
  bool done = false;
  int64_t createdFrame = 0;

  bool orphaned() const { return (hasTarget && !target) || (hasOwner && !owner); }
};

namespace {

// Owns the list. depth is above zero while Update is walking it, which is when callbacks may call
// back into this code.
struct Manager {
  std::vector<std::shared_ptr<TweenData>> list;
  int nextId = 1;
  int depth = 0;

  Manager() {
    World::Get().AddHook(FramePhase::AfterUpdate, anim_detail::kTweenHookOrder, "tweens", [this] { Update(); });
  }

  // Erasing during Update would shift entries under its index, so a nested call returns at once
  // and Update sweeps when it is done.
  void Sweep() {
    if (depth > 0) return;
    std::erase_if(list, [](const std::shared_ptr<TweenData>& d) { return d->done; });
  }

  // Odd PingPong passes feed 1 - t into the curve, so the way back retraces the way out. Pass 1 at
  // t = 0.25 evaluates the ease at 0.75.
  static void ApplyAt(TweenData& d, int pass, double t) {
    const bool forward = d.loopType == LoopType::Restart || pass % 2 == 0;
    const float u = EaseValue(d.ease, static_cast<float>(forward ? t : 1 - t));
    if (d.apply) d.apply(u);
    if (d.onUpdate) d.onUpdate(u);
  }

  // done is set before the callback runs, so a Cancel from inside it has no effect. Moving the
  // callback into a local keeps it alive for the call even if the record's own is replaced.
  static void Finish(TweenData& d) {
    d.done = true;
    if (auto fn = std::move(d.onComplete)) fn();
  }

  static void Advance(TweenData& d, double dt) {
    if (!d.started) {
      d.delayLeft -= dt;
      if (d.delayLeft > 0) return;
      // Time beyond the delay is passed on to the first pass: with 0.1 s left and a step of 0.25
      // s, the pass starts 0.15 s in.
      dt = -d.delayLeft;
      d.started = true;
      if (d.begin) d.begin();
      // begin may run a caller's getter, which can cancel the tween or destroy its target.
      if (d.done || d.orphaned()) return;
    }
    // A zero duration would divide by zero below, so the tween jumps to the end of its last pass.
    // Two PingPong passes therefore land back on the start value.
    if (d.duration <= 0) {
      ApplyAt(d, std::max(0, d.loops - 1), 1);
      Finish(d);
      return;
    }
    d.elapsed += dt;
    int guard = 0;
    // One long step can finish several passes. With a duration of 0.5, 0.4 elapsed and a step of
    // 0.25, the pass ends and 0.15 carries over, so the next one is applied at 0.3.
    while (d.elapsed >= d.duration) {
      d.elapsed -= d.duration;
      ++d.pass;
      if (d.loops >= 0 && d.pass >= d.loops) {
        // pass was already incremented, so the pass that just ended is pass - 1. Applying exactly
        // 1 makes the tween rest on its end value rather than near it.
        ApplyAt(d, d.pass - 1, 1);
        // A callback inside ApplyAt may have cancelled the tween, and then its completion must not
        // run here.
        if (!d.done) Finish(d);
        return;
      }
      // Bounds the work when the duration is tiny against the step: after 1001 rounds the
      // remaining whole passes are dropped without being counted.
      if (++guard > 1000) d.elapsed = std::fmod(d.elapsed, static_cast<double>(d.duration));
    }
    ApplyAt(d, d.pass, d.elapsed / d.duration);
  }

  void Update() {
    ++depth;
    // Callbacks may add tweens, which can reallocate the vector. Hence the index, the size read
    // afresh each round and the shared_ptr copy that keeps the record alive.
    for (std::size_t i = 0; i < list.size(); ++i) {
      std::shared_ptr<TweenData> d = list[i];
      if (d->done) continue;
      if (d->orphaned()) {
        d->done = true;  // the target went away: stop without completing
        continue;
      }
      if (d->createdFrame == Time::frameCount) continue;  // made during this frame: starts next frame
      Advance(*d, d->unscaled ? Time::unscaledDeltaTime : Time::deltaTime);
    }
    --depth;
    Sweep();
  }

  // Ids start at 1, because 0 is the id of an empty handle and is refused by Tween::Cancel(int). A
  // negative duration becomes 0.
  std::shared_ptr<TweenData> Make(GameObject* target, float duration) {
    auto d = std::make_shared<TweenData>();
    d->id = nextId++;
    if (nextId <= 0) nextId = 1;
    d->target = target;
    d->hasTarget = target != nullptr;
    d->duration = std::max(0.0f, duration);
    d->createdFrame = Time::frameCount;
    list.push_back(d);
    return d;
  }

  // Only flags the record, so the caller has to Sweep afterwards. The animated value stays where
  // it is; even with callComplete the end value is not applied.
  void Cancel(TweenData& d, bool callComplete) {
    if (d.done) return;
    d.done = true;
    if (callComplete)
      if (auto fn = std::move(d.onComplete)) fn();
  }
};

// The first call builds the manager and so installs the hook. It is not deleted, which keeps the
// `this` captured by the hook valid.
Manager& M() {
  static Manager* m = new Manager();  // its hook lives as long as the World
  return *m;
}

}  // namespace
}  // namespace tween_detail

using tween_detail::M;
using tween_detail::TweenData;

// ---------------------------------------------------------------------------
// Handle

TweenHandle::TweenHandle(std::shared_ptr<TweenData> d) : d_(d), id_(d ? d->id : 0) {}

bool TweenHandle::active() const {
  auto d = d_.lock();
  return d && !d->done && !d->orphaned();
}

// Takes effect at the next update even in mid-run, so the value can jump from the old curve to the
// new one.
TweenHandle& TweenHandle::SetEase(Ease e) {
  if (auto d = d_.lock()) d->ease = e;
  return *this;
}

// Ignored once the tween has started. A second call replaces the remaining delay instead of adding
// to it.
TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (auto d = d_.lock(); d && !d->started) d->delayLeft = std::max(0.0f, seconds);
  return *this;
}

TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
  if (auto d = d_.lock()) {
    // Any negative count means endless, and 0 is raised to a single pass.
    d->loops = count < 0 ? -1 : std::max(1, count);
    d->loopType = type;
  }
  return *this;
}

TweenHandle& TweenHandle::SetUnscaledTime(bool on) {
  if (auto d = d_.lock()) d->unscaled = on;
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
  if (auto d = d_.lock()) d->onComplete = std::move(fn);
  return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void(float)> fn) {
  if (auto d = d_.lock()) d->onUpdate = std::move(fn);
  return *this;
}

TweenHandle& TweenHandle::SetOwner(Component* owner) {
  if (auto d = d_.lock()) {
    d->owner = owner;
    d->hasOwner = owner != nullptr;
  }
  return *this;
}

void TweenHandle::Cancel(bool callComplete) {
  if (auto d = d_.lock()) {
    M().Cancel(*d, callComplete);
    // Does nothing when called from a tween callback; the running Update then removes the record
    // itself.
    M().Sweep();
  }
}

// ---------------------------------------------------------------------------
// Makers

namespace {

// After a false result the makers return an empty handle, on which chained setters have no effect.
bool NeedTarget(GameObject* target, const char* what) {
  if (target) return true;
  Log::Warning(std::string("Tween: ") + what + " needs a target object.");
  return false;
}

// begin and apply share `from` through a shared_ptr, because one closure writes it and the other
// reads it later. The blend is not clamped: from 2 to 6 at u = 1.1 gives 6.4, which is how
// overshooting eases show.
TweenHandle VecTween(GameObject* target, Vec3 to, float duration, Vec3 (*get)(Transform&),
                     void (*set)(Transform&, Vec3)) {
  auto d = M().Make(target, duration);
  auto from = std::make_shared<Vec3>();
  Ref<GameObject> go(target);
  d->begin = [go, from, get] {
    if (go) *from = get(*go->transform());
  };
  d->apply = [go, from, to, set](float u) {
    if (go) set(*go->transform(), *from + (to - *from) * u);
  };
  return TweenHandle(d);
}

// colorable is a plain pointer to the same component that owner tracks, so owner must be checked
// before each use.
struct Tint {
  Ref<Component> owner;
  Colorable* colorable;
  Color from;
};

std::vector<Tint> Tints(GameObject* go, bool children) {
  std::vector<Tint> out;
  auto comps = children ? go->GetComponentsInChildren<Component>(true) : go->GetComponents<Component>();
  for (Component* c : comps)
    if (auto* col = ComponentCast<Colorable>(c)) out.push_back({Ref<Component>(c), col, col->GetColor()});
  return out;
}

// Components are collected when the tween starts, not when it is made; ones added later are left
// alone and destroyed ones are skipped. Each blends from its own starting colour. With none found,
// the tween still runs its time and completes.
TweenHandle TintTween(GameObject* target, float duration, bool children, std::function<Color(Color from, float u)> mix) {
  auto d = M().Make(target, duration);
  auto tints = std::make_shared<std::vector<Tint>>();
  Ref<GameObject> go(target);
  d->begin = [go, tints, children] {
    if (!go) return;
    *tints = Tints(go.get(), children);
    if (tints->empty()) Log::Warning("Tween: '" + go->name + "' has nothing tinted to fade.");
  };
  d->apply = [tints, mix](float u) {
    for (Tint& t : *tints)
      if (t.owner) t.colorable->SetColor(mix(t.from, u));
  };
  return TweenHandle(d);
}

}  // namespace

TweenHandle Tween::Move(GameObject* target, Vec3 worldTo, float duration) {
  if (!NeedTarget(target, "Move")) return {};
  return VecTween(
      target, worldTo, duration, [](Transform& t) { return t.position(); },
      [](Transform& t, Vec3 v) { t.SetPosition(v); });
}

TweenHandle Tween::MoveLocal(GameObject* target, Vec3 to, float duration) {
  if (!NeedTarget(target, "MoveLocal")) return {};
  return VecTween(
      target, to, duration, [](Transform& t) { return t.localPosition; },
      [](Transform& t, Vec3 v) { t.localPosition = v; });
}

TweenHandle Tween::MoveAnchored(GameObject* target, Vec2 to, float duration) {
  if (!NeedTarget(target, "MoveAnchored")) return {};
  auto px = AnimatedProperty::Find(target, "anchoredPosition.x");
  auto py = AnimatedProperty::Find(target, "anchoredPosition.y");
  if (!px || !py) {
    Log::Warning("Tween: '" + target->name + "' has no anchored position; moving its local position.");
    // Only x and y are given, so the current z is kept as the target.
    const Vec3 cur = target->transform()->localPosition;
    return MoveLocal(target, {to.x, to.y, cur.z}, duration);
  }
  auto d = M().Make(target, duration);
  auto from = std::make_shared<Vec2>();
  d->begin = [px, py, from] { *from = {px.Get(), py.Get()}; };
  d->apply = [px, py, from, to](float u) {
    px.Set(from->x + (to.x - from->x) * u);
    py.Set(from->y + (to.y - from->y) * u);
  };
  // The closures use px and py without a check, so the tween must stop with the component behind
  // them.
  d->owner = px.component();
  d->hasOwner = true;
  return TweenHandle(d);
}

TweenHandle Tween::Scale(GameObject* target, Vec3 to, float duration) {
  if (!NeedTarget(target, "Scale")) return {};
  return VecTween(
      target, to, duration, [](Transform& t) { return t.localScale; },
      [](Transform& t, Vec3 v) { t.localScale = v; });
}

// Angles are blended as plain numbers, not along the shortest way: 350 to 10 passes through 180. A
// target of 720 gives full turns.
TweenHandle Tween::RotateLocal(GameObject* target, Vec3 toEuler, float duration) {
  if (!NeedTarget(target, "RotateLocal")) return {};
  return VecTween(
      target, toEuler, duration, [](Transform& t) { return t.localEulerAngles; },
      [](Transform& t, Vec3 v) { t.localEulerAngles = v; });
}

// The captured Transform pointer relies on Update testing the target before it advances the tween.
// x and y are not written.
TweenHandle Tween::RotateZ(GameObject* target, float toDegrees, float duration) {
  if (!NeedTarget(target, "RotateZ")) return {};
  return Float(
      target, [t = target->transform()] { return t->localEulerAngles.z; },
      [t = target->transform()](float v) { t->localEulerAngles.z = v; }, toDegrees, duration);
}

// Keeps each component's own colour and blends only its alpha: from 0.8 to 0 at u = 0.25 gives
// 0.6.
TweenHandle Tween::Alpha(GameObject* target, float to, float duration, bool includeChildren) {
  if (!NeedTarget(target, "Alpha")) return {};
  return TintTween(target, duration, includeChildren,
                   [to](Color from, float u) { return from.WithAlpha(from.a + (to - from.a) * u); });
}

TweenHandle Tween::ColorTo(GameObject* target, Color to, float duration, bool includeChildren) {
  if (!NeedTarget(target, "ColorTo")) return {};
  return TintTween(target, duration, includeChildren,
                   [to](Color from, float u) { return Color::Lerp(from, to, u); });
}

TweenHandle Tween::Property(GameObject* target, const std::string& property, float to, float duration) {
  if (!NeedTarget(target, "Property")) return {};
  auto p = AnimatedProperty::Find(target, property);
  if (!p) {
    Log::Warning("Tween: '" + target->name + "' has no property '" + property + "'.");
    return {};
  }
  auto h = Float(target, [p] { return p.Get(); }, [p](float v) { p.Set(v); }, to, duration);
  // The bound property belongs to this component, which may be destroyed before the object is.
  h.SetOwner(p.component());
  return h;
}

// With a null target the tween runs until it completes or is cancelled through its id or
// CancelAll. Without a getter it starts from 0.
TweenHandle Tween::Float(GameObject* target, std::function<float()> get, std::function<void(float)> set, float to,
                         float duration) {
  auto d = M().Make(target, duration);
  auto from = std::make_shared<float>(0);
  d->begin = [from, get] {
    if (get) *from = get();
  };
  d->apply = [from, set, to](float u) {
    if (set) set(*from + (to - *from) * u);
  };
  return TweenHandle(d);
}

// Needs no begin step, as the start value is given and does not depend on when the delay ends.
TweenHandle Tween::Value(GameObject* target, float from, float to, float duration, std::function<void(float)> onValue) {
  auto d = M().Make(target, duration);
  d->apply = [from, to, onValue](float u) {
    if (onValue) onValue(from + (to - from) * u);
  };
  return TweenHandle(d);
}

// ---------------------------------------------------------------------------
// Queries and cancelling

int Tween::Cancel(GameObject* target, bool callComplete) {
  if (!target) return 0;
  int n = 0;
  // Completion callbacks may start or cancel tweens and so change the list. Tweens they start are
  // not in the copy and survive this call.
  auto snapshot = M().list;
  for (auto& d : snapshot)
    if (!d->done && d->hasTarget && d->target.get() == target) {
      M().Cancel(*d, callComplete);
      ++n;
    }
  M().Sweep();
  return n;
}

// Returns false for an id that is unknown or whose tween is already done.
bool Tween::Cancel(int id, bool callComplete) {
  if (id <= 0) return false;
  auto snapshot = M().list;
  for (auto& d : snapshot)
    if (d->id == id && !d->done) {
      M().Cancel(*d, callComplete);
      M().Sweep();
      return true;
    }
  return false;
}

// Sets the flags directly, so no completion callback runs and the list cannot change during the
// loop.
void Tween::CancelAll() {
  for (auto& d : M().list) d->done = true;
  M().Sweep();
}

bool Tween::IsTweening(GameObject* target) {
  if (!target) return false;
  for (auto& d : M().list)
    if (!d->done && !d->orphaned() && d->hasTarget && d->target.get() == target) return true;
  return false;
}

bool Tween::IsTweening(int id) {
  for (auto& d : M().list)
    if (d->id == id) return !d->done && !d->orphaned();
  return false;
}

// Tweens still waiting out their delay are counted. The done test matters inside callbacks, when
// finished records may not have been swept yet.
int Tween::count() {
  int n = 0;
  for (auto& d : M().list)
    if (!d->done && !d->orphaned()) ++n;
  return n;
}

}  // namespace lumo
