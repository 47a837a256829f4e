// Game objects and components: creation, activity, finding, named operations, delayed calls.
#include "engine/core/World.h"

#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/WorldInternal.h"

namespace lumo {

using namespace world_internal;

namespace detail {
// Numbers count up from 0 in the order of the calls, so a slot depends on what ran first and is
// not fit to be saved between runs.
int NextTypeSlot() {
  static int next = 0;
  return next++;
}
}  // namespace detail

// ---------------------------------------------------------------------------
// GameObject

GameObject::GameObject(std::string n) : name(std::move(n)) {}
GameObject::~GameObject() {
  // Components first: their destructors may still look at the object.
  components_.clear();
}

// The world owns the new object; the caller gets a borrowed pointer. A child takes its scene and
// its survive-loading flag from the parent.
GameObject* GameObject::Create(std::string name, Transform* parent) {
  World& w = World::Get();
  auto owned = std::make_unique<GameObject>(std::move(name));
  GameObject* go = owned.get();
  // With a parent the handle is copied, so the fallback, which may have to make the "Untitled"
  // scene, runs for root objects only.
  go->sceneHandle_ = parent ? parent->gameObject()->sceneHandle_ : w.currentSceneHandleForNewObjects();
  if (parent) {
    go->dontDestroyOnLoad_ = parent->gameObject()->dontDestroyOnLoad_;
    go->transform_.parent_ = parent;
    // The link is kept on both sides: activeInHierarchy() climbs through parent_, while activation
    // and destruction descend through children_. Change one without the other and those walks
    // disagree.
    parent->children_.push_back(&go->transform_);
    detail::NoteStructureChanged();
  }
  // Only the owning pointer moves into the world's list, not the object, so `go` stays valid until
  // Compact() erases the object.
  w.Register(std::move(owned));
  return go;
}

// Nothing is cached: the walk climbs from this object to the root and stops at the first ancestor
// switched off.
bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (!t->gameObject()->activeSelf_) return false;
  return true;
}

// Compares the state in the hierarchy before and after the change. Under an inactive parent, going
// from false to true gives before = after = false, so no callback runs; the flag is kept, and
// Activate() reaches this object once the parent is switched on.
void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  bool before = activeInHierarchy();
  activeSelf_ = value;
  bool after = activeInHierarchy();
  // An object already marked for destruction gets no callbacks here; DestroyNow() sends its
  // OnDisable().
  if (before != after && !destroyRequested_) World::Get().OnActivationChanged(this, after);
}

void GameObject::AttachComponent(Component* c) { World::Get().OnComponentAdded(c); }

// Works on a copy of the component list, because an operation may add components and so reallocate
// components_. Components added during the call do not get this message.
bool GameObject::SendMessage(std::string_view operation, bool requireReceiver) {
  bool any = false;
  std::vector<Component*> comps;
  for (auto& c : components_) comps.push_back(c.get());
  // Checked again before each call, since an earlier receiver may have destroyed a later one;
  // Destroy() only marks it.
  for (Component* c : comps)
    if (c->alive() && !c->destroyRequested_ && c->HasOperation(operation)) {
      c->CallOperation(operation);
      any = true;
    }
  if (!any && requireReceiver)
    Log::Warning("SendMessage " + std::string(operation) + " has no receiver on '" + name + "'.");
  return any;
}

// A name with a slash is a path from a root object; without one, the first active object of that
// name in registration order is returned.
GameObject* GameObject::Find(std::string_view nameOrPath) {
  World& w = World::Get();
  if (nameOrPath.find('/') != std::string_view::npos) {
    std::string_view path = nameOrPath;
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    // "/UI/Panel/Title" gives first = "UI" and rest = "Panel/Title". "/UI" leaves rest empty,
    // which means the root itself.
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (GameObject* root : w.RootObjects()) {
      // Roots may share a name, so a root whose subtree has no active match does not end the
      // search.
      if (root->name != first) continue;
      Transform* t = rest.empty() ? root->transform() : root->transform()->Find(rest);
      if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
    return nullptr;
  }
  for (auto& go : w.objects())
    if (go->alive() && !go->destroyRequested_ && go->name == nameOrPath && go->activeInHierarchy()) return go.get();
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view t) {
  for (auto& go : World::Get().objects())
    if (go->alive() && !go->destroyRequested_ && go->tag == t && go->activeInHierarchy()) return go.get();
  return nullptr;
}

// Same filter as FindWithTag(), but collects all matches in registration order; the result is
// empty when nothing matches.
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
  std::vector<GameObject*> out;
  for (auto& go : World::Get().objects())
    if (go->alive() && !go->destroyRequested_ && go->tag == t && go->activeInHierarchy()) out.push_back(go.get());
  return out;
}

// ---------------------------------------------------------------------------
// Component

Component::~Component() = default;

// typeid on the dereferenced object yields the most derived class, so messages name the concrete
// component.
std::string Component::typeName() const { return Demangle(typeid(*this).name()); }

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  detail::NoteStructureChanged();
  // A component not yet attached to an object only stores the flag; AwakeAndEnable() reads it
  // later.
  if (go_) World::Get().OnComponentEnabledChanged(this, value);
}

// Exposing a name a second time replaces the earlier function.
void Component::Expose(std::string operation, std::function<void()> fn) { operations_[std::move(operation)] = std::move(fn); }

bool Component::HasOperation(std::string_view operation) const { return operations_.find(operation) != operations_.end(); }

bool Component::CallOperation(std::string_view operation) {
  auto it = operations_.find(operation);
  if (it == operations_.end()) return false;
  auto fn = it->second;  // the call may replace the entry
  fn();
  return true;
}

// The name is checked now and looked up again when the call falls due, so a function exposed under
// the same name in the meantime is the one that runs.
void Component::Invoke(const std::string& operation, float delaySeconds) {
  if (!HasOperation(operation)) {
    Log::Error("Trying to Invoke method: " + typeName() + "." + operation + " couldn't be called.");
    return;
  }
  Component* self = this;
  // The raw pointer may outlive the component: RunInvokes() tests the owner's life flag before it
  // runs the function.
  World::Get().Schedule(this, operation, delaySeconds, 0, [self, operation] { self->CallOperation(operation); });
}

// Here the name is only a label for CancelInvoke() and IsInvoking(); it need not be exposed.
void Component::Invoke(const std::string& operation, float delaySeconds, std::function<void()> fn) {
  World::Get().Schedule(this, operation, delaySeconds, 0, std::move(fn));
}

void Component::InvokeRepeating(const std::string& operation, float delaySeconds, float repeatRate) {
  if (!HasOperation(operation)) {
    Log::Error("Trying to Invoke method: " + typeName() + "." + operation + " couldn't be called.");
    return;
  }
  Component* self = this;
  // RunInvokes() takes a repeat of 0 as a single call, so a rate of 0 or less is raised to 0.0001
  // s to keep it repeating.
  World::Get().Schedule(this, operation, delaySeconds, std::max(repeatRate, 1e-4f),
                        [self, operation] { self->CallOperation(operation); });
}

void Component::InvokeRepeating(const std::string& operation, float delaySeconds, float repeatRate, std::function<void()> fn) {
  World::Get().Schedule(this, operation, delaySeconds, std::max(repeatRate, 1e-4f), std::move(fn));
}

void Component::CancelInvoke(const std::string& operation) { World::Get().CancelInvokes(this, &operation); }
// A null name matches all delayed calls of this component.
void Component::CancelInvoke() { World::Get().CancelInvokes(this, nullptr); }
bool Component::IsInvoking(const std::string& operation) const { return World::Get().IsInvoking(this, &operation); }
bool Component::IsInvoking() const { return World::Get().IsInvoking(this, nullptr); }

Coroutine Component::StartCoroutine(Task task) { return Coroutine(World::Get().StartRoutine(this, std::move(task))); }
void Component::StopCoroutine(const Coroutine& routine) {
  if (routine) World::Get().StopRoutine(routine.id());
}
void Component::StopAllCoroutines() { World::Get().StopRoutinesOf(this); }
int Component::runningCoroutines() const { return World::Get().RoutinesOf(this); }

// Without a delay the object is only marked here; its callbacks and removal come in
// World::ProcessDestroys().
void Destroy(GameObject* object, float delaySeconds) { World::Get().RequestDestroy(object, delaySeconds); }
void Destroy(Component* component) { World::Get().RequestDestroy(component); }
void DontDestroyOnLoad(GameObject* object) {
  if (object) World::Get().MarkDontDestroyOnLoad(object);
}

}  // namespace lumo
