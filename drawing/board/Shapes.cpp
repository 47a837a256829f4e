/*
 * Tints the parts of a shape and tells which part a world point hits. SetTarget only stores the
 * colour, and Update carries the sprite towards it over the next frames. Coverage maps a point
 * into the sprite and reads the mask there.
 */
#include "drawing/board/Shapes.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

namespace lumo::drawing {

void ShapePart::Awake() {
  if (!spriteRenderer) spriteRenderer = GetComponent<SpriteRenderer>();
}

void ShapePart::Update() {
  if (!spriteRenderer) return;
  Color c = spriteRenderer->color;
  // Landing on the exact colour below makes this test end the work.
  if (c == targetColor) return;
  const float t = std::min(1.0f, colorLerpSpeed * Time::smoothDeltaTime);
  c = Color::Lerp(c, targetColor, t);
  // Close enough to show no difference: land on the colour.
  if (std::fabs(c.r - targetColor.r) < 0.002f && std::fabs(c.g - targetColor.g) < 0.002f &&
      std::fabs(c.b - targetColor.b) < 0.002f && std::fabs(c.a - targetColor.a) < 0.002f)
    c = targetColor;
  spriteRenderer->color = c;
}

void ShapePart::ApplyInitialSortingOrder() {
  if (spriteRenderer) spriteRenderer->sortingOrder = initialSortingOrder;
}

void ShapePart::ApplyInitialColor() {
  // Both colours are set, or Update would fade the sprite back to the old target.
  targetColor = Color::white();
  if (spriteRenderer) spriteRenderer->color = Color::white();
}

void ShapePart::SetTarget(Color color, int order) {
  targetColor = color;
  if (spriteRenderer) spriteRenderer->sortingOrder = order;
}

int ShapePart::sortingOrder() const { return spriteRenderer ? spriteRenderer->sortingOrder : initialSortingOrder; }

int ShapePart::Coverage(Vec2 world) const {
  if (!spriteRenderer || !spriteRenderer->sprite) return 0;
  const Sprite& s = *spriteRenderer->sprite;
  const Vec3 local = transform()->InverseTransformPoint(Vec3(world));
  const Vec2 size = s.worldSize();
  if (size.x <= 0 || size.y <= 0) return 0;
  // Gives a fraction of the sprite's width: local x 0.5 on a width of 2 with pivot 0.5 is 0.75,
  // column 75 of a 100-wide mask.
  const float fx = local.x / size.x + s.pivot.x;
  const float fy = local.y / size.y + s.pivot.y;
  if (fx < 0 || fx >= 1 || fy < 0 || fy >= 1) return 0;
  if (!mask) return 255;
  return mask->At(static_cast<int>(fx * mask->width), static_cast<int>((1 - fy) * mask->height));
}

Transform* Shape::parts() const { return gamePrefab ? gamePrefab->transform()->Find("Parts") : nullptr; }

void ShapesManager::Awake() { instance = this; }
void ShapesManager::OnDestroy() {
  // A manager that woke later may have taken the place, and must keep it.
  if (instance.get() == this) instance.reset();
}

}  // namespace lumo::drawing
