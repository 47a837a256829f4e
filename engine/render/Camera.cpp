/*
 * Enabled cameras stand in one shared list, which the lookups for the main camera and for the draw
 * order read. Point conversions meet in viewport space: screen points are divided by the reference
 * size, then scaled to the view, turned with the camera and moved to its position, and the way
 * back undoes these steps in reverse. Nothing is cached, so a change of transform or size counts
 * from the next call.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"

namespace lumo {
namespace {

// The list holds plain pointers in the order of enabling and owns none of them; a camera must pass
// through OnDisable before it is destroyed, or the lookups would read a dead object.
std::vector<Camera*>& Enabled() {
  static std::vector<Camera*> v;
  return v;
}

Vec2 Rotate(Vec2 p, float deg) {
  float c = std::cos(deg * kDeg2Rad), s = std::sin(deg * kDeg2Rad);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}

}  // namespace

void Camera::OnEnable() { Enabled().push_back(this); }
void Camera::OnDisable() {
  auto& v = Enabled();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

Camera* Camera::main() {
  for (Camera* c : Enabled())
    if (c->alive() && c->gameObject()->CompareTag("MainCamera") && c->isActiveAndEnabled()) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (Camera* c : Enabled())
    if (c->alive() && c->isActiveAndEnabled()) out.push_back(c);
  // The stable sort keeps cameras of equal depth in the order they were enabled.
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return out;
}

float Camera::aspect() const { return static_cast<float>(Screen::kReferenceWidth) / Screen::kReferenceHeight; }
int Camera::pixelWidth() const { return Screen::kReferenceWidth; }
int Camera::pixelHeight() const { return Screen::kReferenceHeight; }

Rect Camera::viewRect() const {
  Vec3 p = transform()->position();
  float h = orthographicSize * 2, w = h * aspect();
  float rot = transform()->rotationZ();
  // The remainder folds full turns away, so 360 or 720 degrees also take this exact path.
  if (std::fabs(std::remainder(rot, 360.0f)) < 1e-4f) return Rect(p.x - w / 2, p.y - h / 2, w, h);
  // A turned view: the bounding box of its corners.
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (Vec2 c : {Vec2{-w / 2, -h / 2}, Vec2{w / 2, -h / 2}, Vec2{w / 2, h / 2}, Vec2{-w / 2, h / 2}}) {
    Vec2 r = Rotate(c, rot);
    minX = std::min(minX, p.x + r.x);
    maxX = std::max(maxX, p.x + r.x);
    minY = std::min(minY, p.y + r.y);
    maxY = std::max(maxY, p.y + r.y);
  }
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

Vec3 Camera::ViewportToWorldPoint(Vec3 vp) const {
  Vec3 p = transform()->position();
  float h = orthographicSize * 2, w = h * aspect();
  // Viewport 0.5 is the centre, hence the shift before scaling: with size 5 and no turn, x = 1
  // lands 8.89 units right of the camera.
  Vec2 local = Rotate({(vp.x - 0.5f) * w, (vp.y - 0.5f) * h}, transform()->rotationZ());
  return {p.x + local.x, p.y + local.y, p.z + vp.z};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  Vec3 p = transform()->position();
  float h = orthographicSize * 2, w = h * aspect();
  // The offset from the camera must be taken before turning back, since the view turns about the
  // camera and not about the world origin.
  Vec2 local = Rotate({world.x - p.x, world.y - p.y}, -transform()->rotationZ());
  return {local.x / w + 0.5f, local.y / h + 0.5f, world.z - p.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
  return {s.x / pixelWidth(), s.y / pixelHeight(), s.z};
}
Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
  return {v.x * pixelWidth(), v.y * pixelHeight(), v.z};
}
Vec3 Camera::ScreenToWorldPoint(Vec3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }
Vec3 Camera::WorldToScreenPoint(Vec3 w) const { return ViewportToScreenPoint(WorldToViewportPoint(w)); }

}  // namespace lumo
