/*
 * Builds the burst of an answered letter and moves a stream's letters through their stay. Start
 * picks the lane and draws the rest height and phase once; Update then works the height out afresh
 * from the letter's age, so no frame builds on the last one. Lanes are compared in the parent's
 * units, while heights are world units.
 */
#include "games/letters/scenes/StreamParts.h"

#include <cmath>
#include <limits>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "games/letters/button/AnswerButton.h"
#include "games/letters/scenes/GameScene.h"

namespace lumo::letters {

using games::MakeSprite;
using games::MakeWorldNode;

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
  // The gap starts below zero so that even a fully covered lane beats it; with no lanes the object
  // keeps its own x.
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
    // Only a wider gap wins, so a tie goes to the lane tried first. Lanes at 0, 2 and 4 with one
    // sibling at 0 have gaps 0, 2 and 4, which gives x 4.
    if (gap > bestGap) {
      bestGap = gap;
      best = x;
    }
  }
  return best;
}

void ComesAndGoes::Start() {
  Vec3 p = transform()->localPosition;
  p.x = FreestLane(*transform(), path_.firstLane, path_.laneStep, path_.lanes);
  // Written back before PlaceAt, which reads the position again and changes only y.
  transform()->localPosition = p;
  PlaceAt(path_.hidden);
  rest_ = Random::Range(path_.restLow, path_.restHigh);
  phase_ = Random::Range(0.0f, 6.28f);
  born_ = Time::time;
}

void ComesAndGoes::Update() {
  if (button && button->answered()) return;
  const float age = Time::time - born_;
  // With lifetime 7 and goOut 1.3 it waits until age 5.7 and reaches leavesTo at 6.8, as the way
  // out takes 0.2 seconds less than goOut; goOut must therefore be above 0.2.
  const float waitsUntil = path_.lifetime - path_.goOut;
  float y;
  if (age < path_.comeIn) {
    y = path_.hidden + (rest_ - path_.hidden) * EaseValue(path_.comeEase, age / path_.comeIn);
  } else if (age < waitsUntil) {
    y = rest_ + std::sin((age - path_.comeIn) * path_.bobSpeed + phase_) * path_.bobHeight;
  } else {
    // Gone a little before the lifetime ends.
    const float out = std::min(1.0f, (age - waitsUntil) / (path_.goOut - 0.2f));
    y = rest_ + (path_.leavesTo - rest_) * EaseValue(path_.goEase, out);
  }
  PlaceAt(y);
  transform()->localEulerAngles = {0, 0, std::sin(age * path_.swaySpeed + phase_) * path_.swayDegrees};
  Moved();
}

void ComesAndGoes::PlaceAt(float y) {
  Vec3 p = transform()->position();
  p.y = y;
  transform()->SetPosition(p);
}

}  // namespace lumo::letters
