#pragma once
// Pointer events for interface objects and world objects.
//
// Each frame (before Update) the event system reads Input: touches when there
// are any, else the mouse. For each pointer it finds the object under it
// (interface graphics first, then world objects through the picker) and sends,
// in this order as they happen: enter / exit (to every object entered or left
// along the parent chain), down, up, click (when released over the object that
// took the press), begin drag (once the pointer moved past the drag
// threshold), drag, end drag. Down, up, click and the drag events bubble: they
// go to the first object up the parent chain with a component that handles
// them. A drag that starts on an object other than the one pressed cancels
// that press's click (a button inside a scroll view).
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"

namespace lumo {

class Camera;
class Canvas;

struct RaycastResult {
  Ref<GameObject> gameObject;
  Vec2 screenPosition;
  Vec3 worldPosition;
  bool isUI = false;
  int sortingLayer = 0, sortingOrder = 0;
  bool isValid() const { return gameObject.get() != nullptr; }
};

enum class InputButton { Left = 0, Right = 1, Middle = 2 };

class PointerEventData {
 public:
  int pointerId = -1;  // -1: the mouse; else the finger id
  InputButton button = InputButton::Left;
  Vec2 position;        // reference pixels
  Vec2 delta;           // since the last frame
  Vec2 pressPosition;
  Vec3 worldPosition;   // of the current hit (world units for world objects)
  Ref<GameObject> pointerEnter;
  Ref<GameObject> pointerPress;     // the object that took the press
  Ref<GameObject> rawPointerPress;  // the object hit by the press
  Ref<GameObject> pointerDrag;
  Ref<GameObject> lastPress;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  std::vector<Ref<GameObject>> hovered;
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  float clickTime = 0;
  Camera* enterEventCamera = nullptr;
  Camera* pressEventCamera = nullptr;
  bool used = false;
  void Use() { used = true; }
  bool IsPointerMoving() const { return delta.sqrMagnitude() > 0; }
};

class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IDropHandler {
 public:
  virtual ~IDropHandler() = default;
  virtual void OnDrop(PointerEventData& e) = 0;
};

// Marks a world object without a collider as a pointer target; it is hit
// inside its renderer's bounds (or `size` around its position when set).
class PointerTarget : public Component {
 public:
  Vec2 size{0, 0};
  std::optional<Rect> WorldBounds() const;
  std::string typeName() const override { return "PointerTarget"; }
};

class EventSystem {
 public:
  static EventSystem& Get();
  // Hooks the event system into the frame (idempotent). Backends call it.
  static void Install();

  // World objects under a world point, topmost first (the physics module sets
  // this to a 2D collider query). Without one, PointerTarget objects are used.
  using WorldPicker = std::function<std::vector<GameObject*>(Vec2 worldPoint)>;
  static void SetWorldPicker(WorldPicker picker);
  static bool hasWorldPicker();

  // One pass over the pointers; the frame hook calls it.
  void Process();
  // Everything under a screen point, topmost first.
  std::vector<RaycastResult> RaycastAll(Vec2 screenPoint);
  // Interface objects only, topmost first.
  std::vector<RaycastResult> RaycastUI(Vec2 screenPoint);

  bool IsPointerOverGameObject(int pointerId = -1) const;
  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  void SetSelectedGameObject(GameObject* go) { selected_ = go; }
  const PointerEventData* pointer(int pointerId) const;

  int pixelDragThreshold = 10;  // reference pixels
  bool sendNavigationEvents = true;
  void Reset();  // forgets every pointer (tests)

 private:
  EventSystem() = default;
  void ProcessPointer(PointerEventData& d, bool pressed, bool released, bool isTouch);
  // RaycastAll(point).front() (or an invalid result), without gathering what lies below it.
  RaycastResult RaycastTopmost(Vec2 screenPoint);
  // RaycastAll, leaving out screen-overlay canvases when asked (known to have no hit).
  std::vector<RaycastResult> RaycastAllBut(Vec2 screenPoint, bool skipOverlays);
  std::vector<Canvas::Entry> scratch_;
  void HandleEnterExit(PointerEventData& d, GameObject* newEnter);
  std::map<int, PointerEventData> pointers_;
  Ref<GameObject> selected_;
  bool touchMode_ = false;
  Vec2 lastTouchPosition_;
};

// Sending events by hand (tests, the driver, components that forward them).
namespace events {
template <class H>
bool Execute(GameObject* go, PointerEventData& e, void (H::*fn)(PointerEventData&));
// First object from `go` up the parent chain with an enabled H handler.
template <class H>
GameObject* GetEventHandler(GameObject* go);
template <class H>
GameObject* ExecuteHierarchy(GameObject* go, PointerEventData& e, void (H::*fn)(PointerEventData&));
}  // namespace events

// --- templates ---
namespace events {
template <class H>
bool Execute(GameObject* go, PointerEventData& e, void (H::*fn)(PointerEventData&)) {
  if (!go || !go->alive() || go->destroyed()) return false;
  std::vector<Ref<Component>> targets;
  for (const auto& c : go->components())
    if (c->isActiveAndEnabled() && ComponentCast<H>(c.get())) targets.emplace_back(c.get());
  for (auto& t : targets)
    if (Component* c = t.get(); c && c->isActiveAndEnabled()) (ComponentCast<H>(c)->*fn)(e);
  return !targets.empty();
}
template <class H>
GameObject* GetEventHandler(GameObject* go) {
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
    for (const auto& c : t->gameObject()->components())
      if (c->isActiveAndEnabled() && ComponentCast<H>(c.get())) return t->gameObject();
  }
  return nullptr;
}
template <class H>
GameObject* ExecuteHierarchy(GameObject* go, PointerEventData& e, void (H::*fn)(PointerEventData&)) {
  GameObject* h = GetEventHandler<H>(go);
  if (h) Execute<H>(h, e, fn);
  return h;
}
}  // namespace events

}  // namespace lumo
