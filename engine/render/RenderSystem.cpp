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

  // Two lists whose batches differ in number (a drawable with a picture of
  // its own shown or hidden): the batches alike (picture and clip) at the
  // start, `head` of them, and at the end, `tail`, are paired; those between
  // go to `addBatch` whole, from both lists. The pairs keep their order, so
  // every pixel outside what was added is drawn by the same batches in the
  // same order.
  template <typename AddBatchFn>
  static void PairBatches(const DrawList& a, const DrawList& b, std::size_t& head, std::size_t& tail,
                          AddBatchFn&& addBatch) {
    const auto &ba = a.batches(), &bb = b.batches();
    const std::size_t na = ba.size(), nb = bb.size();
    auto alike = [](const DrawList::Batch& x, const DrawList::Batch& y) { return x.texture == y.texture && SameClip(x, y); };
    head = 0;
    while (head < na && head < nb && alike(ba[head], bb[head])) ++head;
    tail = 0;
    while (tail < na - head && tail < nb - head && alike(ba[na - 1 - tail], bb[nb - 1 - tail])) ++tail;
    for (std::size_t k = head; k < na - tail; ++k) addBatch(a, ba[k]);
    for (std::size_t k = head; k < nb - tail; ++k) addBatch(b, bb[k]);
  }

  // A batch showing a render texture that changed only inside an area (see
  // RenderTexture::ChangedBetween), through an axis-aligned mapping of its
  // pixels to the screen (a bake shown as a quad): that area, on the screen,
  // goes to `add`. Returns false, adding nothing, when it is not known.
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
    Vertex corner;
    corner.x = ax0;
    corner.y = ay0;
    add(corner);
    corner.x = ax1;
    corner.y = ay1;
    add(corner);
    return true;
  }

  // A batch that gained or lost triangles (a stroke growing as it is drawn):
  // the triangles found in only one of the two frames go to `add`, when all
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
      for (int c = 0; c < 3; ++c) add(va[ia[3 * i + c]]);
    }
    k = 0;
    for (int j = head; j < nb - tail; ++j) {
      if (k < keptB.size() && keptB[k] == j) {
        ++k;
        continue;
      }
      for (int c = 0; c < 3; ++c) add(vb[ib[3 * j + c]]);
    }
    return true;
  }

  // Where this frame differs from `o` (reference pixels), or nullopt when
  // the difference is not a matter of places (another clear, other batches).
  static std::optional<Rect> Damage(const Recording& a, const Recording& b) {
    if (a.used != b.used) return std::nullopt;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    auto add = [&](const Vertex& v) {
      x0 = std::min(x0, v.x);
      y0 = std::min(y0, v.y);
      x1 = std::max(x1, v.x);
      y1 = std::max(y1, v.y);
    };
    auto addBatch = [&](const DrawList& l, const DrawList::Batch& batch) {
      for (int i = 0; i < batch.indexCount; ++i) add(l.vertices()[l.indices()[batch.firstIndex + i]]);
    };
    for (std::size_t i = 0; i < a.used; ++i) {
      const Part &p = a.parts[i], &q = b.parts[i];
      if (p.clear != q.clear) return std::nullopt;
      if (p.clear) {
        if (std::memcmp(&p.color, &q.color, sizeof(Color)) != 0) return std::nullopt;
        continue;
      }
      const auto &bp = p.list.batches(), &bq = q.list.batches();
      std::size_t head = bp.size(), tail = 0;
      if (bp.size() != bq.size()) PairBatches(p.list, q.list, head, tail, addBatch);
      for (std::size_t n = 0; n < head + tail; ++n) {
        // The pairs at the start, then those at the end.
        const std::size_t kp = n < head ? n : bp.size() - tail + (n - head);
        const std::size_t kq = n < head ? n : bq.size() - tail + (n - head);
        const auto &x = bp[kp], &y = bq[kq];
        const bool sameClip = SameClip(x, y);
        const bool samePicture = p.versions[kp] == q.versions[kq] ||
                                 (x.texture == y.texture && AddTextureChange(p.list, x, q.versions[kq], p.versions[kp], add));
        if (x.texture != y.texture || !sameClip || !samePicture ||
            (x.indexCount != y.indexCount && !AddChangedTriangles(p.list, x, q.list, y, add))) {
          addBatch(p.list, x);
          addBatch(q.list, y);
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
          for (int c = 0; c < 3; ++c) {
            add(vp[tp[c]]);
            add(vq[tq[c]]);
          }
        }
      }
    }
    if (x1 < x0) return Rect(0, 0, 0, 0);  // nothing moved (a picture's version alone)
    return Rect(x0, y0, x1 - x0, y1 - y0);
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
    damage_ = redraw_ ? std::nullopt : Recording::Damage(*now_, *last_);
    constexpr float kFrame = float{Screen::kReferenceWidth} * Screen::kReferenceHeight;
    if (damage_) {
      const float x0 = std::max(0.0f, damage_->x), y0 = std::max(0.0f, damage_->y);
      const float x1 = std::min<float>(Screen::kReferenceWidth, damage_->xMax());
      const float y1 = std::min<float>(Screen::kReferenceHeight, damage_->yMax());
      damage_ = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
      if (damage_->width * damage_->height > 0.5f * kFrame) damage_.reset();
    }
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
