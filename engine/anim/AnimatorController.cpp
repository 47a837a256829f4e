/*
 * Builds the graph of parameters, states and transitions that animators play, and finds its
 * entries by name with linear scans. Each method that changes the graph raises version_, while
 * edits made through a returned reference do not. Entries are appended or replaced in place, never
 * removed, so indexes stay valid as building goes on. Destinations are stored as plain names and
 * not checked here, so a transition may be added before the state it leads to.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace lumo {

// Always above zero, even for a clip of length 0, so the result can safely be a divisor for
// normalized time. The state's speed is not applied.
float AnimatorState::length() const {
  if (!motion) return 1;
  const float len = motion->length();
  return len > 0 ? len : 1;
}

AnimatorController& AnimatorController::AddParameter(AnimatorControllerParameter p) {
  ++version_;
  for (auto& old : parameters_) {
    if (old.name == p.name) {
      // Replacing in place keeps the parameter's index; its type and default may both change.
      old = std::move(p);
      return *this;
    }
  }
  parameters_.push_back(std::move(p));
  return *this;
}

AnimatorController& AnimatorController::AddBool(std::string n, bool def) {
  AnimatorControllerParameter p;
  p.name = std::move(n);
  p.type = AnimatorControllerParameterType::Bool;
  p.defaultBool = def;
  return AddParameter(std::move(p));
}

AnimatorController& AnimatorController::AddInt(std::string n, int def) {
  AnimatorControllerParameter p;
  p.name = std::move(n);
  p.type = AnimatorControllerParameterType::Int;
  p.defaultInt = def;
  return AddParameter(std::move(p));
}

AnimatorController& AnimatorController::AddFloat(std::string n, float def) {
  AnimatorControllerParameter p;
  p.name = std::move(n);
  p.type = AnimatorControllerParameterType::Float;
  p.defaultFloat = def;
  return AddParameter(std::move(p));
}

AnimatorController& AnimatorController::AddTrigger(std::string n) {
  AnimatorControllerParameter p;
  p.name = std::move(n);
  p.type = AnimatorControllerParameterType::Trigger;
  return AddParameter(std::move(p));
}

AnimatorState& AnimatorController::AddState(std::string stateName, ClipPtr motion, float speed) {
  ++version_;
  const int existing = FindState(stateName);
  if (existing >= 0) {
    Log::Warning("Animator controller '" + name + "': state '" + stateName + "' added twice; the later one replaces it.");
    // Only the clip and speed are replaced. The index, the transitions already added and
    // writeDefaults stay as they were.
    AnimatorState& s = states_[existing];
    s.motion = std::move(motion);
    s.speed = speed;
    return s;
  }
  AnimatorState s;
  s.name = std::move(stateName);
  s.motion = std::move(motion);
  s.speed = speed;
  states_.push_back(std::move(s));
  if (defaultState_ < 0) defaultState_ = 0;
  return states_.back();
}

bool AnimatorController::SetDefaultState(std::string_view stateName) {
  const int i = FindState(stateName);
  if (i < 0) {
    Log::Error("Animator controller '" + name + "': no state '" + std::string(stateName) + "' to make the default.");
    return false;
  }
  ++version_;
  defaultState_ = i;
  return true;
}

AnimatorStateTransition& AnimatorController::AddTransition(std::string_view from, std::string to) {
  const int i = FindState(from);
  if (i < 0) {
    Log::Error("Animator controller '" + name + "': transition from unknown state '" + std::string(from) + "'.");
    // Callers chain conditions onto the result, so they need something to write to. Emptying it
    // first keeps conditions from an earlier failed call from piling up.
    discarded_ = {};
    return discarded_;
  }
  ++version_;
  AnimatorStateTransition t;
  t.destination = std::move(to);
  states_[i].transitions.push_back(std::move(t));
  return states_[i].transitions.back();
}

AnimatorStateTransition& AnimatorController::AddAnyStateTransition(std::string to) {
  ++version_;
  AnimatorStateTransition t;
  t.destination = std::move(to);
  anyState_.push_back(std::move(t));
  return anyState_.back();
}

int AnimatorController::FindState(std::string_view stateName) const {
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == stateName) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view paramName) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == paramName) return static_cast<int>(i);
  return -1;
}

std::vector<const AnimationClip*> AnimatorController::clips() const {
  std::vector<const AnimationClip*> out;
  // Compares clip pointers and keeps the order of first use: states playing A, B, A give A, B. The
  // pointers are borrowed from the states' motion and do not keep the clips alive.
  for (const auto& s : states_)
    if (s.motion && std::find(out.begin(), out.end(), s.motion.get()) == out.end()) out.push_back(s.motion.get());
  return out;
}

}  // namespace lumo
