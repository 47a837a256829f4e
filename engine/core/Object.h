#pragma once
// Scene objects and components.
//
// A GameObject has a name, a tag, a layer, its own active flag, a place in a
// parent's child list and a Transform. Behaviour lives in Components attached to
// objects. The World owns every object; code holds plain pointers for the
// current frame and Ref<T> for anything kept across frames, because a Ref turns
// null once its target has been destroyed.
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace lumo {

class GameObject;
class Component;
class Transform;
class Collider2D;
struct Collision2D;
class World;
struct TemplateData;

namespace detail {
// What one concrete component class casts to. GetComponent<T> and friends
// ask "is this component a T?" for every component of an object, every
// frame; dynamic_cast answers by walking the class graph and comparing type
// names, so each answer is worked out once per (class, T) with dynamic_cast
// and kept as the pointer offset (the offset of a base inside a given
// complete class never changes, virtual bases included).
struct ComponentClass {
  static constexpr std::ptrdiff_t kUnknown = PTRDIFF_MAX, kNotA = PTRDIFF_MIN;
  std::vector<std::ptrdiff_t> offsets;  // by TypeSlot<T>(); kUnknown until asked
  // Whether the class has its own FixedUpdate / Update / LateUpdate: the frame
  // calls those only on the components that do.
  bool fixedUpdate = true, update = true, lateUpdate = true;
};
int NextTypeSlot();
// A small dense number per requested type, given on first use.
template <class T>
int TypeSlot() {
  static const int slot = NextTypeSlot();
  return slot;
}
template <class T>
ComponentClass& ClassOf();
template <class T>
T* FirstCast(Component* c, ComponentClass* k, std::size_t slot);
}  // namespace detail

// Base of everything that can be destroyed; carries the liveness flag Refs read.
class Object {
 public:
  Object() : life_(std::make_shared<bool>(true)) {}
  virtual ~Object() { *life_ = false; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  bool alive() const { return *life_; }
  const std::shared_ptr<bool>& life() const { return life_; }

 protected:
  void MarkDead() { *life_ = false; }

 private:
  std::shared_ptr<bool> life_;
};

// A pointer that reads null once its target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT
  Ref(T* p) : p_(p), life_(p ? p->life() : nullptr) {}  // NOLINT
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}  // NOLINT
  T* get() const { return (life_ && *life_) ? p_ : nullptr; }
  T* operator->() const {
    T* g = get();
    assert(g && "dereferencing a destroyed or empty Ref");
    return g;
  }
  T& operator*() const { return *operator->(); }
  operator T*() const { return get(); }  // NOLINT
  explicit operator bool() const { return get() != nullptr; }
  void reset() {
    p_ = nullptr;
    life_.reset();
  }

 private:
  T* p_ = nullptr;
  std::shared_ptr<bool> life_;
};

enum class Space { Self, World };

// Position, rotation (Euler degrees, applied z then x then y) and scale
// relative to the parent; world values are derived on demand.
class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Vec3 localPosition{0, 0, 0};
  Vec3 localEulerAngles{0, 0, 0};
  Vec3 localScale{1, 1, 1};

  GameObject* gameObject() const { return owner_; }
  const std::string& name() const;

  Transform* parent() const { return parent_; }
  // Reparents; with worldPositionStays the world position, z rotation and scale are kept.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  Transform* root();
  bool IsChildOf(const Transform* other) const;

  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // Child by name, or a path of names joined by "/" below this transform.
  Transform* Find(std::string_view path) const;

  Mat4 localMatrix() const { return Mat4::TRS(localPosition, localEulerAngles, localScale); }
  // Kept between calls while nothing in the parent chain moved (see chainStamp).
  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;

  Vec3 position() const;
  void SetPosition(Vec3 world);
  // World Euler angles as the sum along the parent chain (exact for rotations about z).
  Vec3 eulerAngles() const;
  void SetEulerAngles(Vec3 world);
  float rotationZ() const { return eulerAngles().z; }
  Vec3 lossyScale() const;

  Vec3 TransformPoint(Vec3 local) const { return localToWorldMatrix().MultiplyPoint(local); }
  Vec3 InverseTransformPoint(Vec3 world) const { return worldToLocalMatrix().MultiplyPoint(world); }
  Vec3 TransformDirection(Vec3 local) const;
  Vec3 right() const { return TransformDirection({1, 0, 0}); }
  Vec3 up() const { return TransformDirection({0, 1, 0}); }
  Vec3 forward() const { return TransformDirection({0, 0, 1}); }

  void Translate(Vec3 delta, Space space = Space::Self);
  void Rotate(Vec3 eulerDelta, Space space = Space::Self);

  // A number that changes whenever this transform's place in the world may
  // have changed: its own local values (written through any path, the public
  // fields included), its parent, or anything up the parent chain. Costs a
  // comparison per level; the world matrix and the renderer's change
  // detection key on it.
  uint64_t chainStamp() const;

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  // What chainStamp() saw last time.
  struct Local {
    Vec3 p, e, s;
  };
  mutable Local seen_{{0, 0, 0}, {0, 0, 0}, {1, 1, 1}};
  mutable const Transform* seenParent_ = nullptr;
  mutable uint64_t seenParentStamp_ = 0;
  mutable uint64_t stamp_ = 0;
  mutable uint64_t stampPass_ = 0;  // the read-only pass stamp_ was last checked in
  mutable uint64_t worldFor_ = 0, inverseFor_ = 0;
  mutable Mat4 world_, inverse_;
};

class GameObject final : public Object {
 public:
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  // Creates an object in the scene being built or, outside a build, the active scene.
  static GameObject* Create(std::string name, Transform* parent = nullptr);

  Transform* transform() { return &transform_; }
  const Transform* transform() const { return &transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool value);
  bool destroyed() const { return destroyRequested_; }
  int sceneHandle() const { return sceneHandle_; }
  bool CompareTag(std::string_view t) const { return tag == t; }

  template <class T, class... A>
  T* AddComponent(A&&... args);

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls the named operation exposed by each component of this object.
  // Returns false, and logs a warning if asked, when no component has it.
  bool SendMessage(std::string_view operation, bool requireReceiver = false);

  // Active object by name, or a path of names "A/B/C" from a root object.
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  const std::shared_ptr<const TemplateData>& origin() const { return origin_; }

  explicit GameObject(std::string n);
  ~GameObject() override;

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  friend struct TemplateData;
  friend class Template;
  void AttachComponent(Component* c);

  Transform transform_{this};
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool destroyRequested_ = false;
  bool dontDestroyOnLoad_ = false;
  int sceneHandle_ = 0;
  std::shared_ptr<const TemplateData> origin_;
};

// Behaviour attached to an object. Override the lifecycle calls you need; the
// engine calls them in this order: Awake (when the object is first active),
// OnEnable, Start (just before the component's first frame), FixedUpdate (each
// 0.02 s of game time), Update (each frame), LateUpdate, OnDisable, OnDestroy.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject* gameObject() const { return go_; }
  Transform* transform() const { return go_->transform(); }
  const std::string& name() const { return go_->name; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const { return enabledState_; }

  template <class T>
  T* GetComponent() const { return go_->GetComponent<T>(); }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const { return go_->GetComponentInChildren<T>(includeInactive); }
  template <class T>
  T* GetComponentInParent() const { return go_->GetComponentInParent<T>(); }

  // --- lifecycle ---
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool hasFocus) {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationQuit() {}
  // 2D physics, delivered after the step that produced them.
  virtual void OnTriggerEnter2D(Collider2D* other) {}
  virtual void OnTriggerStay2D(Collider2D* other) {}
  virtual void OnTriggerExit2D(Collider2D* other) {}
  virtual void OnCollisionEnter2D(const Collision2D& collision) {}
  virtual void OnCollisionStay2D(const Collision2D& collision) {}
  virtual void OnCollisionExit2D(const Collision2D& collision) {}

  // Type name for logs and dumps.
  virtual std::string typeName() const;

  // --- named operations (bound to buttons, animation events, delayed calls) ---
  void Expose(std::string operation, std::function<void()> fn);
  bool HasOperation(std::string_view operation) const;
  bool CallOperation(std::string_view operation);

  // --- named delayed calls, in scaled time; they die with the component ---
  void Invoke(const std::string& operation, float delaySeconds);
  void Invoke(const std::string& operation, float delaySeconds, std::function<void()> fn);
  void InvokeRepeating(const std::string& operation, float delaySeconds, float repeatRate);
  void InvokeRepeating(const std::string& operation, float delaySeconds, float repeatRate, std::function<void()> fn);
  void CancelInvoke(const std::string& operation);
  void CancelInvoke();
  bool IsInvoking(const std::string& operation) const;
  bool IsInvoking() const;

  // --- asynchronous routines ---
  Coroutine StartCoroutine(Task task);
  void StopCoroutine(const Coroutine& routine);
  void StopAllCoroutines();
  int runningCoroutines() const;

 private:
  friend class GameObject;
  friend class World;
  GameObject* go_ = nullptr;
  bool enabled_ = true;
  bool enabledState_ = false;  // OnEnable called and OnDisable not yet
  bool awoken_ = false;
  bool started_ = false;
  bool pendingStart_ = false;
  bool destroyRequested_ = false;
  std::map<std::string, std::function<void()>, std::less<>> operations_;
  template <class T>
  friend T* ComponentCast(Component* c);
  template <class T>
  friend T* detail::FirstCast(Component* c, detail::ComponentClass* k, std::size_t slot);
  detail::ComponentClass* class_ = nullptr;  // set by AddComponent
};

// dynamic_cast<T*>(c) for components, answered from a per-class table after
// the first time (see detail::ComponentClass). Null for null.
template <class T>
T* ComponentCast(Component* c);
template <class T>
const T* ComponentCast(const Component* c) {
  return ComponentCast<T>(const_cast<Component*>(c));
}

// Destruction takes effect at the end of the frame.
void Destroy(GameObject* object, float delaySeconds = 0);
void Destroy(Component* component);
// The object's root survives scene loads.
void DontDestroyOnLoad(GameObject* object);

// Every component of type T on active objects of all loaded scenes, in creation order.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);
template <class T>
T* FindObjectOfType(bool includeInactive = false);

}  // namespace lumo

#include "engine/core/Object.inl"
