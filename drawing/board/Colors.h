#pragma once
// Named colours of the board (red, green, blue, alpha from 0 to 1).
#include "engine/core/Math.h"

namespace lumo::drawing {

struct Colors {
  static constexpr Color paleGreen{181 / 255.0f, 250 / 255.0f, 152 / 255.0f, 1};
  static constexpr Color greenColor{0, 1, 0, 1};
  static constexpr Color whiteColor{1, 1, 1, 1};
  static constexpr Color yellowColor{1, 0.92f, 0.016f, 1};
  static constexpr Color redColor{1, 0, 0, 1};
  static constexpr Color cyanColor{0, 1, 1, 1};
  static constexpr Color blueColor{0, 80 / 255.0f, 1, 1};
  static constexpr Color orangeColor{1, 165 / 255.0f, 0, 1};
  static constexpr Color transparent{0, 0, 0, 0};
};

}  // namespace lumo::drawing
