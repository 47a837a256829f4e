#pragma once
// What the arcade scenes of this folder's games have, built once: the camera
// (with the game's background hanging on it, so a camera that follows the
// player keeps its sky), the sound player, the world node, the bar with the
// way back to the games section "SceneAlaabi" and the device back key, and a
// canvas for the game's panels. A game's own file adds its actors.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace lumo {
class Text;
class Camera;
}  // namespace lumo

namespace lumo::arcade {

struct ArcadeLook {
  const char* background;      // 1920 x 1080 sprite behind the world
  Color sky = Color::Hex(0x8FD8FF);
  float viewHalfHeight = 5.4f; // the camera's orthographic size (units)
};

struct ArcadeScene {
  Camera* camera = nullptr;
  GameObject* world = nullptr;  // parent of the game's world objects
  Transform* hud = nullptr;     // the bar over the game
  Transform* panels = nullptr;  // a canvas above the hud, for the game's panels
};

inline constexpr const char* kGamesSection = "SceneAlaabi";

ArcadeScene MakeArcadeScene(const ArcadeLook& look);

// A tally on the bar: its icon and its number (the label is named `name`), `x`
// reference pixels from the bar's middle.
Text* MakeHudCount(const ArcadeScene& s, const std::string& name, const std::string& icon, float x,
                   const std::string& start = "0");
// The clock of the bar ("GlobalTimer", "00:00").
Text* MakeHudClock(const ArcadeScene& s);

// The stars of an end panel under `panel`: "Star1" to "Star3", each a full
// star over an empty one; the full stars start hidden.
void MakePanelStars(GameObject* panel, float y);

}  // namespace lumo::arcade
