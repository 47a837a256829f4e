#pragma once
// What the world of any game scene may show, drawn once for every game: a
// letter in the world, the puff and the shine of an answered object, and
// Lumo, the app's mascot (units: 1 = 100 reference pixels, as GameFrame.h).
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace lumo {
class TextMesh;
}  // namespace lumo

namespace lumo::games {

// A letter drawn in the world: `height` units tall, dark with a white rim.
TextMesh* MakeWorldLetter(const std::string& name, GameObject* parent, Vec2 at, float height, int order = 10,
                          Color colour = Color::Hex(0x3D2C5E));

// A puff of cloud with three sparkles, inactive: the Effect of an object that
// goes when it is answered.
GameObject* MakePuff(GameObject* parent, Vec2 size = {2.8f, 1.6f});

// A soft glow with four sparkles round it, inactive: the Effect of an object
// that stays on screen when it is answered. `size` across, in units.
GameObject* MakeShine(GameObject* parent, float size = 3.0f);

// Lumo standing at `at` (his feet) under `parent`, `height` units tall, behind
// the letter objects (sorting order `order`): he thinks along while the child
// plays, his BotCheer cheers and droops as it is told (or by the tallies it is
// given), and he giggles when the child pokes him.
GameObject* MakeLumo(GameObject* parent, Vec2 at, float height, int order = 3);

}  // namespace lumo::games
