#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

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
    if (detail::MayHave<SortingGroup>(go) || detail::MayHave<SpriteMask>(go)) {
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
    }
    if (detail::MayHave<Drawable>(go)) for (const auto& c : go->components()) {
      Component* comp = c.get();
      if (!comp->isActiveAndEnabled()) continue;
      auto* d = ComponentCast<Drawable>(comp);
      if (!d || !d->drawsOnItsOwn() || d->forceRenderingOff) continue;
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

// Every active drawable of the scene, the world ones sorted for drawing and
// the overlays (unsorted) in `overlay` when given. `col` is emptied first.
void Collect(Collector& col, std::vector<Item>& world, std::vector<Item>* overlay) {
  col.items.clear();
  col.masks.clear();
  col.hier = 0;
  for (GameObject* root : World::Get().RootObjects()) col.Visit(root, nullptr, 0, nullptr);
  world.clear();
  for (const Item& it : col.items) {
    if (!it.d->isOverlay())
      world.push_back(it);
    else if (overlay)
      overlay->push_back(it);
  }
  std::stable_sort(world.begin(), world.end(), Less);
}

// Draws the sorted world drawables that `cam` shows inside `area`, placed on
// the list through `view` (the camera itself for the frame). Marks the ones
// drawn in `seen` and adds them to `order` when given; returns how many.
int DrawWorld(const std::vector<Item>& world, const std::vector<SpriteMask*>& masks, const Camera* cam, Camera* view,
              const Rect& area, DrawList& list, std::vector<char>* seen, std::vector<Drawable*>* order) {
  DrawContext ctx;
  ctx.camera = view;
  ctx.list = &list;
  ctx.viewRect = area;
  int drawn = 0;
  for (size_t i = 0; i < world.size(); ++i) {
    const Item& it = world[i];
    if (!(cam->cullingMask & (1u << (it.objectLayer & 31)))) continue;
    if (Camera* only = it.d->onlyCamera(); only && only != cam) continue;
    if (auto b = it.d->cullBounds(); b && !Overlaps(*b, area)) continue;
    if (seen) (*seen)[i] = 1;
    ctx.clip.reset();
    if (auto* r = ComponentCast<Renderer>(it.d); r && r->maskInteraction == SpriteMaskInteraction::VisibleInsideMask) {
      SpriteMask* m = it.nearestMask ? it.nearestMask : (masks.empty() ? nullptr : masks.front());
      if (m) ctx.clip = ScreenRectOf(view, m->bounds());
    }
    list.SetClip(ctx.clip);
    it.d->Draw(ctx);
    ++drawn;
    if (order) order->push_back(it.d);
  }
  list.SetClip(std::nullopt);
  return drawn;
}

}  // namespace

// The damage of a frame as a few rectangles: each change is put into the
// first rectangle it comes near (closer than RenderBackend::kDamageGap), and
// rectangles that come near each other, or whose union adds little to what
// they cover, become one. At most kMost are kept: one more merges the pair
// whose union adds least.
class DamageRects {
 public:
  static constexpr std::size_t kMost = 12;
  void Add(float x0, float y0, float x1, float y1) {
    x0 = std::max(0.0f, x0);
    y0 = std::max(0.0f, y0);
    x1 = std::min<float>(Screen::kReferenceWidth, x1);
    y1 = std::min<float>(Screen::kReferenceHeight, y1);
    if (x1 < x0 || y1 < y0) return;
    const Box b{x0, y0, x1, y1};
    for (Box& r : boxes_)
      if (Near(r, b)) {
        r = Union(r, b);
        return;
      }
    boxes_.push_back(b);
    if (boxes_.size() > kMost) MergeCheapest();
  }
  // The rectangles, none near another; nullopt when they cover more than
  // `most` of the frame.
  std::optional<std::vector<Rect>> Finish(float most) {
    for (bool merged = true; merged;) {
      merged = false;
      for (std::size_t i = 0; i < boxes_.size() && !merged; ++i)
        for (std::size_t j = i + 1; j < boxes_.size() && !merged; ++j) {
          const Box u = Union(boxes_[i], boxes_[j]);
          if (Near(boxes_[i], boxes_[j]) || u.Area() <= 1.25f * (boxes_[i].Area() + boxes_[j].Area())) {
            boxes_[i] = u;
            boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(j));
            merged = true;
          }
        }
    }
    std::vector<Rect> out;
    float area = 0;
    for (const Box& b : boxes_) {
      area += b.Area();
      out.emplace_back(b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
    }
    if (area > most * float{Screen::kReferenceWidth} * Screen::kReferenceHeight) return std::nullopt;
    return out;
  }

 private:
  struct Box {
    float x0, y0, x1, y1;
    float Area() const { return (x1 - x0) * (y1 - y0); }
  };
  static Box Union(const Box& a, const Box& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
  }
  static bool Near(const Box& a, const Box& b) {
    constexpr float g = RenderBackend::kDamageGap;
    return a.x0 - g <= b.x1 && b.x0 - g <= a.x1 && a.y0 - g <= b.y1 && b.y0 - g <= a.y1;
  }
  void MergeCheapest() {
    std::size_t bi = 0, bj = 1;
    float best = 1e30f;
    for (std::size_t i = 0; i < boxes_.size(); ++i)
      for (std::size_t j = i + 1; j < boxes_.size(); ++j) {
        const float added = Union(boxes_[i], boxes_[j]).Area() - boxes_[i].Area() - boxes_[j].Area();
        if (added < best) {
          best = added;
          bi = i;
          bj = j;
        }
      }
    boxes_[bi] = Union(boxes_[bi], boxes_[bj]);
    boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(bj));
  }
  std::vector<Box> boxes_;
};

// The damage of one triangle of `tex` in one place: its rectangle, or where
// the picture's content lands in it when the picture is drawn upright (u
// depends on x alone, v on y), since a transparent texel changes no pixel.
// Pictures drawn opaque have content everywhere.
void AddTriangle(DamageRects& rects, const Texture2D* tex, const Vertex* const* v) {
  float x0 = v[0]->x, y0 = v[0]->y, x1 = x0, y1 = y0;
  for (int i = 1; i < 3; ++i) {
    x0 = std::min(x0, v[i]->x);
    y0 = std::min(y0, v[i]->y);
    x1 = std::max(x1, v[i]->x);
    y1 = std::max(y1, v[i]->y);
  }
  const float det = (v[1]->x - v[0]->x) * (v[2]->y - v[0]->y) - (v[2]->x - v[0]->x) * (v[1]->y - v[0]->y);
  if (!tex || tex->content.empty() || tex->contentVersion != tex->version() || (x1 - x0) * (y1 - y0) < 64 * 64 ||
      std::fabs(det) < 1e-3f) {
    rects.Add(x0, y0, x1, y1);
    return;
  }
  // t = a x + c y + b through the three corners, for t = u and t = v.
  auto plane = [&](float Vertex::*t, float& a, float& c, float& b) {
    const float d1 = v[1]->*t - v[0]->*t, d2 = v[2]->*t - v[0]->*t;
    a = (d1 * (v[2]->y - v[0]->y) - d2 * (v[1]->y - v[0]->y)) / det;
    c = ((v[1]->x - v[0]->x) * d2 - (v[2]->x - v[0]->x) * d1) / det;
    b = v[0]->*t - a * v[0]->x - c * v[0]->y;
  };
  float au, cu, bu, av, cv, bv;
  plane(&Vertex::u, au, cu, bu);
  plane(&Vertex::v, av, cv, bv);
  const float w = static_cast<float>(tex->width()), h = static_cast<float>(tex->height());
  if (std::fabs(au) * w < 1e-3f || std::fabs(cv) * h < 1e-3f || std::fabs(cu) * (y1 - y0) * w > 0.5f ||
      std::fabs(av) * (x1 - x0) * h > 0.5f) {
    rects.Add(x0, y0, x1, y1);  // not upright
    return;
  }
  const float ua = au * x0 + bu, ub = au * x1 + bu;
  const float va = cv * y0 + bv, vb = cv * y1 + bv;
  const float umin = std::min(ua, ub), umax = std::max(ua, ub);
  const bool rowsKnown = std::min(va, vb) >= 0 && std::max(va, vb) <= 1;  // no repeats along y
  constexpr int kBin = Texture2D::kContentBin;
  const int cw = tex->contentWidth, ch = static_cast<int>(tex->content.size()) / std::max(1, cw);
  auto has = [&](int i, int j) { return tex->content[static_cast<std::size_t>(j) * cw + i] != 0; };
  // Each run of columns with content, with the rows their content spans, a
  // texel more each side for the filter, in every repeat of the picture
  // along x that the triangle shows.
  for (int k = static_cast<int>(std::floor(umin)); k <= static_cast<int>(std::floor(umax)); ++k)
    for (int i = 0; i < cw;) {
      int top = ch, bottom = -1;
      int j = i;
      for (; j < cw; ++j) {
        int t = 0;
        while (t < ch && !has(j, t)) ++t;
        if (t == ch) break;
        int bt = ch - 1;
        while (!has(j, bt)) --bt;
        top = std::min(top, t);
        bottom = std::max(bottom, bt);
      }
      if (j == i) {
        ++i;
        continue;
      }
      const float u0 = k + (i * kBin - 1) / w, u1 = k + (j * kBin + 1) / w;
      i = j;
      if (u1 < umin || u0 > umax) continue;
      float xa = (u0 - bu) / au, xb = (u1 - bu) / au;
      if (xa > xb) std::swap(xa, xb);
      float ya = y0, yb = y1;
      if (rowsKnown) {
        ya = (static_cast<float>(top * kBin - 1) / h - bv) / cv;
        yb = (static_cast<float>((bottom + 1) * kBin + 1) / h - bv) / cv;
        if (ya > yb) std::swap(ya, yb);
      }
      rects.Add(std::max(x0, xa - 1), std::max(y0, ya - 1), std::min(x1, xb + 1), std::min(y1, yb + 1));
    }
}

// What DrawSeenBy collects, kept from call to call.
struct RenderSystem::Scratch {
  Collector col;
  std::vector<Item> world;
  bool busy = false;
};

// A frame as a list of clears and submitted lists, with the content version
// of every texture it used, so that two frames can be compared exactly.
struct RenderSystem::Recording final : RenderBackend {
  struct Part {
    bool clear = false;
    Color color;
    DrawList list;
    std::vector<uint64_t> versions;  // of list.batches()[i].texture
  };
  std::vector<Part> parts;
  std::size_t used = 0;

  Part& Next() {
    if (used == parts.size()) parts.emplace_back();
    Part& p = parts[used++];
    p.clear = false;
    p.list.Clear();
    p.versions.clear();
    return p;
  }
  void Clear(Color c) override {
    Part& p = Next();
    p.clear = true;
    p.color = c;
  }
  void Submit(const DrawList& list) override {
    if (list.vertices().empty()) return;  // as the backends: nothing to draw
    Part& p = Next();
    p.list = list;
    for (const auto& b : list.batches()) p.versions.push_back(b.texture ? b.texture->version() : 0);
  }
  bool ReadPixels(Texture2D&) override { return false; }
  void Present() override {}
  bool drawsPixels() const override { return false; }

  void ReplayInto(RenderBackend& backend) const {
    for (std::size_t i = 0; i < used; ++i) {
      const Part& p = parts[i];
      if (p.clear)
        backend.Clear(p.color);
      else
        backend.Submit(p.list);
    }
  }

  static bool Same(const DrawList& a, const DrawList& b) {
    const auto &va = a.vertices(), &vb = b.vertices();
    const auto &ia = a.indices(), &ib = b.indices();
    const auto &ba = a.batches(), &bb = b.batches();
    if (va.size() != vb.size() || ia.size() != ib.size() || ba.size() != bb.size()) return false;
    // Bitwise: the same numbers give the same pixels.
    if (!va.empty() && std::memcmp(va.data(), vb.data(), va.size() * sizeof(Vertex)) != 0) return false;
    if (!ia.empty() && std::memcmp(ia.data(), ib.data(), ia.size() * sizeof(int)) != 0) return false;
    for (std::size_t i = 0; i < ba.size(); ++i) {
      const auto &x = ba[i], &y = bb[i];
      if (x.texture != y.texture || x.firstIndex != y.firstIndex || x.indexCount != y.indexCount) return false;
      if (x.clip.has_value() != y.clip.has_value()) return false;
      if (x.clip && std::memcmp(&*x.clip, &*y.clip, sizeof(Rect)) != 0) return false;
    }
    return true;
  }

  static bool SameClip(const DrawList::Batch& x, const DrawList::Batch& y) {
    return x.clip.has_value() == y.clip.has_value() && (!x.clip || std::memcmp(&*x.clip, &*y.clip, sizeof(Rect)) == 0);
  }

  // A batch showing a render texture that changed only inside an area (see
  // RenderTexture::ChangedBetween), through an axis-aligned mapping of its
  // pixels to the screen (a bake shown as a quad): that area, on the screen,
  // goes to `add(x0, y0, x1, y1)`. Returns false, adding nothing, when it is not known.
  template <typename AddFn>
  static bool AddTextureChange(const DrawList& l, const DrawList::Batch& batch, uint64_t from, uint64_t to,
                               AddFn&& add) {
    const RenderTexture* rt = batch.texture ? batch.texture->renderTexture() : nullptr;
    if (!rt || batch.indexCount < 3 || rt->width() <= 0 || rt->height() <= 0) return false;
    const std::optional<Rect> area = rt->ChangedBetween(from, to);
    if (!area) return false;
    if (area->width <= 0 || area->height <= 0) return true;
    const Vertex* v = l.vertices().data();
    const int* idx = l.indices().data() + batch.firstIndex;
    // screen = o + s * uv, found from two vertices apart in both u and v and
    // then checked on every vertex.
    const Vertex& a = v[idx[0]];
    const Vertex* b = nullptr;
    float best = 0;
    for (int i = 1; i < batch.indexCount; ++i) {
      const Vertex& c = v[idx[i]];
      const float apart = std::fabs(c.u - a.u) * std::fabs(c.v - a.v);
      if (apart > best) {
        best = apart;
        b = &c;
      }
    }
    if (!b || best < 1e-8f) return false;
    const float sx = (b->x - a.x) / (b->u - a.u), sy = (b->y - a.y) / (b->v - a.v);
    const float ox = a.x - a.u * sx, oy = a.y - a.v * sy;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int i = 0; i < batch.indexCount; ++i) {
      const Vertex& c = v[idx[i]];
      if (std::fabs(ox + c.u * sx - c.x) > 0.05f || std::fabs(oy + c.v * sy - c.y) > 0.05f) return false;
      x0 = std::min(x0, c.x);
      y0 = std::min(y0, c.y);
      x1 = std::max(x1, c.x);
      y1 = std::max(y1, c.y);
    }
    // The area's corners (rows counted from the bottom; v from the top), a
    // texel more all round for the filtering of an enlarged view.
    const float w = static_cast<float>(rt->width()), h = static_cast<float>(rt->height());
    const float ua = area->x / w, ub = area->xMax() / w;
    const float va = 1 - area->yMax() / h, vb = 1 - area->y / h;
    const float tx = std::fabs(sx) / w, ty = std::fabs(sy) / h;
    const float ax0 = std::max(x0, std::min(ox + ua * sx, ox + ub * sx) - tx);
    const float ax1 = std::min(x1, std::max(ox + ua * sx, ox + ub * sx) + tx);
    const float ay0 = std::max(y0, std::min(oy + va * sy, oy + vb * sy) - ty);
    const float ay1 = std::min(y1, std::max(oy + va * sy, oy + vb * sy) + ty);
    if (ax1 < ax0 || ay1 < ay0) return true;  // outside what the batch shows
    add(ax0, ay0, ax1, ay1);
    return true;
  }

  // A batch that gained or lost triangles (a stroke growing as it is drawn):
  // the triangles found in only one of the two frames go to `add(batch, v)`, when all
  // the others are drawn in the same order in both (then every pixel outside
  // what was added is covered by the same triangles in the same order, and
  // stays as it was). Returns false, adding nothing, when they are not.
  template <typename AddFn>
  static bool AddChangedTriangles(const DrawList& la, const DrawList::Batch& a, const DrawList& lb,
                                  const DrawList::Batch& b, AddFn&& add) {
    const Vertex* va = la.vertices().data();
    const Vertex* vb = lb.vertices().data();
    const int* ia = la.indices().data() + a.firstIndex;
    const int* ib = lb.indices().data() + b.firstIndex;
    const int na = a.indexCount / 3, nb = b.indexCount / 3;
    auto same = [&](int i, int j) {
      for (int c = 0; c < 3; ++c)
        if (std::memcmp(&va[ia[3 * i + c]], &vb[ib[3 * j + c]], sizeof(Vertex)) != 0) return false;
      return true;
    };
    // The same start and the same end, compared in place; what lies between
    // is matched by the triangles' contents.
    int head = 0;
    while (head < na && head < nb && same(head, head)) ++head;
    int tail = 0;
    while (tail < na - head && tail < nb - head && same(na - 1 - tail, nb - 1 - tail)) ++tail;
    auto hashOf = [](const Vertex* v, const int* tri) {
      uint64_t h = 1469598103934665603ull;
      for (int c = 0; c < 3; ++c) {
        uint32_t w[sizeof(Vertex) / 4];
        std::memcpy(w, &v[tri[c]], sizeof w);
        for (uint32_t x : w) h = (h ^ x) * 1099511628211ull;
      }
      return h;
    };
    static std::unordered_map<uint64_t, int> counts;
    static std::vector<int> keptA, keptB;
    counts.clear();
    keptA.clear();
    keptB.clear();
    for (int j = head; j < nb - tail; ++j) ++counts[hashOf(vb, ib + 3 * j)];
    for (int i = head; i < na - tail; ++i) {
      auto it = counts.find(hashOf(va, ia + 3 * i));
      if (it != counts.end() && it->second > 0) {
        --it->second;
        keptA.push_back(i);
      }
    }
    counts.clear();
    for (int i : keptA) ++counts[hashOf(va, ia + 3 * i)];
    for (int j = head; j < nb - tail; ++j) {
      auto it = counts.find(hashOf(vb, ib + 3 * j));
      if (it != counts.end() && it->second > 0) {
        --it->second;
        keptB.push_back(j);
      }
    }
    if (keptA.size() != keptB.size()) return false;
    for (std::size_t k = 0; k < keptA.size(); ++k)
      if (!same(keptA[k], keptB[k])) return false;
    // What is left: the triangles of one frame only.
    std::size_t k = 0;
    for (int i = head; i < na - tail; ++i) {
      if (k < keptA.size() && keptA[k] == i) {
        ++k;
        continue;
      }
      const Vertex* tri[3] = {&va[ia[3 * i]], &va[ia[3 * i + 1]], &va[ia[3 * i + 2]]};
      add(a, tri);
    }
    k = 0;
    for (int j = head; j < nb - tail; ++j) {
      if (k < keptB.size() && keptB[k] == j) {
        ++k;
        continue;
      }
      const Vertex* tri[3] = {&vb[ib[3 * j]], &vb[ib[3 * j + 1]], &vb[ib[3 * j + 2]]};
      add(b, tri);
    }
    return true;
  }

  // Where frame `a` differs from frame `b` (reference pixels, at most
  // `most` of the frame), or nullopt when the difference is not a matter of
  // places (another clear, another camera) or is more than that.
  static std::optional<std::vector<Rect>> Damage(const Recording& a, const Recording& b, float most) {
    if (a.used != b.used) return std::nullopt;
    DamageRects rects;
    // A batch whose triangles cannot be matched with the other frame's, in
    // every place it covers.
    auto addBatch = [&](const DrawList& l, const DrawList::Batch& batch, bool byContent = true) {
      for (int t = 0; t + 2 < batch.indexCount; t += 3) {
        const int* tri = &l.indices()[batch.firstIndex + t];
        const Vertex* v[3] = {&l.vertices()[tri[0]], &l.vertices()[tri[1]], &l.vertices()[tri[2]]};
        AddTriangle(rects, byContent ? batch.texture : nullptr, v);
      }
    };
    auto addBox = [&](float x0, float y0, float x1, float y1) { rects.Add(x0, y0, x1, y1); };
    auto addTriangle = [&](const DrawList::Batch& batch, const Vertex* const* v) { AddTriangle(rects, batch.texture, v); };
    for (std::size_t i = 0; i < a.used; ++i) {
      const Part &p = a.parts[i], &q = b.parts[i];
      if (p.clear != q.clear) return std::nullopt;
      if (p.clear) {
        if (std::memcmp(&p.color, &q.color, sizeof(Color)) != 0) return std::nullopt;
        continue;
      }
      // The batches of the two frames matched from the front and from the
      // back (same picture and clip); those between, where a thing appeared
      // or went (a balloon), are damage wherever they lie.
      const auto &bp = p.list.batches(), &bq = q.list.batches();
      const std::size_t n = bp.size(), m = bq.size();
      auto match = [&](std::size_t k, std::size_t l) { return bp[k].texture == bq[l].texture && SameClip(bp[k], bq[l]); };
      std::size_t front = 0, back = 0;
      while (front < n && front < m && match(front, front)) ++front;
      while (back < n - front && back < m - front && match(n - 1 - back, m - 1 - back)) ++back;
      for (std::size_t k = front; k < n - back; ++k) addBatch(p.list, bp[k]);
      for (std::size_t l = front; l < m - back; ++l) addBatch(q.list, bq[l]);
      for (std::size_t k = 0; k < n; ++k) {
        if (k >= front && k < n - back) continue;
        const std::size_t l = k < front ? k : k - n + m;
        const auto &x = bp[k], &y = bq[l];
        const bool sameVersion = p.versions[k] == q.versions[l];
        // A render texture that changed only inside a known area (a bake)
        // is damage there alone.
        const bool samePicture = sameVersion || AddTextureChange(p.list, x, q.versions[l], p.versions[k], addBox);
        if (!samePicture ||
            (x.indexCount != y.indexCount && !AddChangedTriangles(p.list, x, q.list, y, addTriangle))) {
          // (A picture changed since it was last drawn: where it had content
          // before says nothing of where it has now.)
          addBatch(p.list, x, sameVersion);
          addBatch(q.list, y, sameVersion);
          continue;
        }
        if (x.indexCount != y.indexCount) continue;
        const auto &vp = p.list.vertices(), &vq = q.list.vertices();
        const auto &ip = p.list.indices(), &iq = q.list.indices();
        for (int t = 0; t + 2 < x.indexCount; t += 3) {
          const int* tp = &ip[x.firstIndex + t];
          const int* tq = &iq[y.firstIndex + t];
          bool same = true;
          for (int c = 0; c < 3 && same; ++c) same = std::memcmp(&vp[tp[c]], &vq[tq[c]], sizeof(Vertex)) == 0;
          if (same) continue;
          // The triangle in its new place and in its old one (a quad's two
          // triangles land in the same rectangles).
          const Vertex* now[3] = {&vp[tp[0]], &vp[tp[1]], &vp[tp[2]]};
          const Vertex* before[3] = {&vq[tq[0]], &vq[tq[1]], &vq[tq[2]]};
          AddTriangle(rects, x.texture, now);
          AddTriangle(rects, y.texture, before);
        }
      }
    }
    return rects.Finish(most);
  }

  bool operator==(const Recording& o) const {
    if (used != o.used) return false;
    for (std::size_t i = 0; i < used; ++i) {
      const Part &a = parts[i], &b = o.parts[i];
      if (a.clear != b.clear) return false;
      if (a.clear) {
        if (std::memcmp(&a.color, &b.color, sizeof(Color)) != 0) return false;
        continue;
      }
      if (a.versions != b.versions || !Same(a.list, b.list)) return false;
    }
    return true;
  }
};

RenderSystem::RenderSystem()
    : now_(std::make_unique<Recording>()), last_(std::make_unique<Recording>()), scratch_(std::make_unique<Scratch>()) {}
RenderSystem::~RenderSystem() = default;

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
  backend.ResetStats();
  // Render textures being built ahead of being shown take their share of
  // this frame, whether or not the frame itself is drawn.
  for (RenderTexture* t : RenderTexture::all())
    if (t->prepareEarly) backend.Prepare(*t);
  if (!backend.keepsUnchangedFrames()) {
    Draw(backend);
    lastDrawn_ = true;
    return;
  }
  now_->used = 0;
  Draw(*now_);
  lastDrawn_ = redraw_ || !(*now_ == *last_);
  if (lastDrawn_ && backend.redrawsDamage()) {
    // Only what changed is drawn again, unless that is most of the frame.
    damage_ = redraw_ ? std::nullopt : Recording::Damage(*now_, *last_, 0.5f);
    backend.SetDamage(damage_);
  }
  redraw_ = false;
  if (lastDrawn_) {
    now_->ReplayInto(backend);
    std::swap(now_, last_);
    ++framesDrawn_;
  } else {
    ++framesKept_;
  }
}

void RenderSystem::PrepareFrame() {
  RunPreRenderSteps();
  now_->used = 0;
  Draw(*now_);
  std::vector<Texture2D*> wanted;
  int64_t bytes = 0;
  constexpr int64_t kMostBytes = 32 << 20;
  for (std::size_t i = 0; i < now_->used; ++i)
    for (const auto& b : now_->parts[i].list.batches()) {
      Texture2D* t = b.texture;
      if (!t || t->renderTexture() || t->pixelsInMemory() || t->backendData) continue;
      const int64_t size = static_cast<int64_t>(t->width()) * t->height() * 4;
      if (bytes + size > kMostBytes || std::find(wanted.begin(), wanted.end(), t) != wanted.end()) continue;
      wanted.push_back(t);
      bytes += size;
    }
  Texture2D::MakePixels(wanted);
  now_->used = 0;
}

void RenderSystem::Draw(RenderBackend& backend) {
  detail::ReadOnlyPass reading;  // the layout is done: from here the scene is only read
  stats_ = {};
  order_.clear();

  Collector col;
  std::vector<Item> world, overlay;
  Collect(col, world, &overlay);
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
    stats_.drawn += DrawWorld(world, col.masks, cam, cam, cam->viewRect(), list_, &seen, &order_);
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

void RenderSystem::DrawSeenBy(const Camera& camera, Camera& view, const Rect& area, DrawList& list) {
  // Called again from inside itself (a drawable drawing the world), it
  // collects into buffers of its own.
  Scratch own;
  Scratch& s = scratch_->busy ? own : *scratch_;
  s.busy = true;
  detail::ReadOnlyPass reading;
  Collect(s.col, s.world, nullptr);
  DrawWorld(s.world, s.col.masks, &camera, &view, area, list, nullptr, nullptr);
  s.busy = false;
}

}  // namespace lumo
