/*
 * Turns a list of poses into an animator controller and attaches it to the object. Each pose
 * becomes a state with a constant clip, and transitions from any state test the bool parameters.
 * The order of the list matters, because it decides which pose wins when several bools are set.
 */
#include "games/letters/scenes/Poses.h"

#include <string>
#include <vector>

#include "engine/anim/Animator.h"

namespace lumo::letters {

Animator* AddPoseAnimator(GameObject* go, const char* name, std::initializer_list<Pose> poses) {
  auto c = std::make_shared<AnimatorController>(name);
  std::vector<std::string> parameters;
  for (const Pose& p : poses)
    if (p.parameter) {
      c->AddBool(p.parameter);
      parameters.emplace_back(p.parameter);
    }
  const Pose* rest = nullptr;
  // If several poses have no parameter, the last one becomes the resting pose.
  for (const Pose& p : poses)
    if (!p.parameter) rest = &p;
  // The resting pose is the default state, so the animator starts there.
  auto addState = [&](const Pose& p) {
    auto clip = std::make_shared<AnimationClip>(p.state, true);
    // Every clip writes all the children, so entering a state also hides the pose shown before.
    for (const Pose& other : poses) clip->SetCurve(other.child, "active", AnimationCurve::Constant(&other == &p ? 1 : 0));
    clip->SetLength(1);
    c->AddState(p.state, clip);
  };
  if (rest) addState(*rest);
  for (const Pose& p : poses)
    if (&p != rest) addState(p);
  for (const Pose& p : poses) {
    if (!p.parameter) continue;
    // Without NoSelfTransition a bool that stays set could keep re-entering its own state.
    AnimatorStateTransition& t = c->AddAnyStateTransition(p.state).NoSelfTransition();
    t.If(p.parameter);
    // An earlier pose wins over this one.
    for (const Pose& earlier : poses) {
      if (&earlier == &p) break;
      // For Left, Right, Idle, the state Right needs "right" set and "left" not set.
      if (earlier.parameter) t.IfNot(earlier.parameter);
    }
  }
  if (rest) {
    AnimatorStateTransition& t = c->AddAnyStateTransition(rest->state).NoSelfTransition();
    for (const std::string& param : parameters) t.IfNot(param);
  }
  auto* animator = go->AddComponent<Animator>();
  animator->controller = c;
  return animator;
}

}  // namespace lumo::letters
