#pragma once
// What some game scenes add around the game for the child to enjoy: Lumo,
// the app's mascot, who cheers the answers; a strip of clouds drifting over
// the sky; hint arrows shown as a game starts.
#include <functional>
#include <optional>
#include <span>
#include <utility>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "games/common/scene/WorldArt.h"

namespace lumo::letters {

struct GameScene;
class LetterTracker;

// Lumo (games/common/scene/WorldArt.h) in the game's world: he cheers each
// right answer of the game's tracker and droops a little at a wrong one.
GameObject* MakeLumo(const GameScene& s, Vec2 at, float height, int order = 3);
// The tallies of `tracker` for a BotCheer (none once the tracker is gone).
std::function<std::optional<std::pair<int, int>>()> TalliesOf(LetterTracker* tracker);

// A strip of clouds over the sky, behind everything of the world but the
// background: `height` reference pixels tall, `top` pixels below the top of
// the screen, drifting left at `speed` strip widths a second. Its picture is
// one of `strips` (sprites 1920 pixels wide that tile left to right), drawn
// at random as the game starts.
GameObject* MakeDriftingClouds(std::span<const char* const> strips, float top, float height, float speed);

// A hint arrow under `parent` at `at`, pointing `angle` degrees from straight
// down (counter-clockwise), `size` units tall, bobbing along its direction.
GameObject* MakeHintArrow(GameObject* parent, Vec2 at, float angle, float size = 1.2f);

}  // namespace lumo::letters
