// Interface toolkit: layout math, pointer hits, the click, slider, scroll and
// drag paths, grids, fills. Headless: a real frame loop, input fed as the
// backends feed it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UI.h"

using namespace lumo;

namespace {

std::vector<std::string>* gLog = nullptr;

// Records every pointer event it gets, as "name:event".
class Recorder : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
 public:
  void Put(const char* what) {
    if (gLog) gLog->push_back(name() + ":" + what);
  }
  void OnPointerEnter(PointerEventData&) override { Put("enter"); }
  void OnPointerExit(PointerEventData&) override { Put("exit"); }
  void OnPointerDown(PointerEventData&) override { Put("down"); }
  void OnPointerUp(PointerEventData&) override { Put("up"); }
  void OnPointerClick(PointerEventData&) override { Put("click"); }
  void OnBeginDrag(PointerEventData&) override { Put("begindrag"); }
  void OnDrag(PointerEventData&) override { Put("drag"); }
  void OnEndDrag(PointerEventData&) override { Put("enddrag"); }
};

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Get().Reset();
    EventSystem::Get().Reset();
    EventSystem::SetWorldPicker(nullptr);
    backend_ = HeadlessBackend::Create();
    gLog = &log_;
    canvas_ = GameObject::Create("Canvas");
    canvas_->AddComponent<Canvas>();
  }
  void TearDown() override {
    gLog = nullptr;
    World::Get().Reset();
    backend_.reset();
  }
  void Frame() { World::Get().Frame(1.0f / 60); }
  void MoveTo(Vec2 p) {
    Input::FeedPointerMove(p);
    Frame();
  }
  void Press(Vec2 p) {
    Input::FeedPointerMove(p);
    Input::FeedPointerButton(0, true);
    Frame();
  }
  void Release(Vec2 p) {
    Input::FeedPointerMove(p);
    Input::FeedPointerButton(0, false);
    Frame();
  }
  void Tap(Vec2 p) {
    Press(p);
    Release(p);
  }
  GameObject* Box(const std::string& name, Transform* parent, Vec2 pos, Vec2 size) {
    GameObject* go = CreateUIObject(name, parent ? parent : canvas_->transform());
    auto* rt = go->GetComponent<RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    go->AddComponent<Image>();
    return go;
  }
  // Screen point of a UI object's centre.
  Vec2 At(GameObject* go) { return *ScreenPointOf(go); }

  std::unique_ptr<HeadlessBackend> backend_;
  GameObject* canvas_ = nullptr;
  std::vector<std::string> log_;
};

TEST_F(UiTest, AnchorsPivotAndSizeGiveTheRectangle) {
  GameObject* panel = Box("Panel", nullptr, {0, 0}, {800, 400});  // centred on the screen
  struct Case {
    Vec2 aMin, aMax, pivot, pos, size;
    Rect expectWorld;  // screen pixels (the overlay canvas is the screen)
  };
  const Case cases[] = {
      // centred, fixed size
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {910, 515, 100, 50}},
      // anchored to the panel's top-right corner, pivot there too
      {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {1250, 670, 100, 50}},
      // stretched to the panel with a 20 px inset
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {580, 360, 760, 360}},
      // left half of the panel, pivot at the left edge
      {{0, 0}, {0.5f, 1}, {0, 0.5f}, {5, 0}, {0, 0}, {565, 340, 400, 400}},
  };
  for (const Case& c : cases) {
    GameObject* child = CreateUIObject("Child", panel->transform());
    auto* rt = child->GetComponent<RectTransform>();
    rt->anchorMin = c.aMin;
    rt->anchorMax = c.aMax;
    rt->pivot = c.pivot;
    rt->anchoredPosition = c.pos;
    rt->sizeDelta = c.size;
    Vec3 corners[4];
    rt->GetWorldCorners(corners);
    EXPECT_NEAR(corners[0].x, c.expectWorld.x, 0.01f);
    EXPECT_NEAR(corners[0].y, c.expectWorld.y, 0.01f);
    EXPECT_NEAR(corners[2].x, c.expectWorld.xMax(), 0.01f);
    EXPECT_NEAR(corners[2].y, c.expectWorld.yMax(), 0.01f);
    Destroy(child);
    Frame();
  }
}

TEST_F(UiTest, TransformMovesAreTakenIntoTheAnchoredPosition) {
  GameObject* b = Box("B", nullptr, {100, 0}, {50, 50});
  Frame();
  b->transform()->localPosition = {0, -180, 0};  // code moving a panel through its transform
  Frame();
  EXPECT_EQ(b->GetComponent<RectTransform>()->anchoredPosition, (Vec2{0, -180}));
  EXPECT_NEAR(At(b).x, 960, 0.01f);
  EXPECT_NEAR(At(b).y, 360, 0.01f);
}

TEST_F(UiTest, HitsFollowRotatedAndScaledParents) {
  GameObject* parent = CreateUIObject("Parent", canvas_->transform());
  parent->transform()->localEulerAngles = {0, 0, 90};
  parent->transform()->localScale = {2, 2, 1};
  GameObject* bar = Box("Bar", parent->transform(), {50, 0}, {100, 10});  // a bar along the parent's x axis
  bar->AddComponent<Recorder>();
  Frame();
  // Rotated a quarter turn and doubled: the bar stands upright above the centre, 200 x 20 px.
  EXPECT_NEAR(At(bar).x, 960, 0.01f);
  EXPECT_NEAR(At(bar).y, 640, 0.01f);
  Tap({960, 730});  // inside the turned bar
  Tap({1050, 540});  // where the bar would be without the rotation
  EXPECT_EQ(log_, (std::vector<std::string>{"Bar:enter", "Bar:down", "Bar:up", "Bar:click", "Bar:exit"}));
}

TEST_F(UiTest, CanvasGroupThatDoesNotBlockPassesThePointerOn) {
  GameObject* under = Box("Under", nullptr, {0, 0}, {400, 400});
  under->AddComponent<Recorder>();
  GameObject* over = Box("Over", nullptr, {0, 0}, {400, 400});
  over->AddComponent<Recorder>();
  Tap({960, 540});
  EXPECT_EQ(log_.at(1), "Over:down");
  log_.clear();
  auto* group = over->AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  MoveTo({0, 0});
  log_.clear();
  Tap({960, 540});
  EXPECT_EQ(log_, (std::vector<std::string>{"Under:enter", "Under:down", "Under:up", "Under:click"}));
  // A group that is not interactable still takes hits but switches its buttons off.
  group->blocksRaycasts = true;
  group->interactable = false;
  auto* button = over->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  Tap({960, 540});
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiTest, ClickNeedsPressAndReleaseOnTheSameInteractableButton) {
  GameObject* a = Box("A", nullptr, {-300, 0}, {200, 100});
  GameObject* b = Box("B", nullptr, {300, 0}, {200, 100});
  auto* ba = a->AddComponent<Button>();
  auto* bb = b->AddComponent<Button>();
  int clicksA = 0, clicksB = 0;
  ListenerId id = ba->onClick.AddListener([&] { ++clicksA; });
  bb->onClick.AddListener([&] { ++clicksB; });

  Tap(At(a));
  EXPECT_EQ(clicksA, 1);
  Press(At(a));
  Release(At(b));  // slid off to the other button
  EXPECT_EQ(clicksA, 1);
  EXPECT_EQ(clicksB, 0);
  // Pressed look while held: a gentle shrink that comes back on release.
  Press(At(a));
  EXPECT_NEAR(a->transform()->localScale.x, ba->pressScale, 1e-6f);
  Release(At(a));
  EXPECT_EQ(a->transform()->localScale.x, 1);
  EXPECT_EQ(clicksA, 2);

  ba->interactable = false;
  Tap(At(a));
  EXPECT_EQ(clicksA, 2);
  ba->interactable = true;

  // Listeners come off one by one or all together; scene-bound operations stay.
  struct Counter : Component {
    int n = 0;
    void Awake() override { Expose("Count", [this] { ++n; }); }
  };
  auto* counter = a->AddComponent<Counter>();
  Frame();
  ba->onClick.AddOperation(counter, "Count");
  ba->onClick.RemoveListener(id);
  Tap(At(a));
  EXPECT_EQ(clicksA, 2);
  EXPECT_EQ(counter->n, 1);
  ba->onClick.AddListener([&] { ++clicksA; });
  ba->onClick.RemoveAllListeners();
  Tap(At(a));
  EXPECT_EQ(clicksA, 2);
  EXPECT_EQ(counter->n, 2);
}

class SliderTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    root = Box("Slider", nullptr, {0, 0}, {600, 40});  // x from 660 to 1260
    GameObject* area = CreateUIObject("Handle Slide Area", root->transform());
    area->GetComponent<RectTransform>()->Stretch();
    GameObject* handle = Box("Handle", area->transform(), {0, 0}, {40, 40});
    auto* hrt = handle->GetComponent<RectTransform>();
    hrt->anchorMin = {0, 0};
    hrt->anchorMax = {0, 1};
    hrt->sizeDelta = {40, 0};
    GameObject* fill = Box("Fill", root->transform(), {0, 0}, {0, 0});
    fill->GetComponent<RectTransform>()->Stretch();
    slider = root->AddComponent<Slider>();
    slider->handleRect = hrt;
    slider->fillRect = fill->GetComponent<RectTransform>();
    slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
    Frame();
  }
  GameObject* root = nullptr;
  Slider* slider = nullptr;
  std::vector<float> changes;
};

TEST_F(SliderTest, ClickOnTheTrackJumpsAndDraggingFollows) {
  Press({810, 540});  // a quarter of the way
  EXPECT_NEAR(slider->value, 0.25f, 1e-4f);
  for (float x : {900.0f, 1000.0f, 1110.0f}) MoveTo({x, 545});
  EXPECT_NEAR(slider->value, 0.75f, 1e-4f);
  MoveTo({2000, 545});  // past the end
  EXPECT_EQ(slider->value, 1.0f);
  Release({2000, 545});
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes.back(), 1.0f);
  // The fill reaches the value, the handle sits on it.
  EXPECT_EQ(slider->fillRect->anchorMax.x, 1.0f);
  EXPECT_EQ(slider->handleRect->anchorMin.x, 1.0f);
}

TEST_F(SliderTest, RangeWholeNumbersAndSilentSet) {
  slider->maxValue = 4;
  slider->wholeNumbers = true;
  slider->value = 2.6f;
  EXPECT_EQ(slider->value, 3.0f);
  EXPECT_EQ(changes, (std::vector<float>{3}));
  slider->SetValueWithoutNotify(1);
  EXPECT_EQ(slider->value, 1.0f);
  EXPECT_EQ(changes.size(), 1u);
  EXPECT_NEAR(slider->normalizedValue, 0.25f, 1e-6f);
  slider->value = 9;  // clamped into the range
  EXPECT_EQ(slider->value, 4.0f);
  // A path of four steps lands exactly on the end.
  slider->maxValue = 1;
  slider->wholeNumbers = false;
  slider->SetValueWithoutNotify(0);
  for (int i = 0; i < 4; ++i) slider->value += 0.25f;
  EXPECT_TRUE(slider->value == 1.0f);
  slider->interactable = false;
  changes.clear();
  Press({700, 540});
  Release({700, 540});
  EXPECT_TRUE(changes.empty());
}

class ScrollTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    view = Box("Scroll View", nullptr, {0, 0}, {400, 300});
    view->AddComponent<RectMask2D>();
    content = CreateUIObject("Content", view->transform());
    auto* crt = content->GetComponent<RectTransform>();
    crt->anchorMin = crt->anchorMax = {0, 1};
    crt->pivot = {0, 1};
    crt->sizeDelta = {1200, 900};
    scroll = view->AddComponent<ScrollRect>();
    scroll->content = crt;
    scroll->inertia = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    Frame();
  }
  GameObject* view = nullptr;
  GameObject* content = nullptr;
  ScrollRect* scroll = nullptr;
};

TEST_F(ScrollTest, NormalizedPositionsAndMovementSwitches) {
  // Content's top-left at the view's top-left: left end, top end.
  EXPECT_NEAR(scroll->horizontalNormalizedPosition, 0, 1e-4f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition, 1, 1e-4f);
  scroll->horizontalNormalizedPosition = 0.5f;
  EXPECT_NEAR(content->GetComponent<RectTransform>()->anchoredPosition.x, -400, 0.01f);
  scroll->verticalNormalizedPosition = 0;
  EXPECT_NEAR(content->GetComponent<RectTransform>()->anchoredPosition.y, 600, 0.01f);
  scroll->horizontalNormalizedPosition = std::clamp(scroll->horizontalNormalizedPosition + 0.1f, 0.0f, 1.0f);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition, 0.6f, 1e-4f);

  // Dragging moves the content only along the allowed axes.
  scroll->horizontalNormalizedPosition = 0.5f;
  scroll->verticalNormalizedPosition = 0.5f;
  Frame();
  scroll->horizontal = false;
  Vec2 before = content->GetComponent<RectTransform>()->anchoredPosition;
  Press({960, 540});
  for (int i = 1; i <= 5; ++i) MoveTo({960.0f - 20 * i, 540.0f + 20 * i});
  Release({860, 640});
  Vec2 after = content->GetComponent<RectTransform>()->anchoredPosition;
  EXPECT_EQ(after.x, before.x);
  EXPECT_NEAR(after.y - before.y, 100, 0.5f);
  // Clamped movement stops at the ends.
  scroll->horizontal = true;
  Press({960, 540});
  for (int i = 1; i <= 10; ++i) MoveTo({960.0f + 100 * i, 540});
  Release({1960, 540});
  EXPECT_NEAR(scroll->horizontalNormalizedPosition, 0, 1e-4f);
}

TEST_F(ScrollTest, DraggingAButtonInAScrollViewScrollsInsteadOfClicking) {
  GameObject* item = Box("Item", content->transform(), {0, 0}, {200, 100});
  auto* rt = item->GetComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = {0, 1};
  rt->anchoredPosition = {200, -150};
  int clicks = 0;
  item->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  Frame();
  Vec2 p = At(item);
  Press(p);
  for (int i = 1; i <= 4; ++i) MoveTo({p.x - 10 * i, p.y});
  Release({p.x - 40, p.y});
  EXPECT_EQ(clicks, 0);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition, 40.0f / 800, 1e-3f);
  // Items scrolled out of the viewport take no hits.
  scroll->horizontalNormalizedPosition = 1;
  Frame();
  Tap({p.x, p.y});
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiTest, GridLaysOutCellsFromItsStartCorner) {
  GameObject* grid = CreateUIObject("Grid", canvas_->transform());
  auto* grt = grid->GetComponent<RectTransform>();
  grt->sizeDelta = {500, 400};  // x 710..1210, y 340..740
  auto* g = grid->AddComponent<GridLayoutGroup>();
  g->cellSize = {100, 80};
  g->spacing = {10, 20};
  g->padding = {5, 0, 15, 0};
  g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  g->constraintCount = 3;
  std::vector<GameObject*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(Box("Cell" + std::to_string(i), grid->transform(), {0, 0}, {1, 1}));
  Frame();
  struct Expect {
    int i;
    float cx, cy;
  };
  // Columns at 715, 825, 935 (left edges); rows at 725 and 625 (top edges).
  for (Expect e : {Expect{0, 765, 685}, Expect{1, 875, 685}, Expect{2, 985, 685}, Expect{3, 765, 585}, Expect{4, 875, 585}}) {
    EXPECT_NEAR(At(cells[e.i]).x, e.cx, 0.01f) << e.i;
    EXPECT_NEAR(At(cells[e.i]).y, e.cy, 0.01f) << e.i;
  }
  g->startCorner = GridLayoutGroup::Corner::UpperRight;
  g->childAlignment = TextAnchor::UpperRight;
  Frame();
  // Right to left: the first cell at the right end of the top row.
  EXPECT_NEAR(At(cells[0]).x, 1210 - 50, 0.01f);
  EXPECT_NEAR(At(cells[2]).x, 1210 - 50 - 220, 0.01f);
  // A fitter grows the grid to its rows.
  grid->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  Frame();
  EXPECT_NEAR(grt->rect().height, 15 + 80 * 2 + 20, 0.01f);
}

TEST_F(UiTest, FingerSlidingOverObjectsEntersAndLeavesInOrder) {
  // Three waypoints in a row; the finger slides across them.
  GameObject* path = CreateUIObject("Path", canvas_->transform());
  for (int i = 0; i < 3; ++i) {
    GameObject* w = Box("W" + std::to_string(i), path->transform(), {-200.0f + 200 * i, 0}, {80, 80});
    w->AddComponent<Recorder>();
  }
  path->AddComponent<Recorder>();
  Input::FeedTouch(0, TouchPhase::Began, {760, 540});
  Frame();
  for (float x = 780; x <= 1160; x += 20) {
    Input::FeedTouch(0, TouchPhase::Moved, {x, 540});
    Frame();
  }
  Input::FeedTouch(0, TouchPhase::Ended, {1160, 540});
  Frame();
  Frame();  // the pointer resting where the finger left is no hover
  // Each object of the chain hears enter and exit, child first; between the
  // waypoints the finger is over nothing. The press's up goes to the object
  // pressed, and no click, since the finger lifted elsewhere.
  const std::vector<std::string> want = {"W0:enter", "Path:enter", "W0:down",    "W0:exit", "Path:exit",
                                         "W1:enter", "Path:enter", "W1:exit",    "Path:exit", "W2:enter",
                                         "Path:enter", "W0:up",    "W2:exit",    "Path:exit"};
  std::vector<std::string> got;
  for (auto& s : log_)
    if (s.find("drag") == std::string::npos) got.push_back(s);
  EXPECT_EQ(got, want);
}

TEST_F(UiTest, DragEventsComeInOrderPastTheThreshold) {
  GameObject* piece = Box("Piece", nullptr, {0, 0}, {200, 200});
  piece->AddComponent<Recorder>();
  Press({960, 540});
  MoveTo({965, 540});  // under the 10 px threshold: no drag yet
  MoveTo({980, 540});
  MoveTo({1000, 540});
  Release({1000, 540});
  EXPECT_EQ(log_, (std::vector<std::string>{"Piece:enter", "Piece:down", "Piece:begindrag", "Piece:drag",
                                            "Piece:drag", "Piece:up", "Piece:click", "Piece:enddrag"}));
  const PointerEventData* d = EventSystem::Get().pointer(-1);
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(d->dragging);
}

TEST_F(UiTest, WorldObjectsTakeEventsBehindTheInterface) {
  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->tag = "MainCamera";
  camGo->AddComponent<Camera>()->orthographicSize = 5.4f;
  GameObject* mole = GameObject::Create("Mole");
  mole->transform()->localPosition = {2, 1, 0};  // screen (1160, 640)
  mole->AddComponent<PointerTarget>()->size = {1, 1};
  mole->AddComponent<Recorder>();
  Frame();
  ASSERT_TRUE(ScreenPointOf(mole).has_value());
  EXPECT_NEAR(ScreenPointOf(mole)->x, 1160, 0.01f);
  Tap({1160, 640});
  EXPECT_EQ(log_.at(1), "Mole:down");
  // An interface panel over it takes the tap first.
  GameObject* panel = Box("Panel", nullptr, {200, 100}, {300, 300});
  log_.clear();
  Tap({1160, 640});
  for (auto& s : log_) EXPECT_EQ(s.find("Mole:down"), std::string::npos);
  // A picker from the physics module replaces the fallback. (With the panel
  // in front nothing behind it is asked about.)
  panel->SetActive(false);
  int asked = 0;
  EventSystem::SetWorldPicker([&](Vec2 p) {
    ++asked;
    EXPECT_NEAR(p.x, 2, 0.01f);
    return std::vector<GameObject*>{};
  });
  Tap({1160, 640});
  EXPECT_GT(asked, 0);
}

// Fill geometry: the area of the mesh an image draws, as a fraction of its rectangle.
float FilledFraction(Image* img) {
  VertexHelper vh;
  img->Populate(vh);
  float area = 0;
  for (size_t i = 0; i + 2 < vh.indices.size(); i += 3) {
    Vec2 a = vh.verts[vh.indices[i]].position, b = vh.verts[vh.indices[i + 1]].position,
         c = vh.verts[vh.indices[i + 2]].position;
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
  }
  Rect r = img->rectTransform()->rect();
  return area / (r.width * r.height);
}

TEST_F(UiTest, FillAmountGeometry) {
  GameObject* go = Box("Fill", nullptr, {0, 0}, {200, 100});
  auto* img = go->GetComponent<Image>();
  img->type = ImageType::Filled;
  img->fillMethod = FillMethod::Horizontal;
  img->fillOrigin = FillOrigin::Left;
  img->fillAmount = 0.3f;
  EXPECT_NEAR(FilledFraction(img), 0.3f, 1e-4f);
  VertexHelper vh;
  img->Populate(vh);
  float maxX = -1e9f;
  for (auto& v : vh.verts) maxX = std::max(maxX, v.position.x);
  EXPECT_NEAR(maxX, -100 + 60, 1e-3f);  // from the left edge
  img->fillOrigin = FillOrigin::Right;
  vh.Clear();
  img->Populate(vh);
  float minX = 1e9f;
  for (auto& v : vh.verts) minX = std::min(minX, v.position.x);
  EXPECT_NEAR(minX, 100 - 60, 1e-3f);

  // Radial fills sweep by angle: on a square image every eighth of a turn
  // reaches a corner or an edge's middle, so the area is exactly the amount there.
  go->GetComponent<RectTransform>()->sizeDelta = {100, 100};
  img->fillMethod = FillMethod::Radial360;
  for (int origin = 0; origin < 4; ++origin)
    for (bool cw : {true, false})
      for (float f : {0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f}) {
        img->fillOrigin = origin;
        img->fillClockwise = cw;
        img->fillAmount = f;
        EXPECT_NEAR(FilledFraction(img), f, 1e-4f) << "origin " << origin << " cw " << cw << " f " << f;
      }
  // In between, the edge of the fill is where the ray at that angle leaves the square.
  img->fillOrigin = FillOrigin::Radial360Top;
  img->fillClockwise = true;
  img->fillAmount = 0.1f;  // 36 degrees clockwise from straight up
  vh.Clear();
  img->Populate(vh);
  bool found = false;
  for (auto& v : vh.verts)
    if (std::fabs(v.position.y - 50) < 1e-3f && std::fabs(v.position.x - 50 * std::tan(36 * kDeg2Rad)) < 1e-2f) found = true;
  EXPECT_TRUE(found);
  // Clockwise from the top, a quarter covers the top-right quadrant only.
  img->fillOrigin = FillOrigin::Radial360Top;
  img->fillClockwise = true;
  img->fillAmount = 0.25f;
  vh.Clear();
  img->Populate(vh);
  for (auto& v : vh.verts) {
    EXPECT_GE(v.position.x, -1e-3f);
    EXPECT_GE(v.position.y, -1e-3f);
  }
  img->fillAmount = 0;
  EXPECT_EQ(FilledFraction(img), 0);
}

}  // namespace
