#pragma once
// A test scene that shows every kind of drawing: an Arabic title, buttons with
// labels, a slider, a radial fill, sprites, a line and particles, on a bright
// background. Used by the demo program, the screenshot test and the benchmark.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Texture.h"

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

// How far a 1920 x 1080 frame drawn on the CPU (B, G, R, A bytes) is from a
// renderer's frame (RGBA): the mean over the pixels of each one's largest
// channel difference, in levels of 255, and the share of pixels more than
// `far` levels apart.
struct FrameDifference {
  double mean = 0, farShare = 0;
};
FrameDifference Compare(const std::vector<uint8_t>& bgra, const Texture2D& rgba, int far);

}  // namespace lumo::demo
