#include "games/letters/scenes/StreamParts.h"

#include <cmath>
#include <limits>

#include "engine/core/Random.h"
#include "engine/render/Renderer.h"
#include "games/letters/scenes/GameScene.h"

namespace lumo::letters {

GameObject* MakeBurst(GameObject* parent, Vec2 at, float size, int order) {
  GameObject* burst = MakeWorldNode("Effect", parent, at);
  MakeSprite("Burst", burst, "stars/star_burst", {0, 0}, {size, size}, order);
  const float r = size * 0.42f;
  for (int i = 0; i < 6; ++i) {
    const float a = static_cast<float>(i) * 60.0f * kDeg2Rad + 0.4f;
    MakeSprite("Confetti", burst, "effects/confetti_" + std::to_string(i + 1), {std::cos(a) * r, std::sin(a) * r},
               {size * 0.14f, size * 0.14f}, order + 1);
  }
  burst->SetActive(false);
  return burst;
}

float FreestLane(const Transform& self, float first, float step, int count) {
  float best = self.localPosition.x, bestGap = -1;
  // Lanes equally free are taken in a random turn, so the letters do not come in a fixed order.
  const int start = count > 0 ? Random::Range(0, count) : 0;
  for (int i = 0; i < count; ++i) {
    const int lane = (start + i) % count;
    const float x = first + step * static_cast<float>(lane);
    float gap = std::numeric_limits<float>::max();
    if (const Transform* parent = self.parent())
      for (const Transform* other : parent->children())
        if (other != &self && !other->gameObject()->destroyed()) gap = std::min(gap, std::abs(other->localPosition.x - x));
    if (gap > bestGap) {
      bestGap = gap;
      best = x;
    }
  }
  return best;
}

}  // namespace lumo::letters
