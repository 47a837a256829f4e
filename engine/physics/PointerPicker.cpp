/*
 * Finds the world objects under a world point and hands that search to the interface event system.
 * Collider hits come from the physics query, are put in drawing order and reduced to one entry per
 * object. With the interface library built in, pointer targets whose bounds hold the point are
 * added too.
 */
#include "engine/physics/PointerPicker.h"

#include <algorithm>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

#ifdef LUMO_HAVE_UI
#include "engine/ui/EventSystem.h"
#endif

namespace lumo {

std::vector<GameObject*> PickWorldObjects(Vec2 point) {
  std::vector<Collider2D*> hits = Physics2D::OverlapPointAll(point, Physics2D::AllLayers);
  // Among equals in z, the later made draws on top.
  std::stable_sort(hits.begin(), hits.end(), [](Collider2D* a, Collider2D* b) {
    const float za = a->transform()->position().z, zb = b->transform()->position().z;
    if (za != zb) return za < zb;
    return a->sequence() > b->sequence();
  });
  std::vector<GameObject*> out;
  auto add = [&out](GameObject* go) {
    // The first entry wins, so an object with several colliders keeps the place of its topmost
    // one.
    if (go && std::find(out.begin(), out.end(), go) == out.end()) out.push_back(go);
  };
  for (Collider2D* c : hits) add(c->gameObject());
#ifdef LUMO_HAVE_UI
  // Collider-less targets, as the event system would find them on its own.
  std::vector<PointerTarget*> targets = FindObjectsOfType<PointerTarget>();
  for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
    PointerTarget* t = *it;
    if (!t->isActiveAndEnabled()) continue;
    if (auto b = t->WorldBounds(); b && b->Contains(point)) add(t->gameObject());
  }
#endif
  return out;
}

bool InstallPointerPicker() {
#ifdef LUMO_HAVE_UI
  EventSystem::SetWorldPicker(&PickWorldObjects);
  return true;
#else
  return false;
#endif
}

}  // namespace lumo
