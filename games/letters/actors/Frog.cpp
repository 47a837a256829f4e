/*
 * Turns calls made by name into bool parameters on the frog's animator. Awake exposes the methods,
 * and they all write through Set, which does nothing without an animator. A jump ends by itself
 * after 2 seconds, while a stretched tongue stays until backtoIdleAfterHover is called.
 */
#include "games/letters/actors/Frog.h"

#include "engine/anim/Animator.h"
#include "shell/common/Sound.h"

namespace lumo::letters {

void FrogController::Awake() {
  if (!animator) animator = GetComponent<Animator>();
  Expose("Jump", [this] { Jump(); });
  Expose("backtoidle", [this] { backtoidle(); });
  Expose("tang1", [this] { tang1(); });
  Expose("tang2", [this] { tang2(); });
  Expose("tang3", [this] { tang3(); });
  Expose("backtoIdleAfterHover", [this] { backtoIdleAfterHover(); });
}

void FrogController::Jump() {
  Set("IsJumping", true);
  if (!jumpSound.empty()) shell::PlaySound(jumpSound, 0.8f);
  // Passes just the name, so it relies on Awake having exposed backtoidle.
  Invoke("backtoidle", 2);
}

void FrogController::backtoidle() { Set("IsJumping", false); }
void FrogController::tang1() { Set("Tang1", true); }
void FrogController::tang2() { Set("Tang2", true); }
void FrogController::tang3() { Set("Tang3", true); }

void FrogController::backtoIdleAfterHover() {
  // Clears all three, as the caller does not say which tongue was out.
  for (const char* p : {"Tang1", "Tang2", "Tang3"}) Set(p, false);
}

void FrogController::Set(const char* parameter, bool on) {
  if (animator) animator->SetBool(parameter, on);
}

}  // namespace lumo::letters
