// The runner scene "RunnerGame": Lumo runs right across a meadow; the ground
// pieces, the coins, the letters and the rolling thistle balls come from the
// right. The bar shows coins, lives and the distance; a pause button and the
// way home sit on the left.
#include "engine/anim/Animator.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "games/common/scene/SceneBuilders.h"
#include "games/arcade/common/ArcadeScene.h"
#include "games/arcade/runner/Runner.h"
#include "games/common/scene/GameFrame.h"
#include "games/common/scene/WorldArt.h"
#include "shell/common/Widgets.h"

namespace lumo::arcade {

using namespace shell::ui;
using games::MakeSprite;
using games::MakeWorldNode;
using T = RunnerTuning;

namespace {

constexpr int kGround = 6, kPlayer = 7, kEnemy = 8;

// A stretch of ground from `from` to `to` (local x of its piece).
void MakeGround(GameObject& piece, float from, float to) {
  GameObject* g = MakeWorldNode("Ground", &piece, {(from + to) / 2, T::groundTop - 1.0f});
  g->layer = kGround;
  auto* box = g->AddComponent<BoxCollider2D>();
  box->size = {to - from + 0.1f, 2.0f};  // a little over its neighbour: no seam to catch on
  box->friction = 0;
  // Tiles of 1.2 units, the gap's width.
  const int tiles = static_cast<int>((to - from) / T::gapWidth + 0.5f);
  for (int i = 0; i < tiles; ++i)
    MakeSprite("Look", g, "arcade/ground", {(from - (from + to) / 2) + T::gapWidth * (static_cast<float>(i) + 0.5f), 0},
               {T::gapWidth + 0.01f, 2.0f}, 1);
}

void FlatPiece(GameObject& root) {
  root.AddComponent<TerrainTemplateControllerRunnerGame>();
  MakeGround(root, 0, T::pieceWidth);
}

void FlowerPiece(GameObject& root) {
  FlatPiece(root);
  for (float x : {1.2f, 2.1f, 4.6f})
    MakeSprite("Flower", &root, "arcade/flower", {x, T::groundTop + 0.3f}, {0.5f, 0.6f}, 2);
}

void GapPiece(GameObject& root) {
  root.AddComponent<TerrainTemplateControllerRunnerGame>();
  const float mid = T::pieceWidth / 2;
  MakeGround(root, 0, mid - T::gapWidth / 2);
  MakeGround(root, mid + T::gapWidth / 2, T::pieceWidth);
}

void BuildPickup(GameObject& root) {
  auto* coin = root.AddComponent<CoinRunnerGame>();
  root.tag = "Coin";
  auto* circle = root.AddComponent<CircleCollider2D>();
  circle->radius = 0.45f;
  circle->isTrigger = true;
  coin->coinObject = MakeSprite("Coin", &root, "arcade/coin", {0, 0}, {0.8f, 0.8f}, 4)->gameObject();
  GameObject* letter = MakeWorldNode("Letter", &root, {0, 0});
  MakeSprite("Bubble", letter, "effects/bubble", {0, 0}, {1.2f, 1.2f}, 4);
  coin->letterLabel = games::MakeWorldLetter("Lettre", letter, {0, 0.03f}, 0.75f, 5);
  coin->letterObject = letter;
}

void BuildEnemy(GameObject& root) {
  root.layer = kEnemy;
  auto* rb = root.AddComponent<Rigidbody2D>();
  rb->gravityScale = 1.5f;
  rb->angularDrag = 0;
  auto* circle = root.AddComponent<CircleCollider2D>();
  circle->radius = T::enemyRadius;
  circle->friction = 0;
  auto* enemy = root.AddComponent<EnemyRunnerGame>();
  enemy->body = rb;
  // What the runner touches: a trigger a little inside the ball.
  GameObject* touch = MakeWorldNode("Touch", &root, {0, 0});
  touch->tag = "Enemy";
  auto* t = touch->AddComponent<CircleCollider2D>();
  t->radius = T::enemyRadius * 0.85f;
  t->isTrigger = true;
  MakeSprite("Look", &root, "arcade/thistle", {0, 0}, {T::enemyRadius * 2.3f, T::enemyRadius * 2.3f}, 4);
}

}  // namespace

void BuildRunnerGame() {
  ArcadeScene s = MakeArcadeScene({"games/bee_background", Color::Hex(0x9ADCFF)});
  LayerMask::SetLayerName(kGround, "Ground");
  Physics2D::IgnoreLayerCollision(kPlayer, kEnemy);  // the runner meets a ball through its trigger

  auto* sound = GameObject::Create("CharacterSoundController")->AddComponent<CharacterSoundControllerRunnerGame>();
  auto* score = GameObject::Create("ScoreController")->AddComponent<ScoreControllerRunnerGame>();
  score->sound = sound;

  // The bar: coins, lives, the distance.
  Text* coins = MakeHudCount(s, "CoinText", "arcade/coin", 195);
  Text* lives = MakeHudCount(s, "LivesText", "arcade/heart", 30);
  Text* distance = MakeHudCount(s, "ScoreText", "arcade/flag", -150);
  auto* ui = GameObject::Create("UIScoreController")->AddComponent<UIScoreControllerRunnerGame>();
  ui->score = distance;
  ui->scoreController = score;

  // The runner.
  GameObject* runner = MakeWorldNode("Runner", s.world, {0, T::groundTop + 0.7f});
  runner->layer = kPlayer;
  runner->tag = "Player";
  auto* rb = runner->AddComponent<Rigidbody2D>();
  rb->gravityScale = T::gravityScale;
  rb->constraints = RigidbodyConstraints2D::FreezeRotation;
  auto* box = runner->AddComponent<BoxCollider2D>();
  // Rounded corners glide over the seams between two pieces' ground (a square corner catches on them).
  box->size = {0.6f, 1.1f};
  box->edgeRadius = 0.1f;
  box->friction = 0;
  runner->AddComponent<Animator>();
  GameObject* look = MakeSprite("Look", runner, "characters/lumo_happy", {0, 0.05f}, {1.4f, 1.54f}, 6)->gameObject();
  auto* move = runner->AddComponent<CharacterMoveControllerRunnerGame>();
  move->score = score;
  move->coinText = coins;
  move->livesTxt = lives;
  move->objectToFlicker = look;
  move->rb = rb;
  move->soundController = sound;

  auto* follow = s.camera->gameObject()->AddComponent<CameraMoveControllerRunnerGame>();
  follow->player = runner;
  s.camera->transform()->localPosition.x = runner->transform()->localPosition.x + T::cameraOffset;
  move->gameCamera = follow;

  auto* terrain = GameObject::Create("TerrainGenerator")->AddComponent<TerrainGeneratorControllerRunnerGame>();
  terrain->gameCamera = s.camera;
  const Template flat("Flat", FlatPiece), flowers("Flowers", FlowerPiece), gap("Gap", GapPiece);
  // A piece goes back to its pool once its left end passes the span's start:
  // the span starts a piece and a unit before the view, so the piece is out of sight.
  terrain->areaStartOffset = -(T::pieceWidth + 1);
  terrain->earlyTerrainTemplates = {flat, flowers, flat, flowers};
  terrain->terrainTemplates = {flat, flowers, gap};

  // The spawner rides just off the right edge of the view.
  GameObject* spawnAt = MakeWorldNode("Spawner", s.camera->gameObject(), {10.5f, 0}, 10);
  auto* sp = spawnAt->AddComponent<SpawnScriptRunnerGame>();
  sp->enemy = Template("Enemy", BuildEnemy);
  sp->coin = Template("Pickup", BuildPickup);
  sp->gameCamera = s.camera;
  move->sp = sp;

  // Pause.
  GameObject* pauseRoot = GameObject::Create("PauseGameRunner");
  auto* pause = pauseRoot->AddComponent<PauseGameRunner>();
  Ref<PauseGameRunner> p(pause);
  MakeButton("Pause", s.hud, "arcade/button_pause", {kTopLeft, {270, -90}, {140, 140}}, [p] {
    if (p) p->TogglePause();
  });
  GameObject* pausePanel = nullptr;
  GameObject* pauseView = MakePopup("PausePanel", s.panels, {900, 560}, &pausePanel);
  MakeLabel("Title", pausePanel->transform(), "استراحة", {kTop, {0, -120}, {700, 130}}, Style(76, colors::kInk, kTitleFont));
  MakeButton("Resume", pausePanel->transform(), "ui/button_play", {kBottom, {-130, 150}, {180, 180}}, [p] {
    if (p) p->ResumeGame();
  });
  MakeButton("Home", pausePanel->transform(), "ui/button_home", {kBottom, {130, 150}, {180, 180}}, [p] {
    if (p) p->BackToHome();
  });
  pause->pausePanel = pauseView;

  // The game-over screen.
  GameObject* endPanel = nullptr;
  GameObject* end = MakePopup("RunnerGamefinalpanel", s.panels, {1000, 720}, &endPanel);
  auto* final = end->AddComponent<RunnerGamefinalpanel>();
  final->score = score;
  MakeLabel("Title", endPanel->transform(), "انتهى السباق!", {kTop, {0, -110}, {860, 130}}, Style(72, colors::kInk, kTitleFont));
  MakeImage("ScoreIcon", endPanel->transform(), "arcade/flag", {kCenter, {150, 60}, {110, 110}})->raycastTarget = false;
  final->scoreText = MakeLabel("Score", endPanel->transform(), "0", {kCenter, {0, 60}, {220, 120}}, Style(80, colors::kInk, kTitleFont));
  MakeImage("BestIcon", endPanel->transform(), "stars/star_full", {kCenter, {150, -80}, {110, 110}})->raycastTarget = false;
  final->highScoreText = MakeLabel("Best", endPanel->transform(), "0", {kCenter, {0, -80}, {220, 120}}, Style(80, colors::kOrange, kTitleFont));
  ui->highScore = final->highScoreText;
  Ref<RunnerGamefinalpanel> f(final);
  MakeButton("Replay", endPanel->transform(), "ui/button_replay", {kBottom, {-130, 110}, {170, 170}}, [f] {
    if (f) f->reload();
  });
  MakeButton("Home", endPanel->transform(), "ui/button_home", {kBottom, {130, 110}, {170, 170}}, [f] {
    if (f) f->GoRoom();
  });
  move->gameOverScreen = end;
}

LUMO_GAME_SCENE("RunnerGame", BuildRunnerGame);

}  // namespace lumo::arcade
