// Transforms: the parent chain, world values, reparenting.
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/WorldInternal.h"

namespace lumo {

// ---------------------------------------------------------------------------
// Transform

const std::string& Transform::name() const { return owner_->name; }

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// A transform counts as a child of itself. SetParent relies on this to refuse both itself and its
// descendants as the new parent.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index];
}

int Transform::GetSiblingIndex() const {
  if (parent_) {
    auto& v = parent_->children_;
    return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
  }
  // Roots have no sibling list, so the index is the number of roots of the same scene that come
  // earlier in the world's object list.
  int i = 0;
  for (auto& go : World::Get().objects()) {
    if (go.get() == owner_) return i;
    if (!go->transform()->parent_ && go->sceneHandle() == owner_->sceneHandle()) ++i;
  }
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;  // root order follows creation
  auto& v = parent_->children_;
  // The index applies to the list without this transform: in A, B, C, moving A to 1 gives B, A, C.
  // Clamping puts too large an index at the end.
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  index = std::clamp(index, 0, static_cast<int>(v.size()));
  v.insert(v.begin() + index, this);
  detail::NoteStructureChanged();
}

void Transform::SetAsLastSibling() {
  // The size still counts this transform, so it is one past the last valid index; the clamp in
  // SetSiblingIndex brings it back.
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// Walks one name per level, taking the first child that matches and is not destroyed. An empty
// path returns this transform, and "a/" finds the same child as "a".
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->owner_->name == part && !c->owner_->destroyed()) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

namespace {
// Counts from 1, so a stamp of 0 can mean "never stamped". One counter serves all transforms, so
// no two changes share a number.
uint64_t NextStamp() {
  static uint64_t next = 0;
  return ++next;
}
}  // namespace

// Returns a number that changes whenever this transform or one of its ancestors has changed, which
// lets the cached matrices be checked cheaply. The local fields can be written directly, so
// changes are found by comparing with the values last seen.
uint64_t Transform::chainStamp() const {
  // Nothing moves while the engine only reads the scene (drawing, pointer
  // hits): once checked in such a pass, the answer holds for the rest of it.
  const uint64_t pass = detail::FrozenPass();
  if (pass != 0 && stampPass_ == pass) return stamp_;
  stampPass_ = pass;
  bool changed = stamp_ == 0;
  // Bitwise, so that a NaN written twice counts as unchanged.
  if (std::memcmp(&seen_.p, &localPosition, sizeof(Vec3)) != 0 ||
      std::memcmp(&seen_.e, &localEulerAngles, sizeof(Vec3)) != 0 ||
      std::memcmp(&seen_.s, &localScale, sizeof(Vec3)) != 0) {
    seen_ = {localPosition, localEulerAngles, localScale};
    changed = true;
  }
  // The parent checks itself first, so a change travels down: a moved grandparent gets a new
  // stamp, the parent notices and takes a new one, and so does this transform.
  const uint64_t ps = parent_ ? parent_->chainStamp() : 0;
  if (ps != seenParentStamp_ || parent_ != seenParent_) {
    seenParentStamp_ = ps;
    seenParent_ = parent_;
    changed = true;
  }
  if (changed) stamp_ = NextStamp();
  return stamp_;
}

Mat4 Transform::localToWorldMatrix() const {
  const uint64_t stamp = chainStamp();
  if (stamp == worldFor_) return world_;
  // Always the full product from this object up, in the same order: a
  // parent's own world matrix times ours would round differently.
  Mat4 m = localMatrix();
  for (const Transform* p = parent_; p; p = p->parent_) {
    const Vec3& e = p->localEulerAngles;
    if (e.x != 0 || e.y != 0 || e.z != 0) {
      m = p->localMatrix() * m;
      continue;
    }
    // An unrotated parent only scales and moves: the full product would add
    // zeros to these same terms, so the values come out the same.
    const Vec3& s = p->localScale;
    const Vec3& t = p->localPosition;
    const float sc[3] = {s.x, s.y, s.z}, tr[3] = {t.x, t.y, t.z};
    for (int row = 0; row < 3; ++row) {
      // Safe to do in place: each row reads only itself and the fourth row, which is never
      // written. With parent scale 2 and position 10, a child at x = 3 ends at 2 * 3 + 10 * 1 =
      // 16.
      for (int c = 0; c < 3; ++c) m.m[c][row] = sc[row] * m.m[c][row] + tr[row] * m.m[c][3];
      m.m[3][row] = sc[row] * m.m[3][row] + tr[row] * m.m[3][3];
    }
  }
  world_ = m;
  worldFor_ = stamp;
  return m;
}

Mat4 Transform::worldToLocalMatrix() const {
  const Mat4 world = localToWorldMatrix();
  // The call above has just brought worldFor_ up to date, so equal stamps mean the inverse belongs
  // to the current world matrix.
  if (inverseFor_ == worldFor_) return inverse_;
  inverse_ = world.InverseAffine();
  inverseFor_ = worldFor_;
  return inverse_;
}

Vec3 Transform::position() const {
  if (!parent_) return localPosition;
  // Only the parent's matrix is needed, since an object's own rotation and scale do not move its
  // origin.
  return parent_->localToWorldMatrix().MultiplyPoint(localPosition);
}

void Transform::SetPosition(Vec3 world) {
  localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

// Adds the angles up axis by axis along the chain instead of composing rotations, and does not
// wrap them: 200 under 200 gives 400. SetEulerAngles subtracts the same sum, so the two agree with
// each other.
Vec3 Transform::eulerAngles() const {
  Vec3 e = localEulerAngles;
  for (const Transform* p = parent_; p; p = p->parent_) e += p->localEulerAngles;
  return e;
}

void Transform::SetEulerAngles(Vec3 world) {
  localEulerAngles = parent_ ? world - parent_->eulerAngles() : world;
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale;
  for (const Transform* p = parent_; p; p = p->parent_) s = Vec3::Scale(s, p->localScale);
  return s;
}

Vec3 Transform::TransformDirection(Vec3 local) const {
  return Mat4::RotateEuler(eulerAngles()).MultiplyVector(local);
}

void Transform::Translate(Vec3 delta, Space space) {
  if (space == Space::World) {
    SetPosition(position() + delta);
  } else {
    // The delta is turned by the summed angles but not scaled, so its length stays in world units.
    SetPosition(position() + TransformDirection(delta));
  }
}

void Transform::Rotate(Vec3 eulerDelta, Space) { localEulerAngles += eulerDelta; }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(this)) {
    Log::Error("Cannot make '" + owner_->name + "' a child of its own descendant.");
    return;
  }
  // All of these read the parent chain, so they must be taken before parent_ changes.
  bool wasActive = owner_->activeInHierarchy();
  Vec3 wp = position();
  Vec3 we = eulerAngles();
  Vec3 ws = lossyScale();
  if (parent_) {
    auto& v = parent_->children_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
  parent_ = newParent;
  detail::NoteStructureChanged();
  if (newParent) {
    newParent->children_.push_back(this);
    // Scene and survivor flag follow the new parent for the whole subtree. Detaching to no parent
    // leaves both as they were.
    std::function<void(GameObject*, int, bool)> setScene = [&](GameObject* g, int h, bool ddol) {
      g->sceneHandle_ = h;
      g->dontDestroyOnLoad_ = ddol;
      for (Transform* c : g->transform_.children_) setScene(c->gameObject(), h, ddol);
    };
    setScene(owner_, newParent->owner_->sceneHandle_, newParent->owner_->dontDestroyOnLoad_);
  }
  if (worldPositionStays) {
    SetPosition(wp);
    SetEulerAngles(we);
    Vec3 ps = newParent ? newParent->lossyScale() : Vec3{1, 1, 1};
    // The local scale is what remains after dividing out the parent's: world 6 under 2 gives 3.
    // Where the parent's scale is practically zero, the world value is used undivided.
    auto div = [](float a, float b) { return std::fabs(b) < 1e-9f ? a : a / b; };
    localScale = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
  }
  bool nowActive = owner_->activeInHierarchy();
  // Sent last, so whatever reacts to it finds the new parent and the final transform. An active
  // object moved under an inactive parent, for instance, is reported as deactivated.
  if (wasActive != nowActive) World::Get().OnActivationChanged(owner_, nowActive);
}

Mat4 Mat4::InverseAffine() const {
  // Invert the 3x3 part, then the translation.
  const float a = m[0][0], b = m[1][0], c = m[2][0];
  const float d = m[0][1], e = m[1][1], f = m[2][1];
  const float g = m[0][2], h = m[1][2], i = m[2][2];
  // Cofactors of the first row, used for the determinant and again as the first column of the
  // inverse.
  const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  float det = a * A + b * B + c * C;
  Mat4 r;
  // A matrix flattened by a zero scale has no inverse; a default Mat4 is returned instead of
  // dividing by almost nothing.
  if (std::fabs(det) < 1e-12f) return r;
  const float inv = 1.0f / det;
  r.m[0][0] = A * inv;
  r.m[1][0] = -(b * i - c * h) * inv;
  r.m[2][0] = (b * f - c * e) * inv;
  r.m[0][1] = B * inv;
  r.m[1][1] = (a * i - c * g) * inv;
  r.m[2][1] = -(a * f - c * d) * inv;
  r.m[0][2] = C * inv;
  r.m[1][2] = -(a * h - b * g) * inv;
  r.m[2][2] = (a * e - b * d) * inv;
  Vec3 t{m[3][0], m[3][1], m[3][2]};
  // The inverse moves by minus the translation taken through the inverted 3x3 part: scale 2 with
  // translation 10 gives scale 0.5 with translation -5.
  Vec3 it = r.MultiplyVector(t);
  r.m[3][0] = -it.x;
  r.m[3][1] = -it.y;
  r.m[3][2] = -it.z;
  return r;
}

}  // namespace lumo
