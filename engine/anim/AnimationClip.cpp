/*
 * Builds the data of a clip: one curve per path and property, and a list of events kept in time
 * order. The vector and colour shorthands split their keys into float curves and pass each through
 * SetCurve, so they replace earlier curves just as single ones do. The length follows from this
 * data unless it was set.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <map>

namespace lumo {

PropertyKind PropertyKindOf(const std::string& p) {
  static const std::map<std::string, PropertyKind, std::less<>> kinds = {
      {"localPosition.x", PropertyKind::PositionX},    {"localPosition.y", PropertyKind::PositionY},
      {"localPosition.z", PropertyKind::PositionZ},    {"localEulerAngles.x", PropertyKind::RotationX},
      {"localEulerAngles.y", PropertyKind::RotationY}, {"localEulerAngles.z", PropertyKind::RotationZ},
      {"localScale.x", PropertyKind::ScaleX},          {"localScale.y", PropertyKind::ScaleY},
      {"localScale.z", PropertyKind::ScaleZ},          {"color.r", PropertyKind::ColorR},
      {"color.g", PropertyKind::ColorG},               {"color.b", PropertyKind::ColorB},
      {"color.a", PropertyKind::ColorA},               {"active", PropertyKind::Active},
  };
  auto it = kinds.find(p);
  // An unknown or misspelt name is no error here; it counts as Named.
  return it == kinds.end() ? PropertyKind::Named : it->second;
}

float AnimationClip::length() const {
  // Negative means not set, so an explicit length of 0 is kept. Otherwise the latest end wins:
  // curves ending at 1 and an event at 1.5 give 1.5, and an empty clip gives 0.
  if (length_ >= 0) return length_;
  float end = 0;
  for (const auto& c : curves_) end = std::max(end, c.curve.endTime());
  for (const auto& e : events_) end = std::max(end, e.time);
  return end;
}

AnimationClip& AnimationClip::SetCurve(const std::string& path, const std::string& property, AnimationCurve curve) {
  for (auto& c : curves_) {
    if (c.path == path && c.property == property) {
      c.curve = std::move(curve);
      return *this;
    }
  }
  curves_.push_back({path, property, std::move(curve)});
  return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string functionName) {
  // A negative time becomes 0, so the event belongs to the start of the clip.
  AnimationEvent e{std::max(0.0f, time), std::move(functionName)};
  // Stable: events at the same time fire in the order they were added.
  auto it = std::upper_bound(events_.begin(), events_.end(), e.time,
                             [](float t, const AnimationEvent& x) { return t < x.time; });
  // The search finds the first event that is strictly later: a second event at 0.5 goes behind the
  // one already at 0.5 and before one at 0.6.
  events_.insert(it, std::move(e));
  return *this;
}

namespace {
template <class V, class Get>
void SetComponents(AnimationClip& clip, const std::string& path, const char* const* names, int count,
                   std::initializer_list<std::pair<float, V>> keys, Interp interp, Get get) {
  // Position keys (0, 0, 0) at 0 and (2, 4, 6) at 1 become three curves, running from 0 to 2, 4
  // and 6. The order of names must match the index that get understands.
  for (int i = 0; i < count; ++i) {
    AnimationCurve c;
    for (const auto& [t, v] : keys) c.AddKey(t, get(v, i), interp);
    clip.SetCurve(path, names[i], std::move(c));
  }
}
float Vec3At(const Vec3& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }
float ColorAt(const Color& c, int i) { return i == 0 ? c.r : i == 1 ? c.g : i == 2 ? c.b : c.a; }
}  // namespace

AnimationClip& AnimationClip::SetPositionCurve(const std::string& path,
                                               std::initializer_list<std::pair<float, Vec3>> keys, Interp interp) {
  static const char* const names[] = {"localPosition.x", "localPosition.y", "localPosition.z"};
  SetComponents(*this, path, names, 3, keys, interp, Vec3At);
  return *this;
}

AnimationClip& AnimationClip::SetScaleCurve(const std::string& path,
                                            std::initializer_list<std::pair<float, Vec3>> keys, Interp interp) {
  static const char* const names[] = {"localScale.x", "localScale.y", "localScale.z"};
  SetComponents(*this, path, names, 3, keys, interp, Vec3At);
  return *this;
}

AnimationClip& AnimationClip::SetColorCurve(const std::string& path,
                                            std::initializer_list<std::pair<float, Color>> keys, Interp interp) {
  static const char* const names[] = {"color.r", "color.g", "color.b", "color.a"};
  SetComponents(*this, path, names, 4, keys, interp, ColorAt);
  return *this;
}

}  // namespace lumo
