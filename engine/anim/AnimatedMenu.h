#pragma once
// Shows and hides a menu or panel with a short animation.
//
// Show(): the panel is activated, pops in from 0.8 of its size with a slight
// overshoot and fades in. Hide(): it fades out and is then deactivated. Both
// run in real time by default, so menus work while the game is paused.
// Calling Show on an open menu (or Hide on a closed one) does nothing, so a
// component may call them every frame; calling the other one mid-way turns
// the animation around from where it is.
//
// The fade goes through the panel's "alpha" property when it has one (a canvas
// group registered with AnimatedProperty), else through the tint alpha of every
// Colorable in the panel, each relative to the alpha it had when the fade began.
#include <vector>

#include "engine/core/Object.h"

namespace lumo {

class AnimatedMenu : public Component {
 public:
  Ref<GameObject> panel;  // the menu; this component's own object when empty
  float showDuration = 0.3f;
  float hideDuration = 0.2f;
  float startScale = 0.8f;
  bool useUnscaledTime = true;

  void Show();
  void Hide();
  void Toggle();
  bool isOpen() const;

  void Awake() override;

 private:
  GameObject* Panel() const;
  void Capture();
  void RecordTints();
  void ApplyFade(float v);
  void StopTweens();
  void FinishHide();

  struct Tinted {
    Ref<Component> owner;
    float fullAlpha;
  };
  Ref<GameObject> capturedFor_;
  mutable bool hadPanel_ = false;
  bool open_ = false;
  bool useProperty_ = false;
  Vec3 restScale_{1, 1, 1};
  float fade_ = 1;
  int scaleTween_ = 0, fadeTween_ = 0;
  std::vector<Tinted> tinted_;
};

}  // namespace lumo
