#pragma once
// Anything with a tint colour (sprites, images, labels). Animation clips and
// tweens fade or tint through this interface.
#include "engine/core/Math.h"

namespace lumo {

class Colorable {
 public:
  virtual ~Colorable() = default;
  virtual Color GetColor() const = 0;
  virtual void SetColor(Color c) = 0;
};

}  // namespace lumo
