#pragma once
// Key-framed float curves.
//
// A curve is a list of keys sorted by time. The segment that starts at a key
// is interpolated by that key's mode: Linear (a straight line to the next key),
// Smooth (cubic Hermite through the key's out tangent and the next key's in
// tangent; with the default tangents of 0 this eases in and out) or Constant
// (holds the key's value until the next key, used for on/off curves). Before
// the first key the curve reads the first value, after the last key the last.
#include <initializer_list>
#include <vector>

namespace lumo {

enum class Interp { Linear, Smooth, Constant };

struct Keyframe {
  float time = 0;
  float value = 0;
  Interp interp = Interp::Linear;  // of the segment that starts here
  float inTangent = 0;             // slope (value per second) arriving at the key
  float outTangent = 0;            // slope leaving the key
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Keyframe> keys);

  // Inserts a key, keeping time order; a key at the time of an existing one replaces it.
  void AddKey(Keyframe key);
  void AddKey(float time, float value, Interp interp = Interp::Linear) { AddKey({time, value, interp}); }
  const std::vector<Keyframe>& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }
  float startTime() const { return keys_.empty() ? 0 : keys_.front().time; }
  float endTime() const { return keys_.empty() ? 0 : keys_.back().time; }

  float Evaluate(float time) const;

  // Gives every key Smooth interpolation with tangents from its neighbours
  // (Catmull-Rom), so the curve passes through the keys without corners.
  void SmoothTangents();

  static AnimationCurve Constant(float value) { return AnimationCurve{{0, value, Interp::Constant}}; }
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // Flat tangents at both ends: starts and stops gently.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  // An on/off curve from (time, value) pairs; values above 0.5 count as on.
  static AnimationCurve Steps(std::initializer_list<std::pair<float, float>> points);

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace lumo
