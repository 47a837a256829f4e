#pragma once
// What the stream games' scenes (spider, robin hood, superman, witch) share
// beyond the letter object itself (MakeLetterObject, GameScene.h): the burst
// of an answered letter, the lane a new letter comes in on, and a letter that
// comes in along y, waits, and goes back before its time is over.
#include <string>

#include "engine/anim/Tween.h"
#include "engine/core/Object.h"

namespace lumo::letters {

class AnswerButton;

// A burst of a star and confetti, hidden, `size` units across.
GameObject* MakeBurst(GameObject* parent, Vec2 at, float size, int order = 28);

// Where a new object of a stream should come in: the lane (of `count`, from
// `first` in steps of `step`, in its parent's units) farthest from its
// siblings, so that two letters on the screen never cover each other.
float FreestLane(const Transform& self, float first, float step, int count);

// How a letter comes and goes: in from `hidden` (world y) to a rest height
// of its own, a bob while it waits, back to `leavesTo` before its lifetime
// ends; its lane is the freest of `lanes` (FreestLane).
struct ComeAndGo {
  const char* name;  // the component's name
  float hidden, leavesTo;
  float restLow, restHigh;  // its rest height is drawn from these
  float comeIn;             // seconds
  Ease comeEase;
  float goOut;              // seconds, before the lifetime ends
  Ease goEase;
  float bobSpeed, bobHeight;
  float swaySpeed, swayDegrees;
  float lifetime;
  float firstLane, laneStep;
  int lanes;
};

// Answered, it stays where it was tapped for its burst.
class ComesAndGoes : public Component {
 public:
  explicit ComesAndGoes(const ComeAndGo& path) : path_(path) {}
  Ref<AnswerButton> button;

  void Start() override;
  void Update() override;
  std::string typeName() const override { return path_.name; }

 protected:
  // After each move (the spider's thread follows it).
  virtual void Moved() {}

 private:
  void PlaceAt(float y);
  const ComeAndGo& path_;
  float rest_ = 0, phase_ = 0, born_ = 0;
};

}  // namespace lumo::letters
