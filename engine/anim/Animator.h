#pragma once
// Plays an AnimatorController on its object.
//
// Animators advance once per frame after Update (the World's AfterUpdate
// phase) in scaled time; UnscaledTime animators keep running while the game is
// paused (time scale 0), AnimatePhysics ones advance in the fixed steps.
// Parameters start at the controller's defaults. When the animator is disabled
// or its object deactivated, it forgets its state and parameters: once active
// again it restarts from the default state.
//
// States write defaults (AnimatorState::writeDefaults): every property that
// any state of the controller animates is written every update, with its
// value from when the animator first bound where the current state does not
// animate it. Game code that moves an object itself should therefore not have
// its controller animate the same property (animate a child instead).
//
// Animation events call the named operation on this animator's object
// (GameObject::SendMessage); an event nobody receives is logged once.
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipBindings.h"
#include "engine/core/Object.h"

namespace lumo {

enum class AnimatorUpdateMode { Normal, AnimatePhysics, UnscaledTime };

struct AnimatorStateInfo {
  std::string name;          // empty when nothing is playing
  float normalizedTime = 0;  // whole part = completed loops
  float length = 0;          // seconds of the state's clip
  bool loop = false;
  float speed = 1;
  bool IsName(std::string_view n) const { return !name.empty() && name == n; }
};

class Animator : public Component {
 public:
  ControllerPtr controller;
  float speed = 1;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name);
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name);
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);

  // Jumps to a state (no transition), at a normalized time.
  void Play(std::string_view stateName, float normalizedTime = 0);
  bool HasState(std::string_view stateName) const;
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  AnimatorStateInfo currentState() const { return GetCurrentAnimatorStateInfo(0); }
  // The state being faded to, when a cross-fade runs.
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer = 0) const;
  bool IsInTransition(int layer = 0) const { return fading_; }

  // Binds to the controller again: re-reads paths and takes the object's
  // present values as the defaults.
  void Rebind();
  // Advances by deltaTime seconds now (the frame loop calls this itself).
  void Step(float deltaTime);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Param {
    AnimatorControllerParameterType type;
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct Playing {
    int state = -1;
    double time = 0;      // seconds into the state, speeds applied
    double prevTime = 0;  // at the start of the update
    double eventsFrom = 0;
    bool eventsIncludeStart = true;
  };

  bool EnsureBound();
  void ResetParameters();
  void Restart();
  void Enter(Playing& p, int state, float normalizedTime);
  Param* FindParam(std::string_view name, const char* op);
  bool ConditionHolds(const AnimatorCondition& c);
  bool ExitTimeReached(const AnimatorStateTransition& t, const Playing& p) const;
  const AnimatorStateTransition* PickTransition();
  void TakeTransition(const AnimatorStateTransition& t, int destination);
  bool FireEvents(Playing& p, int generation);
  void Evaluate();
  const AnimatorState* StateOf(const Playing& p) const;
  AnimatorStateInfo InfoOf(const Playing& p) const;
  void WarnOnce(const std::string& key, const std::string& text);

  const AnimatorController* bound_ = nullptr;
  int boundVersion_ = -1;
  ClipBindings bindings_;
  std::vector<Param> params_;
  Playing cur_, next_;
  bool fading_ = false;
  double fadeElapsed_ = 0, fadeDuration_ = 0;
  bool needsRestart_ = true;
  int generation_ = 0;
  std::vector<float> a_, b_;
  std::vector<char> ha_, hb_;
  std::set<std::string> warned_;
};

}  // namespace lumo
