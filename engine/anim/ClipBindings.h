#pragma once
// Resolves the curves of a set of clips against one animated object and writes
// sampled values to it. Shared by Animator and Animation.
//
// Each distinct (path, property) pair becomes one binding. When a binding is
// first resolved its current value is kept as its default: an animator state
// that does not animate a property writes that default back ("write
// defaults"), so a panel shaken by one state returns to rest in the next.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/AnimatedProperty.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Colorable.h"

namespace lumo {

class ClipBindings {
 public:
  // Resolves every curve of `clips` below `root`. Defaults already known for a
  // pair (from an earlier Bind) are kept; new pairs read their current value.
  // Problems (no object at a path, no Colorable, an unknown property) are
  // logged once, naming `owner`, and the curve is skipped.
  void Bind(GameObject* root, const std::vector<const AnimationClip*>& clips, const std::string& owner);
  void Clear();
  bool HasClip(const AnimationClip* clip) const { return curveMaps_.count(clip) != 0; }
  // False when some curve could not be resolved (binding again may find it).
  bool complete() const;
  int count() const { return static_cast<int>(bindings_.size()); }

  // Samples `clip` at clip-local `time` into out[binding], setting has[binding].
  void Sample(const AnimationClip& clip, float time, std::vector<float>& out, std::vector<char>& has) const;
  float defaultValue(int b) const { return bindings_[b].defaultValue; }
  bool resolved(int b) const { return bindings_[b].ok; }
  void Write(int b, float value);
  void WriteDefault(int b) { Write(b, bindings_[b].defaultValue); }
  float Read(int b) const;

 private:
  struct Binding {
    std::string path, property;
    PropertyKind kind = PropertyKind::Named;
    Ref<GameObject> target;
    Ref<Component> colorOwner;
    Colorable* color = nullptr;
    AnimatedProperty::Bound named;
    float defaultValue = 0;
    bool ok = false;
  };
  bool Resolve(GameObject* root, Binding& b, const std::string& clipName, const std::string& owner);
  void WarnOnce(const std::string& text);

  std::vector<Binding> bindings_;
  std::map<const AnimationClip*, std::vector<int>> curveMaps_;  // curve index -> binding
  std::map<std::pair<std::string, std::string>, float> knownDefaults_;
  std::set<std::string> warned_;
};

// Calls fire(event) for every event of `clip` whose time lies in the played
// span of state time (from, to] ([from, to] when includeStart), unwrapping the
// loops of a looping clip, in time order. Stops early when fire returns false.
void FireClipEvents(const AnimationClip& clip, double from, double to, bool includeStart,
                    const std::function<bool(const AnimationEvent&)>& fire);

// Clip-local time for a state time: wrapped for looping clips, clamped otherwise.
float ClipLocalTime(const AnimationClip& clip, double stateTime);

}  // namespace lumo
