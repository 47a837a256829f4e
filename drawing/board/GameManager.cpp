/*
 * Turns pointer input into strokes, stamps and filled parts, and keeps what was drawn apart for
 * each shape. Start builds one record object per shape and then loads the tool contents and the
 * current shape; from then on Update passes each frame to the step of the current tool. Input
 * reaches a tool only while the static `interactable` is set and no capture runs. Whatever draws
 * takes its sorting order from the current shape's DrawingContents and adds an entry to the
 * History on the same object, so those two have to change together.
 */
#include "drawing/board/GameManager.h"

#include <algorithm>

#include "drawing/board/CameraControl.h"
#include "drawing/board/UIEvents.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UI.h"
#include "shell/common/Sound.h"

namespace lumo::drawing {

namespace {
// A cancelled touch counts as a release, so a stroke the system interrupts is closed instead of
// staying open.
bool IsTouchPhaseEnd(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }
}  // namespace

// A ShapeArea that is already set is kept here, but Start points it at the first record in either
// case.
void GameManager::Awake() {
  if (!ShapeArea) {
    if (GameObject* area = GameObject::Find("Bear Contents")) ShapeArea = area;
  }
  uiEvents = FindObjectOfType<UIEvents>();
}

void GameManager::OnDestroy() {
  // The board keeps nothing across visits.
  Area::shapesDrawingContents.clear();
  // These flags are static and outlive the component; left set, they would let the next board
  // start in the middle of a press.
  interactable = pointerInDrawArea = clickDownOnDrawArea = captureRunning = false;
}

// Falls back from the named layer to the layer of the drawing area, and finally to 0, so a record
// never gets a negative layer.
int GameManager::BoardLayer() const {
  int layer = LayerMask::NameToLayer("MiddleCamera");
  if (layer < 0 && drawingArea) layer = drawingArea->layer;
  return std::max(layer, 0);
}

void GameManager::Start() {
  // One record per shape: its strokes and stamps, colours and history.
  Area::shapesDrawingContents.clear();
  // Entry i here, entry i of shapesDrawingContents and shape i belong together; the lookups below
  // rely on the three sharing one index.
  records_.clear();
  const int shapes = ShapesManager::instance ? static_cast<int>(ShapesManager::instance->shapes.size()) : 0;
  // At least one record is made even without any shapes, because front() below needs an element.
  for (int i = 0; i < std::max(1, shapes); ++i) {
    GameObject* rec = GameObject::Create("Bear Contents", drawingArea ? drawingArea->transform() : nullptr);
    rec->layer = BoardLayer();
    rec->transform()->localPosition = {0, 0, 0};
    rec->transform()->localScale = {1, 1, 1};
    auto* contents = rec->AddComponent<DrawingContents>();
    auto* history = rec->AddComponent<History>();
    history->undoBtn = undoButton;
    history->redoBtn = redoButton;
    // Records start hidden; LoadCurrentShape shows the current one if its shape has showContents
    // set.
    rec->SetActive(false);
    Area::shapesDrawingContents.emplace_back(contents);
    records_.emplace_back(rec);
  }
  ShapeArea = records_.front();

  tools.clear();
  for (Tool* t : FindObjectsOfType<Tool>(true)) tools.emplace_back(t);
  if (cursor) {
    cursorDefaultSize = cursor->transform()->localScale;
    // The click size derives from the scale found at start: a cursor scaled 1.2 shrinks to 1 while
    // pressed.
    cursorClickSize = cursorDefaultSize / 1.2f;
  }
  interactable = false;
  clickDownOnDrawArea = false;
  linesCount = 0;
  // This also clears cursorShowsTool_, so loading the tool contents below picks a cursor sprite
  // without putting it on the cursor yet.
  ChangeCursorToArrow();

  if (currentTool) {
    if (auto* m = currentTool->mark()) m->SetBool("RunScale", true);
    // The content index is shared by the tools, so each button shows its own tool's content at
    // that index. Tools that act as their own cursor keep their button picture.
    const int idx = Tool::selectedContentIndex;
    for (const Ref<Tool>& t : tools) {
      if (!t || t->useAsCursor || idx < 0 || idx >= static_cast<int>(t->contents.size()) || !t->contents[idx]) continue;
      auto* c = t->contents[idx]->GetComponent<ToolContent>();
      if (c && t->buttonImage) t->buttonImage->sprite = c->picture();
    }
  }
  // The order matters: this call replaces the entries in each tool's contents with copies, and the
  // next one must pick the current content from those copies.
  InstantiateToolsContents();
  LoadCurrentToolContents();
  LoadCurrentShape();
  SetShapeOrder();
  if (CursorZoomOutput) CursorZoomOutput->SetActive(false);
  if (History* h = history()) h->RefreshButtons();
}

// An index outside the records falls back to the first record; the result is null when there are
// no records, so callers check it.
DrawingContents* GameManager::record() const {
  const int i = ShapesManager::instance ? ShapesManager::instance->lastSelectedShape : 0;
  if (i >= 0 && i < static_cast<int>(Area::shapesDrawingContents.size())) return Area::shapesDrawingContents[i].get();
  return Area::shapesDrawingContents.empty() ? nullptr : Area::shapesDrawingContents.front().get();
}

History* GameManager::history() const {
  DrawingContents* r = record();
  return r ? r->GetComponent<History>() : nullptr;
}

std::vector<GameObject*> GameManager::contentsOfCurrentShape() const {
  std::vector<GameObject*> out;
  if (!ShapeArea) return out;
  // A destroyed object can still be listed among the children, so it is left out here.
  for (Transform* t : ShapeArea->transform()->children())
    if (!t->gameObject()->destroyed()) out.push_back(t->gameObject());
  return out;
}

// --- every frame ----------------------------------------------------------------

Vec3 GameManager::PointerWorld(const Camera* cam) const {
  // The first touch takes precedence over the mouse position. Without a camera the result is the
  // plain screen position, not a board position.
  Vec2 screen = Input::mousePosition();
  if (Input::touchCount() > 0) {
    screen = Input::GetTouch(0).position;
  } else if (touchMode_) {
    // Once the finger is lifted there is no touch position to read, so the screen origin stands in
    // for it.
    screen = {0, 0};
  }
  if (!cam) return Vec3(screen.x, screen.y, 0);
  Vec3 w = cam->ScreenToWorldPoint(Vec3(screen.x, screen.y, 0));
  // Drawing happens in the plane z = 0, whatever depth the camera returns.
  w.z = 0;
  return w;
}

// In touch mode a press by any finger counts, not just the first one.
bool GameManager::PressBegan() const {
  if (!touchMode_) return Input::GetMouseButtonDown(0);
  for (const Touch& t : Input::touches())
    if (t.phase == TouchPhase::Began) return true;
  return false;
}

bool GameManager::PressEnded() const {
  if (!touchMode_) return Input::GetMouseButtonUp(0);
  for (const Touch& t : Input::touches())
    if (IsTouchPhaseEnd(t.phase)) return true;
  return false;
}

void GameManager::Update() {
  // Touches arrive with the primary pointer's button too; a mouse press
  // without any touch means a desktop pointer again.
  if (Input::touchCount() > 0) {
    // The mode stays on after the last finger lifts and changes back only with a mouse press. It
    // is settled first because PointerWorld and the press checks below depend on it.
    touchMode_ = true;
  } else if (Input::GetMouseButtonDown(0) || Input::GetMouseButtonDown(1)) {
    touchMode_ = false;
  }

  // The cursor follows the pointer through the main camera, even while drawing is not allowed;
  // strokes, stamps and fills use drawCamera instead.
  if (cursor) cursor->transform()->SetPosition(PointerWorld(Camera::main()));

  if (!interactable || captureRunning || !currentTool) return;

  // The arrow keys come after the check above, so they change the shape only while `interactable`
  // is set.
  if (!touchMode_) {
    if (Input::GetKeyDown(KeyCode::RightArrow)) NextShape();
    if (Input::GetKeyDown(KeyCode::LeftArrow)) PreviousShape();
  }
  // The tool's step below still runs in the frame of the release.
  if (Input::GetMouseButtonUp(0)) interactable = false;

  switch (currentTool->feature) {
    case Tool::ToolFeature::Line: LineStep(); break;
    case Tool::ToolFeature::Fill: FillStep(); break;
    case Tool::ToolFeature::Stamp: StampStep(); break;
    case Tool::ToolFeature::Hand: break;  // the camera drag pans
  }
}

void GameManager::LineStep() {
  if (touchMode_) {
    // Only a single touch draws. The release must arrive while that touch is still counted: a
    // stroke still open when this step sees no touches is discarded, just as in a pinch.
    if (Input::touchCount() == 1) {
      const Touch t = Input::GetTouch(0);
      if (t.phase == TouchPhase::Began) {
        StartStroke();
      } else if (IsTouchPhaseEnd(t.phase)) {
        ReleaseStroke();
      }
    } else if (currentLine) {
      // A second finger means a pinch: the stroke it interrupted goes.
      DiscardStroke();
    }
  } else {
    if (Input::GetMouseButtonDown(0)) {
      StartStroke();
    } else if (Input::GetMouseButtonUp(0)) {
      ReleaseStroke();
    }
  }
  // This runs in the frame of the press too, so a stroke gets its first point at once. After a
  // release currentLine is empty, and the release position is not added.
  if (currentLine) currentLine->AddPoint(PointerWorld(drawCamera.get()));
}

// Gives the next order for a stroke or stamp and stores it in the record. With a current order of
// 4 and the last fill at 5, the step to 5 is not enough, so the result is 6; with the last fill at
// 3 it is simply 5.
int GameManager::NextSortingOrder(DrawingContents* rec) {
  rec->currentSortingOrder += 1;
  // A new stroke or stamp always draws above the last filled part.
  if (rec->lastPartSortingOrder >= rec->currentSortingOrder) rec->currentSortingOrder = rec->lastPartSortingOrder + 1;
  return rec->currentSortingOrder;
}

void GameManager::StartStroke() {
  // Only one stroke can be open, so a leftover one is finished before currentLine is overwritten.
  if (currentLine) ReleaseStroke();
  DrawingContents* rec = record();
  History* h = history();
  // These are checked before the cursor or any counter changes. The current tool is not checked
  // here, since Update has already done so.
  if (!rec || !h || !ShapeArea || !lineTemplate) return;
  if (CursorZoomOutput) CursorZoomOutput->SetActive(true);
  SetCursorClickSize();

  GameObject* go = Instantiate(lineTemplate, Vec3{0, 0, 0}, Vec3{0, 0, 0}, ShapeArea->transform());
  go->name = "Line";
  go->layer = ShapeArea->layer;
  Line* line = go->GetComponent<Line>();
  if (!line) {
    Log::Error("The stroke template carries no Line.");
    Destroy(go);
    return;
  }
  if (!line->lineRenderer) line->lineRenderer = go->GetComponent<StrokeRenderer>();
  currentLine = line;
  ++linesCount;
  ++changeCount_;

  const int order = NextSortingOrder(rec);
  // This entry must stay the newest one while the stroke is open, because DiscardStroke removes
  // the last history element without looking at it.
  h->AddToPool({HistoryElement::Created, go, Color::white(), order});
  line->SetSortingOrder(order);

  ToolContent* content = currentToolContent.get();
  // A repeated texture needs a material of its own, made from the sprite of the content; without
  // such a sprite the stroke uses the tool's drawMaterial.
  if (currentTool->repeatedTexture && content && content->sprite) {
    line->SetMaterial(Material::Create("Sprites/Default", content->sprite->texture));
    if (line->lineRenderer) {
      line->lineRenderer->roundCaps = false;
      line->lineRenderer->roundJoins = false;
    }
  } else {
    line->SetMaterial(currentTool->drawMaterial);
  }
  line->createPaintLines = currentTool->createPaintLines;
  // Content without applyColor leaves the line the colour it already has.
  if (content && content->applyColor) line->SetColor(content->gradientColor);
  if (currentThickness) {
    // The tool scales the chosen thickness: a value of 0.5 with a factor of 2 gives a width of 1,
    // passed for both width arguments.
    const float w = currentThickness->value * currentTool->lineThicknessFactor;
    line->SetWidth(w, w);
  }
  if (line->lineRenderer) line->lineRenderer->textureMode = currentTool->lineTextureMode;
}

// Takes back what StartStroke did to the sorting order and the history. It works on the current
// shape's record, so it must run before the current shape changes. If a fill made the order jump
// from 4 to 6, this leaves 5, and the next stroke gets 6 again.
void GameManager::DiscardStroke() {
  Line* line = currentLine.get();
  if (!line) return;
  if (DrawingContents* rec = record()) rec->currentSortingOrder -= 1;
  if (History* h = history()) h->RemoveLastElement();
  Destroy(line->gameObject());
  currentLine.reset();
  SetCursorDefaultSize();
  if (CursorZoomOutput) CursorZoomOutput->SetActive(false);
}

// Decides by the number of points: none discards the stroke, one or two become a dot if the tool
// has rounded edges and are discarded otherwise, and three or more stay as drawn.
void GameManager::ReleaseStroke() {
  Line* line = currentLine.get();
  if (line) {
    const int n = line->GetPointsCount();
    if (n == 0) {
      DiscardStroke();
      return;
    }
    if (n <= 2) {
      if (currentTool && currentTool->roundedEdges) {
        line->MakeDot();
      } else {
        DiscardStroke();
        return;
      }
    }
  }
  // Reached when the stroke is kept, or when there was none; DiscardStroke does this cleanup
  // itself, hence the early returns above.
  SetCursorDefaultSize();
  currentLine.reset();
  if (CursorZoomOutput) CursorZoomOutput->SetActive(false);
}

// A stamp is placed only in the frame of a press, so holding the pointer down does not repeat it.
void GameManager::StampStep() {
  if (PressBegan()) PlaceStamp();
  if (PressEnded()) SetCursorDefaultSize();
}

void GameManager::PlaceStamp() {
  DrawingContents* rec = record();
  History* h = history();
  if (!rec || !h || !ShapeArea || !stampTemplate) return;
  SetCursorClickSize();
  const Vec3 p = PointerWorld(drawCamera.get());
  // Each stamp is tilted at random by up to 15 degrees either way.
  const float angle = static_cast<float>(Random::Range(-15, 15));
  GameObject* go = Instantiate(stampTemplate, Vec3{p.x, p.y, 0}, Vec3{0, 0, angle}, ShapeArea->transform());
  go->name = "Stamp";
  go->layer = ShapeArea->layer;
  ++changeCount_;
  const int order = NextSortingOrder(rec);
  h->AddToPool({HistoryElement::Created, go, Color::white(), order});
  if (auto* sr = go->GetComponent<SpriteRenderer>()) {
    if (!currentTool->audioClip.empty()) shell::PlaySound(currentTool->audioClip);
    ToolContent* content = currentToolContent.get();
    if (content) {
      sr->sprite = content->cursorSprite ? content->cursorSprite : content->picture();
      // White leaves the sprite's own colours as they are, for pictures that should not be tinted.
      sr->color = content->applyColor ? content->color() : Color::white();
    }
    sr->sortingOrder = rec->currentSortingOrder;
  }
}

void GameManager::FillStep() {
  if (PressBegan()) Fill();
  if (PressEnded()) SetCursorDefaultSize();
}

void GameManager::Fill() {
  SetCursorClickSize();
  const Vec2 p = PointerWorld(drawCamera.get()).xy();
  // Neighbouring parts reach a little under the outline between them; the
  // part that owns the pixel wins over one that only reaches under it.
  ShapePart* part = nullptr;
  // Starting at 0 means a part with no coverage at the point is never chosen. On a tie the part
  // found first stays, because only a greater strength replaces it.
  int best = 0;
  for (Collider2D* c : Physics2D::OverlapPointAll(p, Physics2D::AllLayers)) {
    auto* sp = c->GetComponent<ShapePart>();
    // A part without a sprite has nothing to colour, so it is passed over.
    if (!sp || !sp->spriteRenderer || !sp->spriteRenderer->sprite) continue;
    const int strength = sp->Coverage(p);
    if (strength > best) {
      best = strength;
      part = sp;
    }
  }
  // A press outside every part ends here, with no sound and no history entry.
  if (!part) return;
  if (!currentTool->audioClip.empty()) shell::PlaySound(currentTool->audioClip);

  DrawingContents* rec = record();
  History* h = history();
  if (!rec || !h) return;
  const Color c = currentToolContent ? currentToolContent->color() : Color::white();
  const HistoryElement* last = h->GetLastElement();
  // Filling the same part with the same colour twice in a row adds nothing to the history. If a
  // stroke came in between, the fill does count, since it lifts the part above that stroke.
  if (part->targetColor == c && last && last->object.get() == part->gameObject()) return;

  part->targetColor = c;
  // Colours and orders are kept by part name, so parts of one shape that share a name would share
  // an entry.
  rec->shapePartsColors[part->name()] = c;
  // The part goes one above the newest stroke without raising currentSortingOrder. With that at 5,
  // two fills in a row both get 6, and NextSortingOrder then moves the next stroke to 7.
  const int order = rec->currentSortingOrder + 1;
  part->spriteRenderer->sortingOrder = order;
  rec->shapePartsSortingOrder[part->name()] = order;
  rec->lastPartSortingOrder = order;
  h->AddToPool({HistoryElement::ColorSet, part->gameObject(), c, order});
  ++changeCount_;
}

// --- cursor ---------------------------------------------------------------------

void GameManager::SetCursorDefaultSize() {
  if (cursor) cursor->transform()->localScale = cursorDefaultSize;
}

void GameManager::SetCursorClickSize() {
  if (cursor) cursor->transform()->localScale = cursorClickSize;
}

// The shadow child takes the same sprite, so its outline matches the cursor.
void GameManager::SetCursorSprite(const std::shared_ptr<Sprite>& sprite) {
  if (!cursor) return;
  if (auto* sr = cursor->GetComponent<SpriteRenderer>()) sr->sprite = sprite;
  if (Transform* shadow = cursor->transform()->Find("Shadow"))
    if (auto* sr = shadow->gameObject()->GetComponent<SpriteRenderer>()) sr->sprite = sprite;
}

void GameManager::ChangeCursorToArrow() {
  SetCursorSprite(arrowSprite);
  if (cursor) cursor->transform()->localEulerAngles.z = 300;
  // While this is false, changing the tool or content only updates currentCursorSprite and leaves
  // the arrow on screen.
  cursorShowsTool_ = false;
}

void GameManager::ChangeCursorToCurrentSprite() {
  SetCursorSprite(currentCursorSprite);
  if (cursor && currentTool) cursor->transform()->localEulerAngles.z = currentTool->cursorRotation;
  cursorShowsTool_ = true;
}

// --- tools and contents -----------------------------------------------------------

void GameManager::ChangeThicknessSizeColor() {
  if (!currentToolContent) {
    Log::Warning("currentToolContent is undefined");
    return;
  }
  // Alpha is forced to 1 so that the size samples stay solid even for a translucent content
  // colour.
  const Color c = currentToolContent->color().WithAlpha(1);
  for (const Ref<Image>& img : thicknessSizeImages) {
    if (!img) continue;
    img->color = c;
    if (auto* t = img->gameObject()->GetComponentInParent<ThicknessSize>())
      if (auto* m = t->mark()) m->SetBool("RunScale", t == currentThickness.get());
  }
}

void GameManager::InstantiateToolsContents() {
  if (!toolContentsParent) {
    Log::Warning("toolContentsParent is undefined");
    return;
  }
  for (Transform* child : toolContentsParent->transform()->children()) Destroy(child->gameObject());
  for (const Ref<Tool>& tool : tools) {
    if (!tool) continue;
    // The loop takes each entry by reference because the copy is written back into the tool's list
    // below.
    for (Ref<GameObject>& entry : tool->contents) {
      if (!entry || !entry->GetComponent<ToolContent>()) continue;
      GameObject* copy = Instantiate(entry.get(), toolContentsParent->transform());
      if (!copy) continue;
      // SelectToolContent finds the index of a content by its name, so the copy must keep the name
      // of its entry.
      copy->name = entry->name;
      copy->transform()->localScale = {1, 1, 1};
      copy->transform()->localEulerAngles = {0, 0, tool->contentRotation};
      auto* content = copy->GetComponent<ToolContent>();
      if (auto* b = copy->GetComponent<Button>()) {
        Ref<ToolContent> ref(content);
        b->onClick.AddListener([ref] {
          // Both references are checked at the time of the click, so the button does nothing if
          // either is unset by then.
          if (ref && GameManager::uiEvents) GameManager::uiEvents->ToolContentClickEvent(ref.get());
        });
      }
      if (Transform* shadow = copy->transform()->Find("Shadow"))
        shadow->gameObject()->SetActive(currentTool && currentTool->enableContentsShadow);
      copy->SetActive(tool.get() == currentTool.get());
      // From here on the tool refers to the copy on screen, which is what showing, hiding and
      // marking contents act on.
      entry = copy;
    }
  }
}

// Does nothing for a null content or one without a mark, so callers can pass the current content
// unchecked.
void GameManager::MarkContent(ToolContent* content, bool selected) {
  if (content)
    if (auto* m = content->mark()) m->SetBool("RunScale", selected);
}

// The content must not be null, as it is read without a check; both callers test it first. A tool
// that acts as its own cursor keeps its cursor sprite and button picture.
void GameManager::UseContent(ToolContent* content) {
  currentToolContent = content;
  MarkContent(content, true);
  if (currentTool && !currentTool->useAsCursor) {
    currentCursorSprite = content->cursorSprite ? content->cursorSprite : content->picture();
    // The tool's button shows what it holds.
    if (currentTool->buttonImage) currentTool->buttonImage->sprite = content->picture();
  }
}

void GameManager::LoadCurrentToolContents() {
  if (!currentTool) {
    Log::Warning("Current tool is undefined");
    return;
  }
  if (!toolContentsParent) return;
  if (auto* grid = toolContentsParent->GetComponent<GridLayoutGroup>()) {
    grid->cellSize = currentTool->sliderContentsCellSize;
    grid->spacing = currentTool->sliderContentsSpacing;
  }
  if (currentTool->useAsCursor) currentCursorSprite = currentTool->cursorSprite;
  const auto& contents = currentTool->contents;
  for (const Ref<GameObject>& c : contents) {
    if (!c) continue;
    c->SetActive(true);
    if (Transform* shadow = c->transform()->Find("Shadow")) shadow->gameObject()->SetActive(currentTool->enableContentsShadow);
    // All contents are unmarked first, so that only the one passed to UseContent below ends up
    // marked.
    MarkContent(c->GetComponent<ToolContent>(), false);
  }
  int idx = Tool::selectedContentIndex;
  // A tool with fewer contents than the shared index (the stamps after the
  // twelfth colour) starts on its first content; the shared choice stays.
  if (idx < 0 || idx >= static_cast<int>(contents.size())) idx = contents.empty() ? -1 : 0;
  if (idx >= 0 && contents[idx]) {
    if (auto* content = contents[idx]->GetComponent<ToolContent>()) UseContent(content);
  }
  ChangeThicknessSizeColor();
  if (cursorShowsTool_) ChangeCursorToCurrentSprite();
}

void GameManager::SelectToolContent(ToolContent* content) {
  if (!content || !currentTool) return;
  // The old content has to be unmarked before UseContent replaces currentToolContent.
  MarkContent(currentToolContent.get(), false);
  UseContent(content);
  const auto& contents = currentTool->contents;
  // Stays -1 if no content of the tool has this name, and then the shared index and the other
  // buttons are left alone. If several share the name, the last one counts.
  int index = -1;
  for (int i = 0; i < static_cast<int>(contents.size()); ++i)
    if (contents[i] && contents[i]->name == content->gameObject()->name) index = i;
  if (index >= 0) {
    Tool::selectedContentIndex = index;
    for (const Ref<Tool>& t : tools) {
      if (!t || t->useAsCursor || index >= static_cast<int>(t->contents.size()) || !t->contents[index]) continue;
      auto* c = t->contents[index]->GetComponent<ToolContent>();
      if (c && t->buttonImage) t->buttonImage->sprite = c->picture();
    }
  }
  // The shape number takes the colour of currentToolContent, so this has to follow UseContent.
  SetShapeOrderColor();
  ChangeThicknessSizeColor();
  MarkContent(content, true);
  if (cursorShowsTool_) ChangeCursorToCurrentSprite();
}

void GameManager::HideToolContents(Tool* tool) {
  if (!tool) return;
  for (const Ref<GameObject>& c : tool->contents)
    if (c) c->SetActive(false);
}

void GameManager::ShowToolContents(Tool* tool) {
  if (!tool) return;
  for (const Ref<GameObject>& c : tool->contents)
    if (c) c->SetActive(true);
}

// --- shapes -----------------------------------------------------------------------

void GameManager::SetShapeOrder() {
  ShapesManager* sm = ShapesManager::instance.get();
  if (!sm || !ShapesCanvas::shapeOrder) return;
  // Counted from one for display: index 2 of 12 shapes reads "3/12".
  ShapesCanvas::shapeOrder->text =
      std::to_string(sm->lastSelectedShape + 1) + "/" + std::to_string(sm->shapes.size());
}

void GameManager::SetShapeOrderColor() {
  if (ShapesCanvas::shapeOrder && currentToolContent) ShapesCanvas::shapeOrder->color = currentToolContent->color();
}

// Shows the shape at lastSelectedShape and makes its record the ShapeArea. An index out of range
// changes nothing. Hiding the previous shape is left to the caller, as StepShape does.
void GameManager::LoadCurrentShape() {
  ShapesManager* sm = ShapesManager::instance.get();
  if (!sm || sm->lastSelectedShape < 0 || sm->lastSelectedShape >= static_cast<int>(sm->shapes.size())) return;
  SetShapeOrder();
  SetShapeOrderColor();
  const int i = sm->lastSelectedShape;
  const Shape& s = sm->shapes[i];
  if (s.gamePrefab) s.gamePrefab->SetActive(true);
  if (i < static_cast<int>(records_.size()) && records_[i]) ShapeArea = records_[i];
  if (ShapeArea) ShapeArea->SetActive(s.showContents);
  // Each shape has its own history, so the undo and redo buttons must be refreshed for the one now
  // current.
  if (History* h = history()) h->RefreshButtons();
}

void GameManager::StepShape(int step) {
  ShapesManager* sm = ShapesManager::instance.get();
  if (!sm || sm->shapes.empty()) return;
  // The stroke is finished while its own shape is still current; after the index changes, a
  // discard would alter the order and history of the wrong shape.
  if (currentLine) ReleaseStroke();
  const int n = static_cast<int>(sm->shapes.size());
  const int i = std::clamp(sm->lastSelectedShape, 0, n - 1);
  if (sm->shapes[i].gamePrefab) sm->shapes[i].gamePrefab->SetActive(false);
  if (ShapeArea) ShapeArea->SetActive(false);
  // Adding n keeps the result from going negative: with 5 shapes, stepping back from 0 gives -1,
  // then 4, and stepping forward from 4 gives 0.
  sm->lastSelectedShape = ((i + step) % n + n) % n;
  LoadCurrentShape();
}

void GameManager::NextShape() { StepShape(1); }
void GameManager::PreviousShape() { StepShape(-1); }

// Removes the strokes and stamps of the current shape only; filled parts keep their colours. It
// counts as a change to the board.
void GameManager::CleanCurrentShapeScreen() {
  if (currentLine) DiscardStroke();
  for (GameObject* go : contentsOfCurrentShape()) Destroy(go);
  // Comes after the loop, so that the objects just destroyed are already gone when the history is
  // checked for missing ones.
  if (History* h = history()) h->DropMissingObjects();
  ++changeCount_;
}

// Resets every shape, not just the current one: strokes, stamps, fills, histories and sorting
// orders.
void GameManager::CleanShapes() {
  // This must come before the reset below, since it lowers currentSortingOrder by one and would
  // turn a fresh 0 into -1.
  if (currentLine) DiscardStroke();
  ShapesManager* sm = ShapesManager::instance.get();
  for (std::size_t i = 0; i < records_.size(); ++i) {
    if (!records_[i]) continue;
    if (auto* h = records_[i]->GetComponent<History>()) h->CleanPool();
    for (Transform* t : records_[i]->transform()->children()) Destroy(t->gameObject());
    if (auto* rec = records_[i]->GetComponent<DrawingContents>()) {
      rec->currentSortingOrder = 0;
      rec->lastPartSortingOrder = 0;
      // Without shapes there is still one record, so the index is checked before the matching
      // shape is read.
      if (sm && i < sm->shapes.size())
        if (Transform* parts = sm->shapes[i].parts())
          for (Transform* p : parts->children()) {
            auto* part = p->gameObject()->GetComponent<ShapePart>();
            if (!part) continue;
            part->ApplyInitialColor();
            part->ApplyInitialSortingOrder();
            // The record must agree with the part just reset, so the colour and order stored
            // earlier are overwritten too.
            rec->shapePartsColors[part->name()] = Color::white();
            rec->shapePartsSortingOrder[part->name()] = part->initialSortingOrder;
          }
    }
  }
  linesCount = 0;
  // With the count back at 0, changed() reports an untouched board again.
  changeCount_ = 0;
}

}  // namespace lumo::drawing
