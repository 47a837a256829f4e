/*
 * Computes canvas placement, lays out rectangles, and turns graphics into clipped triangles for
 * the draw list. UpdateLayout walks down from the root canvases as a pre-render step. Collect then
 * flattens one canvas into a list in drawing order with alpha, raycast flag and clip already
 * resolved; Draw reads it forwards, and EventSystem reads it backwards to find hits. Both depend
 * on transforms that layout has written, so layout has to come first. eventCamera decides how
 * world positions become reference pixels: when it is null the two spaces are the same.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Layout.h"

namespace lumo {

// The result of RectOf is dropped, so it is called for its effect on the object. Every canvas may
// ask for the render step, since only the first request registers it.
void Canvas::Awake() {
  RectOf(gameObject());
  ui::InstallRenderStep();
}

RectTransform* Canvas::rectTransform() { return RectOf(gameObject()); }

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

// Finds the outermost enabled canvas above this one, or this canvas itself if there is none. The
// answer is reused until the structure version changes.
Canvas* Canvas::rootCanvas() const {
  if (rootFor_ == detail::StructureVersion()) return root_;
  Canvas* root = const_cast<Canvas*>(this);
  for (const Transform* t = transform()->parent(); t; t = t->parent()) {
    // No break on a match: a later match lies further up and replaces the earlier one, which is
    // how the outermost wins.
    if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) root = c;
  }
  root_ = root;
  rootFor_ = detail::StructureVersion();
  return root_;
}

// The root's mode and camera decide for the whole tree, so a nested canvas's own renderMode and
// worldCamera are not consulted.
Camera* Canvas::eventCamera() const {
  const Canvas* root = isRootCanvas() ? this : rootCanvas();
  if (root->renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
  if (root->worldCamera) return root->worldCamera;
  // A world-space canvas without a camera is seen through the main camera; a
  // screen-camera canvas without one behaves as an overlay.
  return root->renderMode == RenderMode::WorldSpace ? Camera::main() : nullptr;
}

bool Canvas::isOverlay() const { return eventCamera() == nullptr; }
Camera* Canvas::onlyCamera() const { return eventCamera(); }

Vec2 Canvas::WorldToScreen(Vec3 world) const {
  Camera* cam = eventCamera();
  return cam ? cam->WorldToScreenPoint(world).xy() : world.xy();
}

// Only x and y come from the camera; the caller's worldZ is kept, so a hit can be given the depth
// of the graphic it landed on.
Vec3 Canvas::ScreenToWorld(Vec2 screen, float worldZ) const {
  Camera* cam = eventCamera();
  if (!cam) return {screen.x, screen.y, worldZ};
  Vec3 w = cam->ScreenToWorldPoint(Vec3(screen.x, screen.y, 0));
  return {w.x, w.y, worldZ};
}

// Only a root canvas in a screen mode is driven here; nested and world-space canvases keep their
// own rectangle and just apply it.
void Canvas::PlaceCanvas() {
  RectTransform* rt = rectTransform();
  if (!isRootCanvas()) {
    rt->ApplyLocal();
    return;
  }
  if (renderMode == RenderMode::WorldSpace) {
    rt->ApplyLocal();
    return;
  }
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->pivot = {0.5f, 0.5f};
  rt->sizeDelta = referenceResolution;
  rt->anchoredPosition = {0, 0};
  Transform* t = transform();
  Camera* cam = eventCamera();
  Vec3 world;
  float scale = 1;
  float rot = 0;
  if (!cam) {
    // The pivot is the centre, so placing it at (960, 540) puts the lower left corner on the world
    // origin and makes one world unit one reference pixel.
    world = {referenceResolution.x / 2, referenceResolution.y / 2, 0};
  } else {
    // In front of the camera, sized so the reference screen fills its view.
    Vec3 cp = cam->transform()->position();
    world = {cp.x, cp.y, cp.z + planeDistance};
    // orthographicSize is half the view height. A size of 5.4 gives 10.8 / 1080 = 0.01 world units
    // per reference pixel.
    scale = cam->orthographicSize * 2 / referenceResolution.y;
    rot = cam->transform()->rotationZ();
  }
  t->localEulerAngles = {0, 0, rot};
  t->localScale = {scale, scale, scale};
  // The driven position is local. With a parent, the world position is set first and the resulting
  // local one read back; without a parent the two are equal.
  if (t->parent()) {
    t->SetPosition(world);
    rt->SetDrivenLocalPosition(t->localPosition);
  } else {
    rt->SetDrivenLocalPosition(world);
  }
}

namespace {

struct Walker {
  std::vector<Canvas::Entry>* out;
  Canvas* canvas;
  // Alpha, blocks and clip are passed by value, so what a group or mask changes reaches its
  // descendants but not its siblings.
  void Visit(GameObject* go, float alpha, bool blocks, std::optional<Rect> clip, bool isRoot) {
    if (!go->activeSelf() || go->destroyed()) return;
    // The canvas being collected may itself override sorting, so the root of the walk is exempt;
    // otherwise its list would come out empty.
    if (!isRoot && detail::MayHave<Canvas>(go)) {
      if (auto* c = go->GetComponent<Canvas>(); c && c->isActiveAndEnabled() && c->overrideSorting) return;
    }
    if (auto* g = detail::MayHave<CanvasGroup>(go) ? go->GetComponent<CanvasGroup>() : nullptr; g && g->isActiveAndEnabled()) {
      // Nested groups multiply, so 0.5 inside 0.5 gives 0.25. With ignoreParentGroups the inner
      // group starts afresh and gives 0.5.
      alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
      blocks = g->ignoreParentGroups ? g->blocksRaycasts : blocks && g->blocksRaycasts;
    }
    // Kept apart from clip because a mask limits its children only; graphics on the mask's own
    // object still use the clip from above.
    std::optional<Rect> childClip = clip;
    if (auto* m = detail::MayHave<RectMask2D>(go) ? go->GetComponent<RectMask2D>() : nullptr; m && m->isActiveAndEnabled()) {
      if (auto r = m->ScreenRect()) {
        if (childClip) {
          // Intersects the two masks. If they don't overlap, say x 0..100 and 150..200, the width
          // would be -50 and is held at 0, which leaves an empty clip.
          float x0 = std::max(childClip->x, r->x), y0 = std::max(childClip->y, r->y);
          float x1 = std::min(childClip->xMax(), r->xMax()), y1 = std::min(childClip->yMax(), r->yMax());
          childClip = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
        } else {
          childClip = r;
        }
      }
    }
    for (const auto& comp : go->components()) {
      auto* g = ComponentCast<Graphic>(comp.get());
      if (!g || !g->isActiveAndEnabled()) continue;
      // A Mask with showMaskGraphic off hides its own image but still clips.
      if (auto* m = detail::MayHave<Mask>(go) ? go->GetComponent<Mask>() : nullptr; m && m->isActiveAndEnabled() && !m->showMaskGraphic)
        continue;
      out->push_back({g, alpha, blocks, clip});
    }
    // Children come after their parent's graphics and in child order, so they are drawn over the
    // parent and over earlier siblings.
    for (Transform* child : go->transform()->children()) Visit(child->gameObject(), alpha, blocks, childClip, false);
  }
};

}  // namespace

void Canvas::Collect(std::vector<Entry>& out, bool forRaycast) {
  out.clear();
  // Parents' canvas groups apply to a nested canvas drawn on its own.
  float alpha = 1;
  bool blocks = true;
  std::optional<Rect> clip;
  // Stops at a group that ignores its parents, since groups further up have no say beyond it.
  for (const Transform* t = transform()->parent(); t; t = t->parent()) {
    if (auto* g = t->gameObject()->GetComponent<CanvasGroup>(); g && g->isActiveAndEnabled()) {
      alpha *= g->alpha;
      blocks = blocks && g->blocksRaycasts;
      if (g->ignoreParentGroups) break;
    }
  }
  Walker w{&out, this};
  w.Visit(gameObject(), alpha, blocks, clip, true);
  (void)forRaycast;  // drawing and hits walk the same list
}

void Canvas::Draw(DrawContext& ctx) {
  Collect(entries_, false);
  // WorldToScreen, looked up once: the camera drawing it (its own, or one
  // that draws it elsewhere, into a render texture).
  Camera* cam = ctx.camera ? ctx.camera : eventCamera();
  std::vector<Vertex>& verts = verts_;
  for (const Entry& e : entries_) {
    // Skipped only here, not in Collect, so a fully transparent graphic stays in the list that hit
    // testing reads.
    if (e.alpha <= 0) continue;
    Graphic* g = e.graphic;
    vh_.Clear();
    g->Populate(vh_);
    if (vh_.indices.empty()) continue;
    const Mat4 m = g->transform()->localToWorldMatrix();
    verts.resize(vh_.verts.size());
    // Meshes mostly have one colour: convert it to bytes once.
    Color lastIn{-1, -1, -1, -1};
    Vertex colour;
    for (size_t i = 0; i < vh_.verts.size(); ++i) {
      const UIVertex& v = vh_.verts[i];
      // The start value of -1 matches no ordinary colour, so the first vertex is converted. After
      // that, work is repeated only when the colour changes.
      if (!(v.color == lastIn)) {
        lastIn = v.color;
        // Control tint and group alpha both multiply in: white with a 0.78 grey tint in a group at
        // 0.5 becomes 0.78 grey at alpha 0.5.
        Color c = v.color * g->stateTint;
        c.a *= e.alpha;
        colour = Vertex::Make({0, 0}, c, {0, 0});
      }
      const Vec3 w = m.MultiplyPoint(Vec3(v.position));
      const Vec2 p = cam ? cam->WorldToScreenPoint(w).xy() : w.xy();
      Vertex& out = verts[i];
      out = colour;
      out.x = p.x;
      out.y = p.y;
      out.u = v.uv.x;
      out.v = v.uv.y;
    }
    // The graphic is cut by both its masks and the clip of the surrounding draw, if each is
    // present.
    std::optional<Rect> clip = e.clip;
    if (ctx.clip) {
      if (!clip) {
        clip = ctx.clip;
      } else {
        float x0 = std::max(clip->x, ctx.clip->x), y0 = std::max(clip->y, ctx.clip->y);
        float x1 = std::min(clip->xMax(), ctx.clip->xMax()), y1 = std::min(clip->yMax(), ctx.clip->yMax());
        clip = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
      }
    }
    ctx.list->SetClip(clip);
    ctx.list->Add(g->mainTexture(), verts.data(), static_cast<int>(verts.size()), vh_.indices.data(),
                  static_cast<int>(vh_.indices.size()));
  }
  // Puts the caller's clip back, so the last graphic's mask does not cut whatever is drawn next.
  ctx.list->SetClip(ctx.clip);
}

std::vector<Canvas*> Canvas::DrawingCanvasesTopFirst() {
  std::vector<Canvas*> all;
  for (Canvas* c : FindObjectsOfType<Canvas>())
    if (c->isActiveAndEnabled() && c->drawsOnItsOwn()) all.push_back(c);
  // Creation order stands in for hierarchy order among equals; later draws on top.
  std::reverse(all.begin(), all.end());
  // The sort must be stable to keep the reversed creation order among equals. Overlays A, B and C
  // with orders 0, 5 and 0 are reversed to C, B, A and end as B, C, A.
  std::stable_sort(all.begin(), all.end(), [](Canvas* a, Canvas* b) {
    bool ao = a->isOverlay(), bo = b->isOverlay();
    if (ao != bo) return ao;
    // Overlays are compared by order alone; the sorting layer counts only between two camera
    // canvases.
    if (!ao && a->sortingLayerValue() != b->sortingLayerValue()) return a->sortingLayerValue() > b->sortingLayerValue();
    return a->sortingOrder > b->sortingOrder;
  });
  return all;
}

// Uses the nearest enabled canvas to convert the corners. Without a canvas or a RectTransform the
// result is empty, and Collect then leaves the clip unchanged.
std::optional<Rect> RectMask2D::ScreenRect() {
  auto* rt = gameObject()->GetComponent<RectTransform>();
  Canvas* canvas = nullptr;
  for (const Transform* t = transform(); t && !canvas; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) canvas = c;
  if (!rt || !canvas) return std::nullopt;
  Vec3 corners[4];
  rt->GetWorldCorners(corners);
  // The bounds start inside out so that the first corner sets all four. A square of side 100
  // turned by 45 degrees gives a clip about 141 wide.
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (const Vec3& w : corners) {
    Vec2 s = canvas->WorldToScreen(w);
    minX = std::min(minX, s.x);
    maxX = std::max(maxX, s.x);
    minY = std::min(minY, s.y);
    maxY = std::max(maxY, s.y);
  }
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

namespace ui {

namespace {
// Parents first. `parentRect` is the rectangle of the parent's RectTransform
// (zero without one), as RectTransform::rect() would find it: sizes only
// change in a node's own Fit and its parent's Arrange, both done by then.
void LayoutVisit(GameObject* go, const Rect* parentRect) {
  // The order below matters: Fit settles the size, ApplyLocal writes it, Arrange places the
  // children, and only then are the children visited.
  if (!go->activeSelf() || go->destroyed()) return;
  if (auto* f = detail::MayHave<ContentSizeFitter>(go) ? go->GetComponent<ContentSizeFitter>() : nullptr;
      f && f->isActiveAndEnabled())
    f->Fit();
  auto* rt = go->GetComponent<RectTransform>();
  if (rt) {
    if (parentRect)
      rt->ApplyLocal(*parentRect);
    else
      rt->ApplyLocal();
  }
  if (auto* lg = detail::MayHave<LayoutGroup>(go) ? go->GetComponent<LayoutGroup>() : nullptr; lg && lg->isActiveAndEnabled())
    lg->Arrange();
  // A root canvas gets no rectangle passed in, so it looks up its parent's own one and falls back
  // to zero size.
  const Rect mine = rt ? rt->RectIn(parentRect ? *parentRect : rt->parentRect() ? rt->parentRect()->rect() : Rect(0, 0, 0, 0))
                       : Rect(0, 0, 0, 0);
  for (Transform* child : go->transform()->children()) LayoutVisit(child->gameObject(), &mine);
}
}  // namespace

void UpdateLayout() {
  for (Canvas* c : FindObjectsOfType<Canvas>()) {
    // Nested canvases are reached through their root's walk; starting from them too would lay them
    // out twice.
    if (!c->enabled() || !c->isRootCanvas()) continue;
    LayoutVisit(c->gameObject(), nullptr);
  }
}

void InstallRenderStep() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  RenderSystem::Get().AddPreRenderStep(0, [] { UpdateLayout(); });
}

// Starts at the object itself. A group that is not interactable refuses even if it also ignores
// its parents, because that flag is tested first.
bool GroupsAllowInteraction(const GameObject* go) {
  for (const Transform* t = go->transform(); t; t = t->parent()) {
    if (auto* g = t->gameObject()->GetComponent<CanvasGroup>(); g && g->isActiveAndEnabled()) {
      if (!g->interactable) return false;
      if (g->ignoreParentGroups) return true;
    }
  }
  return true;
}

}  // namespace ui

}  // namespace lumo
