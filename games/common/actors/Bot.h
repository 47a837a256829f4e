#pragma once
// A bot that cheers: its animator's bool parameters "Happy" and "Sad" show its
// poses, and it has two little sounds of its own (BotSound). BotCheer makes
// it cheer the game: happy for a moment after each right answer, sad after
// each wrong one (of the tallies it watches, or as it is told), and happy when
// the child pokes it.
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Object.h"

namespace lumo {
class Animator;
class AudioManager;
}  // namespace lumo

namespace lumo::games {

class BotSound : public Component {
 public:
  Ref<Animator> anim;             // this object's animator when unset
  Ref<AudioManager> audioManager; // the scene's sound player, found at start

  void happybot();
  void Sadbot();
  void backtoidleHappy();
  void backtoidleSad();
  // "True answer" and "Wrong answer", at half volume.
  void BotYeysound();
  void BotSadSound();

  void Awake() override;
  void Start() override;
  std::string typeName() const override { return "BotSound"; }
};

class BotCheer : public Component {
 public:
  Ref<BotSound> bot;            // this object's when unset
  // The right and wrong tallies it cheers, read each frame (none, or none
  // returned: it cheers only when told, by Cheer and Sulk).
  std::function<std::optional<std::pair<int, int>>()> tallies;
  float hold = 1.2f;            // seconds a pose lasts after the latest answer
  std::string pokeSound;        // played when the child pokes it (none when empty)

  void Cheer();  // happy for `hold` seconds
  void Sulk();   // sad for `hold` seconds
  void Poke();   // the child tapped it: happy, with its poke sound

  void Awake() override;
  void Start() override;
  void Update() override;
  std::string typeName() const override { return "BotCheer"; }

 private:
  void Show(bool happy);
  void BackToIdle();
  int right_ = 0, wrong_ = 0;  // the tallies as last seen
};

}  // namespace lumo::games
