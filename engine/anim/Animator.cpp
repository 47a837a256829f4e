/*
 * Runs a controller's state machine on one object. Step advances the current state, and during a
 * cross-fade also the next one, then looks for a transition, writes the blended pose and fires the
 * events that were passed. Parameters set from outside are only stored; they take effect when a
 * later Step tests the transitions. Play and Restart raise generation_, and a Step that sees it
 * change after a write or an event returns at once, so it does not disturb the new state.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"

namespace lumo {

using PT = AnimatorControllerParameterType;

void Animator::OnEnable() { anim_detail::Add(this); }

void Animator::OnDisable() {
  anim_detail::Remove(this);
  // Like the engine's animators: a disabled animator keeps nothing; it starts
  // over from the default state, with default parameters, when enabled again.
  Restart();
}

void Animator::OnDestroy() { anim_detail::Remove(this); }

void Animator::WarnOnce(const std::string& key, const std::string& text) {
  // Many of these checks run on every update, so a repeated message would flood the log; the key
  // decides what counts as the same message.
  if (warned_.insert(key).second) Log::Warning(text);
}

bool Animator::EnsureBound() {
  const AnimatorController* c = controller.get();
  if (!c) {
    // The controller was taken away: what belonged to it is dropped, and whichever comes next
    // begins at its default state.
    if (bound_) {
      bound_ = nullptr;
      params_.clear();
      bindings_.Clear();
      needsRestart_ = true;
    }
    return false;
  }
  // The usual way out, since this runs at the start of each Step and on each access to a
  // parameter.
  if (c == bound_ && c->version() == boundVersion_) return true;
  const bool sameController = c == bound_;
  // Keep the values of parameters that survive an edit of the same controller.
  std::vector<std::pair<std::string, Param>> old;
  if (sameController && boundVersion_ >= 0)
    for (std::size_t i = 0; i < params_.size() && i < c->parameters().size(); ++i)
      old.emplace_back(c->parameters()[i].name, params_[i]);
  if (!sameController) bindings_.Clear();
  bound_ = c;
  boundVersion_ = c->version();
  ResetParameters();
  for (auto& [name, value] : old) {
    const int i = c->FindParameter(name);
    // A value returns only if the type still matches, because the type decides which field is
    // read; otherwise the new default stands.
    if (i >= 0 && params_[i].type == value.type) params_[i] = value;
  }
  bindings_.Bind(gameObject(), c->clips(), gameObject()->name);
  // An edit of the same controller lets playback go on. Under another controller the state indices
  // in cur_ and next_ would point at unrelated states.
  if (!sameController) needsRestart_ = true;
  return true;
}

void Animator::Rebind() {
  bindings_.Clear();
  // With bound_ empty, EnsureBound takes the controller for a new one: it binds everything again
  // and the parameters return to their defaults.
  bound_ = nullptr;
  boundVersion_ = -1;
  EnsureBound();
  needsRestart_ = true;
}

// Rebuilds params_ in the controller's order, so that an index from FindParameter is valid in both
// lists.
void Animator::ResetParameters() {
  params_.clear();
  if (!bound_) return;
  for (const auto& p : bound_->parameters()) {
    Param v{p.type};
    v.f = p.defaultFloat;
    v.i = p.defaultInt;
    // A trigger starts unset, whatever its default says.
    v.b = p.type == PT::Trigger ? false : p.defaultBool;
    params_.push_back(v);
  }
}

// Only marks the restart; the default state is entered by the next Step. The raised generation_
// ends a Step that is still running when an event or a write led here.
void Animator::Restart() {
  needsRestart_ = true;
  fading_ = false;
  cur_ = next_ = Playing{};
  ++generation_;
  if (bound_) ResetParameters();
}

void Animator::Enter(Playing& p, int state, float normalizedTime) {
  p = Playing{};
  p.state = state;
  const AnimatorState* s = StateOf(p);
  // The start is a fraction of the state's length: 0.5 in a state of 2 seconds starts at 1 second.
  p.time = s ? normalizedTime * s->length() : 0;
  // Events before the starting point are not made up for; one exactly at it still fires, because
  // of the flag below.
  p.prevTime = p.eventsFrom = p.time;
  p.eventsIncludeStart = true;
}

const AnimatorState* Animator::StateOf(const Playing& p) const {
  // Null stands for no state. An edited controller can have fewer states than before, so the upper
  // bound is tested too.
  if (!bound_ || p.state < 0 || p.state >= static_cast<int>(bound_->states().size())) return nullptr;
  return &bound_->states()[p.state];
}

// --- parameters ---

Animator::Param* Animator::FindParam(std::string_view name, const char* op) {
  // Binding here allows parameters to be set before the first Step.
  if (!EnsureBound()) {
    WarnOnce("<no controller>", "Animator on '" + gameObject()->name + "' has no controller; " + op + "('" +
                                    std::string(name) + "') ignored.");
    return nullptr;
  }
  const int i = bound_->FindParameter(name);
  if (i < 0) {
    WarnOnce("param:" + std::string(name),
             "Animator on '" + gameObject()->name + "': no parameter named '" + std::string(name) + "'.");
    return nullptr;
  }
  return &params_[i];
}

void Animator::SetBool(std::string_view name, bool value) {
  if (Param* p = FindParam(name, "SetBool")) {
    // The declared type picks the field, not the setter used: SetBool(true) on an Int stores 1,
    // and on a Trigger it sets the trigger.
    if (p->type == PT::Int) p->i = value;
    else if (p->type == PT::Float) p->f = value;
    else p->b = value;
  }
}

bool Animator::GetBool(std::string_view name) {
  Param* p = FindParam(name, "GetBool");
  if (!p) return false;
  return p->type == PT::Int ? p->i != 0 : p->type == PT::Float ? p->f != 0 : p->b;
}

void Animator::SetInteger(std::string_view name, int value) {
  if (Param* p = FindParam(name, "SetInteger")) {
    if (p->type == PT::Float) p->f = static_cast<float>(value);
    else if (p->type == PT::Int) p->i = value;
    else p->b = value != 0;
  }
}

int Animator::GetInteger(std::string_view name) {
  Param* p = FindParam(name, "GetInteger");
  if (!p) return 0;
  // A Float is cut toward zero: 2.9 reads as 2 and -2.9 as -2.
  return p->type == PT::Int ? p->i : p->type == PT::Float ? static_cast<int>(p->f) : p->b;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (Param* p = FindParam(name, "SetFloat")) {
    if (p->type == PT::Int) p->i = static_cast<int>(value);
    else if (p->type == PT::Float) p->f = value;
    else p->b = value != 0;
  }
}

float Animator::GetFloat(std::string_view name) {
  Param* p = FindParam(name, "GetFloat");
  if (!p) return 0;
  return p->type == PT::Float ? p->f : p->type == PT::Int ? static_cast<float>(p->i) : (p->b ? 1.0f : 0.0f);
}

void Animator::SetTrigger(std::string_view name) {
  // Stays set until a transition that tests it is taken, or until ResetTrigger or a reset of all
  // parameters.
  if (Param* p = FindParam(name, "SetTrigger")) p->b = true;
}

void Animator::ResetTrigger(std::string_view name) {
  if (Param* p = FindParam(name, "ResetTrigger")) p->b = false;
}

// --- states ---

bool Animator::HasState(std::string_view stateName) const {
  return controller && controller->FindState(stateName) >= 0;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
  if (!EnsureBound()) {
    WarnOnce("<no controller>", "Animator on '" + gameObject()->name + "' has no controller; Play('" +
                                    std::string(stateName) + "') ignored.");
    return;
  }
  const int s = bound_->FindState(stateName);
  if (s < 0) {
    Log::Warning("Animator on '" + gameObject()->name + "': no state named '" + std::string(stateName) + "'.");
    return;
  }
  fading_ = false;
  // Without this the next Step would enter the default state over the one asked for. The pose is
  // not written here; that also waits for the next Step.
  needsRestart_ = false;
  Enter(cur_, s, normalizedTime);
  ++generation_;
}

AnimatorStateInfo Animator::InfoOf(const Playing& p) const {
  AnimatorStateInfo info;
  const AnimatorState* s = StateOf(p);
  if (!s) return info;
  info.name = s->name;
  info.length = s->motion ? s->motion->length() : 1;
  info.loop = s->motion && s->motion->loop;
  info.speed = s->speed;
  // Not wrapped, so the whole part counts finished loops: 5 seconds in a state of 2 seconds read
  // as 2.5.
  info.normalizedTime = static_cast<float>(p.time / s->length());
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
  if (needsRestart_) {
    // Not stepped since (re)starting: the default state, at its start.
    AnimatorStateInfo info;
    const AnimatorController* c = controller.get();
    if (c && c->defaultState() >= 0) {
      const AnimatorState& s = c->states()[c->defaultState()];
      info.name = s.name;
      info.length = s.motion ? s.motion->length() : 1;
      info.loop = s.motion && s.motion->loop;
      info.speed = s.speed;
    }
    return info;
  }
  // The current state is reported until a fade is over, even when the next one already weighs
  // more.
  return InfoOf(cur_);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int) const { return fading_ ? InfoOf(next_) : AnimatorStateInfo{}; }

// --- transitions ---

bool Animator::ConditionHolds(const AnimatorCondition& c) {
  const int i = bound_->FindParameter(c.parameter);
  // An unknown parameter fails the condition, so the transition is not taken.
  if (i < 0) {
    WarnOnce("cond:" + c.parameter, "Animator on '" + gameObject()->name + "': a transition tests '" + c.parameter +
                                        "', which is not a parameter of '" + bound_->name + "'.");
    return false;
  }
  const Param& p = params_[i];
  // Everything is compared as a float, with true as 1 and false as 0, so each mode works on each
  // type.
  const float v = p.type == PT::Float ? p.f : p.type == PT::Int ? static_cast<float>(p.i) : (p.b ? 1.0f : 0.0f);
  switch (c.mode) {
    case AnimatorConditionMode::If: return v != 0;
    case AnimatorConditionMode::IfNot: return v == 0;
    case AnimatorConditionMode::Greater: return v > c.threshold;
    case AnimatorConditionMode::Less: return v < c.threshold;
    case AnimatorConditionMode::Equals: return v == c.threshold;
    case AnimatorConditionMode::NotEqual: return v != c.threshold;
  }
  return false;
}

bool Animator::ExitTimeReached(const AnimatorStateTransition& t, const Playing& p) const {
  const AnimatorState* s = StateOf(p);
  if (!s) return false;
  const double len = s->length();
  // Both ends of this update, counted in lengths of the state.
  const double now = p.time / len, before = p.prevTime / len;
  const bool looping = s->motion && s->motion->loop;
  if (looping && t.exitTime < 1) {
    // Every loop passes the exit point once: fire when this update passed it.
    double at = std::max(0.0, std::ceil(before - t.exitTime)) + t.exitTime;
    // With an exit time of 0.75, going from 1.7 to 1.8 gives at = 1.75, which is reached; from 1.8
    // to 1.9 it is 2.75, which is not. Starting exactly on the point means the previous update
    // already had it, so the next loop counts, unless the state was entered right there.
    if (at < before || (at == before && !p.eventsIncludeStart)) at += 1;
    return at <= now;
  }
  // Without a loop, or from 1 upward, the time counts from the start of the state and stays
  // reached: 2.5 on a looping clip means two and a half loops.
  return now >= t.exitTime;
}

// Returns the first usable transition in list order, with those from any state ahead of the
// current state's own; null means stay.
const AnimatorStateTransition* Animator::PickTransition() {
  auto usable = [&](const AnimatorStateTransition& t, bool fromAny, int* dest) {
    // With nothing to wait for it would be taken at once, so it is ignored.
    if (t.conditions.empty() && !t.hasExitTime) return false;
    const int d = bound_->FindState(t.destination);
    if (d < 0) {
      WarnOnce("dest:" + t.destination, "Animator on '" + gameObject()->name + "': transition to unknown state '" +
                                            t.destination + "' in '" + bound_->name + "'.");
      return false;
    }
    // Otherwise a condition that stays true would enter the same state again and again and hold it
    // at its start.
    if (fromAny && !t.canTransitionToSelf && d == cur_.state) return false;
    if (t.hasExitTime && !ExitTimeReached(t, cur_)) return false;
    for (const auto& c : t.conditions)
      if (!ConditionHolds(c)) return false;
    *dest = d;
    return true;
  };
  int dest = -1;
  for (const auto& t : bound_->anyStateTransitions())
    if (usable(t, true, &dest)) return &t;
  if (const AnimatorState* s = StateOf(cur_))
    for (const auto& t : s->transitions)
      if (usable(t, false, &dest)) return &t;
  return nullptr;
}

void Animator::TakeTransition(const AnimatorStateTransition& t, int destination) {
  // Triggers are used up by the transition that tested them.
  for (const auto& c : t.conditions) {
    const int i = bound_->FindParameter(c.parameter);
    // Only triggers are cleared; a Bool that was tested keeps its value.
    if (i >= 0 && params_[i].type == PT::Trigger) params_[i].b = false;
  }
  const AnimatorState* src = StateOf(cur_);
  // A relative duration is a share of the state being left: 0.25 of 2 seconds fades for 0.5
  // seconds.
  const double seconds = t.hasFixedDuration ? t.duration : t.duration * (src ? src->length() : 1);
  // No duration means a cut. This also keeps zero out of fadeDuration_, by which Evaluate divides.
  if (seconds <= 0) {
    Enter(cur_, destination, t.offset);
    return;
  }
  Enter(next_, destination, t.offset);
  fading_ = true;
  fadeElapsed_ = 0;
  fadeDuration_ = seconds;
}

// --- the update ---

bool Animator::FireEvents(Playing& p, int generation) {
  const AnimatorState* s = StateOf(p);
  if (!s || !s->motion || p.time < p.eventsFrom) {
    // When time runs backward nothing fires and the furthest point is kept: after going to 2, back
    // to 1 and on to 2.5, only events after 2 fire.
    p.eventsFrom = std::max(p.eventsFrom, p.time);
    return true;
  }
  const double from = p.eventsFrom, to = p.time;
  const bool includeStart = p.eventsIncludeStart;
  // Moved on before any receiver runs, since one that calls Play fills p anew and a later store
  // would spoil that.
  p.eventsFrom = to;
  p.eventsIncludeStart = false;
  Ref<Animator> self(this);
  Ref<GameObject> go(gameObject());
  bool intact = true;
  FireClipEvents(*s->motion, from, to, includeStart, [&](const AnimationEvent& e) {
    if (!go->SendMessage(e.functionName))
      WarnOnce("event:" + e.functionName, "Animation event '" + e.functionName + "' of clip '" + s->motion->name +
                                              "' has no receiver on '" + go->name + "'.");
    // The receiver may have stopped, restarted or destroyed this animator.
    intact = self && go && generation == generation_ && isActiveAndEnabled();
    return intact;
  });
  return intact;
}

void Animator::Step(float deltaTime) {
  if (!EnsureBound() || bound_->states().empty()) return;
  if (needsRestart_) {
    needsRestart_ = false;
    // Objects a clip animates may have been made after the first bind.
    if (!bindings_.complete()) bindings_.Bind(gameObject(), bound_->clips(), gameObject()->name);
    if (bound_->defaultState() < 0) return;
    // The time is advanced below in the same Step, so the first pose written is already one step
    // into the state.
    Enter(cur_, bound_->defaultState(), 0);
  }
  // A state whose clip was swapped in after binding.
  for (const Playing* p : {&cur_, &next_})
    if (const AnimatorState* s = StateOf(*p); s && s->motion && !bindings_.HasClip(s->motion.get()))
      bindings_.Bind(gameObject(), bound_->clips(), gameObject()->name);

  const double dt = static_cast<double>(deltaTime) * speed;
  const int generation = generation_;
  auto advance = [&](Playing& p) {
    const AnimatorState* s = StateOf(p);
    // ExitTimeReached needs the time before this update to see what was passed.
    p.prevTime = p.time;
    // Both speeds multiply: a step of 0.1 at animator speed 2 and state speed 0.5 advances 0.1.
    // The fade below follows the animator's speed alone.
    p.time += dt * (s ? s->speed : 1);
  };
  advance(cur_);
  if (fading_) {
    advance(next_);
    fadeElapsed_ += dt;
  }

  // No transition starts during a fade; a trigger set meanwhile waits until the fade is over.
  if (!fading_) {
    if (const AnimatorStateTransition* t = PickTransition()) {
      const int dest = bound_->FindState(t->destination);
      const bool cut = (t->hasFixedDuration ? t->duration : t->duration * StateOf(cur_)->length()) <= 0;
      // A cut overwrites cur_, so its events must fire first. In a fade the state stays in cur_
      // and its events fire further down.
      if (cut && !FireEvents(cur_, generation)) return;  // the leaving state's last events
      if (generation != generation_) return;
      TakeTransition(*t, dest);
    }
  }
  if (fading_ && fadeElapsed_ >= fadeDuration_) {
    if (!FireEvents(cur_, generation)) return;
    // The copy brings along how far next_ has fired its events, so none is lost or repeated. The
    // old state fired its last ones just before.
    cur_ = next_;
    fading_ = false;
  }

  // The pose is written before the events, so receivers see the object as it is at the new time. A
  // write may also deactivate the object, which restarts this animator; the check below then ends
  // the step.
  Evaluate();
  if (generation != generation_ || !isActiveAndEnabled()) return;
  if (!FireEvents(cur_, generation)) return;
  if (fading_) FireEvents(next_, generation);
}

void Animator::Evaluate() {
  const int n = bindings_.count();
  if (n == 0) return;
  a_.assign(n, 0);
  // The flags tell a sampled 0 from a property that the clip does not animate.
  ha_.assign(n, 0);
  const AnimatorState* s = StateOf(cur_);
  if (s && s->motion) bindings_.Sample(*s->motion, ClipLocalTime(*s->motion, cur_.time), a_, ha_);
  const AnimatorState* d = fading_ ? StateOf(next_) : nullptr;
  if (d) {
    b_.assign(n, 0);
    hb_.assign(n, 0);
    if (d->motion) bindings_.Sample(*d->motion, ClipLocalTime(*d->motion, next_.time), b_, hb_);
  }
  // During a fade it is enough that one of the two states writes defaults.
  const bool writeDefaults = (s && s->writeDefaults) || (d && d->writeDefaults);
  // 0.1 seconds into a fade of 0.4 gives 0.25. The clamp holds the weight at 0 when a negative
  // speed takes fadeElapsed_ below it.
  const float w = d ? static_cast<float>(std::clamp(fadeElapsed_ / fadeDuration_, 0.0, 1.0)) : 1.0f;
  for (int i = 0; i < n; ++i) {
    if (!bindings_.resolved(i)) continue;
    float v;
    if (d) {
      if (!ha_[i] && !hb_[i] && !writeDefaults) continue;
      // A side that does not animate the property counts with its default: from 10 to a default of
      // 2, a weight of 0.25 gives 8. This holds without writeDefaults too, as long as the other
      // side animates it.
      const float from = ha_[i] ? a_[i] : bindings_.defaultValue(i);
      const float to = hb_[i] ? b_[i] : bindings_.defaultValue(i);
      v = from + (to - from) * w;
    } else if (ha_[i]) {
      v = a_[i];
    } else if (writeDefaults) {
      v = bindings_.defaultValue(i);
    } else {
      // Nothing drives the property, so it keeps the value it has.
      continue;
    }
    bindings_.Write(i, v);
  }
}

}  // namespace lumo
