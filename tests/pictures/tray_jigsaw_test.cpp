// The tray jigsaw (`DragAndDrop_` with its pieces `piceseScript`, `GetSprite`
// and the tray of three), the free piece `PieceScriptUI` and the completion
// jingle `PuzzleNumber`, on small scenes of their own against the real content
// server, driven by pointer input through the frame loop.
#include "PictureTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "games/pictures/jigsaw/FreePiece.h"
#include "games/pictures/jigsaw/PictureAndJingle.h"
#include "games/pictures/jigsaw/PieceTray.h"
#include "games/pictures/jigsaw/TrayJigsaw.h"

namespace lumo::pictures {
namespace {

using testing::SoundCount;
using testing::TestPack;

// Matches a fragment anywhere in a line and ignores the level, so "404" is enough to find the
// error of a failed request. It looks through the whole log, so a hit says that the line came at
// some time, not that it came last.
bool Logged(const std::string& text) {
  for (const LogLine& l : Log::Lines())
    if (l.text.find(text) != std::string::npos) return true;
  return false;
}

// Turns a world point into the pointer position that hits it, dropping the depth. It goes through
// the main camera, so a scene has to be built before it is called.
Vec2 ScreenOf(Vec3 world) {
  const Vec3 s = Camera::main()->WorldToScreenPoint(world);
  return {s.x, s.y};
}

// The tray tests, the free piece tests and the jingle tests share this fixture for its server,
// sound player, event system and layout hook. SetUp builds no scene: game, tray and hint stay null
// until BuildTrayScene runs, and the free piece and jingle tests leave them so.
class TrayJigsawTest : public testing::PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    player_ = SoundPlayer({"True answer", "happy-kids"});
    EventSystem::Install();
    // Lays the interface out before the updates of a frame, so that rectangles are current when
    // the pieces read them. The handle is kept because TearDown needs it to remove the hook.
    layout_ = World::Get().AddHook(FramePhase::BeforeUpdate, -10, "layout", [] { ui::UpdateLayout(); });
    TestPack& pack = NewPack();
    // Four columns of 240 and four rows of 135 pixels fill 960 x 540 exactly, which is how
    // BuildTrayScene cuts the cells. At 100 pixels a unit the picture covers the 9.6 x 5.4 board.
    pack.Picture("puzzle/1.jpg", 960, 540, Color::Hex(0xFFCC29));
    pack.Media("words/1.mp3", testing::ToneMp3());
    ASSERT_TRUE(pack.Serve());
    pack_ = &pack;
    // Names the picture the game downloads. A test that wants another one overwrites this before
    // it builds its scene.
    PlayerPrefs::SetString(keys::UrlPhoto, pack.url("/media/puzzle/1.jpg"));
  }
  // The pointer state is cleared because a test may end with the button still down, as the one
  // without a picture does. The hook goes before the base fixture takes down the rest.
  void TearDown() override {
    Input::Reset();
    World::Get().RemoveHook(layout_);
    PictureTest::TearDown();
  }

  // The board: a 9.6 x 5.4 picture centred at (-3, 0), sixteen pieces made on
  // their places, the tray of three to the right (its selectors at x = 10).
  void BuildTrayScene() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->orthographicSize = 8;
    cam->transform()->localPosition = {0, 0, -10};
    game = cam->AddComponent<DragAndDrop_>();
    GameObject* photo = GameObject::Create("PhotoPuzzel");
    photo->transform()->localPosition = {-3, 0, 0};
    photo->AddComponent<SpriteRenderer>();
    game->PhotoPuzzel = photo;
    game->Loading = GameObject::Create("Loading");
    game->EndMenu = GameObject::Create("EndMenu");
    // The end menu starts hidden and so does the hint below, so that finding either of them active
    // later shows that the game switched it on.
    game->EndMenu->SetActive(false);
    hint = GameObject::Create("Hint");
    hint->SetActive(false);
    game->objects = {hint};

    GameObject* trayObject = GameObject::Create("Tray");
    tray = trayObject->AddComponent<ObjectNavigator>();
    for (int s = 0; s < 3; ++s) {
      GameObject* sel = GameObject::Create("Selector" + std::to_string(s + 1));
      // The selectors stand at y = 3, 0 and -3 from the first to the third. PieceAt finds pieces
      // by these positions.
      sel->transform()->localPosition = {10, 3.0f - 3.0f * s, 0};
      (s == 0 ? tray->selector1 : s == 1 ? tray->selector2 : tray->selector3) = sel;
    }
    game->ObjNav = tray;

    for (int k = 0; k < 16; ++k) {
      const int col = k % 4, row = k / 4;
      GameObject* go = GameObject::Create("Piece" + std::to_string(k + 1));
      go->tag = "Puzzle";
      // Cells are 2.4 x 1.35 units and the board's left edge is at -3 - 4.8 = -7.8, so the first
      // centre is at x = -6.6, y = 2.025. Piece6 (k = 5, col 1, row 1) lies at (-4.2, 0.675).
      go->transform()->localPosition = {-3 - 3.6f + 2.4f * col, 2.025f - 1.35f * row, 0};
      go->AddComponent<SpriteRenderer>();
      // 5 is neither the order expected after a pick-up (1) nor the one expected after placing
      // (0), so both checks prove a change.
      go->AddComponent<SortingGroup>()->sortingOrder = 5;
      go->AddComponent<BoxCollider2D>()->size = {2.4f, 1.35f};
      go->AddComponent<piceseScript>();
      auto* part = go->AddComponent<GetSprite>();
      part->_manger = game;
      // Rows run down from the top of the board while the cell's y grows upwards: row 0 starts at
      // 405 and row 3 at 0. Piece6 gets the cell at (240, 270). The world position and the cell
      // must use the same col and row, or a piece shows another part than the one its place needs.
      part->cell = Rect(240.0f * col, 540 - 135.0f * (row + 1), 240, 135);
      tray->objects.push_back(go);
    }
  }
  // Returns once the picture has arrived and the game has started. Before that a press picks
  // nothing up, so tests that move pieces begin here.
  void StartTrayGame() {
    BuildTrayScene();
    Ref<DragAndDrop_> g(game);
    ASSERT_TRUE(FramesUntil([g] { return g->GameStarted; }));
  }

  // The pointer: press, carry (one frame a step) and let go, in world units.
  void Press(Vec3 at) {
    // The position is fed before the button and both before the one frame, so the press lands on
    // the new point and not where the pointer was last. The button stays down until LetGo.
    Input::FeedPointerMove(ScreenOf(at));
    Input::FeedPointerButton(0, true);
    Frame();
  }
  void Carry(Vec3 to) {
    Input::FeedPointerMove(ScreenOf(to));
    Frame();
  }
  void LetGo() {
    Input::FeedPointerButton(0, false);
    Frame();
  }
  // Finds the piece by where it lies, within a thousandth of a unit, as the tray moves different
  // pieces onto a selector during a game. Hidden pieces are left out, and the result is null when
  // the selector is empty.
  static piceseScript* PieceAt(GameObject* selector) {
    for (piceseScript* p : FindObjectsOfType<piceseScript>())
      if ((p->transform()->position() - selector->transform()->position()).magnitude() < 1e-3f) return p;
    return nullptr;
  }
  // Takes the piece on the first selector to its place.
  void PlaceNextFromTheTray() {
    // Taking from the first selector time after time works because the tray fills it again when a
    // piece leaves. If it is empty, the assertion ends just this helper, and the caller's count of
    // placed pieces shows the gap.
    piceseScript* piece = PieceAt(tray->selector1);
    ASSERT_NE(piece, nullptr);
    const Vec3 place = piece->RightPosition;
    Press(piece->transform()->position());
    // Let go about 0.22 units off the place, so the piece has to be pulled in and is not simply
    // put down exactly right.
    Carry(place + Vec3{0.2f, 0.1f, 0});
    LetGo();
    Frame();
  }

  AudioManager* player_ = nullptr;
  DragAndDrop_* game = nullptr;
  ObjectNavigator* tray = nullptr;
  GameObject* hint = nullptr;
  TestPack* pack_ = nullptr;
  int layout_ = 0;
};

TEST_F(TrayJigsawTest, ThePictureArrivesTheCoverGoesAndEachShownPieceGetsItsPart) {
  BuildTrayScene();
  // One frame runs the start of the objects but does not bring the picture, so the cover is still
  // up for the checks that follow.
  Frame();
  EXPECT_TRUE(hint->activeSelf()) << "the scene's objects are activated when it starts";
  EXPECT_TRUE(game->Loading->activeSelf());
  EXPECT_FALSE(game->GameStarted);
  // Pieces wait to the right of the board until the tray takes them.
  for (piceseScript* p : FindObjectsOfType<piceseScript>(true)) {
    const Vec3 at = p->transform()->position();
    // Shown pieces are skipped because they already sit on the selectors. The hidden ones are
    // spread at random or otherwise within a box around x = 10, so a range is checked and not a
    // point.
    if (!p->gameObject()->activeSelf()) {
      EXPECT_TRUE(at.x >= 9 && at.x <= 11 && at.y >= -7.5f && at.y <= 1.5f) << p->gameObject()->name;
    }
  }
  Ref<DragAndDrop_> g(game);
  // Waits for the picture and not for GameStarted, so that the one frame run further down can be
  // shown to be what starts the game.
  ASSERT_TRUE(FramesUntil([g] { return g->Levels != nullptr; }));
  EXPECT_EQ(game->Levels->rect, Rect(0, 0, 960, 540));
  EXPECT_EQ(game->Levels->pixelsPerUnit, 100);
  EXPECT_EQ(game->PhotoPuzzel->GetComponent<SpriteRenderer>()->sprite, game->Levels);
  Frame();
  EXPECT_TRUE(game->GameStarted) << "the first frame with the picture starts the game";
  EXPECT_FALSE(game->Loading->activeSelf());
  // The tray shows three pieces, each with its own part of the picture.
  int shown = 0;
  for (auto& o : tray->objects) {
    if (!o->activeSelf()) continue;
    ++shown;
    auto* part = o->GetComponent<GetSprite>();
    ASSERT_TRUE(part->Photo) << o->name;
    EXPECT_EQ(part->Photo->rect, part->cell);
    // The parts are rectangles on the one downloaded texture, not cut-out copies of it.
    EXPECT_EQ(part->Photo->texture, game->Levels->texture);
    EXPECT_EQ(o->GetComponent<SpriteRenderer>()->sprite, part->Photo);
  }
  EXPECT_EQ(shown, 3);
}

TEST_F(TrayJigsawTest, WithoutThePictureTheGameStaysOnItsCover) {
  PlayerPrefs::SetString(keys::UrlPhoto, pack_->url("/media/puzzle/missing.jpg"));
  BuildTrayScene();
  EXPECT_TRUE(FramesUntil([] { return Logged("404"); })) << "the request's error is logged";
  // The failure is already logged here. The extra seconds show that the game does not start later
  // without its picture.
  RunFor(3.0f);
  EXPECT_FALSE(game->GameStarted);
  EXPECT_TRUE(game->Loading->activeSelf());
  // The cover is up: a press picks nothing up.
  Press(tray->selector1->transform()->position());
  EXPECT_FALSE(game->SelectedPiece);
}

TEST(TrayJigsawPicture, APictureOfAnotherSizeIsShownWholeAtTheSameSize) {
  struct Case {
    int w, h;
    Rect rect;
  };
  // The width sets the scale: 480 pixels need 50 pixels a unit to be 9.6 units wide, 960 need 100
  // and 1280 about 133.3. The rectangle stays the full picture in each case, the square one
  // included.
  const Case cases[] = {{960, 540, Rect(0, 0, 960, 540)}, {480, 270, Rect(0, 0, 480, 270)}, {1280, 720, Rect(0, 0, 1280, 720)},
                        {400, 400, Rect(0, 0, 400, 400)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    auto sprite = DragAndDrop_::PictureSprite(std::make_shared<Texture2D>(c.w, c.h));
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->rect, c.rect);
    EXPECT_EQ(sprite->pivot, Vec2(0.5f, 0.5f));
    EXPECT_NEAR(sprite->worldSize().x, 9.6f, 1e-4f) << "as wide as a 960 x 540 picture at 100 pixels a unit";
  }
}

// A piece held over its place does not snap; let go there, it snaps in.
TEST_F(TrayJigsawTest, APieceSnapsInOnlyOnceTheChildLetsGo) {
  StartTrayGame();
  piceseScript* piece = PieceAt(tray->selector1);
  ASSERT_NE(piece, nullptr);
  GameObject* pieceObject = piece->gameObject();
  const Vec3 place = piece->RightPosition;

  Press(piece->transform()->position());
  EXPECT_EQ(game->SelectedPiece.get(), pieceObject);
  EXPECT_TRUE(piece->Selected);
  // The piece takes order 1 in place of its first 5, and OIL then stands at 2, so a piece picked
  // up later can be drawn above it.
  EXPECT_EQ(pieceObject->GetComponent<SortingGroup>()->sortingOrder, 1) << "drawn on top";
  EXPECT_EQ(game->OIL, 2);
  // The piece is carried from 0.3 units away to exactly on its place. The second step, about 0.14
  // units off, is nearer than the distance at which PlaceNextFromTheTray lets go, so only the held
  // button keeps the piece from snapping.
  for (Vec3 step : {Vec3{0.3f, 0, 0}, Vec3{0.1f, 0.1f, 0}, Vec3{0, 0, 0}}) {
    Carry(place + step);
    EXPECT_LT((piece->transform()->position() - (place + step)).magnitude(), 1e-3f) << "it follows the finger";
    EXPECT_FALSE(piece->InRightPosition) << "still in the hand";
  }
  EXPECT_EQ(SoundCount("True answer"), 0);
  LetGo();
  Frame();
  EXPECT_TRUE(piece->InRightPosition);
  EXPECT_FALSE(game->SelectedPiece);
  EXPECT_EQ(piece->transform()->position(), place);
  // Once placed, the piece drops to order 0, below the pieces that are picked up after it.
  EXPECT_EQ(pieceObject->GetComponent<SortingGroup>()->sortingOrder, 0);
  EXPECT_EQ(SoundCount("True answer"), 1);
  EXPECT_EQ(game->PlacedPieces, 1);
  // It left the tray, which shows three that remain; a placed piece stays put.
  EXPECT_EQ(tray->objects.size(), 15u);
  EXPECT_EQ(std::count_if(tray->objects.begin(), tray->objects.end(), [](auto& o) { return o->activeSelf(); }), 3);
  // Pressing and letting go on a placed piece must not count it again, or the game would end
  // before the board is full.
  Press(place);
  EXPECT_FALSE(game->SelectedPiece) << "a placed piece is not picked up";
  LetGo();
  EXPECT_EQ(game->PlacedPieces, 1);
}

TEST_F(TrayJigsawTest, PressesOnNothingOrAwayFromThePlaceLeaveThePiecesAlone) {
  StartTrayGame();
  Press({-12, 6, 0});  // the table, no piece there
  EXPECT_FALSE(game->SelectedPiece);
  LetGo();
  // Put down far from its place, a piece stays where it was let go.
  piceseScript* piece = PieceAt(tray->selector2);
  ASSERT_NE(piece, nullptr);
  Press(piece->transform()->position());
  // The board ends at y = -2.7, so this point is well clear of the piece's place. The half second
  // after letting go shows that nothing pulls the piece in or back to the tray later.
  Carry({0, -6, 0});
  LetGo();
  RunFor(0.5f);
  EXPECT_FALSE(piece->InRightPosition);
  EXPECT_EQ(piece->transform()->position(), Vec3(0, -6, 0));
  EXPECT_EQ(game->PlacedPieces, 0);
  // The next piece picked up draws above it.
  piceseScript* next = PieceAt(tray->selector1);
  Press(next->transform()->position());
  EXPECT_GT(next->GetComponent<SortingGroup>()->sortingOrder, piece->GetComponent<SortingGroup>()->sortingOrder);
  LetGo();
}

TEST_F(TrayJigsawTest, TheSixteenthPieceEndsTheGameAndStopsTheClock) {
  StartTrayGame();
  // The last piece is left out of the loop because the helper runs an extra frame after letting
  // go, which would hide the frame in which the game ends.
  for (int k = 0; k < 15; ++k) PlaceNextFromTheTray();
  EXPECT_EQ(game->PlacedPieces, 15);
  EXPECT_FALSE(game->EndMenu->activeSelf());
  EXPECT_EQ(tray->objects.size(), 1u);
  piceseScript* last = PieceAt(tray->selector1);
  ASSERT_NE(last, nullptr);
  Press(last->transform()->position());
  Carry(last->RightPosition);
  LetGo();
  // The frame the last piece snaps in ends the game.
  if (!last->InRightPosition) Frame();
  // The snap may come in the frame of the release or in the next one, so a frame is added above
  // only when it is needed. The end menu is then checked in the very frame of the snap.
  ASSERT_TRUE(last->InRightPosition);
  EXPECT_TRUE(game->EndMenu->activeSelf()) << "in the same frame";
  EXPECT_TRUE(game->gameOver);
  const int seconds = game->timeinS;
  // Two seconds are long enough for a clock that counts whole seconds to move on if it were still
  // running.
  RunFor(2.0f);
  EXPECT_EQ(game->timeinS, seconds) << "the clock stops";
}

TEST_F(TrayJigsawTest, LosingFocusPausesAndSilencesTheMusic) {
  StartTrayGame();
  MusicPlayer* music = player_->music();
  // 0.7 differs from both volumes expected below. Ending at 0.2 shows that getting the focus back
  // sets a fixed volume and does not restore the earlier one.
  music->volume = 0.7f;
  game->OnApplicationFocus(false);
  EXPECT_EQ(Time::timeScale, 0);
  EXPECT_EQ(music->volume, 0);
  // Besides being checked, this sets the time scale back to 1, which is shared by whatever runs
  // next.
  game->OnApplicationFocus(true);
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_FLOAT_EQ(music->volume, 0.2f);
}

TEST_F(TrayJigsawTest, NextLevelCountsTheLevelAndBackToMenuLeaves) {
  SceneManager::Register("Game", [] { GameObject::Create("GameRoot"); });
  SceneManager::Register("Menu", [] { GameObject::Create("MenuRoot"); });
  // -1 stands for a preference that was not written: it counts as level 0, so the next is 1. A
  // stored 4 becomes 5.
  for (auto [level, then] : {std::pair{-1, 1}, std::pair{4, 5}}) {
    if (level < 0) PlayerPrefs::DeleteKey(keys::Level);
    else PlayerPrefs::SetInt(keys::Level, level);
    // Clears the scene the case before ended in, so that the new board has one main camera and one
    // set of pieces. NextLevel is then called before any frame has run, so it does not depend on
    // the picture.
    World::Get().Reset();
    BuildTrayScene();
    game->NextLevel();
    Frame();
    EXPECT_EQ(PlayerPrefs::GetInt(keys::Level), then);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Game");
  }
  World::Get().Reset();
  BuildTrayScene();
  game->BacktoMenu();
  Frame();
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
}

// --- the free piece ---------------------------------------------------------------------

class FreePieceTest : public TrayJigsawTest {
 protected:
  // A canvas with a board (the piece's place at the right) and a waiting row.
  void Build() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>()->Stretch();
    canvas->AddComponent<Canvas>()->renderMode = RenderMode::ScreenSpaceOverlay;
    auto node = [](const std::string& name, Transform* parent, Vec2 at, Vec2 size) {
      GameObject* go = CreateUIObject(name, parent);
      auto* rt = go->GetComponent<RectTransform>();
      rt->anchoredPosition = at;
      rt->sizeDelta = size;
      return go;
    };
    // Home and Waiting have the same position and size, so a piece keeps its offset (20, -40) and
    // its spot on screen when it changes rows. Its parent is what tells the two apart.
    home = node("Home", canvas->transform(), {-600, 0}, {400, 400});
    waiting = node("Waiting", canvas->transform(), {-600, 0}, {400, 400});
    place = node("Place", canvas->transform(), {500, 100}, {200, 120});
    GameObject* go = node("Piece", home->transform(), {20, -40}, {200, 120});
    go->AddComponent<Image>()->color = Color::clear();
    node("Picture", go->transform(), {0, 0}, {200, 120})->AddComponent<Image>();
    piece = go->AddComponent<PieceScriptUI>();
    // Both links are set before the first frame, because the piece moves itself to the waiting row
    // during the frames run here.
    piece->newParent = waiting;
    piece->Initiatlpos = place;
    Frame();
    Frame();
  }
  // A screen-overlay canvas lies on the screen: its world units are pixels.
  static Vec2 Screen(GameObject* go) {
    const Vec3 w = go->transform()->position();
    return {w.x, w.y};
  }
  Vec2 PieceScreen() const { return Screen(piece->gameObject()); }
  // A drag by the pointer from the piece to a screen point, in a few moves;
  // `moves`: the piece is expected to come along.
  void DragTo(Vec2 to, bool moves = true) {
    const Vec2 from = PieceScreen();
    Input::FeedPointerMove(from);
    Input::FeedPointerButton(0, true);
    Frame();
    for (int i = 1; i <= 4; ++i) {
      // Moves in quarters of the way. The state is checked at the second, halfway, when the drag
      // is under way and the button is still down.
      Input::FeedPointerMove(from + (to - from) * (i / 4.0f));
      Frame();
      if (i == 2 && moves) {
        EXPECT_TRUE(piece->Selected);
        EXPECT_FALSE(piece->GetComponent<CanvasGroup>()->blocksRaycasts) << "lets the pointer through while it moves";
        EXPECT_NEAR(piece->transform()->localScale.x, PieceScriptUI::kDragScale, 1e-6f);
      }
    }
    Input::FeedPointerButton(0, false);
    // One frame handles the release and another lets the piece settle before the caller looks at
    // it.
    Frame();
    Frame();
  }
  PieceScriptUI* piece = nullptr;
  GameObject *home = nullptr, *waiting = nullptr, *place = nullptr;
};

TEST_F(FreePieceTest, ItWaitsInItsRowAndShowsThePicture) {
  Build();
  EXPECT_EQ(piece->transform()->parent(), waiting->transform());
  EXPECT_EQ(piece->GetComponent<RectTransform>()->anchoredPosition, Vec2(20, -40)) << "at the place it was made at";
  // In the free piece RightPosition is the spot it was made at and goes back to. Its place on the
  // board is Initiatlpos, unlike the tray's pieces, whose RightPosition is the place on the board.
  EXPECT_EQ(piece->RightPosition, Vec2(20, -40));
  Ref<PieceScriptUI> p(piece);
  ASSERT_TRUE(FramesUntil([p] { return p->pictureArrived(); }));
  EXPECT_TRUE(piece->PhotoPuzzle->sprite);
}

TEST_F(FreePieceTest, DroppedNearItsPlaceItStaysThereForGood) {
  Build();
  // Five pixels off the place: near enough to be taken, yet far enough for the position checks to
  // tell a snap from a plain drop.
  const Vec2 target = Screen(place) + Vec2{4, -3};
  DragTo(target);
  EXPECT_TRUE(piece->InRightPosition);
  EXPECT_FALSE(piece->isDraggable);
  EXPECT_FALSE(piece->Selected);
  EXPECT_TRUE(piece->GetComponent<CanvasGroup>()->blocksRaycasts);
  const Vec3 at = piece->transform()->position(), want = place->transform()->position();
  EXPECT_NEAR(at.x, want.x, 1e-3f);
  EXPECT_NEAR(at.y, want.y, 1e-3f);
  // A placed piece no longer moves.
  DragTo(target + Vec2{-300, -200}, false);
  EXPECT_NEAR(piece->transform()->position().x, want.x, 1e-3f);
}

TEST_F(FreePieceTest, DroppedAnywhereElseItGoesBackWhereItWasMade) {
  Build();
  // 200 pixels to the left is one full piece width away, so the piece lies beside its place.
  DragTo(Screen(place) + Vec2{-200, 0});
  EXPECT_FALSE(piece->InRightPosition);
  EXPECT_TRUE(piece->isDraggable);
  EXPECT_FALSE(piece->Selected);
  // It goes back to Home, where it was made, and not to Waiting, the row it was lifted from.
  EXPECT_EQ(piece->transform()->parent(), home->transform());
  EXPECT_EQ(piece->GetComponent<RectTransform>()->anchoredPosition, Vec2(20, -40));
}

// --- the completion jingle ----------------------------------------------------------------

class JingleTest : public TrayJigsawTest {
 protected:
  // The fields are set before the frame at the end, in which the component works out soundurl from
  // ind. A test that wants another sound therefore sets soundurl after this returns.
  PuzzleNumber* Make(int ind, int count) {
    GameObject* go = GameObject::Create("Jingle");
    auto* animator = go->AddComponent<Animator>();
    auto c = std::make_shared<AnimatorController>("Jingle");
    c->AddBool("Final");
    c->AddState("Waiting");
    animator->controller = c;
    auto* j = go->AddComponent<PuzzleNumber>();
    j->_anim = animator;
    j->ind = ind;
    j->PuzzleCount = count;
    Frame();
    return j;
  }
};

TEST_F(JingleTest, TheSoundAddressComesFromTheSetsPreference) {
  for (int ind : {1, 2, 3}) {
    PlayerPrefs::SetString("ImageUrlUrlGetjsonPazzleGameB003-00" + std::to_string(ind), "http://s/set" + std::to_string(ind) + "/");
  }
  for (int ind : {1, 2, 3}) {
    SCOPED_TRACE(ind);
    // The address is the set's preference with "sound.mp3" put straight behind it, so the
    // preference has to end in a slash.
    EXPECT_EQ(Make(ind, 4)->soundurl, "http://s/set" + std::to_string(ind) + "/sound.mp3");
  }
}

TEST_F(JingleTest, TheLastPieceFinishesOnceWithTheSoundAndACheer) {
  PlayerPrefs::SetFloat(keys::FXSoundVolume, 0.4f);
  PuzzleNumber* j = Make(0, 3);
  j->soundurl = pack_->url("/media/words/1.mp3");
  // Becoming active again starts the count over.
  j->NextPiece();
  j->NextPiece();
  // With a count of 3, two pieces are in when the object is switched off and on. Had the count
  // been kept, the next piece would finish; starting from 0, two more pieces finish nothing and
  // the third does.
  j->gameObject()->SetActive(false);
  j->gameObject()->SetActive(true);
  EXPECT_EQ(j->index, 0);
  j->NextPiece();
  j->NextPiece();
  EXPECT_FALSE(Logged("Finish"));
  j->NextPiece();
  EXPECT_TRUE(Logged("Finish"));
  EXPECT_TRUE(j->_anim->GetBool("Final"));
  Ref<PuzzleNumber> r(j);
  // The sound has to be downloaded first, and there may be no source until then, so both are
  // tested while waiting.
  ASSERT_TRUE(FramesUntil([r] { return r->source() && r->source()->isPlaying(); }));
  EXPECT_FLOAT_EQ(j->source()->volume, 0.4f);
  EXPECT_EQ(SoundCount("happy-kids"), 0);
  // The cheer is not there when the sound starts but has played once after 2.1 seconds, at the
  // volume from the same preference.
  RunFor(2.1f);
  EXPECT_EQ(SoundCount("happy-kids"), 1);
  EXPECT_FLOAT_EQ(AudioLog::Last("happy-kids")->volume, 0.4f);
  j->NextPiece();  // a piece past the count finishes nothing again
  RunFor(2.1f);
  EXPECT_EQ(SoundCount("happy-kids"), 1);
}

// With none of its preferences written, the sound cannot come: that is
// logged, and the cheer still plays, at full volume.
TEST_F(JingleTest, WithItsPreferencesUnsetTheSoundFailsAndTheCheerStillPlays) {
  // A count of 1 makes the first piece the last. With no preference to put in front, the address
  // is the bare file name, which cannot be downloaded.
  PuzzleNumber* j = Make(2, 1);
  EXPECT_EQ(j->soundurl, "sound.mp3");
  j->NextPiece();
  Ref<PuzzleNumber> r(j);
  ASSERT_TRUE(FramesUntil([] { return Logged("Error downloading sound: "); }));
  EXPECT_FALSE(j->source()->isPlaying());
  RunFor(2.1f);
  EXPECT_EQ(SoundCount("happy-kids"), 1);
  EXPECT_FLOAT_EQ(AudioLog::Last("happy-kids")->volume, 1.0f);
}

}  // namespace
}  // namespace lumo::pictures
