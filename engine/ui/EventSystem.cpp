/*
 * Turns mouse and touch input into pointer events on interface graphics and world objects. Process
 * runs before update: it refreshes layout so that hits use current rectangles, then passes each
 * finger, or else the mouse, to ProcessPointer. That finds the topmost object, updates hover, and
 * handles press, drag and release in this order. What must last between frames is kept in
 * pointers_, one record per pointer id, with -1 for the mouse. World objects come from an
 * installed picker, or from PointerTarget bounds when there is none.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"

namespace lumo {
namespace {

// Built on first use, so a picker can be set during static initialisation. It starts empty, which
// selects the PointerTarget search.
EventSystem::WorldPicker& Picker() {
  static EventSystem::WorldPicker p;
  return p;
}

// May return null; the callers here then use layer and order 0, or report no bounds.
Renderer* RendererOf(GameObject* go) {
  if (auto* r = go->GetComponent<Renderer>()) return r;
  return go->GetComponentInChildren<Renderer>();
}

}  // namespace

// An explicit size wins if both sides are positive, centred on the object: position (3, 2) and
// size (2, 1) give x 2..4 and y 1.5..2.5. With neither a size nor a renderer the target cannot be
// hit.
std::optional<Rect> PointerTarget::WorldBounds() const {
  Vec3 p = transform()->position();
  if (size.x > 0 && size.y > 0) return Rect(p.x - size.x / 2, p.y - size.y / 2, size.x, size.y);
  if (Renderer* r = RendererOf(gameObject())) return r->bounds();
  return std::nullopt;
}

EventSystem& EventSystem::Get() {
  static EventSystem es;
  return es;
}

// Further calls do nothing, so Process is hooked once and events are not sent twice in a frame.
void EventSystem::Install() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  ui::InstallRenderStep();
  World::Get().AddHook(FramePhase::BeforeUpdate, 0, "pointer events", [] { EventSystem::Get().Process(); });
}

void EventSystem::SetWorldPicker(WorldPicker picker) { Picker() = std::move(picker); }
bool EventSystem::hasWorldPicker() { return static_cast<bool>(Picker()); }

// Forgets pointers and selection without sending exit, up or end-drag events. The picker and the
// installed hook stay.
void EventSystem::Reset() {
  pointers_.clear();
  selected_.reset();
  touchMode_ = false;
}

// Null for an id with no record, which includes a finger that has lifted, since Process erases it
// after its release.
const PointerEventData* EventSystem::pointer(int id) const {
  auto it = pointers_.find(id);
  return it == pointers_.end() ? nullptr : &it->second;
}

bool EventSystem::IsPointerOverGameObject(int id) const {
  if (const PointerEventData* d = pointer(id)) return d->pointerEnter.get() != nullptr;
  // A finger asked about as the mouse: any touch over something counts.
  if (id == -1)
    for (const auto& [k, d] : pointers_)
      if (d.pointerEnter.get()) return true;
  return false;
}

namespace {

// The graphics of `canvas` under `point`, topmost first; stops after the
// first when `first` is set.
void HitsOn(Canvas* canvas, std::vector<Canvas::Entry>& entries, Vec2 point, bool first, std::vector<RaycastResult>& out) {
  canvas->Collect(entries, true);
  // The list is in drawing order, so walking it backwards meets the topmost graphic first.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    Graphic* g = it->graphic;
    // A graphic that fails any of these tests is passed through, and the search goes on with what
    // lies beneath it.
    if (!g->raycastTarget || !it->blocksRaycasts) continue;
    if (it->clip && !it->clip->Contains(point)) continue;
    if (!g->Raycast(point)) continue;
    RaycastResult r;
    r.gameObject = g->gameObject();
    r.screenPosition = point;
    r.worldPosition = canvas->ScreenToWorld(point, g->transform()->position().z);
    r.isUI = true;
    Canvas* root = canvas->rootCanvas();
    // The layer is the root's but the order is this canvas's own, so a nested canvas that
    // overrides sorting moves within its root's layer.
    r.sortingLayer = root->sortingLayerValue();
    r.sortingOrder = canvas->sortingOrder;
    out.push_back(r);
    if (first) return;
  }
}

}  // namespace

// Grouped canvas by canvas, topmost first, with no world objects mixed in.
std::vector<RaycastResult> EventSystem::RaycastUI(Vec2 point) {
  detail::ReadOnlyPass reading;
  std::vector<RaycastResult> out;
  std::vector<Canvas::Entry> entries;
  for (Canvas* canvas : Canvas::DrawingCanvasesTopFirst()) HitsOn(canvas, entries, point, false, out);
  return out;
}

RaycastResult EventSystem::RaycastTopmost(Vec2 point) {
  detail::ReadOnlyPass reading;
  // Screen-overlay canvases come first and cover everything else, so the
  // first hit on one of them is the topmost; only without one does the order
  // of camera canvases and world objects matter.
  std::vector<RaycastResult> hit;
  for (Canvas* canvas : Canvas::DrawingCanvasesTopFirst()) {
    // The canvas list has overlays at its front, so the first one that is not an overlay ends this
    // search.
    if (!canvas->isOverlay()) break;
    HitsOn(canvas, scratch_, point, true, hit);
    if (!hit.empty()) return hit.front();
  }
  // The overlays have just been tested without a hit, so they are left out. An invalid default
  // result means nothing was under the point.
  std::vector<RaycastResult> all = RaycastAllBut(point, true);
  return all.empty() ? RaycastResult{} : all.front();
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 point) { return RaycastAllBut(point, false); }

std::vector<RaycastResult> EventSystem::RaycastAllBut(Vec2 point, bool skipOverlays) {
  detail::ReadOnlyPass reading;
  std::vector<RaycastResult> ui;
  for (Canvas* canvas : Canvas::DrawingCanvasesTopFirst())
    if (!skipOverlays || !canvas->isOverlay()) HitsOn(canvas, scratch_, point, false, ui);
  std::vector<RaycastResult> overlay, sorted;
  // Splits hits by whether their root canvas is an overlay. Overlay hits keep the order they were
  // found in, while the rest are sorted together with world objects.
  for (auto& r : ui) {
    GameObject* go = r.gameObject.get();
    Canvas* c = go ? go->GetComponentInParent<Canvas>() : nullptr;
    ((c && c->rootCanvas()->isOverlay()) ? overlay : sorted).push_back(r);
  }
  if (Camera* cam = Camera::main()) {
    Vec3 wp = cam->ScreenToWorldPoint(Vec3(point.x, point.y, 0));
    std::vector<GameObject*> objs;
    // A picker replaces the PointerTarget search completely. Its order still counts between
    // objects of equal layer and order, because the final sort is stable.
    if (Picker()) {
      objs = Picker()(wp.xy());
    } else {
      struct Cand {
        GameObject* go;
        int layer, order;
      };
      std::vector<Cand> cands;
      for (PointerTarget* t : FindObjectsOfType<PointerTarget>()) {
        if (!t->isActiveAndEnabled()) continue;
        auto b = t->WorldBounds();
        if (!b || !b->Contains(wp.xy())) continue;
        Renderer* r = RendererOf(t->gameObject());
        // A target without a renderer sorts as layer 0, order 0.
        cands.push_back({t->gameObject(), r ? r->sortingLayerValue() : 0, r ? r->sortingOrder : 0});
      }
      std::reverse(cands.begin(), cands.end());  // later objects draw on top among equals
      std::stable_sort(cands.begin(), cands.end(), [](const Cand& a, const Cand& b) {
        return a.layer != b.layer ? a.layer > b.layer : a.order > b.order;
      });
      for (auto& c : cands) objs.push_back(c.go);
    }
    for (GameObject* go : objs) {
      // A picker's list may contain null or inactive objects, so both are dropped here.
      if (!go || !go->activeInHierarchy()) continue;
      RaycastResult r;
      r.gameObject = go;
      r.screenPosition = point;
      r.worldPosition = {wp.x, wp.y, go->transform()->position().z};
      Renderer* rend = RendererOf(go);
      r.sortingLayer = rend ? rend->sortingLayerValue() : 0;
      r.sortingOrder = rend ? rend->sortingOrder : 0;
      sorted.push_back(r);
    }
  }
  // Screen-camera canvases and world objects sort together by sorting layer
  // and order; interface hits win ties.
  std::stable_sort(sorted.begin(), sorted.end(), [](const RaycastResult& a, const RaycastResult& b) {
    // In one layer, a world object at order 7 beats a canvas at order 5; with both at 5 the canvas
    // comes first.
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    return a.isUI && !b.isUI;
  });
  // Overlay hits go in front whatever layer or order the others have.
  overlay.insert(overlay.end(), sorted.begin(), sorted.end());
  return overlay;
}

void EventSystem::Process() {
  ui::UpdateLayout();
  const auto& touches = Input::touches();
  if (!touches.empty()) {
    touchMode_ = true;
    // The loop and the cleanup below share this copy, so a handler that causes the input list to
    // change cannot disturb either.
    std::vector<Touch> ts = touches;
    for (const Touch& t : ts) {
      PointerEventData& d = pointers_[t.fingerId];
      d.pointerId = t.fingerId;
      const bool pressed = t.phase == TouchPhase::Began;
      const bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
      // A new finger has no earlier position to measure from; without this its first delta would
      // be the jump from the record's default position.
      d.delta = pressed ? Vec2{} : t.position - d.position;
      d.position = t.position;
      lastTouchPosition_ = t.position;
      ProcessPointer(d, pressed, released, true);
      // Erased only after its events were sent. A later finger with the same id then starts with a
      // clean record.
      if (released) pointers_.erase(t.fingerId);
    }
    // Fingers that went away without an end.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
      // The mouse record is never in the touch list, so it is exempted by its id.
      bool present = it->first == -1 || std::any_of(ts.begin(), ts.end(), [&](const Touch& t) { return t.fingerId == it->first; });
      it = present ? std::next(it) : pointers_.erase(it);
    }
    // While any finger is down the mouse is not processed.
    return;
  }
  const Vec2 pos = Input::mousePosition();
  const bool pressed = Input::GetMouseButtonDown(0), released = Input::GetMouseButtonUp(0), held = Input::GetMouseButton(0);
  // After a touch the primary pointer rests where the finger left; it is not a hover.
  if (touchMode_ && pos == lastTouchPosition_ && !pressed && !released && !held) return;
  touchMode_ = false;
  // This record is not erased after a release, so hover, last press and click time carry over to
  // later frames.
  PointerEventData& d = pointers_[-1];
  d.pointerId = -1;
  d.delta = pos - d.position;
  d.position = pos;
  ProcessPointer(d, pressed, released, false);
}

void EventSystem::HandleEnterExit(PointerEventData& d, GameObject* newEnter) {
  // A hovered object that was destroyed reads as null here. Its surviving ancestors then get an
  // exit, followed by an enter if they also lie above the new object.
  GameObject* old = d.pointerEnter.get();
  if (!newEnter || !old) {
    // Leave everything hovered.
    auto hovered = d.hovered;
    // Walks a copy, so a handler that changes d.hovered does not break the loop.
    for (auto& h : hovered)
      if (GameObject* g = h.get()) events::Execute<IPointerExitHandler>(g, d, &IPointerExitHandler::OnPointerExit);
    d.hovered.clear();
    d.pointerEnter.reset();
    if (!newEnter) return;
  }
  if (d.pointerEnter.get() == newEnter) return;
  // Common ancestor of the old and new objects: events stop below it.
  GameObject* common = nullptr;
  // Moving from button A to button B in one panel makes the panel the common ancestor: A gets an
  // exit, B an enter and the panel neither. If nothing was hovered, common stays null and the
  // whole chain up to the top is entered.
  if (GameObject* o = d.pointerEnter.get()) {
    for (Transform* a = o->transform(); a && !common; a = a->parent())
      for (Transform* b = newEnter->transform(); b; b = b->parent())
        if (a == b) {
          common = a->gameObject();
          break;
        }
    for (Transform* t = o->transform(); t && t->gameObject() != common; t = t->parent()) {
      GameObject* g = t->gameObject();
      events::Execute<IPointerExitHandler>(g, d, &IPointerExitHandler::OnPointerExit);
      // Removes the object just left and also any entry whose object is gone.
      std::erase_if(d.hovered, [g](const Ref<GameObject>& h) { return h.get() == g || !h.get(); });
    }
  }
  d.pointerEnter = newEnter;
  // The chain is gathered before any handler runs, since a handler may reparent or destroy
  // objects; hence also the alive check below.
  std::vector<GameObject*> chain;
  for (Transform* t = newEnter->transform(); t && t->gameObject() != common; t = t->parent()) chain.push_back(t->gameObject());
  for (GameObject* g : chain) {
    if (!g->alive()) continue;
    events::Execute<IPointerEnterHandler>(g, d, &IPointerEnterHandler::OnPointerEnter);
    d.hovered.emplace_back(g);
  }
}

void EventSystem::ProcessPointer(PointerEventData& d, bool pressed, bool released, bool isTouch) {
  RaycastResult hit = RaycastTopmost(d.position);
  d.pointerCurrentRaycast = hit;
  d.worldPosition = hit.worldPosition;
  GameObject* cur = hit.gameObject.get();
  // The camera that sees the hit: the canvas's own for interface hits, where null stands for an
  // overlay, or the main camera for world objects.
  Camera* cam = hit.isValid() ? (hit.isUI ? (cur->GetComponentInParent<Canvas>() ? cur->GetComponentInParent<Canvas>()->eventCamera() : nullptr)
                                          : Camera::main())
                              : nullptr;
  d.enterEventCamera = cam;

  // Enter and exit first (a finger that just touched enters before its press).
  if (!(released && isTouch)) HandleEnterExit(d, cur);

  // Pressed and released can both be true in one call. Both blocks then run in turn and the drag
  // step is skipped, so a very quick click still counts.
  if (pressed) {
    d.eligibleForClick = true;
    d.delta = {};
    d.dragging = false;
    d.useDragThreshold = true;
    d.used = false;
    d.pressPosition = d.position;
    d.pointerPressRaycast = hit;
    d.pressEventCamera = cam;
    GameObject* newPressed = events::ExecuteHierarchy<IPointerDownHandler>(cur, d, &IPointerDownHandler::OnPointerDown);
    // An object that handles only clicks still becomes the pressed one, otherwise its release
    // could not produce a click.
    if (!newPressed) newPressed = events::GetEventHandler<IPointerClickHandler>(cur);
    const float now = Time::unscaledTime;
    // Counts from press to press on the same object. Presses at 1.0 s and 1.2 s give a count of 2;
    // another at 1.6 s comes 0.4 s later and starts again at 1.
    if (newPressed && newPressed == d.lastPress.get() && now - d.clickTime < 0.3f)
      ++d.clickCount;
    else
      d.clickCount = 1;
    d.clickTime = now;
    d.pointerPress = newPressed;
    d.lastPress = newPressed;
    d.rawPointerPress = cur;
    // Looked up apart from the press, so the two may differ, as with a button inside a scrolling
    // area.
    d.pointerDrag = events::GetEventHandler<IDragHandler>(cur);
    if (GameObject* drag = d.pointerDrag.get())
      events::Execute<IInitializePotentialDragHandler>(drag, d, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
  }

  if (!pressed && !released && d.pointerDrag.get() && d.IsPointerMoving()) {
    GameObject* drag = d.pointerDrag.get();
    if (!d.dragging) {
      const float t = static_cast<float>(pixelDragThreshold);
      // Compares squares to avoid a root. With a threshold of 10, a move of (6, 8) gives 100 >=
      // 100 and starts the drag.
      if (!d.useDragThreshold || (d.position - d.pressPosition).sqrMagnitude() >= t * t) {
        events::Execute<IBeginDragHandler>(drag, d, &IBeginDragHandler::OnBeginDrag);
        d.dragging = true;
      }
    }
    // The target is read again because the begin-drag handler may have destroyed it.
    if (d.dragging && d.pointerDrag.get()) {
      // The drag belongs to another object than the press: the press is over.
      if (d.pointerPress.get() != d.pointerDrag.get()) {
        if (GameObject* p = d.pointerPress.get()) events::Execute<IPointerUpHandler>(p, d, &IPointerUpHandler::OnPointerUp);
        // Together with the cleared press, this keeps the later release from counting as a click.
        d.eligibleForClick = false;
        d.pointerPress.reset();
        d.rawPointerPress.reset();
      }
      events::Execute<IDragHandler>(d.pointerDrag.get(), d, &IDragHandler::OnDrag);
    }
  }

  if (released) {
    GameObject* press = d.pointerPress.get();
    if (press) events::Execute<IPointerUpHandler>(press, d, &IPointerUpHandler::OnPointerUp);
    GameObject* clickHandler = events::GetEventHandler<IPointerClickHandler>(cur);
    // The object under the pointer now must resolve to the one that was pressed, so sliding off a
    // button before letting go gives it an up but no click.
    if (press && press == clickHandler && d.eligibleForClick) {
      events::Execute<IPointerClickHandler>(press, d, &IPointerClickHandler::OnPointerClick);
    } else if (d.pointerDrag.get() && d.dragging) {
      // Sent before the drag state is cleared below, so the drop target can still read pointerDrag
      // to learn what was dropped. The end-drag event follows it.
      events::ExecuteHierarchy<IDropHandler>(cur, d, &IDropHandler::OnDrop);
    }
    d.eligibleForClick = false;
    d.pointerPress.reset();
    d.rawPointerPress.reset();
    if (GameObject* drag = d.pointerDrag.get(); drag && d.dragging)
      events::Execute<IEndDragHandler>(drag, d, &IEndDragHandler::OnEndDrag);
    d.dragging = false;
    d.pointerDrag.reset();
    // A lifted finger hovers over nothing, so everything it had entered gets its exit last, after
    // up, click and drop.
    if (isTouch) HandleEnterExit(d, nullptr);
  }
}

}  // namespace lumo
