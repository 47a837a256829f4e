// The jigsaw scenes. "PuzzleGame": pieces with tabs, all sixteen waiting in
// the tray beside the board. "PuzzleGameSquare" (older devices): square
// pieces, and a tray that shows three at a time with arrows and a slider.
//
// The scene works in world units of 50 reference pixels (camera half height
// 10.8), so the snap circle of 1.5 units is 75 pixels around a piece.
#include <algorithm>

#include "content/Keys.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"
#include "games/common/scene/SceneBuilders.h"
#include "games/pictures/jigsaw/Jigsaw.h"
#include "games/pictures/jigsaw/PictureAndJingle.h"
#include "games/pictures/scenes/PicturePanels.h"
#include "games/pictures/scenes/SceneKit.h"
#include "shell/common/Widgets.h"
#include "shell/scenes/SceneParts.h"

namespace lumo::pictures {

using namespace shell::ui;

namespace {

constexpr float kCameraHalfHeight = 10.8f;
// The board's picture area in reference pixels and one cell of it.
constexpr Vec2 kBoardCenter{-410, -50};
constexpr Vec2 kPicture{920, 517.5f};
constexpr Vec2 kCell{kPicture.x / 4, kPicture.y / 4};
// A piece's own size is the board cell seen at the drag scale.
constexpr float kDrag = PazzlePieceKids::kDragScale;
constexpr Vec2 kPieceCell{kCell.x / kDrag, kCell.y / kDrag};

// Confetti that rain over the finished picture and its panel (the jingle's
// "Final"): each piece falls from above the screen to below it, drifting and
// turning, a little after the one before.
constexpr int kConfetti = 12;

ControllerPtr Celebration() {
  static ControllerPtr controller = [] {
    auto rain = std::make_shared<AnimationClip>("Final");
    for (int i = 0; i < kConfetti; ++i) {
      const std::string path = "Confetti" + std::to_string(i + 1);
      const float x = -840.0f + 1680.0f * i / (kConfetti - 1), drift = (i % 2 ? 90.0f : -90.0f);
      const float start = 0.09f * ((i * 5) % kConfetti), fall = 1.9f + 0.15f * (i % 3);
      rain->SetCurve(path, "active", AnimationCurve::Constant(1));
      rain->SetPositionCurve(path, {{0, {x, 640, 0}}, {start, {x, 640, 0}}, {start + fall, {x + drift, -640, 0}}});
      rain->SetCurve(path, "localEulerAngles.z", AnimationCurve::Linear(start, 0, start + fall, i % 2 ? 300.0f : -300.0f));
    }
    auto c = std::make_shared<AnimatorController>("Celebration");
    c->AddBool("Final");
    c->AddState("Playing");
    c->AddState("Final", rain);
    c->AddTransition("Playing", "Final").If("Final");
    return c;
  }();
  return controller;
}

Animator* MakeConfetti(Transform* canvas) {
  GameObject* node = MakeStretched("Celebration", canvas);
  for (int i = 0; i < kConfetti; ++i) {
    Image* bit = MakeImage("Confetti" + std::to_string(i + 1), node->transform(),
                           "effects/confetti_" + std::to_string(i % 6 + 1), {kCenter, {0, 640}, {64, 64}});
    bit->raycastTarget = false;
    bit->gameObject()->SetActive(false);
  }
  auto* animator = node->AddComponent<Animator>();
  animator->controller = Celebration();
  return animator;
}

// The picture the pieces make, small, in a photo card above the board.
void MakeReferencePicture(Transform* canvas) {
  constexpr Vec2 kCard{320, 240};
  GameObject* card = MakeNode("Reference", canvas, {kTop, {-150, -150}, kCard});
  MakeImage("Card", card->transform(), "pictures/thumb_frame", {kCenter, {0, 0}, kCard});
  GameObject* picture = MakeNode("Picture", card->transform(), {kCenter, {0, 8}, {272, 153}});
  auto* image = picture->AddComponent<Image>();  // white until the picture arrives
  image->raycastTarget = false;
  auto* reference = picture->AddComponent<DownloadMainImage>();
  reference->image = image;
}

// The camera and the canvas of the game, over the table.
Transform* MakeJigsawCanvas() {
  GameObject* camera = MakeCamera(Color::Hex(0x22C7B8));
  camera->GetComponent<Camera>()->orthographicSize = kCameraHalfHeight;
  shell::ui::EnsureSoundPlayer();
  GameObject* canvasObject = MakeCanvas("Canvas");
  auto* canvas = canvasObject->GetComponent<Canvas>();
  canvas->renderMode = RenderMode::ScreenSpaceCamera;
  canvas->worldCamera = camera->GetComponent<Camera>();
  Transform* c = canvasObject->transform();
  MakeBackground(c, "pictures/bg_table");
  return c;
}

// The board: a faint copy of the picture shows where the pieces go, and a
// place for each piece.
void MakeBoard(Transform* c, PuzzleGameManager* manager) {
  GameObject* board = MakeNode("Board", c, {kCenter, kBoardCenter, {kPicture.x + 80, kPicture.y + 62}});
  MakeImage("Frame", board->transform(), "pictures/board", {kCenter, {0, 0}, {kPicture.x + 80, kPicture.y + 62}});
  GameObject* previewNode = MakeNode("Preview", board->transform(), {kCenter, {0, -2}, kPicture});
  auto* preview = previewNode->AddComponent<Image>();
  preview->color = Color(1, 1, 1, 0.28f);
  preview->raycastTarget = false;
  manager->images.push_back(preview);
  GameObject* places = MakeNode("Places", board->transform(), {kCenter, {0, -2}, kPicture});
  for (int k = 0; k < PuzzleGameManager::kPieces; ++k) {
    const int row = k / 4, col = k % 4;
    const Vec2 at{-kPicture.x / 2 + kCell.x * (col + 0.5f), kPicture.y / 2 - kCell.y * (row + 0.5f)};
    GameObject* slot = MakeNode("Slot" + std::to_string(k + 1), places->transform(), {kCenter, at, kCell});
    slot->AddComponent<PuzzleSlotKids>()->matchValue = k + 1;
    // A small target at the centre of the place: the piece's snap circle must reach it.
    slot->AddComponent<CircleCollider2D>()->radius = 12;
  }
}

struct Tray {
  GameObject* node = nullptr;
  GameObject* pieces = nullptr;            // where the pieces wait
  std::vector<Vec2> spots;                 // a place for each piece, in the order they are offered
  float scale = 1;                         // of a piece in the tray
  ObjectNavigator* navigator = nullptr;    // the tray of three (square board)
};

// The tray: a 4 x 4 grid in shuffled order, or the three selectors of the
// square board's tray.
Tray MakeTray(Transform* c, bool square, PuzzleGameManager* manager) {
  Tray t;
  const Vec2 trayCenter{square ? 560.0f : 520.0f, square ? 0.0f : -50.0f};
  const Vec2 traySize = square ? Vec2{420, 680} : Vec2{800, 880};
  t.node = MakeNode("Tray", c, {kCenter, trayCenter, traySize});
  MakeImage("Box", t.node->transform(), "pictures/tray", {kCenter, {0, 0}, traySize});
  t.pieces = MakeNode("Pieces", t.node->transform(), {kCenter, {0, 0}, traySize});

  t.scale = square ? kDrag : 0.46f;
  if (square) {
    for (int i = 0; i < PuzzleGameManager::kPieces; ++i) t.spots.push_back({0, 0});
  } else {
    for (int r = 0; r < 4; ++r)
      for (int k = 0; k < 4; ++k) t.spots.push_back({-285.0f + 190.0f * k, 315.0f - 205.0f * r});
    for (int i = static_cast<int>(t.spots.size()) - 1; i > 0; --i)
      std::swap(t.spots[i], t.spots[Random::Range(0, i + 1)]);
  }

  if (square) {
    t.navigator = t.node->AddComponent<ObjectNavigator>();
    for (int s = 0; s < 3; ++s) {
      GameObject* sel = MakeNode("Selector" + std::to_string(s + 1), t.pieces->transform(),
                                 {kCenter, {0, 200.0f - 200.0f * s}, {10, 10}});
      (s == 0 ? t.navigator->selector1 : s == 1 ? t.navigator->selector2 : t.navigator->selector3) = sel;
    }
    manager->tray = t.navigator;
  }
  return t;
}

// The sixteen pieces in the tray, offered in shuffled order (for the tray of
// three too); `hand` holds a piece in the finger and on the board.
void MakePieces(const Tray& tray, GameObject* hand, const std::shared_ptr<const PieceCutter>& cutter,
                PuzzleGameManager* manager) {
  const float s = std::min(kPieceCell.x, kPieceCell.y);
  const float f = cutter->marginFraction();
  const Vec2 pieceSize{kPieceCell.x + 2 * f * s, kPieceCell.y + 2 * f * s};
  std::vector<int> order(PuzzleGameManager::kPieces);
  for (int i = 0; i < PuzzleGameManager::kPieces; ++i) order[i] = i;
  for (int i = PuzzleGameManager::kPieces - 1; i > 0; --i) std::swap(order[i], order[Random::Range(0, i + 1)]);
  for (int i = 0; i < PuzzleGameManager::kPieces; ++i) {
    const int k = order[static_cast<std::size_t>(i)];
    GameObject* go =
        MakeNode("Piece" + std::to_string(k + 1), tray.pieces->transform(), {kCenter, tray.spots[i], pieceSize});
    go->transform()->localScale = {tray.scale, tray.scale, tray.scale};
    // First child: the glow that shows once the piece is in.
    Image* glow = MakeImage("Glow", go->transform(), "effects/glow", {kCenter, {0, 0}, pieceSize * 1.1f});
    glow->gameObject()->SetActive(false);
    Image* shade = MakeColor("Shadow", go->transform(), {kCenter, {14, -18}, pieceSize}, Color(0.1f, 0.06f, 0.2f, 0.35f));
    shade->raycastTarget = false;
    shade->gameObject()->SetActive(false);
    Image* picture = MakeColor("Picture", go->transform(), {kCenter, {0, 0}, pieceSize}, Color::white());
    // Until the picture arrives, a piece is a soft blank tile a child can still see.
    picture->color = Color::Hex(0xFFF6E0);
    auto* cut = go->AddComponent<PieceImage>();
    cut->index = k;
    cut->cutter = cutter;
    cut->targets = {picture, shade};
    manager->pieceImages.push_back(cut);
    // The whole piece takes the finger (the picture alone has transparent corners).
    auto* hit = go->AddComponent<Image>();
    hit->color = Color::clear();
    auto* piece = go->AddComponent<PazzlePieceKids>();
    piece->matchValue = k + 1;
    piece->parento = tray.pieces;
    piece->canvss = hand;
    piece->Offset = {0, 0.4f, 0};
    piece->manager = manager;
    piece->shadow = shade->gameObject();
    if (tray.navigator) tray.navigator->objects.push_back(go);
  }
}

// The square board's tray of three: beside it, in one column as the tray runs:
// up, the slider, down.
void MakeTrayControls(const Tray& tray) {
  Ref<ObjectNavigator> nav(tray.navigator);
  MakeButton("Up", tray.node->transform(), "ui/button_arrow_left", {kLeft, {-90, 250}, {140, 140}},
             [nav] {
               if (nav) nav->OnPreviousButton();
             })
      ->transform()
      ->localEulerAngles = {0, 0, -90};
  MakeButton("Down", tray.node->transform(), "ui/button_arrow_right", {kLeft, {-90, -250}, {140, 140}},
             [nav] {
               if (nav) nav->OnNextButton();
             })
      ->transform()
      ->localEulerAngles = {0, 0, -90};
  // Turned a quarter clockwise: its start (the first pieces) at the top, by the up arrow.
  Slider* slider = MakeSlider("TraySlider", tray.node->transform(), {kLeft, {-90, 0}, {300, 56}});
  slider->transform()->localEulerAngles = {0, 0, -90};
  tray.navigator->navigationSlider = slider;
}

// The jingle counts the pieces in; at the last it speaks the picture's word,
// rains confetti and cheers.
PuzzleNumber* MakeJingle(GameObject* managerObject, PuzzleGameManager* manager) {
  auto* jingle = managerObject->AddComponent<PuzzleNumber>();
  jingle->PuzzleCount = PuzzleGameManager::kPieces;
  jingle->ind = 0;
  jingle->soundurl = PlayerPrefs::GetString(keys::WordSound);
  Ref<PuzzleNumber> j(jingle);
  manager->onPlaced.AddListener([j] {
    if (j) j->NextPiece();
  });
  return jingle;
}

// The loading cover until the game starts.
void MakeLoadingCover(Transform* c, PuzzleGameManager* manager) {
  GameObject* cover = MakeStretched("Loading", c);
  cover->AddComponent<Image>()->color = Color(0.06f, 0.3f, 0.3f, 0.55f);
  MakeBusyRing(cover->transform(), {kCenter, {0, 40}, {160, 160}});
  MakeLabel("Label", cover->transform(), "نحضّر الصورة...", {kCenter, {0, -110}, {900, 120}},
            Style(64, colors::kWhite, kTitleFont, true));
  manager->Loading = cover;
}

// The result panel; once it shows, the picture is marked done.
void MakeEndPanel(Transform* c, GameObject* managerObject, PuzzleGameManager* manager) {
  GameObject* panel = MakePuzzleResultPanel(c, manager)->gameObject();
  manager->EndMenu = panel;
  Ref<SetDonePuzzle> done(managerObject->GetComponent<SetDonePuzzle>());
  panel->AddComponent<OnShown>()->action = [done] {
    if (done) done->setPuzzleDone();
  };
}

}  // namespace

void BuildPuzzleGame(bool square) {
  Transform* c = MakeJigsawCanvas();
  auto cutter = std::make_shared<const PieceCutter>(square ? PieceStyle::Square : PieceStyle::Tabs,
                                                    static_cast<uint32_t>(Random::Range(1, 1 << 30)));
  GameObject* managerObject = GameObject::Create("PuzzleManager");
  auto* manager = managerObject->AddComponent<PuzzleGameManager>();
  managerObject->AddComponent<SetDonePuzzle>();

  MakeBoard(c, manager);
  const Tray tray = MakeTray(c, square, manager);
  // Pieces in the hand and on the board go here: above the board and the
  // tray, below the clock, the loading cover and the result panel.
  GameObject* hand = MakeStretched("Hand", c);
  MakePieces(tray, hand, cutter, manager);
  if (square) MakeTrayControls(tray);

  // Along the top: the clock, the picture to make, and the way back.
  manager->GlobalTimer = MakeClock(c, {kTopLeft, {300, -70}, {250, 90}});
  MakeReferencePicture(c);
  PuzzleNumber* jingle = MakeJingle(managerObject, manager);
  MakeLoadingCover(c, manager);
  MakeEndPanel(c, managerObject, manager);
  auto leave = MakeGoHomeBack(c, "gobackhomePuzzle");
  jingle->_anim = MakeConfetti(c);
  MakeNoPicturesScreen(c, leave);
  SayOnStart("build-the-picture", 0.6f);
}

LUMO_GAME_SCENE("PuzzleGame", [] { BuildPuzzleGame(false); });
LUMO_GAME_SCENE("PuzzleGameSquare", [] { BuildPuzzleGame(true); });

}  // namespace lumo::pictures
