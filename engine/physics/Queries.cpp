// Physics2D: queries, layers and the world's switches.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"

namespace lumo {
namespace {

// Long enough for any scene, short enough for float rays.
constexpr float kMaxRay = 1e5f;

// The cheap filter every query runs before it takes a fixture. Triggers pass only while
// queriesHitTriggers is on, and the layer is read from the object at query time.
bool Accept(const b2Fixture* f, int mask) {
  const Collider2D* c = PhysicsWorld::ColliderOf(f);
  if (!c) return false;
  if (f->IsSensor() && !Physics2D::queriesHitTriggers) return false;
  return PhysicsWorld::LayerAllowed(c->gameObject()->layer, mask);
}

// Lowest z first, then the earlier made. The single-result overlap queries return the front entry,
// so this order decides which collider they report.
void SortNearestFirst(std::vector<Collider2D*>& v) {
  std::stable_sort(v.begin(), v.end(), [](Collider2D* a, Collider2D* b) {
    const float za = a->transform()->position().z, zb = b->transform()->position().z;
    if (za != zb) return za < zb;
    return a->sequence() < b->sequence();
  });
}

// One collider can own several fixtures, such as the pieces of a concave polygon, but must be
// listed once.
void Unique(std::vector<Collider2D*>& v, Collider2D* c) {
  if (std::find(v.begin(), v.end(), c) == v.end()) v.push_back(c);
}

// Gathers candidates only: Box2D compares bounding boxes here, so callers still need an exact
// shape test. Returning true tells Box2D to go on with the search.
struct Collect : b2QueryCallback {
  std::vector<b2Fixture*> found;
  bool ReportFixture(b2Fixture* f) override {
    found.push_back(f);
    return true;
  }
};

// Runs before a query reads the world. With autoSyncTransforms off, the query sees the bodies as
// they were last synced or stepped.
void Prepare() {
  if (Physics2D::autoSyncTransforms) PhysicsWorld::Get().SyncAll();
}

struct LayerNames {
  // Slots without a name below, 3 and 9 to 31, start as empty strings.
  std::array<std::string, 32> names;
  LayerNames() {
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    names[6] = "Ground";
    names[7] = "Player";
    names[8] = "Enemy";
  }
};
LayerNames& Layers() {
  static LayerNames l;
  return l;
}

}  // namespace

// ---------------------------------------------------------------------------
// Layers

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed slots are empty strings, so without this check an empty name would match the first of
  // them.
  if (name.empty()) return -1;
  auto& n = Layers().names;
  // When two layers share a name, the lowest number wins.
  for (int i = 0; i < 32; ++i)
    if (n[i] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) { return layer >= 0 && layer < 32 ? Layers().names[layer] : ""; }

// Sets one bit per known name; unknown names add nothing. "Water" (4) and "Enemy" (8) give 16 +
// 256 = 272.
int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (auto n : names)
    if (int l = NameToLayer(n); l >= 0) mask |= 1 << l;
  return mask;
}

void LayerMask::SetLayerName(int layer, std::string name) {
  if (layer >= 0 && layer < 32) Layers().names[layer] = std::move(name);
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) { PhysicsWorld::Get().SetIgnore(a, b, ignore); }

bool Physics2D::GetIgnoreLayerCollision(int a, int b) { return !PhysicsWorld::Get().LayersCollide(a, b); }

// ---------------------------------------------------------------------------
// Queries

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, int layerMask) {
  std::vector<Collider2D*> out;
  if (!std::isfinite(point.x) || !std::isfinite(point.y)) return out;
  Prepare();
  Collect q;
  b2AABB box;
  // A tiny box around the point is enough to collect candidates; TestPoint below decides exactly.
  box.lowerBound = b2Vec2(point.x - 1e-4f, point.y - 1e-4f);
  box.upperBound = b2Vec2(point.x + 1e-4f, point.y + 1e-4f);
  PhysicsWorld::Get().world().QueryAABB(&q, box);
  for (b2Fixture* f : q.found)
    if (Accept(f, layerMask) && f->TestPoint(b2Vec2(point.x, point.y))) Unique(out, PhysicsWorld::ColliderOf(f));
  SortNearestFirst(out);
  return out;
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, int layerMask) {
  auto all = OverlapPointAll(point, layerMask);
  return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius, int layerMask) {
  std::vector<Collider2D*> out;
  if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(radius)) return out;
  // A negative radius counts by its size, which also keeps the box's lower bound below its upper
  // one.
  radius = std::fabs(radius);
  Prepare();
  b2CircleShape circle;
  circle.m_p = b2Vec2(center.x, center.y);
  circle.m_radius = radius;
  // The circle is already given in world coordinates, so only the fixture's shape needs its body's
  // transform.
  b2Transform identity;
  identity.SetIdentity();
  Collect q;
  b2AABB box;
  box.lowerBound = b2Vec2(center.x - radius, center.y - radius);
  box.upperBound = b2Vec2(center.x + radius, center.y + radius);
  PhysicsWorld::Get().world().QueryAABB(&q, box);
  for (b2Fixture* f : q.found) {
    if (!Accept(f, layerMask)) continue;
    // A shape may have several children, each tested on its own. One overlap settles the fixture,
    // hence the break.
    for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i)
      if (b2TestOverlap(&circle, 0, f->GetShape(), i, identity, f->GetBody()->GetTransform())) {
        Unique(out, PhysicsWorld::ColliderOf(f));
        break;
      }
  }
  SortNearestFirst(out);
  return out;
}

Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius, int layerMask) {
  auto all = OverlapCircleAll(center, radius, layerMask);
  return all.empty() ? nullptr : all.front();
}

namespace {

// Box2D reports fixtures in no useful order. Returning 1 leaves the ray at full length so that
// farther fixtures are reported too, and Cast sorts the hits afterwards.
struct RayAll : b2RayCastCallback {
  int mask;
  std::vector<RaycastHit2D> hits;
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    if (!Accept(f, mask)) return -1;  // not there: go on
    Collider2D* c = PhysicsWorld::ColliderOf(f);
    // Keeps one hit per collider, the nearest. If two pieces of a polygon are met at fractions 0.6
    // and 0.4, the entry ends at 0.4 with that point and normal.
    for (auto& h : hits)
      if (h.collider == c) {
        if (fraction < h.fraction) {
          h.fraction = fraction;
          h.point = {point.x, point.y};
          h.normal = {normal.x, normal.y};
        }
        return 1;
      }
    RaycastHit2D h;
    h.collider = c;
    h.fraction = fraction;
    h.point = {point.x, point.y};
    h.normal = {normal.x, normal.y};
    hits.push_back(h);
    return 1;
  }
};

// Shared by Raycast and RaycastAll. Colliders that hold the origin come first, then those met
// along the ray by distance; without `all` only the first of them is returned.
std::vector<RaycastHit2D> Cast(Vec2 origin, Vec2 direction, float distance, int mask, bool all) {
  std::vector<RaycastHit2D> out;
  if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || std::isnan(distance)) return out;
  Vec2 dir = direction.normalized();
  if (dir.sqrMagnitude() == 0 || !std::isfinite(dir.x) || !std::isfinite(dir.y)) return out;
  // An infinite distance becomes kMaxRay, which keeps the end point finite, and a negative one
  // becomes 0. NaN was turned away above because clamp would let it through.
  const float length = std::clamp(distance, 0.0f, kMaxRay);
  Prepare();
  // Box2D's ray test reports no hit on a circle or polygon that the ray starts inside, so a point
  // query finds these. Their normal faces back along the ray.
  if (Physics2D::queriesStartInColliders) {
    for (Collider2D* c : Physics2D::OverlapPointAll(origin, mask)) {
      RaycastHit2D h;
      h.collider = c;
      h.point = origin;
      h.normal = -dir;
      out.push_back(h);
      if (!all) break;
    }
    if (!all && !out.empty()) {
      out.front().rigidbody = out.front().collider->attachedRigidbody();
      out.front().transform = out.front().collider->transform();
      return out;
    }
  }
  // Box2D asserts on a ray of no length, so a zero distance can only report colliders around the
  // origin.
  if (length > 0) {
    RayAll cb;
    cb.mask = mask;
    const b2Vec2 p1(origin.x, origin.y);
    const b2Vec2 p2(origin.x + dir.x * length, origin.y + dir.y * length);
    PhysicsWorld::Get().world().RayCast(&cb, p1, p2);
    std::stable_sort(cb.hits.begin(), cb.hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
      if (a.fraction != b.fraction) return a.fraction < b.fraction;
      return a.collider->sequence() < b.collider->sequence();
    });
    for (auto& h : cb.hits) {
      bool dup = false;
      // A collider around the origin can be met again through another of its pieces; its entry
      // from the origin stands.
      for (auto& o : out) dup = dup || o.collider == h.collider;
      if (dup) continue;
      // Fractions run from 0 to 1 along the ray: 0.25 of a length of 8 is a distance of 2.
      h.distance = h.fraction * length;
      out.push_back(h);
      if (!all) break;
    }
  }
  // Body and transform are filled in here for both kinds of hit, since neither loop above sets
  // them.
  for (auto& h : out) {
    h.rigidbody = h.collider->attachedRigidbody();
    h.transform = h.collider->transform();
  }
  if (!all && out.size() > 1) out.resize(1);
  return out;
}

}  // namespace

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
  auto hits = Cast(origin, direction, distance, layerMask, false);
  return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask) {
  return Cast(origin, direction, distance, layerMask, true);
}

void Physics2D::SyncTransforms() { PhysicsWorld::Get().SyncAll(); }

void Physics2D::Simulate(float seconds) { PhysicsWorld::Get().Step(seconds); }

int Physics2D::bodyCount() { return PhysicsWorld::Get().bodyCount(); }

int Physics2D::stepCount() { return PhysicsWorld::Get().steps(); }

}  // namespace lumo
