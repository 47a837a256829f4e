#pragma once
// Template members of Object.h.

namespace lumo {

namespace detail {
const std::vector<Component*>& AllComponents();
// Counts the times components left the world (destroyed and swept, or a reset).
uint64_t ComponentRemovals();
void NoteComponentsRemoved();
// Changes whenever the answer to "which enabled component of which type sits
// on which object, under which parent" may have changed: components added,
// destroyed or enabled, objects created under a parent, reparented or
// reordered. Lookups that climb the parents (the canvas of a graphic, the
// parent's rectangle) keep their answer while it stays the same.
extern uint64_t structureVersion;
inline uint64_t StructureVersion() { return structureVersion; }
inline void NoteStructureChanged() { ++structureVersion; }

// While the engine only reads the scene (drawing it, hit-testing pointers),
// values that climb the parents (interface rectangles) can be kept for the
// rest of that pass. Non-zero inside such a pass, and new for each pass.
extern uint64_t frozenPass;
inline uint64_t FrozenPass() { return frozenPass; }
class ReadOnlyPass {
 public:
  ReadOnlyPass() : outer_(frozenPass) { frozenPass = ++passes_; }
  ~ReadOnlyPass() { frozenPass = outer_; }
  ReadOnlyPass(const ReadOnlyPass&) = delete;
  ReadOnlyPass& operator=(const ReadOnlyPass&) = delete;

 private:
  static inline uint64_t passes_ = 0;
  uint64_t outer_;
};

// The world's components that are a T, in creation order, dead or inactive
// ones included (callers filter). Kept per T: new components are looked at
// once, and the list is made again only after components left the world.
template <class T>
const std::vector<Component*>& ComponentsThatAre() {
  static std::vector<Component*> list;
  static std::size_t scanned = 0;
  static uint64_t removals = ~uint64_t{0};
  const std::vector<Component*>& all = AllComponents();
  if (removals != ComponentRemovals() || scanned > all.size()) {
    list.clear();
    scanned = 0;
    removals = ComponentRemovals();
  }
  for (; scanned < all.size(); ++scanned)
    if (ComponentCast<T>(all[scanned])) list.push_back(all[scanned]);
  return list;
}
// False only when no object of the world holds a T: a quick answer before
// GetComponent<T>() for kinds few objects have (canvases, layout groups,
// masks). Kept per T while the object structure stays the same.
template <class T>
bool MayHave(const GameObject* go) {
  static std::vector<const GameObject*> owners;
  static uint64_t seen = 0;
  if (seen != StructureVersion()) {
    owners.clear();
    for (Component* c : ComponentsThatAre<T>())
      if (c->alive()) owners.push_back(c->gameObject());
    std::sort(owners.begin(), owners.end());
    seen = StructureVersion();
  }
  return !owners.empty() && std::binary_search(owners.begin(), owners.end(), go);
}
}  // namespace detail

namespace detail {
// True unless &T::F names Component's own F. A name that cannot be taken
// (declared private or protected below Component, or ambiguous) counts as
// overridden, so it is called as before.
#define LUMO_OVERRIDES(F)                                                                               \
  template <class T, class = void>                                                                     \
  struct Overrides##F : std::true_type {};                                                             \
  template <class T>                                                                                   \
  struct Overrides##F<T, std::void_t<decltype(&T::F)>>                                                 \
      : std::bool_constant<!std::is_same_v<decltype(&T::F), void (Component::*)()>> {};
LUMO_OVERRIDES(FixedUpdate)
LUMO_OVERRIDES(Update)
LUMO_OVERRIDES(LateUpdate)
#undef LUMO_OVERRIDES

template <class T>
ComponentClass& ClassOf() {
  static ComponentClass c = [] {
    ComponentClass k;
    k.fixedUpdate = OverridesFixedUpdate<T>::value;
    k.update = OverridesUpdate<T>::value;
    k.lateUpdate = OverridesLateUpdate<T>::value;
    return k;
  }();
  return c;
}
}  // namespace detail

namespace detail {
// The first answer for a (class, T): dynamic_cast, then kept.
template <class T>
[[gnu::noinline]] T* FirstCast(Component* c, ComponentClass* k, std::size_t slot) {
  if (slot >= k->offsets.size()) k->offsets.resize(slot + 1, ComponentClass::kUnknown);
  T* t = dynamic_cast<T*>(c);
  k->offsets[slot] = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : ComponentClass::kNotA;
  return t;
}
}  // namespace detail

template <class T>
inline T* ComponentCast(Component* c) {
  if (!c) return nullptr;
  if constexpr (std::is_same_v<T, Component>) {
    return c;
  } else {
    detail::ComponentClass* k = c->class_;
    if (!k) return dynamic_cast<T*>(c);
    const std::size_t slot = static_cast<std::size_t>(detail::TypeSlot<T>());
    if (slot < k->offsets.size()) {
      const std::ptrdiff_t off = k->offsets[slot];
      if (off == detail::ComponentClass::kNotA) return nullptr;
      if (off != detail::ComponentClass::kUnknown) return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + off);
    }
    return detail::FirstCast<T>(c, k, slot);
  }
}

template <class T, class... A>
T* GameObject::AddComponent(A&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
  auto owned = std::make_unique<T>(std::forward<A>(args)...);
  T* raw = owned.get();
  raw->go_ = this;
  // make_unique<T> made exactly a T: its class table is T's.
  static_cast<Component*>(raw)->class_ = &detail::ClassOf<T>();
  components_.push_back(std::move(owned));
  AttachComponent(raw);
  return raw;
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_) {
    if (c->destroyRequested_) continue;
    if (auto* t = ComponentCast<T>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_) {
    if (c->destroyRequested_) continue;
    if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_.children()) {
    if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy()) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (Transform* child : transform_.children()) {
    for (T* t : child->gameObject()->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent()) {
    if (T* c = t->gameObject()->GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  for (Component* c : detail::ComponentsThatAre<T>()) {
    if (!c->alive()) continue;
    GameObject* go = c->gameObject();
    if (go->destroyed()) continue;
    if (!includeInactive && !go->activeInHierarchy()) continue;
    if (auto* t = ComponentCast<T>(c)) out.push_back(t);
  }
  return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
  for (Component* c : detail::ComponentsThatAre<T>()) {
    if (!c->alive()) continue;
    GameObject* go = c->gameObject();
    if (go->destroyed()) continue;
    if (!includeInactive && !go->activeInHierarchy()) continue;
    if (auto* t = ComponentCast<T>(c)) return t;
  }
  return nullptr;
}

}  // namespace lumo
