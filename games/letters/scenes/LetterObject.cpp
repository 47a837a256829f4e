/*
 * Makes the separate parts of a letter object, so that a scene can choose and place each one
 * itself. The looks, marks and burst start inactive, and the first two are stored in the answer
 * button's fields for it to switch on. FreestLane is independent of the rest and only reads the
 * positions of an object's siblings.
 */
#include "games/letters/scenes/LetterObject.h"

#include <cmath>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "games/letters/button/AnswerButton.h"
#include "games/letters/scenes/GameScene.h"

namespace lumo::letters {

AudioSource* AddTapParts(GameObject& root, Vec2 hit, Vec2 offset) {
  root.AddComponent<Button>();
  auto* box = root.AddComponent<BoxCollider2D>();
  box->size = hit;
  box->offset = offset;
  box->isTrigger = true;
  auto* voice = root.AddComponent<AudioSource>();
  voice->playOnAwake = false;
  return voice;
}

void MakeLooks(AnswerButton& button, GameObject* parent, std::span<const char* const> sprites, Vec2 size, int order) {
  for (std::size_t i = 0; i < sprites.size() && i < button.Sp.size(); ++i) {
    GameObject* look = MakeSprite("Sp" + std::to_string(i + 1), parent, sprites[i], {0, 0}, size, order)->gameObject();
    look->SetActive(false);
    button.Sp[i] = look;
  }
}

void MakeMarkers(AnswerButton& button, GameObject* parent, Vec2 at, float size, int order) {
  GameObject* happy = MakeSprite("happyStar", parent, "stars/star_full", at, {size, size}, order)->gameObject();
  happy->SetActive(false);
  button.happyStar = happy;
  GameObject* sad = MakeSprite("MadStar", parent, "games/hud_wrong", at, {size * 0.9f, size * 0.9f}, order)->gameObject();
  sad->SetActive(false);
  button.MadStar = sad;
}

GameObject* MakeBurst(GameObject* parent, Vec2 at, float size, int order) {
  GameObject* burst = MakeWorldNode("Effect", parent, at);
  MakeSprite("Burst", burst, "stars/star_burst", {0, 0}, {size, size}, order);
  // Confetti centres lie at 0.42 of the size and each piece reaches 0.07 further, so the ring ends
  // at 0.49, just inside the star's half width of 0.5.
  const float r = size * 0.42f;
  for (int i = 0; i < 6; ++i) {
    // Six pieces 60 degrees apart, the ring turned by 0.4 radians (about 23 degrees) so that none
    // sits straight beside the star.
    const float a = static_cast<float>(i) * 60.0f * kDeg2Rad + 0.4f;
    MakeSprite("Confetti", burst, "effects/confetti_" + std::to_string(i + 1), {std::cos(a) * r, std::sin(a) * r},
               {size * 0.14f, size * 0.14f}, order + 1);
  }
  burst->SetActive(false);
  return burst;
}

// Takes the lane whose nearest sibling is farthest away. With lanes at -4, 0 and 4 and siblings at
// -4 and 1, the gaps are 0, 1 and 3, so 4 wins. A count of zero returns the object's present x.
float FreestLane(const Transform& self, float first, float step, int count) {
  float best = self.localPosition.x, bestGap = -1;
  // Lanes equally free are taken in a random turn, so the letters do not come in a fixed order.
  const int start = count > 0 ? Random::Range(0, count) : 0;
  for (int i = 0; i < count; ++i) {
    const int lane = (start + i) % count;
    const float x = first + step * static_cast<float>(lane);
    // Without siblings the gap stays at the maximum in each lane, and the random starting lane is
    // taken.
    float gap = std::numeric_limits<float>::max();
    if (const Transform* parent = self.parent())
      for (const Transform* other : parent->children())
        if (other != &self && !other->gameObject()->destroyed()) gap = std::min(gap, std::abs(other->localPosition.x - x));
    // Strictly greater, so the first of equal lanes is kept; with >= the last one tried would win.
    // Starting from -1 lets even a lane with gap 0 be chosen.
    if (gap > bestGap) {
      bestGap = gap;
      best = x;
    }
  }
  return best;
}

}  // namespace lumo::letters
