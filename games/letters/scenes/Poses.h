#pragma once
// An animator that shows one pose of a character at a time: each pose is a
// child object, each state shows its own child and hides the others, and a
// bool parameter picks the state (the first pose whose parameter is set wins;
// the pose without a parameter shows when none is set).
//
//   AddPoseAnimator(fisherman, "Fisherman", {{"Left", "Head/Left", "left"},
//                                            {"Right", "Head/Right", "right"},
//                                            {"Idle", "Head/Front", nullptr}});
#include <initializer_list>

namespace lumo {
class Animator;
class GameObject;
}  // namespace lumo

namespace lumo::letters {

struct Pose {
  const char* state;
  const char* child;      // path below the animated object
  const char* parameter;  // the bool that shows it; null: shown when no parameter is set
};

Animator* AddPoseAnimator(GameObject* go, const char* name, std::initializer_list<Pose> poses);

}  // namespace lumo::letters
