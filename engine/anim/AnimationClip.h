#pragma once
// A key-framed clip: curves keyed by (path, property), plus events.
//
// The path is relative to the animated object: "" is the object itself,
// "Body/Arm" a grandchild. Properties:
//   "localPosition.x|y|z", "localEulerAngles.x|y|z" (degrees), "localScale.x|y|z"
//   "color.r|g|b|a"   the tint of the first Colorable component of the target
//   "active"          the target's own active flag (read as on above 0.5)
//   any other name    a float registered with AnimatedProperty ("fillAmount", "alpha")
//
// An event calls a named operation (Component::Expose) on the animated object
// when playback passes its time: once per pass, also when a frame jumps over
// it, in time order, and on every loop of a looping clip.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Math.h"

namespace lumo {

enum class PropertyKind {
  PositionX, PositionY, PositionZ,
  RotationX, RotationY, RotationZ,
  ScaleX, ScaleY, ScaleZ,
  ColorR, ColorG, ColorB, ColorA,
  Active,
  Named,
};

// The kind a property name stands for (Named for anything not built in).
PropertyKind PropertyKindOf(const std::string& property);

struct CurveBinding {
  std::string path;      // "" = the animated object
  std::string property;  // see above
  AnimationCurve curve;
};

struct AnimationEvent {
  float time = 0;
  std::string functionName;
};

class AnimationClip {
 public:
  AnimationClip() = default;
  explicit AnimationClip(std::string clipName, bool looping = false) : name(std::move(clipName)), loop(looping) {}

  std::string name;
  bool loop = false;

  // The clip's length: the value set with SetLength, else its last key or event.
  float length() const;
  void SetLength(float seconds) { length_ = seconds; }

  // Adds (or replaces) the curve for a path and property.
  AnimationClip& SetCurve(const std::string& path, const std::string& property, AnimationCurve curve);
  AnimationClip& AddEvent(float time, std::string functionName);

  // Shorthands for whole vectors and colours: one curve per component.
  AnimationClip& SetPositionCurve(const std::string& path, std::initializer_list<std::pair<float, Vec3>> keys,
                                  Interp interp = Interp::Linear);
  AnimationClip& SetScaleCurve(const std::string& path, std::initializer_list<std::pair<float, Vec3>> keys,
                               Interp interp = Interp::Linear);
  AnimationClip& SetColorCurve(const std::string& path, std::initializer_list<std::pair<float, Color>> keys,
                               Interp interp = Interp::Linear);

  const std::vector<CurveBinding>& curves() const { return curves_; }
  const std::vector<AnimationEvent>& events() const { return events_; }  // sorted by time

 private:
  std::vector<CurveBinding> curves_;
  std::vector<AnimationEvent> events_;
  float length_ = -1;
};

using ClipPtr = std::shared_ptr<AnimationClip>;

}  // namespace lumo
