#include "games/letters/actors/Decor.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

namespace lumo::letters {

void ScrollingTexture::Awake() {
  if (!rend) rend = GetComponent<Renderer>();
  if (rend && !rend->material) rend->material = Material::Create();
}

void ScrollingTexture::Update() {
  if (!rend || !rend->material) return;
  // Only the fraction matters to a wrapping texture; keeping it small keeps it exact.
  const float offset = std::fmod(Time::timeSinceLevelLoad() * speed, 1.0f);
  Vec2& o = rend->material->mainTextureOffset;
  (alongY_ ? o.y : o.x) = offset;
}

}  // namespace lumo::letters
