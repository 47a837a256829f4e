// The car game: cars carrying letters drive along the three lanes of the road,
// one every 2 s, each lane in turn, at the set's speed level; the child taps
// the cars with the letter of the game.
#include "engine/render/Renderer.h"
#include "games/letters/actors/Decor.h"
#include "games/letters/button/AnswerButton.h"
#include "games/letters/scenes/GameScene.h"
#include "games/letters/scenes/SceneExtras.h"
#include "games/letters/spawner/Spawner.h"
#include "games/common/scene/SceneBuilders.h"

namespace lumo::letters {

using games::MakeLumo;
using games::MakePuff;
using games::MakeSprite;
using games::MakeWorldNode;

namespace {

constexpr const char* kLooks[] = {"games/car_red", "games/car_blue", "games/car_yellow", "games/car_purple",
                                  "games/car_green"};
// Lane middles on the road, from the far one to the near one; cars start off
// the left edge and drive right.
constexpr float kLanes[] = {-0.3f, -2.1f, -3.9f};
constexpr float kStartX = -11.5f;

void BuildCar(GameObject& root, const AnswerRow& row) {
  auto* button = MakeLetterObject<BtnClick>(row, 
      root, {.looks = kLooks, .size = {3.2f, 1.8f}, .hit = {3.0f, 1.6f}, .letterAt = {0, -0.08f},
             .letterHeight = 0.98f, .markAt = {0, 0.1f}, .markSize = 1.3f});
  button->Effect = MakePuff(&root, {3.2f, 1.8f});
  // Its wheels turn as it drives (drawn over the car's own, with its body).
  for (float x : {-0.84f, 0.84f})
    MakeSprite("Wheel", button->Spider, "games/car_wheel", {x, -0.52f}, {0.64f, 0.64f}, 6)
        ->gameObject()
        ->AddComponent<rotatewheel>();
}

}  // namespace

void BuildCarGame() {
  GameScene s = MakeGameScene("car", {"games/car_background", Color::Hex(0x8FD8FF)});
  GameObject* road = MakeWorldNode("Road", s.world, {0, 0});
  s.spawner->line1 = MakeWorldNode("line1", road, {kStartX, kLanes[0]});
  s.spawner->line2 = MakeWorldNode("line2", road, {kStartX, kLanes[1]});
  s.spawner->line3 = MakeWorldNode("line3", road, {kStartX, kLanes[2]});
  s.spawner->fish = Template("Car", [b = &s.game->buttons[0]](GameObject& root) { BuildCar(root, *b); });
  // Lumo waves the cars by from the roadside; the far lane's cars pass in front of him.
  MakeLumo(s, {1.0f, 0.35f}, 1.85f);
}

LUMO_GAME_SCENE("CarGame", BuildCarGame);

}  // namespace lumo::letters
