/*
 * Sizes a backdrop sprite against the main camera once at start, and keeps one registered canvas
 * through a shared static reference.
 */
#include "drawing/board/Backdrop.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"

namespace lumo::drawing {

void SpriteStretchHandler::Start() { Stretch(); }

void SpriteStretchHandler::Stretch() {
  auto* sr = GetComponent<SpriteRenderer>();
  Camera* cam = Camera::main();
  if (!sr || !sr->sprite || !cam) return;
  const Vec2 size = sr->sprite->worldSize();
  if (size.x <= 0 || size.y <= 0) return;
  // Doubling the corner gives the full view only with the camera centred on the origin: a corner
  // at (8, 5) and a 10 x 10 sprite give 1.6 and 1, or 1.6 twice with isAspectRatio.
  const Vec3 corner = cam->ScreenToWorldPoint(
      Vec3(static_cast<float>(Screen::kReferenceWidth), static_cast<float>(Screen::kReferenceHeight), 0));
  float sx = 2 * corner.x / size.x, sy = 2 * corner.y / size.y;
  if (isAspectRatio) sx = sy = std::max(sx, sy);
  Vec3& scale = transform()->localScale;
  scale.x = sx;
  scale.y = sy;
}

void DrawCanvas::Awake() {
  DrawCanvas* first = instance.get();
  if (first && first != this) {
    if (auto* canvas = first->GetComponent<Canvas>(); canvas && !canvas->worldCamera) canvas->worldCamera = Camera::main();
    Destroy(gameObject());
    return;
  }
  instance = this;
}

// A duplicate being destroyed must not clear the first one's registration.
void DrawCanvas::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

}  // namespace lumo::drawing
