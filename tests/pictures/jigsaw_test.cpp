// The jigsaw: the cut, the snap circle and false drops in the scene as built
// for the app, the sixteenth piece, the tray of three, the random picture
// loader and the student exchange against the real content server.
#include <set>

#include "PictureTestSupport.h"
#include "engine/core/Input.h"
#include "engine/render/Camera.h"
#include "games/pictures/PictureScenes.h"
#include "games/pictures/jigsaw/Jigsaw.h"
#include "games/pictures/jigsaw/PictureAndJingle.h"
#include "games/pictures/jigsaw/StudentExchange.h"
#include "games/pictures/loaders/RandomLoaders.h"
#include "games/pictures/scenes/PicturePanels.h"

namespace lumo::pictures {
namespace {

using nlohmann::json;
using testing::SoundCount;
using testing::TestPack;

// --- the cut ------------------------------------------------------------------------

// Every point of the picture belongs to exactly one piece: tabs fill blanks.
TEST(PieceCutter, PiecesTileThePictureExactlyOnce) {
  const float W = 960, H = 540, cw = W / 4, ch = H / 4;
  for (PieceStyle style : {PieceStyle::Tabs, PieceStyle::Square}) {
    for (uint32_t seed : {1u, 7u, 99u}) {
      PieceCutter cutter(style, seed);
      int holes = 0, overlaps = 0;
      for (float y = 0.5f; y < H; y += 3)
        for (float x = 0.5f; x < W; x += 3) {
          int owners = 0;
          for (int k = 0; k < 16; ++k) {
            const float px = x - (k % 4) * cw, py = y - (k / 4) * ch;
            // Points on an outline are shared; only clear insides count.
            const float d = cutter.SignedDistance(k, px, py, cw, ch);
            if (d < -0.75f) ++owners;
            else if (d < 0.75f) owners = -100;  // on a cut line
          }
          if (owners < 0) continue;
          if (owners == 0) ++holes;
          if (owners > 1) ++overlaps;
        }
      EXPECT_EQ(holes, 0) << "style " << int(style) << " seed " << seed;
      EXPECT_EQ(overlaps, 0) << "style " << int(style) << " seed " << seed;
    }
  }
}

TEST(PieceCutter, TabsOnEveryInnerEdgeAndOnNoBorder) {
  PieceCutter tabs(PieceStyle::Tabs, 5), squares(PieceStyle::Square, 5);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) {
      EXPECT_NE(tabs.VerticalEdge(r, c), 0);
      EXPECT_EQ(squares.VerticalEdge(r, c), 0);
      EXPECT_NE(tabs.HorizontalEdge(c, r), 0);
    }
  EXPECT_EQ(tabs.VerticalEdge(0, 3), 0) << "the right border";
  EXPECT_EQ(tabs.HorizontalEdge(3, 0), 0) << "the bottom border";
  // A piece is its cell plus the margin for tabs; a corner of the margin is empty.
  Texture2D picture(960, 540);
  auto piece = tabs.Cut(picture, 5);
  const int m = (piece->width() - 240) / 2;
  EXPECT_EQ(piece->height(), 135 + 2 * m);
  EXPECT_EQ(piece->GetPixel(0, 0).a, 0.0f);
  auto square = squares.Cut(picture, 5);
  EXPECT_EQ(square->width(), 240);
  EXPECT_EQ(square->height(), 135);
}

// --- the scene ----------------------------------------------------------------------

class JigsawTest : public testing::PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    RegisterScenes();
    SoundPlayer({"True answer", "Wrong answer", "happy-kids", "Click", "build-the-picture"});
    // Headless: the interface lays itself out each frame as before drawing.
    layout_ = World::Get().AddHook(FramePhase::BeforeUpdate, -10, "layout", [] { ui::UpdateLayout(); });
    TestPack& pack = NewPack();
    pack.Picture("puzzle/1.jpg", 960, 540, Color::Hex(0xFFCC29));
    pack.Media("words/1.mp3", testing::ToneMp3());
    ASSERT_TRUE(pack.Serve());
    PlayerPrefs::SetString(keys::UrlPhoto, pack.url("/media/puzzle/1.jpg"));
    PlayerPrefs::SetString(keys::Word, "زرافة");
    PlayerPrefs::SetString(keys::WordSound, pack.url("/media/words/1.mp3"));
    pack_ = &pack;
  }
  TestPack& Pack() { return *pack_; }
  void TearDown() override {
    World::Get().RemoveHook(layout_);
    PictureTest::TearDown();
  }

  void Start(const char* scene) {
    Enter(scene);
    manager = FindObjectOfType<PuzzleGameManager>();
    ASSERT_NE(manager, nullptr);
    Ref<PuzzleGameManager> m(manager);
    ASSERT_TRUE(FramesUntil([m] { return m->pictureArrived(); }));
    RunFor(2.1f);  // the loading cover goes after two seconds
    ASSERT_TRUE(manager->GameStarted);
  }

  static GameObject* Named(const std::string& path) { return GameObject::Find(path); }
  // Piece k, in the tray, on the board or in the hand.
  static PazzlePieceKids* Piece(int k) {
    for (PazzlePieceKids* p : FindObjectsOfType<PazzlePieceKids>(true))
      if (p->gameObject()->name == "Piece" + std::to_string(k)) return p;
    return nullptr;
  }
  static GameObject* Slot(int k) { return GameObject::Find("Canvas/Board/Places/Slot" + std::to_string(k)); }
  static Vec2 ScreenOf(GameObject* go, Vec2 offsetPixels = {0, 0}) {
    Vec3 s = Camera::main()->WorldToScreenPoint(go->transform()->position());
    return Vec2{s.x, s.y} + offsetPixels;
  }
  // Presses a piece, carries it to a screen point (the piece's position is
  // the finger plus its offset) and lets go.
  void Drop(int k, Vec2 screen) {
    PazzlePieceKids* piece = Piece(k);
    ASSERT_NE(piece, nullptr) << k;
    PointerEventData e;
    Input::FeedPointerMove(ScreenOf(piece->gameObject()));
    piece->OnPointerDown(e);
    Frame();
    // Aim so that the piece itself lands on the point.
    const Vec3 off = piece->Offset;
    const float pxPerUnit = 1080.0f / (2 * Camera::main()->orthographicSize);
    Input::FeedPointerMove(screen - Vec2{off.x, off.y} * pxPerUnit);
    Frame();
    piece->OnPointerUp(e);
  }

  PuzzleGameManager* manager = nullptr;
  int layout_ = 0;
  TestPack* pack_ = nullptr;
};

TEST_F(JigsawTest, TheSnapCircleDecidesBetweenAPlaceAndTheTray) {
  Start("PuzzleGame");
  struct Case {
    const char* name;
    int piece;
    int slot;
    Vec2 offset;  // from the slot's centre, reference pixels
    bool placed;
  };
  // The snap circle is 1.5 units (75 px here) around the piece; the place's
  // target is a small circle at its centre.
  const Case cases[] = {
      {"on its own place", 5, 5, {0, 0}, true},
      {"near its own place", 6, 6, {60, -20}, true},
      {"on a neighbour's place", 7, 8, {0, 0}, false},
      {"on the place below", 11, 15, {0, 0}, false},
      {"just out of reach of its own place", 9, 9, {95, 0}, false},
      {"far away on the table", 10, 1, {-400, 300}, false},
  };
  int falses = 0, placed = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PazzlePieceKids* piece = Piece(c.piece);
    Transform* trayBefore = piece->transform()->parent();
    const Vec2 trayPlace = piece->GetComponent<RectTransform>()->anchoredPosition;
    const int wrongBefore = SoundCount("Wrong answer"), rightBefore = SoundCount("True answer");
    Drop(c.piece, ScreenOf(Slot(c.slot), c.offset));
    Frame();
    EXPECT_EQ(piece->Done, c.placed);
    if (c.placed) {
      ++placed;
      EXPECT_EQ(SoundCount("True answer"), rightBefore + 1);
      EXPECT_LT((piece->transform()->position() - Slot(c.slot)->transform()->position()).magnitude(), 1e-3f);
      EXPECT_FALSE(Slot(c.slot)->GetComponent<PuzzleSlotKids>()->enabled());
      EXPECT_TRUE(piece->transform()->GetChild(0)->gameObject()->activeSelf()) << "the glow of a placed piece";
    } else {
      ++falses;
      EXPECT_EQ(SoundCount("Wrong answer"), wrongBefore + 1);
      EXPECT_EQ(piece->transform()->parent(), trayBefore) << "back in the tray";
      EXPECT_EQ(piece->GetComponent<RectTransform>()->anchoredPosition, trayPlace) << "at its place in the tray";
      EXPECT_NEAR(piece->transform()->localScale.x, piece->trayScale, 1e-6f);
      EXPECT_TRUE(Slot(c.slot)->GetComponent<PuzzleSlotKids>()->enabled());
    }
    EXPECT_EQ(manager->falseR, falses);
    EXPECT_EQ(manager->PlacedPieces, placed);
  }
  // A placed piece never moves again.
  PointerEventData e;
  Piece(5)->OnPointerDown(e);
  EXPECT_FALSE(Piece(5)->dragging());
}

TEST_F(JigsawTest, TheSixteenthPieceEndsTheGameInTheSameFrame) {
  Start("PuzzleGame");
  for (int k = 1; k <= 15; ++k) Drop(k, ScreenOf(Slot(k)));
  Frame();
  EXPECT_EQ(manager->PlacedPieces, 15);
  EXPECT_FALSE(manager->EndMenu->activeSelf());
  Drop(16, ScreenOf(Slot(16)));
  Frame();  // the frame of the drop
  EXPECT_TRUE(manager->EndMenu->activeSelf());
  EXPECT_TRUE(manager->gameOver);
  const std::string clock = manager->GlobalTimer->text;
  RunFor(2.0f);
  EXPECT_EQ(manager->GlobalTimer->text, clock) << "the clock stops";
  EXPECT_TRUE(IsDone(PlayerPrefs::GetString(keys::UrlPhoto))) << "the picture is marked done";
  EXPECT_EQ(manager->falseR, 0);
}

// The tray of three runs up and down, and so do its arrows and its slider,
// one column beside it: the slider's top end (by the up arrow) is the first
// pieces, its bottom end (by the down arrow) the last.
TEST_F(JigsawTest, TheTrayOfThreeSlidesTheWayItRuns) {
  Input::Reset();
  EventSystem::Get().Reset();
  EventSystem::Install();
  Start("PuzzleGameSquare");
  ObjectNavigator* tray = manager->tray;
  ASSERT_NE(tray, nullptr);
  auto screenRect = [](GameObject* go) {
    Vec3 c[4];
    go->GetComponent<RectTransform>()->GetWorldCorners(c);
    Canvas* canvas = go->GetComponentInParent<Canvas>();
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const Vec3& w : c) {
      const Vec2 p = canvas->WorldToScreen(w);
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return std::pair<Vec2, Vec2>{lo, hi};
  };
  ui::UpdateLayout();
  GameObject* slider = tray->navigationSlider->gameObject();
  const auto [lo, hi] = screenRect(slider);
  EXPECT_GT(hi.y - lo.y, 2 * (hi.x - lo.x)) << "the slider stands upright";
  const auto [upLo, upHi] = screenRect(GameObject::Find("Canvas/Tray/Up"));
  const auto [downLo, downHi] = screenRect(GameObject::Find("Canvas/Tray/Down"));
  EXPECT_GT(upLo.y, hi.y - 10) << "the up arrow above it";
  EXPECT_LT(downHi.y, lo.y + 10) << "the down arrow under it";
  auto tap = [](Vec2 at) {
    Input::FeedPointerMove(at);
    Input::FeedPointerButton(0, true);
    Frame();
    Input::FeedPointerButton(0, false);
    Frame();
  };
  const float x = (lo.x + hi.x) / 2;
  tap({x, lo.y + 4});
  EXPECT_EQ(tray->currentIndex, tray->maxIndex()) << "its bottom end: the last pieces";
  tap({x, hi.y - 4});
  EXPECT_EQ(tray->currentIndex, 0) << "its top end: the first pieces";
}

TEST_F(JigsawTest, TheTrayOfThreeShowsAWindowThatStaysOnTheRemainingPieces) {
  Start("PuzzleGameSquare");
  ObjectNavigator* tray = manager->tray;
  ASSERT_NE(tray, nullptr);
  ASSERT_EQ(tray->objects.size(), 16u);
  auto shown = [tray] {
    std::vector<int> out;
    for (std::size_t i = 0; i < tray->objects.size(); ++i)
      if (tray->objects[i]->activeSelf()) out.push_back(static_cast<int>(i));
    return out;
  };
  EXPECT_EQ(shown(), (std::vector<int>{0, 1, 2}));
  tray->currentIndex = 13;
  tray->UpdateObjects();
  EXPECT_EQ(shown(), (std::vector<int>{13, 14, 15}));
  tray->OnNextButton();
  EXPECT_EQ(tray->currentIndex, 13) << "Next stops at the last three";
  // Shown pieces sit on the three selectors.
  for (int k = 0; k < 3; ++k) {
    GameObject* sel = k == 0 ? tray->selector1.get() : k == 1 ? tray->selector2.get() : tray->selector3.get();
    EXPECT_LT((tray->objects[13 + k]->transform()->position() - sel->transform()->position()).magnitude(), 1e-3f);
  }
  // Three of the shown pieces go in; the tray keeps showing three that remain.
  std::vector<Ref<GameObject>> three(tray->objects.begin() + 13, tray->objects.end());
  for (auto& go : three) {
    auto* piece = go->GetComponent<PazzlePieceKids>();
    Drop(piece->matchValue, ScreenOf(Slot(piece->matchValue)));
  }
  Frame();
  EXPECT_EQ(tray->objects.size(), 13u);
  EXPECT_EQ(tray->currentIndex, 10);
  EXPECT_EQ(shown(), (std::vector<int>{10, 11, 12}));
  tray->OnPreviousButton();
  EXPECT_EQ(shown(), (std::vector<int>{9, 10, 11}));
  // A false drop goes back onto its selector.
  auto* back = tray->objects[10]->GetComponent<PazzlePieceKids>();
  Drop(back->matchValue, ScreenOf(Slot(back->matchValue == 1 ? 2 : 1)));
  Frame();
  EXPECT_LT((back->transform()->position() - tray->selector2->transform()->position()).magnitude(), 1e-3f);
  EXPECT_EQ(manager->falseR, 1);
}

// The jingle counts the pieces in: at the last it speaks the picture's word,
// rains confetti and cheers; the reference picture shows what to make.
TEST_F(JigsawTest, TheLastPieceSpeaksTheWordRainsConfettiAndCheers) {
  for (const char* scene : {"PuzzleGame", "PuzzleGameSquare"}) {
    SCOPED_TRACE(scene);
    Log::Clear();
    AudioLog::Clear();
    Start(scene);
    auto* reference = FindObjectOfType<DownloadMainImage>();
    ASSERT_NE(reference, nullptr);
    // Its own download, beside the game's picture: it may come a little later.
    Ref<DownloadMainImage> shown(reference);
    EXPECT_TRUE(FramesUntil([shown] { return shown && shown->arrived(); })) << "the reference picture never came";
    EXPECT_TRUE(reference->image->sprite);
    auto* jingle = FindObjectOfType<PuzzleNumber>();
    ASSERT_NE(jingle, nullptr);
    Transform* confettiAt = GameObject::Find("Canvas/Celebration")->transform()->Find("Confetti1");
    ASSERT_NE(confettiAt, nullptr);
    GameObject* confetti = confettiAt->gameObject();
    // The pieces in tray order (the tray of three shows only some at a time).
    auto next = [this](int k) {
      return manager->tray ? manager->tray->objects.front()->GetComponent<PazzlePieceKids>()->matchValue : k;
    };
    for (int k = 1; k <= 15; ++k) {
      const int piece = next(k);
      Drop(piece, ScreenOf(Slot(piece)));
    }
    Frame();
    EXPECT_EQ(jingle->index, 15);
    EXPECT_FALSE(confetti->activeSelf());
    const int cheers = SoundCount("happy-kids");
    Drop(next(16), ScreenOf(Slot(next(16))));
    Frame();
    EXPECT_TRUE(confetti->activeSelf()) << "confetti rain";
    Ref<PuzzleNumber> j(jingle);
    ASSERT_TRUE(FramesUntil([j] { return j->source()->isPlaying(); })) << "the word";
    EXPECT_NE(j->source()->clip, nullptr);
    RunFor(2.1f);
    EXPECT_EQ(SoundCount("happy-kids"), cheers + 2) << "the panel's cheer, then the jingle's";
  }
}

// The piece in the hand casts the shadow of its own shape (its cut picture,
// darkened), and a piece not cut yet none at all rather than a rectangle.
TEST_F(JigsawTest, TheDraggedPieceCastsAShadowOfItsOwnShape) {
  auto press = [](PazzlePieceKids* piece) {
    PointerEventData e;
    Input::FeedPointerMove(ScreenOf(piece->gameObject()));
    piece->OnPointerDown(e);
    Frame();
  };
  Start("PuzzleGame");
  RunFor(0.5f);  // the pieces cut themselves, one a frame
  PazzlePieceKids* piece = Piece(6);
  press(piece);
  ASSERT_TRUE(piece->shadow->activeSelf());
  Image* shade = piece->shadow->GetComponent<Image>();
  Image* picture = piece->transform()->Find("Picture")->gameObject()->GetComponent<Image>();
  ASSERT_NE(shade->sprite, nullptr);
  EXPECT_EQ(shade->sprite, picture->sprite) << "the piece's own shape";
  EXPECT_EQ(shade->sprite->texture->GetPixel(0, 0).a, 0.0f) << "its corners are empty";
  PointerEventData e;
  piece->OnPointerUp(e);
  EXPECT_FALSE(piece->shadow->activeSelf());

  PlayerPrefs::SetString(keys::UrlPhoto, Pack().url("/media/puzzle/missing.jpg"));
  Enter("PuzzleGame");
  RunFor(2.1f);
  piece = Piece(6);
  press(piece);
  EXPECT_FALSE(piece->shadow->activeSelf()) << "a blank piece casts no rectangle";
}

// The picture that does not come: logged once; the pieces and the reference
// keep their blank look (the picture is tried again meanwhile) and the game
// still starts after two seconds.
TEST_F(JigsawTest, WithoutThePictureTheGameStillStarts) {
  PlayerPrefs::SetString(keys::UrlPhoto, Pack().url("/media/puzzle/missing.jpg"));
  Enter("PuzzleGame");
  manager = FindObjectOfType<PuzzleGameManager>();
  auto failed = [] {
    int n = 0;
    for (const LogLine& l : Log::Lines()) n += l.level == LogLevel::Error && l.text.find("404") != std::string::npos;
    return n;
  };
  // The game's and the reference picture's requests.
  EXPECT_TRUE(FramesUntil([&] { return failed() == 2; }, 600));
  RunFor(2.1f);
  EXPECT_TRUE(manager->GameStarted);
  EXPECT_FALSE(manager->pictureArrived());
  EXPECT_FALSE(FindObjectOfType<DownloadMainImage>()->arrived());
  EXPECT_FALSE(FindObjectOfType<DownloadMainImage>()->image->sprite);
}

// The panel grades by the false drops, shows the word and no text, and its
// report always says "3" whatever the stars.
TEST_F(JigsawTest, ThePanelGradesByFalseDropsAndTheReportSaysThree) {
  PlayerPrefs::SetString(keys::GameCode, "999999960");
  PlayerPrefs::SetString(keys::StudentID, "1");
  int sent = 0;
  for (auto [falses, stars] : {std::pair{0, 3}, std::pair{2, 2}, std::pair{4, 1}}) {
    SCOPED_TRACE(falses);
    Start("PuzzleGame");
    for (int f = 0; f < falses; ++f) Drop(1, ScreenOf(Slot(16)));
    for (int k = 1; k <= 16; ++k) Drop(k, ScreenOf(Slot(k)));
    Frame();
    auto* panel = FindObjectOfType<FinalPanelPuzzle>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_EQ(panel->Word->text, "زرافة");
    RunFor(1.8f);
    int shown = 0;
    for (GameObject* s : {panel->Star1.get(), panel->Star2.get(), panel->Star3.get()}) shown += s->activeSelf();
    EXPECT_EQ(shown, stars);
    for (GameObject* t : {panel->TryAgainText.get(), panel->Good.get(), panel->Perfect.get()}) EXPECT_FALSE(t->activeSelf());
    GameObject::Find("Canvas/FinalPanelPuzzle/Panel/Send")->GetComponent<Button>()->onClick.Invoke();
    ++sent;
    ASSERT_TRUE(FramesUntil([&] { return static_cast<int>(Pack().Reports().size()) == sent; }, 2000)) << "stored: " << Pack().Reports().dump();
    const auto report = Pack().Reports().back();
    EXPECT_EQ(report["data0"], "999999960");
    EXPECT_EQ(report["data1"], "1");
    EXPECT_EQ(report["data2"], std::to_string(manager->timeinS)) << "whole seconds";
    EXPECT_EQ(report["data9"], "3");
  }
}

// --- the random picture loader -------------------------------------------------------

TEST_F(JigsawTest, TheRandomLoaderStoresAPictureAndOpensTheJigsaw) {
  TestPack& pack = NewPack();
  pack.Record("AppData-005", {"صور", "2"});
  pack.Record("AppG011-001", {"http://x/1.jpg", " أرنب ", " http://x/1.mp3 "});
  pack.Record("AppG011-002", {"http://x/2.jpg", " بطة ", " http://x/2.mp3 "});
  ASSERT_TRUE(pack.Serve());
  std::set<std::string> seen;
  for (int round = 0; round < 30 && seen.size() < 2; ++round) {
    World::Get().Reset();
    SceneManager::LoadScene("PuzzlejigsawScene");  // a scene to leave from
    Frame();
    auto* loader = FindObjectOfType<GetDataJsonPuzzle>();
    ASSERT_NE(loader, nullptr);
    loader->GetDataTrainGame();
    ASSERT_TRUE(FramesUntil([] { return SceneManager::GetActiveScene().name == "PuzzleGame"; }));
    seen.insert(PlayerPrefs::GetString(keys::UrlPhoto));
    const std::string word = PlayerPrefs::GetString(keys::Word);
    EXPECT_TRUE(word == "أرنب" || word == "بطة") << word;
  }
  EXPECT_EQ(seen, (std::set<std::string>{"http://x/1.jpg", "http://x/2.jpg"})) << "the last picture is reached too";
}

// --- the student exchange ---------------------------------------------------------------

TEST(StudentAnswer, MarkedValuesAreReadStrictly) {
  struct Case {
    const char* name;
    std::string body;
    std::string id, code;
    bool parsed;
    std::vector<std::string> items;
  };
  const Case cases[] = {
      {"quoted items with escaped quotes",
       "x kGameCode:\"G-7\"endkGameCode y kStudentId: \"314\" endkStudentId "
       "kGameData:[\\\"http://s/p.jpg\\\",\\\"\\u0642\\u0637\\u0629\\\",\\\"http://s/w.mp3\\\"]endkGameData",
       "314", "G-7", true, {" http://s/p.jpg ", " قطة ", " http://s/w.mp3 "}},
      {"plain items", "kStudentId:5endkStudentId kGameCode:Aend kGameCode kGameData:[a,b,c]endkGameData", "5", "", true,
       {"a", "b", "c"}},
      {"no markers at all", "<html>nothing here</html>", "", "", true, {""}},
      {"an escape cut short", "kStudentId:1endkStudentId kGameData:[\\u06]endkGameData", "1", "", false, {}},
      {"a backslash at the end", "kGameData:[a,b,c\\endkGameData", "", "", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StudentAnswer a = ParseStudentAnswer(c.body);
    EXPECT_EQ(a.studentID, c.id);
    EXPECT_EQ(a.gameCode, c.code);
    EXPECT_EQ(a.gameData.has_value(), c.parsed);
    if (c.parsed) {
      EXPECT_EQ(a.items, c.items);
    }
  }
}

class StudentExchangeTest : public testing::PictureTest {
 protected:
  GetStudentPuzzle* Exchange(const std::string& url, const std::string& key) {
    auto* ex = GameObject::Create("StudentExchange")->AddComponent<GetStudentPuzzle>();
    ex->URL = url;
    ex->APIkey = key;
    Frame();
    Ref<GetStudentPuzzle> r(ex);
    EXPECT_TRUE(FramesUntil([r] { return r->finished(); }));
    return ex;
  }
  static bool Logged(const std::string& text) {
    for (const LogLine& l : Log::Lines())
      if (l.text.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(StudentExchangeTest, SendsTheKeyInTheHeaderStoresThePictureAndNeverLogsTheKey) {
  TestPack& pack = NewPack();
  pack.Site("student/puzzle.html",
            "kStudentId:\"77\"endkStudentId kGameCode:\"AppG011\"endkGameCode "
            "kGameData:[\\\"{{BASE}}/media/p.jpg\\\",\\\"\\u0628\\u0637\\u0629\\\",\\\"{{BASE}}/media/w.mp3\\\"]endkGameData");
  ASSERT_TRUE(pack.Serve());
  const std::string key = "s3cret-key-41";
  GetStudentPuzzle* ex = Exchange(pack.url("/student/puzzle"), key);
  EXPECT_TRUE(ex->hasPicture());
  EXPECT_EQ(PlayerPrefs::GetString(keys::StudentID), "77");
  EXPECT_EQ(PlayerPrefs::GetString(keys::GameCode), "AppG011");
  EXPECT_EQ(PlayerPrefs::GetString(keys::Word), "بطة");
  const std::string photo = PlayerPrefs::GetString(keys::UrlPhoto);
  EXPECT_EQ(photo.substr(photo.size() - 12), "/media/p.jpg") << photo;
  bool sent = false;
  for (const json& r : pack.Requests())
    // The server's request log shows a non-empty TOKEN as "(redacted)".
    if (r.value("path", "") == "/student/puzzle") sent = r["headers"].value("TOKEN", "") == "(redacted)";
  EXPECT_TRUE(sent) << "the key goes in the TOKEN header";
  EXPECT_FALSE(Logged(key)) << "the key is never logged";
}

TEST_F(StudentExchangeTest, WithoutAnAddressOrAKeyNothingIsAskedNorStored) {
  TestPack& pack = NewPack();
  pack.Site("student/puzzle.html", "kStudentId:1endkStudentId kGameData:[a,b,c]endkGameData");
  ASSERT_TRUE(pack.Serve());
  for (auto [url, key] : {std::pair<std::string, std::string>{"", "k"}, {pack.url("/student/puzzle"), ""}}) {
    SCOPED_TRACE(url.empty() ? "no address" : "no key");
    Log::Clear();
    GetStudentPuzzle* ex = Exchange(url, key);
    EXPECT_FALSE(ex->hasPicture());
    EXPECT_TRUE(Logged("GetStudentPuzzle: the student exchange has no"));
    EXPECT_FALSE(PlayerPrefs::HasKey(keys::StudentID));
    EXPECT_FALSE(PlayerPrefs::HasKey(keys::UrlPhoto));
  }
  EXPECT_EQ(pack.Count("/student/puzzle"), 0);
}

TEST_F(StudentExchangeTest, FewerThanThreeItemsStoreTheIdAndCodeOnly) {
  TestPack& pack = NewPack();
  pack.Site("student/puzzle.html", "kStudentId:9endkStudentId kGameCode:Cend kGameCode kGameData:[\"a\",\"b\"]endkGameData");
  ASSERT_TRUE(pack.Serve());
  GetStudentPuzzle* ex = Exchange(pack.url("/student/puzzle"), "k");
  EXPECT_FALSE(ex->hasPicture());
  EXPECT_EQ(PlayerPrefs::GetString(keys::StudentID), "9");
  EXPECT_FALSE(PlayerPrefs::HasKey(keys::UrlPhoto));
  EXPECT_FALSE(ex->StorePicture());
}

}  // namespace
}  // namespace lumo::pictures
