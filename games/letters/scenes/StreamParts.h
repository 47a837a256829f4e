#pragma once
// What the stream games' scenes (spider, robin hood, superman, witch) share
// beyond the letter object itself (MakeLetterObject, GameScene.h): the burst
// of an answered letter, and the lane a new letter comes in on.
#include "engine/core/Object.h"

namespace lumo::letters {

// A burst of a star and confetti, hidden, `size` units across.
GameObject* MakeBurst(GameObject* parent, Vec2 at, float size, int order = 28);

// Where a new object of a stream should come in: the lane (of `count`, from
// `first` in steps of `step`, in its parent's units) farthest from its
// siblings, so that two letters on the screen never cover each other.
float FreestLane(const Transform& self, float first, float step, int count);

}  // namespace lumo::letters
