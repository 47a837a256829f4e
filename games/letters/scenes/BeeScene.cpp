// The bee game: three bees carrying letters fly in to the meadow's three
// flowers; the child taps the one with the letter of the game, and the queen
// bee follows the child's finger around the meadow.
#include <array>

#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "games/letters/actors/Flyer.h"
#include "games/letters/actors/Hero.h"
#include "games/letters/button/AnswerButton.h"
#include "games/letters/scenes/GameScene.h"
#include "games/letters/spawner/Spawner.h"
#include "games/common/scene/SceneBuilders.h"

namespace lumo::letters {

using games::MakePuff;
using games::MakeSprite;
using games::MakeWorldNode;

namespace {

constexpr const char* kLooks[] = {"games/bee_yellow", "games/bee_orange", "games/bee_pink"};
// Over the flowers, from the right.
constexpr std::array<Vec2, 3> kFlowers = {Vec2{4.7f, 0.1f}, Vec2{0, 0.1f}, Vec2{-4.7f, 0.1f}};

void BuildBee(GameObject& root, const AnswerRow& row) {
  auto* button = MakeLetterObject(row, 
      root, {.looks = kLooks, .size = {2.6f, 2.2f}, .hit = {2.4f, 2.0f}, .letterAt = {0.12f, -0.22f},
             .letterHeight = 0.95f, .markAt = {0, 0.2f}, .markSize = 1.5f});
  button->Effect = MakePuff(&root);
  auto* flight = root.AddComponent<Flyer>();
  flight->button = button;
  flight->places = kFlowers;
  flight->comesFrom = {-9.5f, 5};  // from the hive's side
  flight->leavesTo = {11, 6};
  flight->hover = 0.15f;
  flight->sound = nullptr;
}

// The queen bee: she follows the finger, behind the letter bees so that she
// never hides a letter, and she takes no taps.
void MakeQueen(GameObject* world) {
  GameObject* queen = MakeWorldNode("Queen", world, {6.5f, 2.8f});
  MakeSprite("Look", queen, "games/bee_hero", {0, 0}, {2.4f, 2.24f}, 3);
  auto* body = queen->AddComponent<Rigidbody2D>();
  body->gravityScale = 0;
  body->drag = 2;
  auto* hero = queen->AddComponent<DragMouseMoveBee>();
  hero->rb = body;
  hero->moveSpeed = 7;
  hero->arriveRadius = 1.5f;
  hero->animator = queen->AddComponent<BoolPoses>();
}

}  // namespace

void BuildBeeGame() {
  GameScene s = MakeGameScene("bee", {"games/bee_background", Color::Hex(0x8FD8FF)});
  MakeQueen(s.world);
  MakeBatchHolder(s, Template("Bee", [b = &s.game->buttons[0]](GameObject& root) { BuildBee(root, *b); }));
}

LUMO_GAME_SCENE("BeeGame", BuildBeeGame);

}  // namespace lumo::letters
