// The witch game: the good witch rides her broom across a starry night and
// follows the child's finger. Pumpkins, potions and magic stars carrying
// letters fly in from the right; every tap makes the witch strike the tapped
// one with her lightning, and the child collects those with the letter of the
// game. 24 answers make a game.
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "games/letters/actors/Decor.h"
#include "games/letters/actors/Hero.h"
#include "games/letters/actors/Witch.h"
#include "games/letters/button/AnswerButton.h"
#include "games/letters/scenes/GameScene.h"
#include "games/letters/scenes/StreamParts.h"
#include "games/letters/spawner/Spawner.h"
#include "games/common/scene/SceneBuilders.h"
#include "shell/common/Sound.h"

namespace lumo::letters {

using games::MakeSprite;
using games::MakeWorldNode;

// Every tap makes the witch strike the tapped letter with her lightning.
void BtnClickWitch::TapReaction(bool) {
  if (WitchController* witch = WitchController::witchController.get()) witch->lightingAt(transform()->position());
  shell::PlaySound("zap", 0.7f);
}

namespace {

constexpr const char* kLooks[] = {"games/witch_pumpkin", "games/witch_potion", "games/witch_star"};
constexpr float kEnter = 10.9f;   // letters come in at the right edge
constexpr float kLifetime = 5;    // the buttons' lifetime
constexpr float kSpeed = (kEnter + 11.0f) / kLifetime;  // across the screen in that time

// A letter flies from right to left, bobbing; answered, it holds still under the lightning.
class FlyingLetter : public Component {
 public:
  Ref<AnswerButton> button;
  void Start() override { phase_ = Random::Range(0.0f, 6.28f); }
  void Update() override {
    if (button && button->answered()) return;
    Vec3 p = transform()->localPosition;
    p.x -= kSpeed * Time::deltaTime;
    p.y += std::cos(Time::time * 2.4f + phase_) * 0.5f * Time::deltaTime;
    transform()->localPosition = p;
    transform()->localEulerAngles = {0, 0, std::sin(Time::time * 2.4f + phase_) * 6};
  }
  std::string typeName() const override { return "FlyingLetter"; }

 private:
  float phase_ = 0;
};

void BuildLetter(GameObject& root, const AnswerRow& row) {
  auto* button = MakeLetterObject<BtnClickWitch>(row, 
      root, {.looks = kLooks, .size = {2.4f, 2.4f}, .hit = {2.2f, 2.2f}, .hitOffset = {0, -0.1f},
             .letterAt = {0, -0.14f}, .letterHeight = 0.95f, .markAt = {1.05f, 0.95f}, .markSize = 1.0f});
  button->Effect = MakeBurst(&root, {0, -0.1f}, 2.8f);
  root.AddComponent<FlyingLetter>()->button = button;
}

void MakeWitch(GameObject* world) {
  GameObject* witch = MakeWorldNode("Witch", world, {-5.5f, -1.0f});
  // Behind the letters, so that she never hides one.
  MakeSprite("Look", witch, "games/witch_witch", {0, 0}, {4.0f, 3.0f}, 3);
  GameObject* wand = MakeWorldNode("Wand", witch, {1.72f, 0.58f});
  auto* move = witch->AddComponent<DragMouseMoveWitch>();
  move->rb = AddHeroBody(witch);
  move->moveSpeed = 20;
  move->arriveRadius = 3.5f;
  // She keeps a bolt's length away from what the child touches, and on the screen.
  move->handOffset = {1.72f + 2.6f, 0.58f};
  move->lowest = {-7.8f, -3.6f};
  move->highest = {7.8f, 3.4f};

  // The bolt lives in the world (it must not move or turn with her).
  GameObject* bolt = MakeWorldNode("Lightning", world, {0, 0});
  MakeSprite("Bolt", bolt, "games/witch_lightning", {0, 0}, {4.0f, 1.2f}, 26, {0, 0.5f});
  auto* controller = witch->AddComponent<WitchController>();
  controller->Lightinig = bolt;
  controller->wand = wand;
  controller->boltLength = 4.0f;
}

}  // namespace

void BuildWitchGame() {
  GameScene s = MakeGameScene(
      "witch", {.background = "games/witch_background", .sky = Color::Hex(0x4B3A9A), .keepsAcrossLoads = true});
  if (!s.game) return;
  MakeLetterHolder(s, Template("Letter", [b = &s.game->buttons[0]](GameObject& root) { BuildLetter(root, *b); }), {kEnter, 0.2f}, 2.6f);
  MakeWitch(s.world);
  // A magic star turns slowly on the castle's middle tower.
  MakeSprite("TowerStar", s.world, "stars/star_full", {5.37f, 2.04f}, {0.8f, 0.8f}, -50)
      ->gameObject()
      ->AddComponent<Rotate>();
}

LUMO_GAME_SCENE("WitchGame", BuildWitchGame);

}  // namespace lumo::letters
