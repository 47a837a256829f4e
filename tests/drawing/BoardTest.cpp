// The drawing board in the colouring scene, driven through the interface's
// pointer events: strokes and the dot rule, two fingers turning a stroke into
// a pinch, filling parts, undo and redo, clearing, zoom and pan, and stepping
// through shapes.
#include "drawing/board/Backdrop.h"
#include "engine/ui/UI.h"
#include "tests/drawing/DrawingTestSupport.h"

namespace lumo::drawing {
namespace {

using testing::DrawingTest;
using testing::kInA;
using testing::kInB;
using testing::kInC;
using testing::kOnPaper;

// The cases share one board, so a dot left by an earlier case is still there in the next. Each
// case therefore compares against counts taken just before its own tap, not against fixed totals.
TEST_F(DrawingTest, ATapLeavesADotOnlyWithRoundedEdges) {
  OpenBoard();
  struct Case {
    const char* what;
    bool rounded;
    // Press and Release each run a frame of their own, so a value of 0 still has the finger down
    // for one frame and 4 makes it five.
    int holdFrames;  // frames the finger rests before it lifts
    bool leavesDot;
  };
  const Case cases[] = {
      {"a quick tap, rounded", true, 0, true},
      {"a resting tap, rounded", true, 4, true},
      {"a quick tap, square", false, 0, false},
      {"a resting tap, square", false, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ToolNamed("Pencil")->roundedEdges = c.rounded;
    const std::size_t strokes = Strokes().size(), steps = history()->pool.size();
    // A dot must use up exactly one sorting order. A tap that leaves nothing must use none, or
    // later strokes would skip a number.
    const int order = gm->record()->currentSortingOrder;
    const Vec2 at = testing::DrawingTest::OnPicture(kOnPaper);
    Press(at);
    for (int i = 0; i < c.holdFrames; ++i) Frame();
    Release();
    Frame();
    if (c.leavesDot) {
      ASSERT_EQ(Strokes().size(), strokes + 1);
      const std::vector<Vec2>& pts = Strokes().back()->GetComponent<StrokeRenderer>()->positions();
      // The dot is a line of two points, the second 0.015 units left of and below the first, so
      // that the line has a length. At the first zoom 10 units fill 1080 pixels, which makes the
      // offset about 1.6 pixels each way.
      ASSERT_EQ(pts.size(), 2u);
      EXPECT_NEAR(pts[1].x - pts[0].x, -0.015f, 1e-5f);
      EXPECT_NEAR(pts[1].y - pts[0].y, -0.015f, 1e-5f);
      EXPECT_EQ(history()->pool.size(), steps + 1);
      EXPECT_EQ(gm->record()->currentSortingOrder, order + 1);
    } else {
      EXPECT_EQ(Strokes().size(), strokes) << "a square tool leaves nothing for a tap";
      EXPECT_EQ(history()->pool.size(), steps) << "and the history is as it was";
      EXPECT_EQ(gm->record()->currentSortingOrder, order);
    }
  }
  // A stroke is a stroke, whatever the tool's edges: smooth, and as wide as chosen.
  Drag(testing::DrawingTest::OnPicture({60, 380}), testing::DrawingTest::OnPicture({360, 420}));
  Frame();
  // The last case left roundedEdges off, so this stroke is drawn with the setting that refuses a
  // tap. The drag makes 20 moves, enough for well over the two points of a dot.
  auto* r = Strokes().back()->GetComponent<StrokeRenderer>();
  EXPECT_GT(r->positionCount(), 10);
  EXPECT_FLOAT_EQ(r->startWidth, 0.2f * ToolNamed("Pencil")->lineThicknessFactor);
}

// The trays round the board's window take the taps: a stroke begun on one
// never reaches the board, which lies under them, while one begun in the
// window does.
TEST_F(DrawingTest, TheTraysRoundTheBoardTakeTheTaps) {
  // The two tray points are screen positions, not picture pixels. The picture spans x 280 to 1640
  // and y 166 to 914 on the screen, so (1150, 998) lies above it and (100, 760) to its left.
  OpenBoard();
  Click("Pencil");
  const std::size_t before = Strokes().size();
  const Vec2 onTrays[] = {{1150, 998}, {100, 760}};  // the top tray and the left one, between their buttons
  for (const Vec2& at : onTrays) {
    SCOPED_TRACE(at.x);
    Drag(at, at + Vec2{-60, -40}, 6);
    EXPECT_EQ(Strokes().size(), before) << "a stroke began on a tray";
  }
  // The control for the loop above: a drag of the same length and frame count, begun on the paper,
  // does leave a stroke. The trays' result is thus not down to a drag too short to draw.
  Drag(OnPicture(kOnPaper), OnPicture(kOnPaper) + Vec2{60, 40}, 6);
  EXPECT_EQ(Strokes().size(), before + 1);
}

// Feeds touches straight to Input, because the pointer helpers press only one button and cannot
// hold two fingers down at once.
TEST_F(DrawingTest, ASecondFingerDropsTheStrokeAndPinches) {
  OpenBoard();
  const Vec2 a = OnPicture(kOnPaper), b = OnPicture({kOnPaper.x + 60, kOnPaper.y - 60});
  Input::FeedTouch(0, TouchPhase::Began, a);
  Frame();
  Input::FeedTouch(0, TouchPhase::Moved, b);
  Frame();
  // The stroke and its step must exist before the second finger lands, otherwise the emptiness
  // checked below would prove nothing.
  ASSERT_EQ(Strokes().size(), 1u) << "one finger draws";
  ASSERT_EQ(history()->pool.size(), 1u);

  const Vec2 c = OnPicture(kInC);
  Input::FeedTouch(1, TouchPhase::Began, c);
  Frame();
  Frame();
  EXPECT_TRUE(Strokes().empty()) << "the stroke the pinch began with goes";
  EXPECT_TRUE(history()->pool.empty());
  // With no current line held, the first finger's further moves have nothing to extend while the
  // pinch runs.
  EXPECT_FALSE(gm->currentLine);

  const float before = CameraZoom::currentOrthographicSize;
  // Finger 0 starts at x 467 and finger 1 at x 1215. Each pass moves them 10 pixels outwards, so
  // the gap grows from 748 to 948 pixels.
  for (int i = 1; i <= 10; ++i) {
    Input::FeedTouch(0, TouchPhase::Moved, b - Vec2{10.0f * i, 0});
    Input::FeedTouch(1, TouchPhase::Moved, c + Vec2{10.0f * i, 0});
    Frame();
    EXPECT_TRUE(CameraZoom::pinchRunning);
  }
  EXPECT_LT(CameraZoom::currentOrthographicSize, before) << "fingers apart bring the picture closer";
  // Both touches end where their last move left them, so lifting adds no movement to the pinch.
  Input::FeedTouch(0, TouchPhase::Ended, b - Vec2{100, 0});
  Input::FeedTouch(1, TouchPhase::Ended, c + Vec2{100, 0});
  for (int i = 0; i < 60; ++i) Frame();
  // The static size changes with the fingers; the camera's own size is checked only after 60
  // frames, which give it time to follow.
  EXPECT_LT(gm->drawCamera->orthographicSize, before);
  EXPECT_TRUE(Strokes().empty()) << "lifting the fingers draws nothing";
}

TEST_F(DrawingTest, FillingRecordsAStepPerNewColourAndUndoRestoresTheOldOne) {
  OpenBoard();
  // PartAt returns null where no part has full coverage, for instance on an outline, so the points
  // are checked before the pointers are used.
  ShapePart* a = PartAt(kInA);
  ShapePart* b = PartAt(kInB);
  ASSERT_TRUE(a && b);
  ASSERT_NE(a, b);
  EXPECT_EQ(PartAt(kInC), PartAt(kInC));
  EXPECT_NE(PartAt(kInC), b) << "a box inside a box is a part of its own";

  Click("Bucket");
  Click("Red");
  Tap(OnPicture(kInA));
  EXPECT_EQ(history()->pool.size(), 1u);
  Tap(OnPicture(kInA));
  EXPECT_EQ(history()->pool.size(), 1u) << "the same colour again changes nothing";
  Click("Blue");
  Tap(OnPicture(kInA));
  EXPECT_EQ(history()->pool.size(), 2u) << "a different colour is a step";
  // A screen position: the picture's left edge is at x 280, so this tap falls 30 pixels outside
  // it.
  Tap({250, 540});  // the board's margin, off the picture
  EXPECT_EQ(history()->pool.size(), 2u) << "filling nothing records nothing";
  // Blue is entry 7 of the bucket's contents and red is entry 0, the colour the first undo below
  // has to bring back.
  EXPECT_EQ(a->targetColor, ToolNamed("Bucket")->contents[7]->GetComponent<ToolContent>()->color());

  // The colour eases in, and the part draws over everything drawn so far.
  for (int i = 0; i < 90; ++i) Frame();
  EXPECT_EQ(a->spriteRenderer->color, a->targetColor);
  const int filledOrder = a->sortingOrder();
  EXPECT_GT(filledOrder, a->initialSortingOrder);

  // Two steps are on record. The first undo goes back to the colour of the step before, the second
  // to the unfilled part, with its white and its first sorting order.
  events->UndoClickEvent();
  EXPECT_EQ(a->targetColor, ToolNamed("Bucket")->contents[0]->GetComponent<ToolContent>()->color()) << "back to red";
  events->UndoClickEvent();
  EXPECT_EQ(a->targetColor, Color::white());
  EXPECT_EQ(a->sortingOrder(), a->initialSortingOrder);
  EXPECT_FALSE(gm->undoButton->interactable);
  events->RedoClickEvent();
  events->RedoClickEvent();
  // Redo gives back the sorting order the fill had, not a fresh one; otherwise the part could
  // cover strokes drawn after it.
  EXPECT_EQ(a->sortingOrder(), filledOrder);
  EXPECT_FALSE(gm->redoButton->interactable);
  EXPECT_EQ(gm->record()->shapePartsColors[a->name()], a->targetColor);

  // A stroke after a fill draws above it.
  Click("Pencil");
  Drag(OnPicture({150, 150}), OnPicture({250, 250}));
  // The stroke runs wholly inside box A (100 to 300 both ways), so with a lower order the fill
  // would hide it.
  EXPECT_GT(Strokes().back()->GetComponent<StrokeRenderer>()->sortingOrder, filledOrder);
}

// Undo only hides a stroke, so that redo can show it again. The object is destroyed when a new
// step cuts off the redo branch, while a part belongs to the picture and must outlive its dropped
// fill step.
TEST_F(DrawingTest, ANewStrokeAfterUndoDropsTheRedoBranch) {
  OpenBoard();
  // Three steps: a stroke, a fill, a stroke.
  Drag(OnPicture({60, 380}), OnPicture({120, 420}));
  Click("Bucket");
  Tap(OnPicture(kInA));
  Click("Pencil");
  Drag(OnPicture({260, 380}), OnPicture({320, 420}));
  Frame();
  std::vector<Ref<GameObject>> drawn;
  // Refs, because one of these strokes is destroyed further down: a Ref then tests false, where a
  // raw pointer would dangle.
  for (GameObject* g : Strokes()) drawn.emplace_back(g);
  ASSERT_EQ(drawn.size(), 2u);
  Ref<ShapePart> filled(PartAt(kInA));
  ASSERT_NE(filled->targetColor, Color::white());
  Click("Undo");
  Click("Undo");
  EXPECT_FALSE(drawn[1]->activeSelf());
  EXPECT_EQ(filled->targetColor, Color::white());
  EXPECT_TRUE(gm->redoButton->interactable);

  Drag(OnPicture({60, 100}), OnPicture({90, 60}));
  Frame();
  EXPECT_FALSE(gm->redoButton->interactable) << "nothing to redo after a new stroke";
  EXPECT_FALSE(history()->CanRedo());
  EXPECT_FALSE(drawn[1]) << "the undone stroke is gone";
  ASSERT_TRUE(filled) << "the part whose fill was undone stays in the picture";
  EXPECT_TRUE(filled->gameObject()->activeInHierarchy());
  EXPECT_TRUE(drawn[0] && drawn[0]->activeSelf());
  // Of the three steps the first stays, the two undone ones go and the new stroke is added: two
  // steps, with the pointer on index 1.
  EXPECT_EQ(history()->pool.size(), 2u);
  Click("Redo");  // a disabled button
  EXPECT_EQ(history()->pointer, 1);
}

// Three steps are made: a stroke, a fill and a stamp. Clearing must remove the stroke's and the
// stamp's steps from the history too, or undo would spend clicks on things no longer on the board.
TEST_F(DrawingTest, ClearingAsksFirstAndUndoThenSkipsTheClearedStrokes) {
  OpenBoard();
  Drag(OnPicture({60, 380}), OnPicture({160, 420}));
  Click("Bucket");
  Tap(OnPicture(kInA));
  Click("Stamps");
  Tap(OnPicture({700, 60}));
  Frame();
  // The shape's contents hold the stroke and the stamp but not the fill, which lives on the part;
  // hence two contents for three steps.
  ASSERT_EQ(gm->contentsOfCurrentShape().size(), 2u);
  EXPECT_EQ(AudioLog::Entries().back().clip, "draw_stamp");

  Click("Trash");
  Click("TrashNo");
  EXPECT_EQ(gm->contentsOfCurrentShape().size(), 2u) << "no clears nothing";
  Click("Trash");
  Click("TrashYes");
  Frame();
  EXPECT_TRUE(gm->contentsOfCurrentShape().empty());
  EXPECT_NE(PartAt(kInA)->targetColor, Color::white()) << "the fills stay";
  ASSERT_EQ(history()->pool.size(), 1u);
  Click("Undo");
  EXPECT_EQ(PartAt(kInA)->targetColor, Color::white()) << "the first undo takes back the fill";
}

TEST_F(DrawingTest, ZoomStaysInItsScopeAndThePictureOnlyPansWhenCloser) {
  OpenBoard();
  Camera* cam = gm->drawCamera.get();
  // Two seconds of frames, for the camera to catch up with its target size and position.
  auto settle = [] {
    for (int i = 0; i < 120; ++i) Frame();
  };
  // At the first size the Hand cannot move the picture.
  Click("Hand");
  Drag(OnPicture(kInA), OnPicture(kInC));
  settle();
  EXPECT_NEAR(cam->transform()->position().x, 0, 1e-4f);
  EXPECT_NEAR(cam->transform()->position().y, 0, 1e-4f);

  struct Case {
    const char* what;
    std::function<void()> zoom;
    float size;
  };
  // The order matters: each case starts from the size the one before left (5 to 2, 2 to 5, 5 to
  // 2), and the last leaves the view at 2 for the panning below.
  const Case cases[] = {
      {"the wheel, far in", [] {
         // The pointer is put over the board first, so that the wheel turns there.
         MoveTo(OnPicture(kInB));
         for (int i = 0; i < 40; ++i) {
           Input::FeedScroll({0, 1});
           Frame();
         }
       }, 2},
      {"the zoom-out button, held", [this] {
         auto* zo = FindObjectOfType<CameraZoom>();
         zo->ZoomOutPressed();
         RunFor(1.5f);
         zo->ZoomOutReleased();
       }, 5},
      {"the zoom-in button, held", [this] {
         auto* zo = FindObjectOfType<CameraZoom>();
         zo->ZoomInPressed();
         RunFor(1.5f);
         zo->ZoomInReleased();
       }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.zoom();
    settle();
    // The target size must be exactly at its limit, while the camera, which eases towards it, only
    // has to come close.
    EXPECT_FLOAT_EQ(CameraZoom::currentOrthographicSize, c.size);
    EXPECT_NEAR(cam->orthographicSize, c.size, 1e-3f);
  }

  // Closer, the Hand moves the picture with the finger, up to the edge of the range.
  ASSERT_TRUE(CameraDrag::isRunning) << "the Hand drags again once the zoom button is released";
  // OnPicture serves here only to give screen points, as its mapping holds at the first zoom
  // alone. The drag covers 680 pixels, about 2.5 units at size 2.
  Drag(OnPicture({600, 220}), OnPicture({200, 220}), 30);
  settle();
  EXPECT_GT(cam->transform()->position().x, 0.5f) << "dragging left moves the view right";
  // Each drag spans about 6 units at this zoom. Three of them exceed the whole range of some 10.7
  // units, so the view must meet its limit wherever it started.
  Drag(OnPicture({0, 220}), {1919, 540}, 10);
  Drag(OnPicture({0, 220}), {1919, 540}, 10);
  Drag(OnPicture({0, 220}), {1919, 540}, 10);
  settle();
  // The range is the difference between the full and the current size: (5 - 2) * 16 / 9 is about
  // 5.33 units to each side. At size 5 it is zero, which is why the Hand could not move the
  // picture at first.
  EXPECT_NEAR(cam->transform()->position().x, -(5 - 2) * cam->aspect(), 1e-3f) << "held at the edge of the range";

  // Back to the whole picture: the view returns to the middle.
  Click("ZoomReset");
  settle();
  EXPECT_NEAR(cam->orthographicSize, 5, 1e-3f);
  EXPECT_NEAR(cam->transform()->position().x, 0, 1e-3f);
}

TEST_F(DrawingTest, NextShapeWrapsAndEachShapeKeepsItsStrokes) {
  // The board with three shapes: the picture and two more pictures beside it.
  drawing::RegisterScenes();
  SceneManager::Register("ThreeShapes", [] {
    BuildColouringBoard();
    ShapesManager* sm = FindObjectOfType<ShapesManager>(true);
    // A failed ASSERT leaves only this builder function, not the test, so the test body checks the
    // manager again.
    ASSERT_NE(sm, nullptr);
    for (int i = 0; i < 2; ++i) {
      GameObject* extra = GameObject::Create("Shape" + std::to_string(i + 2));
      GameObject::Create("Parts", extra->transform());
      extra->SetActive(false);
      sm->shapes.push_back(Shape{true, extra});
    }
  });
  // OpenBoard loads a fixed scene, so its steps are repeated here for this one: the picture's
  // address goes in before the load, and gm is set by hand because the fixture's helpers read it.
  PlayerPrefs::SetString("drawurl", testing::PictureServer::Get().picture(1));
  SceneManager::LoadScene("ThreeShapes");
  Frame();
  ASSERT_TRUE(FramesUntil([] { return FindObjectOfType<PictureParts>()->pixels() != nullptr; }));
  gm = FindObjectOfType<GameManager>();
  ShapesManager* sm = ShapesManager::instance.get();
  ASSERT_TRUE(gm && sm);
  Text* label = ShapesCanvas::shapeOrder.get();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "1/3");

  gm->interactable = false;
  Drag(OnPicture(kOnPaper), OnPicture({100, 420}));
  Frame();
  // Kept before switching, because ShapeArea is read through the current shape and the loop needs
  // the first shape's own record.
  GameObject* firstRecord = gm->ShapeArea.get();
  ASSERT_EQ(gm->contentsOfCurrentShape().size(), 1u);

  // (A step is a flag, not a pointer to the member function: GCC 12's vptr
  // check of UBSan checks a stack address, not the fixture, on that call.)
  const struct {
    bool next;
    int shape;
    const char* text;
  } steps[] = {{true, 1, "2/3"}, {true, 2, "3/3"}, {true, 0, "1/3"}, {false, 2, "3/3"}, {false, 1, "2/3"}};
  // From shape 0 the steps go 1, 2, 0 and then back to 2 and 1, so both ends wrap once. The label
  // counts from one: index 2 reads "3/3".
  for (const auto& s : steps) {
    SCOPED_TRACE(s.text);
    if (s.next) {
      gm->NextShape();
    } else {
      gm->PreviousShape();
    }
    EXPECT_EQ(sm->lastSelectedShape, s.shape);
    EXPECT_EQ(label->text, s.text);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(sm->shapes[i].gamePrefab->activeSelf(), i == s.shape);
    EXPECT_EQ(firstRecord->activeSelf(), s.shape == 0) << "the first shape's strokes show with it only";
  }
  EXPECT_TRUE(gm->contentsOfCurrentShape().empty()) << "another shape, another record";
}

TEST_F(DrawingTest, TheBackdropCoversTheScreenAndTheBoardHasOneCanvas) {
  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->tag = "MainCamera";
  camGo->AddComponent<Camera>()->orthographicSize = 5;  // the screen: 17.78 x 10 units
  struct Case {
    const char* what;
    Vec2 spriteSize;  // world units
    bool keepShape;
    Vec2 scale;
  };
  // The view is 10 units high and 16:9, so 17.78 wide. The 20 x 5 strip would need scales of 0.89
  // and 2; keeping its shape takes 2 for both, and it overshoots at the sides.
  const float w = 2 * 5 * 16.0f / 9;
  const Case cases[] = {
      {"a square, stretched", {4, 4}, false, {w / 4, 10.0f / 4}},
      {"a square, its shape kept: the larger scale", {4, 4}, true, {w / 4, w / 4}},
      {"a wide strip, its shape kept: the larger scale", {20, 5}, true, {2, 2}},
      {"a tall strip, stretched", {2, 20}, false, {w / 2, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* go = GameObject::Create("Backdrop");
    auto* sr = go->AddComponent<SpriteRenderer>();
    // Ten pixels to the unit, so a 4 x 4 sprite is a 40 x 40 texture. The centred pivot makes it
    // grow evenly to both sides.
    sr->sprite = Sprite::Whole(std::make_shared<Texture2D>(static_cast<int>(c.spriteSize.x * 10), static_cast<int>(c.spriteSize.y * 10)),
                               {0.5f, 0.5f}, 10);
    go->AddComponent<SpriteStretchHandler>()->isAspectRatio = c.keepShape;
    Frame();
    EXPECT_NEAR(go->transform()->localScale.x, c.scale.x, 1e-4f);
    EXPECT_NEAR(go->transform()->localScale.y, c.scale.y, 1e-4f);
    const Rect b = sr->bounds();
    // At most, not equal: a sprite that keeps its shape may reach past the edge, as the strip does
    // with -20 against -8.89.
    EXPECT_LE(b.x, -w / 2 + 1e-3f) << "it reaches the screen's edges";
    EXPECT_LE(b.y, -5 + 1e-3f);
  }

  // One drawing canvas: a second one hands the first its camera and goes.
  GameObject* first = GameObject::Create("DrawCanvas");
  auto* canvas = first->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::WorldSpace;
  first->AddComponent<DrawCanvas>();
  // (Held by Refs: the frame frees what it destroys.)
  Ref<GameObject> second = GameObject::Create("DrawCanvas");
  second->AddComponent<Canvas>();
  second->AddComponent<DrawCanvas>();
  Frame();
  EXPECT_FALSE(second) << "destroyed";
  EXPECT_EQ(DrawCanvas::instance.get(), first->GetComponent<DrawCanvas>());
  EXPECT_EQ(canvas->worldCamera, Camera::main()) << "the first canvas had no camera";
  Camera* own = GameObject::Create("Own")->AddComponent<Camera>();
  canvas->worldCamera = own;
  // The third has no Canvas component at all and must still give way to the first.
  Ref<GameObject> third = GameObject::Create("DrawCanvas");
  third->AddComponent<DrawCanvas>();
  Frame();
  EXPECT_FALSE(third) << "destroyed";
  EXPECT_EQ(canvas->worldCamera, own) << "a canvas with its camera keeps it";
  World::Get().Reset();
  // The instance is static and outlives the world, so it has to read as empty after a reset, or
  // the next scene's canvas would take itself for a second one.
  EXPECT_FALSE(DrawCanvas::instance) << "gone with its scene";
}

}  // namespace
}  // namespace lumo::drawing
