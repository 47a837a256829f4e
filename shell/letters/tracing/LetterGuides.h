#pragma once
// The alphabet table behind LetterPaths: each letter's name, its dots, and the
// hand guide for letters whose automatic walk goes wrong. Also the tuning of
// the skeleton steps, in stroke widths, so the whole recipe reads in one place.
#include <vector>

#include "engine/core/Math.h"

namespace lumo::shell::tracing {

// Branches that end in the open and are shorter than this many stroke widths
// are blobs of the pen (a head or a tapered end), not strokes.
constexpr float kSpurWidths = 1.3f;
// Loops shorter than this are pinholes in the ink, not counters.
constexpr float kLoopWidths = 2.0f;
// The path's ends stop this far inside the ink's ends.
constexpr float kKeepInside = 0.45f;
// Smoothing radius along the path.
constexpr float kSmoothWidths = 0.5f;
// A guide point may lie this far (box units) from the skeleton it is snapped to.
constexpr float kGuideSnap = 0.07f;

// A hand-written route for a letter's body whose automatic walk would start
// or turn the wrong way, in box coordinates (0..1, y up): per body stroke, the
// points it passes in order. Each point is snapped onto the skeleton and the
// legs between them follow the skeleton, so the route stays on the ink. A
// letter with no guide strokes takes the automatic walk.
struct LetterGuide {
  std::vector<std::vector<Vec2>> strokes;
};

struct LetterInfo {
  const char* letter;  // isolated form, UTF-8
  const char* name;
  int dots;
  LetterGuide guide;
};

// The 28 letters in alphabet order.
const std::vector<LetterInfo>& Letters();

}  // namespace lumo::shell::tracing
