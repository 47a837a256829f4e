#pragma once
// A letter object of a batch game that flies in to its place, hops when it is
// tapped and flies off once its batch was answered (the birds on their branch,
// the bees over their flowers).
#include <array>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace lumo::letters {

class AnswerButton;

class Flyer : public Component {
 public:
  Ref<AnswerButton> button;
  std::array<Vec2, 3> places{};  // by the object's place in its batch, from the right
  Vec2 comesFrom{9.5f, 4.5f};    // where it flies in from, relative to its place
  Vec2 leavesTo{-11, 6};         // where it flies off to, relative to where it is
  // The same by place, where a scene sets them (a zero vector: the one above).
  std::array<Vec2, 3> comesFromAt{}, leavesToAt{};
  float hover = 0;               // height of a gentle bob while it waits (0: still)
  const char* sound = "flutter";

  void Start() override;
  void Update() override;
  std::string typeName() const override { return "Flyer"; }

 private:
  Vec2 place_{}, leave_{};
  bool arrived_ = false;
  bool hopped_ = false;
  bool leaving_ = false;
};

}  // namespace lumo::letters
