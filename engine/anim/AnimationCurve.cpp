/*
 * Holds keys sorted by time, with no two at the same time, and reads a value by finding the pair
 * of keys around the asked time. The constructor and the factories all insert through AddKey, so
 * keys may be given in any order.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace lumo {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
  for (const Keyframe& k : keys) AddKey(k);
}

void AnimationCurve::AddKey(Keyframe key) {
  auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                             [](const Keyframe& k, float t) { return k.time < t; });
  if (it != keys_.end() && it->time == key.time)
    *it = key;
  else
    keys_.insert(it, key);
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  // NaN is caught here because it compares false with every key: the search below would return
  // end(), which must not be read.
  if (std::isnan(time) || time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The time now lies strictly between the first and last key, so next has a key before it and is
  // never end().
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  const float span = b.time - a.time;
  if (span <= 0) return b.value;
  // Keys (0, 0) and (2, 10) read at 0.5 give u = 0.25, so Linear returns 2.5.
  const float u = (time - a.time) / span;
  switch (a.interp) {
    case Interp::Constant:
      return a.value;
    case Interp::Linear:
      return a.value + (b.value - a.value) * u;
    case Interp::Smooth: {
      const float u2 = u * u, u3 = u2 * u;
      const float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u;
      const float h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
      // Tangents are slopes per second while u runs from 0 to 1, hence the factor span. With flat
      // tangents from 0 to 1, u = 0.25 gives 0.15625.
      return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
    }
  }
  return a.value;
}

void AnimationCurve::SmoothTangents() {
  const std::size_t n = keys_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Keyframe& k = keys_[i];
    k.interp = Interp::Smooth;
    float slope = 0;
    // An inner key takes the slope between its neighbours: with (0, 0), (1, 3), (2, 4) the middle
    // one gets 4 / 2 = 2. A lone key keeps 0.
    if (n >= 2 && i > 0 && i + 1 < n) {
      const Keyframe& p = keys_[i - 1];
      const Keyframe& q = keys_[i + 1];
      if (q.time > p.time) slope = (q.value - p.value) / (q.time - p.time);
    } else if (n >= 2) {
      // End keys: the slope of their only segment.
      const Keyframe& p = i == 0 ? keys_[0] : keys_[n - 2];
      const Keyframe& q = i == 0 ? keys_[1] : keys_[n - 1];
      if (q.time > p.time) slope = (q.value - p.value) / (q.time - p.time);
    }
    k.inTangent = k.outTangent = slope;
  }
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  return AnimationCurve{{t0, v0, Interp::Linear}, {t1, v1, Interp::Linear}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve{{t0, v0, Interp::Smooth}, {t1, v1, Interp::Smooth}};
}

AnimationCurve AnimationCurve::Steps(std::initializer_list<std::pair<float, float>> points) {
  AnimationCurve c;
  for (auto [t, v] : points) c.AddKey(t, v, Interp::Constant);
  return c;
}

}  // namespace lumo
