// The frog game: a frog sits on its lily pad in the pond and three flies
// carrying letters buzz in above it. The frog stretches its tongue towards the
// fly under the child's finger; a tap catches that fly, and a moment later the
// frog jumps. Then the other two flies leave and the next three come.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "games/letters/actors/Flyer.h"
#include "games/letters/actors/Frog.h"
#include "games/letters/button/AnswerButton.h"
#include "games/letters/scenes/GameScene.h"
#include "games/letters/scenes/SceneExtras.h"
#include "games/letters/spawner/Spawner.h"
#include "games/common/scene/SceneBuilders.h"
#include "shell/common/Sound.h"

namespace lumo::letters {

using games::MakeLumo;
using games::MakeShine;
using games::MakeSprite;
using games::MakeWorldNode;

namespace {

constexpr const char* kFlyLooks[] = {"games/frog_fly_teal", "games/frog_fly_orange", "games/frog_fly_purple"};
// Where the three flies of a batch hover, from the right as the child reads.
constexpr std::array<Vec2, 3> kFlySlots = {Vec2{5.3f, 0.9f}, Vec2{0, 1.5f}, Vec2{-5.3f, 0.9f}};
constexpr Vec2 kFrogAt = {0, -3.3f};
constexpr Vec2 kMouth = {0, -0.3f};   // in the frog's own frame
constexpr float kFlyReach = 1.15f;    // the tongue stops under the fly, clear of its letter
constexpr float kTongueWidth = 0.46f;

// The tongue's pose towards slot i: angle (degrees) and length from the mouth.
struct Reach {
  float angle, length;
  Vec2 tip;  // in the frog's frame
};
Reach ReachOf(int slot) {
  const Vec2 mouth = {kFrogAt.x + kMouth.x, kFrogAt.y + kMouth.y};
  const Vec2 fly = kFlySlots[static_cast<std::size_t>(std::clamp(slot, 0, 2))];
  const Vec2 to = {fly.x - mouth.x, fly.y - kFlyReach - mouth.y};
  const float length = std::sqrt(to.x * to.x + to.y * to.y);
  return {std::atan2(to.y, to.x) * 180.0f / 3.14159265f, length, {kMouth.x + to.x, kMouth.y + to.y}};
}

// The frog's animations: breathing while it waits, the tongue out to each of
// the three flies, and the jump.
ControllerPtr FrogAnimations() {
  auto c = std::make_shared<AnimatorController>("Frog");
  c->AddBool("IsJumping");
  for (const char* p : {"Tang1", "Tang2", "Tang3"}) c->AddBool(p);

  auto idle = std::make_shared<AnimationClip>("Idle", true);
  idle->SetScaleCurve("Body", {{0, {1, 1, 1}}, {0.9f, {1.03f, 0.97f, 1}}, {1.8f, {1, 1, 1}}}, Interp::Smooth);
  c->AddState("Idle", idle);

  for (int i = 0; i < 3; ++i) {
    const Reach r = ReachOf(i);
    auto tongue = std::make_shared<AnimationClip>("Tang" + std::to_string(i + 1));
    tongue->SetCurve("Body/Closed", "active", AnimationCurve::Constant(0));
    tongue->SetCurve("Body/Open", "active", AnimationCurve::Constant(1));
    tongue->SetCurve("Tongue", "active", AnimationCurve::Constant(1));
    tongue->SetCurve("Tongue", "localEulerAngles.z", AnimationCurve::Constant(r.angle));
    tongue->SetCurve("Tongue", "localScale.x", AnimationCurve::Linear(0, 0.05f, 0.12f, r.length));
    tongue->SetCurve("Tip", "active", AnimationCurve::Constant(1));
    tongue->SetPositionCurve("Tip", {{0, {kMouth.x, kMouth.y, 0}}, {0.12f, {r.tip.x, r.tip.y, 0}}});
    tongue->SetLength(0.12f);
    c->AddState("Tang" + std::to_string(i + 1), tongue);
    c->AddTransition("Idle", "Tang" + std::to_string(i + 1)).If("Tang" + std::to_string(i + 1));
    c->AddTransition("Tang" + std::to_string(i + 1), "Idle").IfNot("Tang" + std::to_string(i + 1));
  }

  // Crouch, leap, land with a squash.
  auto jump = std::make_shared<AnimationClip>("Jump");
  AnimationCurve up{{0, 0, Interp::Smooth}, {0.12f, -0.12f, Interp::Smooth}, {0.45f, 1.9f, Interp::Smooth},
                    {0.8f, 0, Interp::Smooth}, {1.0f, 0, Interp::Smooth}};
  jump->SetCurve("Body", "localPosition.y", up);
  jump->SetScaleCurve("Body", {{0, {1, 1, 1}}, {0.12f, {1.12f, 0.85f, 1}}, {0.3f, {0.92f, 1.1f, 1}}, {0.8f, {1.15f, 0.85f, 1}},
                               {1.0f, {1, 1, 1}}},
                      Interp::Smooth);
  c->AddState("Jump", jump);
  c->AddAnyStateTransition("Jump").If("IsJumping").NoSelfTransition();
  c->AddTransition("Jump", "Idle").IfNot("IsJumping");
  return c;
}

}  // namespace

// --- the frog's answer button ------------------------------------------------------

namespace {
const char* TongueTo(int letterPosition) {
  return letterPosition <= 0 ? "tang1" : letterPosition == 1 ? "tang2" : "tang3";
}
}  // namespace

void BtnClickFrogGame::Awake() {
  AnswerButton::Awake();
  Expose("frogjup", [this] {
    if (playerController) playerController->CallOperation("Jump");
  });
  Expose("TongueBack", [this] {
    if (playerController) playerController->CallOperation("backtoIdleAfterHover");
  });
  if (!playerController) playerController = PlayerControllerFrog::playerController.get();
}

void BtnClickFrogGame::OnPointerEnter(PointerEventData&) {
  // Only a fly that can still be caught draws the tongue.
  if (!playerController || answered() || (thisbtn && !thisbtn->interactable)) return;
  playerController->CallOperation(TongueTo(LetterPosition));
}

void BtnClickFrogGame::OnPointerExit(PointerEventData&) {
  if (playerController && !IsInvoking("TongueBack")) playerController->CallOperation("backtoIdleAfterHover");
}

void BtnClickFrogGame::TapReaction(bool) {
  // A tap without a hover first (a finger) still shows the catch.
  if (playerController) playerController->CallOperation(TongueTo(LetterPosition));
  shell::PlaySound("slurp", 0.8f);
  Invoke("TongueBack", 0.45f);
  Invoke("frogjup", 1.5f);
}

namespace {

void BuildFly(GameObject& root, const AnswerRow& row) {
  auto* button = MakeLetterObject<BtnClickFrogGame>(row, 
      root, {.looks = kFlyLooks, .size = {2.4f, 2.4f}, .hit = {2.3f, 2.3f}, .letterAt = {0, -0.36f},
             .letterHeight = 1.0f, .markAt = {0, 1.5f}, .markSize = 1.0f});
  button->Effect = MakeShine(&root);
  // The flies come down from the sky, hover, and leave upwards, each on its
  // own side; the middle one slants in and out low enough to pass under the
  // letter badge at the top of the screen.
  auto* flight = root.AddComponent<Flyer>();
  flight->button = button;
  flight->places = kFlySlots;
  flight->comesFromAt = {Vec2{3.5f, 6.5f}, Vec2{14.0f, 6.5f}, Vec2{-3.5f, 6.5f}};
  flight->leavesToAt = {Vec2{3.5f, 7.5f}, Vec2{-14.0f, 6.5f}, Vec2{-3.5f, 7.5f}};
  flight->hover = 0.14f;
  flight->sound = "buzz";
}

// The frog on its lily pad: its body (mouth closed or open), the tongue (a
// strip from the mouth, turned and stretched by the animations) and its tip.
void BuildFrog(GameObject* world) {
  GameObject* frog = MakeWorldNode("Frog", world, kFrogAt);
  GameObject* body = MakeWorldNode("Body", frog, {0, 0});
  MakeSprite("Closed", body, "games/frog", {0, 0.1f}, {3.2f, 2.8f}, 5);
  MakeSprite("Open", body, "games/frog_open", {0, 0.1f}, {3.2f, 2.8f}, 5)->gameObject()->SetActive(false);
  GameObject* tongue = MakeWorldNode("Tongue", frog, kMouth);
  MakeSprite("Strip", tongue, "games/frog_tongue", {0.5f, 0}, {1.0f, kTongueWidth}, 7);
  tongue->SetActive(false);
  GameObject* tip = MakeWorldNode("Tip", frog, kMouth);
  MakeSprite("Blob", tip, "games/frog_tongue_tip", {0, 0}, {0.62f, 0.62f}, 8);
  tip->SetActive(false);

  auto* animator = frog->AddComponent<Animator>();
  animator->controller = FrogAnimations();
  auto* controller = frog->AddComponent<PlayerControllerFrog>();
  controller->animator = animator;
  controller->jumpSound = "croak";
}

}  // namespace

void BuildFrogGame() {
  GameScene s = MakeGameScene("frog", {"games/frog_background", Color::Hex(0x9EE6FF)});
  if (!s.spawner) return;
  BuildFrog(s.world);
  MakeBatchHolder(s, Template("Fly", [b = &s.game->buttons[0]](GameObject& root) { BuildFly(root, *b); }));
  // Lumo watches from the lily pad at the lower left, below the tongue's reach.
  MakeLumo(s, {-5.85f, -4.55f}, 1.9f);
}

LUMO_GAME_SCENE("FrogGame", BuildFrogGame);

}  // namespace lumo::letters
