/*
 * Turns pointer callbacks into hover and press state, and into events that scenes bind to.
 * Selectable holds the shared state in inside_ and down_; Button and Toggle build on it, add a
 * click handler and publish through their own UIEvent members. EventTrigger stands apart from
 * Selectable: it keeps no pointer state and passes each callback straight to the event stored for
 * its type, if one was asked for.
 */
#pragma once
// Controls: the Selectable base (interactable flag, colour tint, a gentle
// press scale for small fingers), Button, Toggle and EventTrigger. Controls
// play no sound themselves; scenes bind their events to operations that do.
#include <map>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIEvent.h"

namespace lumo {

// Disabled uses the same 0.78 grey as pressed, so its alpha of 0.5 is what tells the two apart.
struct ColorBlock {
  Color normalColor = Color::white();
  Color highlightedColor = Color(0.96f, 0.96f, 0.96f, 1);
  Color pressedColor = Color(0.78f, 0.78f, 0.78f, 1);
  Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);
  float colorMultiplier = 1;
};

// Handles enter, exit, down and up but not click, so a plain Selectable is no click handler;
// Button and Toggle each add IPointerClickHandler.
class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
 public:
  enum class Transition { None, ColorTint };
  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  Ref<Graphic> targetGraphic;  // default: the graphic on the same object
  float pressScale = 1;  // scale while pressed (buttons: a gentle 0.95)

  // Interactable and not switched off by a canvas group above it.
  bool IsInteractable() const;
  bool isPointerInside() const { return inside_; }
  bool isPointerDown() const { return down_; }

  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;

 protected:
  void ApplyState();
  void ReleaseScale();
  bool inside_ = false, down_ = false;
  bool scaled_ = false;
  Vec3 baseScale_{1, 1, 1};
};

class Button : public Selectable, public IPointerClickHandler {
 public:
  // Assigned in the body because pressScale belongs to the base, whose default of 1 means no
  // change. A Toggle keeps that 1, while a 200-wide button at 0.95 shrinks to 190.
  Button() { pressScale = 0.95f; }
  UIEvent<> onClick;
  void OnPointerClick(PointerEventData& e) override;
  std::string typeName() const override { return "Button"; }
};

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Ref<Graphic> graphic;  // shown while on
  UIEvent<bool> onValueChanged;
  // Reads return on_ and writes go through Set with notify true. Both lambdas capture this, so the
  // property is tied to this object's address.
  Property<bool> isOn{[this] { return on_; }, [this](bool v) { Set(v, true); }};
  void SetIsOnWithoutNotify(bool v) { Set(v, false); }
  void OnPointerClick(PointerEventData& e) override;
  void LateUpdate() override;
  std::string typeName() const override { return "Toggle"; }

 private:
  void Set(bool v, bool notify);
  // Set here and not through Set, so the starting value raises no event.
  bool on_ = true;
};

enum class EventTriggerType {
  PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick,
  InitializePotentialDrag, BeginDrag, Drag, EndDrag, Drop
};

// Scene-bound reactions to pointer events on one object.
class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler {
 public:
  // Creates the event on first request, so the reference can be bound at once. It stays valid when
  // other types are added, because std::map does not move its nodes.
  UIEvent<PointerEventData&>& On(EventTriggerType type) { return triggers_[type]; }
  void OnPointerEnter(PointerEventData& e) override { Fire(EventTriggerType::PointerEnter, e); }
  void OnPointerExit(PointerEventData& e) override { Fire(EventTriggerType::PointerExit, e); }
  void OnPointerDown(PointerEventData& e) override { Fire(EventTriggerType::PointerDown, e); }
  void OnPointerUp(PointerEventData& e) override { Fire(EventTriggerType::PointerUp, e); }
  void OnPointerClick(PointerEventData& e) override { Fire(EventTriggerType::PointerClick, e); }
  void OnInitializePotentialDrag(PointerEventData& e) override { Fire(EventTriggerType::InitializePotentialDrag, e); }
  void OnBeginDrag(PointerEventData& e) override { Fire(EventTriggerType::BeginDrag, e); }
  // The drag interface is implemented whether or not Drag has listeners, so this object can become
  // the pointer's drag target with nothing bound to it.
  void OnDrag(PointerEventData& e) override { Fire(EventTriggerType::Drag, e); }
  void OnEndDrag(PointerEventData& e) override { Fire(EventTriggerType::EndDrag, e); }
  void OnDrop(PointerEventData& e) override { Fire(EventTriggerType::Drop, e); }
  std::string typeName() const override { return "EventTrigger"; }

 private:
  // Uses find and not operator[], so a pointer event with no entry leaves the map as it was.
  void Fire(EventTriggerType t, PointerEventData& e) {
    auto it = triggers_.find(t);
    if (it != triggers_.end()) it->second.Invoke(e);
  }
  std::map<EventTriggerType, UIEvent<PointerEventData&>> triggers_;
};

}  // namespace lumo
