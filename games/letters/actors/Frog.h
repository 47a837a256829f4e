#pragma once
// The frog's controller: its animator's bool parameters show the jump
// ("IsJumping") and the tongue stretched to fly 1, 2 or 3 ("Tang1" .. "Tang3").
// The frog's answer buttons call it by name on hover and after a tap.
//
// Two names, one behaviour: `PlayerControllerFrog` (the frog game) and
// `PlayerController`; each keeps its own class-wide `playerController`.
#include <string>

#include "engine/core/Object.h"

namespace lumo {
class Animator;
}

namespace lumo::letters {

class FrogController : public Component {
 public:
  Ref<Animator> animator;  // this object's animator when unset
  std::string jumpSound;   // a clip played with each jump (none when empty)

  void Jump();
  void backtoidle();
  void tang1();
  void tang2();
  void tang3();
  void backtoIdleAfterHover();

  void Awake() override;

 private:
  void Set(const char* parameter, bool on);
};

template <class Self>
class FrogControllerMember : public FrogController {
 public:
  static inline Ref<Self> playerController;
  void Awake() override {
    playerController = static_cast<Self*>(this);
    FrogController::Awake();
  }
  std::string typeName() const override { return Self::kName; }
};

class PlayerController final : public FrogControllerMember<PlayerController> {
 public:
  static constexpr const char* kName = "PlayerController";
};
class PlayerControllerFrog final : public FrogControllerMember<PlayerControllerFrog> {
 public:
  static constexpr const char* kName = "PlayerControllerFrog";
};

}  // namespace lumo::letters
