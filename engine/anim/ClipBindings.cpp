/*
 * Connects the curves of a set of clips to properties of a root object and those below it. Bind
 * gives each distinct path and property pair one slot and notes which slot every curve of a clip
 * feeds, so clips animating the same property share it. Sample then fills arrays indexed by slot
 * without touching objects, and Write puts a single slot's value on its object. The two free
 * functions at the end need no bindings: they turn state time into clip time and fire the events
 * passed in a time span.
 */
#include "engine/anim/ClipBindings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace lumo {

namespace {

// Takes the first colorable component found. The component itself is handed back too, so Read and
// Write can check that it still exists before using the Colorable pointer.
Colorable* FindColorable(GameObject* go, Component** owner) {
  for (Component* c : go->GetComponents<Component>()) {
    if (auto* col = ComponentCast<Colorable>(c)) {
      *owner = c;
      return col;
    }
  }
  return nullptr;
}

float ColorChannel(const Color& c, PropertyKind k) {
  switch (k) {
    case PropertyKind::ColorR: return c.r;
    case PropertyKind::ColorG: return c.g;
    case PropertyKind::ColorB: return c.b;
    default: return c.a;
  }
}

}  // namespace

// Unlike a new Bind, this also forgets the known defaults, so the next Bind reads the objects'
// present values. Warnings already given may be logged again.
void ClipBindings::Clear() {
  bindings_.clear();
  curveMaps_.clear();
  knownDefaults_.clear();
  warned_.clear();
}

bool ClipBindings::complete() const {
  for (const Binding& b : bindings_)
    if (!b.ok) return false;
  return true;
}

void ClipBindings::WarnOnce(const std::string& text) {
  if (warned_.insert(text).second) Log::Warning(text);
}

// Finds the target and whatever its kind of property needs for access. On failure Bind still keeps
// the slot, marked not ok, so that slot numbers and curve maps stay aligned.
bool ClipBindings::Resolve(GameObject* root, Binding& b, const std::string& clipName, const std::string& owner) {
  GameObject* target = root;
  if (!b.path.empty()) {
    Transform* t = root->transform()->Find(b.path);
    if (!t) {
      WarnOnce("Animation on '" + owner + "': clip '" + clipName + "' animates '" + b.path +
                   "', which is not below the object.");
      return false;
    }
    target = t->gameObject();
  }
  b.target = target;
  b.kind = PropertyKindOf(b.property);
  switch (b.kind) {
    case PropertyKind::ColorR:
    case PropertyKind::ColorG:
    case PropertyKind::ColorB:
    case PropertyKind::ColorA: {
      Component* c = nullptr;
      b.color = FindColorable(target, &c);
      b.colorOwner = c;
      if (!b.color) {
        WarnOnce("Animation on '" + owner + "': clip '" + clipName + "' tints '" + target->name +
                     "', which has nothing to tint.");
        return false;
      }
      break;
    }
    case PropertyKind::Named:
      b.named = AnimatedProperty::Find(target, b.property);
      if (!b.named) {
        WarnOnce("Animation on '" + owner + "': clip '" + clipName + "' animates '" + b.property + "' on '" +
                     target->name + "', which has no such property.");
        return false;
      }
      break;
    default:
      break;
  }
  return true;
}

void ClipBindings::Bind(GameObject* root, const std::vector<const AnimationClip*>& clips, const std::string& owner) {
  // Saves the defaults before the slots go. Otherwise, binding again in mid-animation would take
  // an animated value as the default: a property that began at 0 and now stands at 5 must keep 0.
  for (const Binding& b : bindings_)
    if (b.ok) knownDefaults_[{b.path, b.property}] = b.defaultValue;
  bindings_.clear();
  curveMaps_.clear();
  std::map<std::pair<std::string, std::string>, int> index;
  for (const AnimationClip* clip : clips) {
    // A clip listed twice would append its slots a second time, so repeats are skipped along with
    // null entries.
    if (!clip || curveMaps_.count(clip)) continue;
    std::vector<int>& map = curveMaps_[clip];
    for (const CurveBinding& cb : clip->curves()) {
      auto key = std::make_pair(cb.path, cb.property);
      auto it = index.find(key);
      if (it == index.end()) {
        Binding b;
        b.path = cb.path;
        b.property = cb.property;
        b.ok = Resolve(root, b, clip->name, owner);
        bindings_.push_back(std::move(b));
        const int id = static_cast<int>(bindings_.size()) - 1;
        // Read works by slot number, so the binding has to be in the list before its default can
        // be read.
        if (bindings_[id].ok) {
          auto known = knownDefaults_.find(key);
          bindings_[id].defaultValue = known != knownDefaults_.end() ? known->second : Read(id);
        }
        it = index.emplace(key, id).first;
      }
      // One entry per curve in curve order, unresolved ones included, because Sample pairs curve i
      // with entry i.
      map.push_back(it->second);
    }
  }
}

// Falls back to the stored default when the slot is unresolved or its target or colour owner is
// gone.
float ClipBindings::Read(int i) const {
  const Binding& b = bindings_[i];
  GameObject* go = b.target.get();
  if (!b.ok || !go) return b.defaultValue;
  const Transform* t = go->transform();
  switch (b.kind) {
    case PropertyKind::PositionX: return t->localPosition.x;
    case PropertyKind::PositionY: return t->localPosition.y;
    case PropertyKind::PositionZ: return t->localPosition.z;
    case PropertyKind::RotationX: return t->localEulerAngles.x;
    case PropertyKind::RotationY: return t->localEulerAngles.y;
    case PropertyKind::RotationZ: return t->localEulerAngles.z;
    case PropertyKind::ScaleX: return t->localScale.x;
    case PropertyKind::ScaleY: return t->localScale.y;
    case PropertyKind::ScaleZ: return t->localScale.z;
    case PropertyKind::ColorR:
    case PropertyKind::ColorG:
    case PropertyKind::ColorB:
    case PropertyKind::ColorA:
      return b.colorOwner.get() ? ColorChannel(b.color->GetColor(), b.kind) : b.defaultValue;
    case PropertyKind::Active: return go->activeSelf() ? 1.0f : 0.0f;
    case PropertyKind::Named: return b.named.valid() ? b.named.Get() : b.defaultValue;
  }
  return b.defaultValue;
}

void ClipBindings::Write(int i, float v) {
  Binding& b = bindings_[i];
  GameObject* go = b.target.get();
  if (!b.ok || !go || go->destroyed()) return;
  Transform* t = go->transform();
  switch (b.kind) {
    case PropertyKind::PositionX: t->localPosition.x = v; break;
    case PropertyKind::PositionY: t->localPosition.y = v; break;
    case PropertyKind::PositionZ: t->localPosition.z = v; break;
    case PropertyKind::RotationX: t->localEulerAngles.x = v; break;
    case PropertyKind::RotationY: t->localEulerAngles.y = v; break;
    case PropertyKind::RotationZ: t->localEulerAngles.z = v; break;
    case PropertyKind::ScaleX: t->localScale.x = v; break;
    case PropertyKind::ScaleY: t->localScale.y = v; break;
    case PropertyKind::ScaleZ: t->localScale.z = v; break;
    case PropertyKind::ColorR:
    case PropertyKind::ColorG:
    case PropertyKind::ColorB:
    case PropertyKind::ColorA: {
      if (!b.colorOwner.get()) return;
      // The colour is read and set as a whole, so writing one channel keeps the other three and
      // separate channel slots add up to one colour.
      Color c = b.color->GetColor();
      switch (b.kind) {
        case PropertyKind::ColorR: c.r = v; break;
        case PropertyKind::ColorG: c.g = v; break;
        case PropertyKind::ColorB: c.b = v; break;
        default: c.a = v; break;
      }
      b.color->SetColor(c);
      break;
    }
    // Curve values are floats, so a blend between 0 and 1 switches the object on only once it
    // passes one half; exactly 0.5 is off.
    case PropertyKind::Active: go->SetActive(v > 0.5f); break;
    case PropertyKind::Named: b.named.Set(v); break;
  }
}

// Both arrays must already have room for every slot. Slots this clip does not animate are left
// untouched, so the caller has to reset `has` between samples.
void ClipBindings::Sample(const AnimationClip& clip, float time, std::vector<float>& out,
                          std::vector<char>& has) const {
  auto it = curveMaps_.find(&clip);
  if (it == curveMaps_.end()) return;
  const auto& curves = clip.curves();
  // The clip may have a different number of curves than when it was bound; only those with a known
  // slot are sampled.
  const std::size_t n = std::min(curves.size(), it->second.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int b = it->second[i];
    if (!bindings_[b].ok) continue;
    out[b] = curves[i].curve.Evaluate(time);
    has[b] = 1;
  }
}

// For a clip of length 2, state time 5 gives 1 when looping and 2 when not.
float ClipLocalTime(const AnimationClip& clip, double stateTime) {
  const double len = clip.length();
  if (len <= 0) return 0;
  if (clip.loop) {
    double t = std::fmod(stateTime, len);
    // fmod keeps the sign of its first argument: with length 2, a time of -0.5 must become 1.5.
    if (t < 0) t += len;
    return static_cast<float>(t);
  }
  return static_cast<float>(std::clamp(stateTime, 0.0, len));
}

// Covers times after `from` up to and including `to`, plus `from` itself when includeStart is set.
// Passing the last `to` as the next `from` without includeStart therefore fires no event twice.
void FireClipEvents(const AnimationClip& clip, double from, double to, bool includeStart,
                    const std::function<bool(const AnimationEvent&)>& fire) {
  const auto& events = clip.events();
  if (events.empty() || to < from) return;
  const double len = clip.length();
  struct Due {
    double at;
    std::size_t index;
  };
  std::vector<Due> due;
  auto inSpan = [&](double at) { return (includeStart ? at >= from : at > from) && at <= to; };
  if (!clip.loop || len <= 0) {
    for (std::size_t i = 0; i < events.size(); ++i)
      if (inSpan(events[i].time)) due.push_back({events[i].time, i});
  } else {
    // A huge step (a long pause in real time) fires at most the last passes.
    constexpr double kMaxLoops = 1000;
    // With length 2, a span from 0 to 5000 holds 2500 passes, so it shrinks to start at 3000. The
    // start is then left out, or an event lying right on it would count once more than the limit.
    if ((to - from) / len > kMaxLoops) {
      from = to - kMaxLoops * len;
      includeStart = false;
    }
    for (std::size_t i = 0; i < events.size(); ++i) {
      // An event placed beyond the clip's end is treated as lying at its end.
      const double e = std::min<double>(events[i].time, len);
      // Starts at the latest pass not after `from`, but never before the first pass. With length
      // 2, an event at 0.5 and a span from 3 to 7, k starts at 1: 2.5 is dropped by inSpan, then
      // 4.5 and 6.5 are due.
      double k = std::max(0.0, std::floor((from - e) / len));
      for (double at = e + k * len; at <= to; at = e + (++k) * len)
        if (inSpan(at)) due.push_back({at, i});
    }
    // Times were gathered event by event, so they must be sorted to interleave the passes. A
    // stable sort keeps events at the same time in the clip's order.
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
  }
  // A false result from the callback drops all remaining events.
  for (const Due& d : due)
    if (!fire(events[d.index])) return;
}

}  // namespace lumo
