#pragma once
// A test scene that shows every kind of drawing: an Arabic title, buttons with
// labels, a slider, a radial fill, sprites, a line and particles, on a bright
// background. Used by the demo program, the screenshot test and the benchmark.
#include <string>

#include "engine/core/Object.h"

namespace lumo::demo {

// Points the resources folder at the project's art when the build has none.
void UseProjectArt();

struct DemoScene {
  GameObject* camera = nullptr;
  GameObject* canvas = nullptr;
  GameObject* title = nullptr;
  GameObject* startButton = nullptr;
  GameObject* lettersButton = nullptr;
  GameObject* slider = nullptr;
  GameObject* ring = nullptr;
  GameObject* line = nullptr;
  GameObject* particles = nullptr;
  GameObject* badge = nullptr;  // a plain red square at a known place (pixel checks)
};

// Builds the scene in the current world (call between frames).
DemoScene BuildDemoScene();

}  // namespace lumo::demo
