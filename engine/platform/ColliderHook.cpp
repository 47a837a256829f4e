// Where the driver taps an object, with the physics module's collider bounds.
#include <functional>
#include <optional>

#include "engine/core/Application.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

namespace lumo {
namespace {

// Holds the one provider, made on first use and empty until one is set.
std::function<std::optional<Rect>(GameObject*)>& BoundsProvider() {
  static std::function<std::optional<Rect>(GameObject*)> p;
  return p;
}

}  // namespace

void SetColliderBoundsProvider(std::function<std::optional<Rect>(GameObject*)> provider) {
  BoundsProvider() = std::move(provider);
}

// Gives the centre of an interface object on a canvas, or of a world object through the main
// camera. No point is returned for an inactive object or one whose centre is off the screen.
std::optional<Vec2> ScreenPointOf(GameObject* go) {
  if (!go || !go->alive() || go->destroyed() || !go->activeInHierarchy()) return std::nullopt;
  std::optional<Vec2> p;
  auto* rt = go->GetComponent<RectTransform>();
  Canvas* canvas = rt ? go->GetComponentInParent<Canvas>() : nullptr;
  if (rt && canvas) {
    // Layout has to be current before the corners are read.
    ui::UpdateLayout();
    Vec3 c[4];
    rt->GetWorldCorners(c);
    // The mean of the four corners is the centre even when the rectangle is rotated.
    Vec3 mid = (c[0] + c[1] + c[2] + c[3]) * 0.25f;
    p = canvas->WorldToScreen(mid);
  } else {
    Camera* cam = Camera::main();
    if (!cam) return std::nullopt;
    std::optional<Rect> b;
    // Collider bounds come first, then the object's own renderer, then a child's, and last the
    // bare position.
    if (BoundsProvider()) b = BoundsProvider()(go);
    if (!b) {
      Renderer* r = go->GetComponent<Renderer>();
      if (!r) r = go->GetComponentInChildren<Renderer>();
      if (r) b = r->bounds();
    }
    Vec3 center = b ? Vec3(b->center().x, b->center().y, 0) : go->transform()->position();
    p = cam->WorldToScreenPoint(center).xy();
  }
  if (p->x < 0 || p->y < 0 || p->x > Screen::kReferenceWidth || p->y > Screen::kReferenceHeight) return std::nullopt;
  return p;
}

}  // namespace lumo
