#pragma once
// The small movers of the arcade scenes:
//
// - `MovingTiles`: moves its object left by `Speed` units a second (game time);
// - `moveup`: moves its object up by 2 units a second (world space);
// - `snailmovment`: a snail pacing between `initialPosition` and
//   `initialPosition` + (`moveDistance`, 0, 0), turning (its x scale easing
//   between +2.5 and -2.5) to face its way.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace lumo::arcade {

class MovingTiles : public Component {
 public:
  float Speed = 1;
  void Update() override;
  std::string typeName() const override { return "MovingTiles"; }
};

class moveup : public Component {
 public:
  void Update() override;
  std::string typeName() const override { return "moveup"; }
};

class snailmovment : public Component {
 public:
  float moveSpeed = 2;
  float moveDistance = 2;
  float distanceTolerance = 0.01f;
  Vec3 initialPosition{0, 0, 0};
  Vec3 targetPosition{0, 0, 0};
  bool movingRight = true;  // the direction flag

  void OnEnable() override;
  std::string typeName() const override { return "snailmovment"; }

 private:
  Task Pace();
};

}  // namespace lumo::arcade
