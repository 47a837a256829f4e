#pragma once
// Owl bubbles: an owl blows bubbles, each carrying a letter; the child pops
// the bubbles that carry "ب". Six popped bubbles end the game on the star
// panel (games/arcade/common/TapGames.h).
//
// - `SpawnManagerJumper` (the bubble spawner): 2 s after the scene starts,
//   then every `spawnRate` + 0.4 s, a bubble is made from `bubble` at
//   `fishesParent`; the owl blows 2 s before each (`animowll`).
// - `BubbleScript` (one bubble): takes the walk's next letter, floats, is
//   gone after 10 s; a tap (one only) scores it right for "ب", wrong
//   otherwise, cheers or sulks the robot (`BotSound`) and removes the bubble
//   2 s (right) or 1 s (wrong) later.
// - `owlanim` (the owl: "BlowWind", and its blow sound), `popitsound` (the
//   bubbles' pop and the letter's name).
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "games/arcade/common/TapGames.h"

namespace lumo {
class Animator;
class TextMesh;
class Rigidbody2D;
class CircleCollider2D;
}  // namespace lumo

namespace lumo::games {
class BotCheer;
}

namespace lumo::arcade {

inline constexpr const char* kOwlTarget = "ب";

class owlanim : public Component {
 public:
  Ref<Animator> anim;  // "BlowWind"
  void animOwl();
  void blowsound();
  void Awake() override;
  std::string typeName() const override { return "owlanim"; }
};

class popitsound : public Component {
 public:
  void Popitsound();  // "mixkit-long-pop-2358" at 0.5
  void Bsound();      // the clip "ب" at 2
  std::string typeName() const override { return "popitsound"; }
};

class SpawnManagerJumper : public Component {
 public:
  Ref<owlanim> owl;
  Ref<GameObject> fishesParent;
  Template bubble;
  int spawnRate = 4;
  int Indx = 0;

  void addindx() { Indx = NextWalkIndex(Indx); }
  void SpawnOneBubble();
  void animowll();

  void Awake() override;
  void Start() override;
  std::string typeName() const override { return "SpawnManagerJumper"; }
};

class BubbleScript : public Component {
 public:
  std::string AllLettre = kOwlLetters;
  std::vector<std::string> Answers;
  std::string ltr;
  Ref<TextMesh> Lettre;
  Ref<GameObject> bubble;  // its body
  Ref<Rigidbody2D> body;
  Ref<CircleCollider2D> circle;
  Ref<Animator> _anim;     // "Popit", "PopitFalse"
  Ref<GameObject> rightEffect, wrongEffect;
  Ref<owlgameManager> OwlMan;
  Ref<games::BotCheer> Bot;
  Ref<SpawnManagerJumper> spawnM;

  static constexpr float kLife = 10, kRightGone = 2, kWrongGone = 1;

  void clickbtnBubble();
  void Destroyif();

  void Awake() override;
  void Start() override;
  std::string typeName() const override { return "BubbleScript"; }

 private:
  bool tapped_ = false;
};

void BuildOwlGame();  // "OwlGame"

}  // namespace lumo::arcade
