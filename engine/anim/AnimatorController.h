#pragma once
// The shared description an Animator plays: parameters, states with clips,
// and transitions between them. One controller can drive many animators (every
// mole of a game shares one); each animator keeps its own parameter values and
// current state.
//
//   auto c = std::make_shared<AnimatorController>("Panel");
//   c->AddBool("Move");
//   c->AddState("Idle");                        // the first state is the default
//   c->AddState("Shake", shakeClip);
//   c->AddTransition("Idle", "Shake").If("Move");
//   c->AddTransition("Shake", "Idle").IfNot("Move");
//   c->AddAnyStateTransition("Hit").If("hit");  // a trigger, consumed when used
//
// Transitions are checked once per animator update: those from Any State first,
// then the current state's, each in the order added; the first whose conditions
// all hold (and whose exit time has come, when it has one) is taken. A
// transition with neither conditions nor an exit time never fires. While a
// cross-fade runs no other transition is taken.
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace lumo {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorControllerParameter {
  std::string name;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Bool;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  float threshold = 0;
};

struct AnimatorStateTransition {
  std::string destination;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  // Normalized time of the source state at which the transition may fire. Below
  // 1 on a looping state it may fire on every loop as that point is passed; else
  // once the state has played that far.
  float exitTime = 1;
  // Cross-fade length: seconds, or a fraction of the source state's length when
  // hasFixedDuration is false. 0 cuts.
  float duration = 0;
  bool hasFixedDuration = true;
  float offset = 0;  // normalized start time in the destination
  bool canTransitionToSelf = true;  // Any State transitions only

  AnimatorStateTransition& If(std::string parameter) { return Add(AnimatorConditionMode::If, std::move(parameter), 0); }
  AnimatorStateTransition& IfNot(std::string parameter) { return Add(AnimatorConditionMode::IfNot, std::move(parameter), 0); }
  AnimatorStateTransition& Greater(std::string parameter, float v) { return Add(AnimatorConditionMode::Greater, std::move(parameter), v); }
  AnimatorStateTransition& Less(std::string parameter, float v) { return Add(AnimatorConditionMode::Less, std::move(parameter), v); }
  AnimatorStateTransition& Equals(std::string parameter, float v) { return Add(AnimatorConditionMode::Equals, std::move(parameter), v); }
  AnimatorStateTransition& NotEqual(std::string parameter, float v) { return Add(AnimatorConditionMode::NotEqual, std::move(parameter), v); }
  AnimatorStateTransition& ExitTime(float normalized) {
    hasExitTime = true;
    exitTime = normalized;
    return *this;
  }
  AnimatorStateTransition& Duration(float seconds) {
    duration = seconds;
    hasFixedDuration = true;
    return *this;
  }
  AnimatorStateTransition& Offset(float normalized) {
    offset = normalized;
    return *this;
  }
  AnimatorStateTransition& NoSelfTransition() {
    canTransitionToSelf = false;
    return *this;
  }

 private:
  AnimatorStateTransition& Add(AnimatorConditionMode m, std::string p, float v) {
    conditions.push_back({m, std::move(p), v});
    return *this;
  }
};

struct AnimatorState {
  std::string name;
  ClipPtr motion;     // may be empty: the state then animates nothing and lasts 1 s
  float speed = 1;
  // Properties that other states animate and this one does not go back to the
  // values they had when the animator first bound.
  bool writeDefaults = true;
  std::deque<AnimatorStateTransition> transitions;  // a deque: references stay valid

  float length() const;
};

class AnimatorController {
 public:
  AnimatorController() = default;
  explicit AnimatorController(std::string n) : name(std::move(n)) {}
  std::string name;

  AnimatorController& AddParameter(AnimatorControllerParameter p);
  AnimatorController& AddBool(std::string n, bool def = false);
  AnimatorController& AddInt(std::string n, int def = 0);
  AnimatorController& AddFloat(std::string n, float def = 0);
  AnimatorController& AddTrigger(std::string n);

  // The first state added is the default one until SetDefaultState.
  AnimatorState& AddState(std::string stateName, ClipPtr motion = nullptr, float speed = 1);
  bool SetDefaultState(std::string_view stateName);
  // A transition from `from` (logged and discarded when there is no such state).
  AnimatorStateTransition& AddTransition(std::string_view from, std::string to);
  AnimatorStateTransition& AddAnyStateTransition(std::string to);

  const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
  const std::deque<AnimatorState>& states() const { return states_; }
  const std::deque<AnimatorStateTransition>& anyStateTransitions() const { return anyState_; }
  int defaultState() const { return defaultState_; }
  int FindState(std::string_view stateName) const;  // -1 when absent
  int FindParameter(std::string_view paramName) const;
  // Every clip of the states, each once.
  std::vector<const AnimationClip*> clips() const;
  // Grows on every change, so animators know to bind again.
  int version() const { return version_; }

 private:
  std::vector<AnimatorControllerParameter> parameters_;
  std::deque<AnimatorState> states_;
  std::deque<AnimatorStateTransition> anyState_;
  AnimatorStateTransition discarded_;
  int defaultState_ = -1;
  int version_ = 0;
};

using ControllerPtr = std::shared_ptr<AnimatorController>;

}  // namespace lumo
