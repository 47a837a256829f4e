#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace lumo {
namespace {

struct Item {
  Drawable* d;
  // Sort key: the unit (a sorting group or the drawable itself), then the
  // drawable's own place inside the unit.
  int unitLayer, unitOrder, unitHier;
  int ownLayer, ownOrder, ownHier;
  SpriteMask* nearestMask;
  int objectLayer;
};

struct Collector {
  std::vector<Item> items;
  std::vector<SpriteMask*> masks;
  int hier = 0;

  void Visit(GameObject* go, const SortingGroup* group, int groupHier, SpriteMask* mask) {
    if (!go->activeSelf() || go->destroyed()) return;
    const int myHier = hier++;
    for (const auto& c : go->components()) {
      Component* comp = c.get();
      if (!comp->isActiveAndEnabled()) continue;
      if (!group) {
        if (auto* g = ComponentCast<SortingGroup>(comp)) {
          group = g;
          groupHier = myHier;
        }
      }
      if (auto* m = ComponentCast<SpriteMask>(comp)) {
        masks.push_back(m);
        mask = m;
      }
    }
    for (const auto& c : go->components()) {
      Component* comp = c.get();
      if (!comp->isActiveAndEnabled()) continue;
      auto* d = ComponentCast<Drawable>(comp);
      if (!d || !d->drawsOnItsOwn()) continue;
      Item it{d, 0, 0, 0, 0, 0, 0, mask, go->layer};
      const int ownHier = hier++;
      if (group && !d->isOverlay()) {
        it.unitLayer = SortingLayer::GetLayerValueFromName(group->sortingLayerName);
        it.unitOrder = group->sortingOrder;
        it.unitHier = groupHier;
        it.ownLayer = d->sortingLayerValue();
        it.ownOrder = d->sortOrder();
        it.ownHier = ownHier;
      } else {
        it.unitLayer = d->sortingLayerValue();
        it.unitOrder = d->sortOrder();
        it.unitHier = ownHier;
      }
      items.push_back(it);
    }
    for (Transform* child : go->transform()->children()) Visit(child->gameObject(), group, groupHier, mask);
  }
};

bool Less(const Item& a, const Item& b) {
  if (a.unitLayer != b.unitLayer) return a.unitLayer < b.unitLayer;
  if (a.unitOrder != b.unitOrder) return a.unitOrder < b.unitOrder;
  if (a.unitHier != b.unitHier) return a.unitHier < b.unitHier;
  if (a.ownLayer != b.ownLayer) return a.ownLayer < b.ownLayer;
  if (a.ownOrder != b.ownOrder) return a.ownOrder < b.ownOrder;
  return a.ownHier < b.ownHier;
}

bool Overlaps(const Rect& a, const Rect& b) {
  return a.x <= b.xMax() && b.x <= a.xMax() && a.y <= b.yMax() && b.y <= a.yMax();
}

Rect ScreenRectOf(const Camera* cam, const Rect& world) {
  Vec2 p0 = cam->WorldToScreenPoint(Vec3(world.x, world.y, 0)).xy();
  Vec2 p1 = cam->WorldToScreenPoint(Vec3(world.xMax(), world.yMax(), 0)).xy();
  return Rect(std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y));
}

}  // namespace

RenderSystem& RenderSystem::Get() {
  static RenderSystem r;
  return r;
}

int RenderSystem::AddPreRenderStep(int order, std::function<void()> step) {
  int id = nextStep_++;
  Step s{id, order, std::move(step)};
  auto pos = std::upper_bound(steps_.begin(), steps_.end(), s, [](const Step& a, const Step& b) { return a.order < b.order; });
  steps_.insert(pos, std::move(s));
  return id;
}

void RenderSystem::RemovePreRenderStep(int id) {
  steps_.erase(std::remove_if(steps_.begin(), steps_.end(), [id](const Step& s) { return s.id == id; }), steps_.end());
}

void RenderSystem::RunPreRenderSteps() {
  auto steps = steps_;
  for (auto& s : steps) s.fn();
}

void RenderSystem::Render(RenderBackend& backend) {
  RunPreRenderSteps();
  stats_ = {};
  order_.clear();
  backend.ResetStats();

  Collector col;
  for (GameObject* root : World::Get().RootObjects()) col.Visit(root, nullptr, 0, nullptr);

  std::vector<Item> world, overlay;
  for (const Item& it : col.items) (it.d->isOverlay() ? overlay : world).push_back(it);
  std::stable_sort(world.begin(), world.end(), Less);
  stats_.drawables = static_cast<int>(world.size());

  const std::vector<Camera*> cams = Camera::allCameras();
  if (cams.empty()) {
    backend.Clear(noCameraColor);
  } else {
    backend.Clear(cams.front()->backgroundColor);
  }
  std::vector<char> seen(world.size(), 0);
  list_.Clear();
  for (size_t ci = 0; ci < cams.size(); ++ci) {
    Camera* cam = cams[ci];
    if (ci > 0 && cam->clearFlags == CameraClearFlags::SolidColor) {
      backend.Submit(list_);
      stats_.triangles += list_.triangleCount();
      list_.Clear();
      backend.Clear(cam->backgroundColor);
    }
    DrawContext ctx;
    ctx.camera = cam;
    ctx.list = &list_;
    ctx.viewRect = cam->viewRect();
    for (size_t i = 0; i < world.size(); ++i) {
      const Item& it = world[i];
      if (!(cam->cullingMask & (1u << (it.objectLayer & 31)))) continue;
      if (Camera* only = it.d->onlyCamera(); only && only != cam) continue;
      if (auto b = it.d->cullBounds(); b && !Overlaps(*b, ctx.viewRect)) continue;
      seen[i] = 1;
      ctx.clip.reset();
      if (auto* r = ComponentCast<Renderer>(it.d); r && r->maskInteraction == SpriteMaskInteraction::VisibleInsideMask) {
        SpriteMask* m = it.nearestMask ? it.nearestMask : (col.masks.empty() ? nullptr : col.masks.front());
        if (m) ctx.clip = ScreenRectOf(cam, m->bounds());
      }
      list_.SetClip(ctx.clip);
      it.d->Draw(ctx);
      ++stats_.drawn;
      order_.push_back(it.d);
    }
    list_.SetClip(std::nullopt);
  }
  for (char s : seen)
    if (!s) ++stats_.culled;

  // Overlays: ascending sort order, then hierarchy.
  std::stable_sort(overlay.begin(), overlay.end(), [](const Item& a, const Item& b) {
    if (a.unitOrder != b.unitOrder) return a.unitOrder < b.unitOrder;
    return a.unitHier < b.unitHier;
  });
  DrawContext octx;
  octx.list = &list_;
  octx.viewRect = Rect(0, 0, 1920, 1080);
  for (const Item& it : overlay) {
    list_.SetClip(std::nullopt);
    it.d->Draw(octx);
    ++stats_.drawn;
    order_.push_back(it.d);
  }
  list_.SetClip(std::nullopt);
  backend.Submit(list_);
  stats_.triangles += list_.triangleCount();
  list_.Clear();
}

}  // namespace lumo
