// The robin hood game: round targets carrying letters rise behind the hedge,
// one every few seconds, and sink again a little later; the child taps those
// with the letter of the game. The archer's bow turns to the finger and looses
// an arrow at every tap.

#include "engine/anim/Tween.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "games/letters/actors/Shooters.h"
#include "games/letters/button/AnswerButton.h"
#include "games/letters/scenes/GameScene.h"
#include "games/letters/scenes/StreamParts.h"
#include "games/letters/spawner/Spawner.h"
#include "games/common/scene/SceneBuilders.h"

namespace lumo::letters {

using games::MakeSprite;
using games::MakeWorldNode;

namespace {

constexpr const char* kLooks[] = {"games/robinhood_target_red", "games/robinhood_target_blue",
                                  "games/robinhood_target_green"};
constexpr float kHidden = -5.6f;   // a target's height while it is behind the hedge
constexpr float kLifetime = 7;     // the button's lifetime

// A target rises on its stand behind the hedge to a height of its own, sways
// a little, and sinks behind the hedge before its time is over.
const ComeAndGo kRise = {.name = "RisingTarget", .hidden = kHidden, .leavesTo = kHidden, .restLow = -0.2f,
                         .restHigh = 1.7f, .comeIn = 0.8f, .comeEase = Ease::OutBack, .goOut = 1.0f,
                         .goEase = Ease::InBack, .bobSpeed = 1.8f, .bobHeight = 0.08f, .swaySpeed = 1.3f,
                         .swayDegrees = 3, .lifetime = kLifetime, .firstLane = -2.6f, .laneStep = 2.55f, .lanes = 5};

void BuildTarget(GameObject& root, const AnswerRow& row) {
  auto* button = MakeLetterObject(row, 
      root, {.looks = kLooks, .size = {2.4f, 2.4f}, .hit = {2.3f, 2.3f}, .letterAt = {0, 0.06f},
             .letterHeight = 0.95f, .markAt = {1.1f, 1.05f}, .markSize = 1.0f});
  // The stand goes with the board (after the looks: the board is what marks the target on the screen).
  MakeSprite("Stand", button->Spider, "games/robinhood_stand", {0, -2.35f}, {1.0f, 2.7f}, 4);
  button->Effect = MakeBurst(&root, {0, 0}, 2.8f);
  root.AddComponent<ComesAndGoes>(kRise)->button = button;
}

// The archer on the grass, his bow in his front hand.
void MakeArcher(GameObject* world) {
  GameObject* archer = MakeWorldNode("Archer", world, {-6.55f, -2.45f});
  MakeSprite("Look", archer, "games/robinhood_archer", {0, 0}, {3.2f, 4.2f}, 20);
  // The bow turns about its grip, in the archer's hand.
  GameObject* bowObject = MakeSprite("Bow", world, "games/robinhood_bow", {-6.55f + 1.08f, -2.45f + 0.04f},
                                     {1.05f, 2.25f}, 21, {113.0f / 140, 0.5f})->gameObject();
  bowObject->AddComponent<PlayerAimWeapon>();
  auto* bow = bowObject->AddComponent<BowScript>();
  bow->target = archer;
  bow->LaunchForce = 24;
  bow->shotSound = "whoosh";
  bow->Arrow = Template("Arrow", [](GameObject& a) {
    MakeSprite("Look", &a, "games/robinhood_arrow", {0, 0}, {1.7f, 0.41f}, 25);
    auto* body = a.AddComponent<Rigidbody2D>();
    body->gravityScale = 0.35f;
    a.AddComponent<arrow>();
  });
  // Aims up the meadow until the child first touches the screen.
  bowObject->transform()->localEulerAngles = {0, 0, 20};
}

}  // namespace

void BuildRobinHoodGame() {
  GameScene s = MakeGameScene(
      "robinhood", {.background = "games/robinhood_background", .sky = Color::Hex(0x9FE0FF), .keepsAcrossLoads = true});
  if (!s.game) return;
  MakeLetterHolder(s, Template("Target", [b = &s.game->buttons[0]](GameObject& root) { BuildTarget(root, *b); }), {0, kHidden}, 5.0f);
  MakeSprite("Hedge", s.world, "games/robinhood_hedge", {2.6f, -3.1f}, {14.8f, 3.0f}, 15);
  MakeArcher(s.world);
}

LUMO_GAME_SCENE("RobinHookGame", BuildRobinHoodGame);

}  // namespace lumo::letters
