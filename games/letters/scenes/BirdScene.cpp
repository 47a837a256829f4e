// The bird game: three birds carrying letters fly in and perch on the long
// branch; the child taps the one with the letter of the game. Then the birds
// fly off and the next three come.
#include <array>

#include "engine/render/Renderer.h"
#include "games/letters/actors/Flyer.h"
#include "games/letters/button/AnswerButton.h"
#include "games/letters/scenes/GameScene.h"
#include "games/letters/scenes/SceneExtras.h"
#include "games/letters/spawner/Spawner.h"
#include "games/common/scene/SceneBuilders.h"

namespace lumo::letters {

using games::MakeLumo;
using games::MakePuff;

namespace {

constexpr const char* kLooks[] = {"games/bird_blue", "games/bird_yellow", "games/bird_pink"};
// Perches on the branch from the right, as the child reads.
constexpr std::array<Vec2, 3> kPerches = {Vec2{4.7f, -0.55f}, Vec2{0, -0.5f}, Vec2{-4.7f, -0.6f}};

void BuildBird(GameObject& root, const AnswerRow& row) {
  auto* button = MakeLetterObject(row, 
      root, {.looks = kLooks, .size = {2.6f, 2.4f}, .hit = {2.4f, 2.2f}, .letterAt = {-0.02f, -0.3f},
             .letterHeight = 1.0f, .markAt = {0, 0.3f}, .markSize = 1.5f});
  button->Effect = MakePuff(&root);
  auto* flight = root.AddComponent<Flyer>();
  flight->button = button;
  flight->places = kPerches;
}

}  // namespace

void BuildBirdGame() {
  GameScene s = MakeGameScene("bird", {"games/bird_background", Color::Hex(0x8FD8FF)});
  MakeBatchHolder(s, Template("Bird", [b = &s.game->buttons[0]](GameObject& root) { BuildBird(root, *b); }));
  // Lumo watches from the grass, below the branch.
  MakeLumo(s, {-7.4f, -4.9f}, 2.2f);
}

LUMO_GAME_SCENE("BirdGame", BuildBirdGame);

}  // namespace lumo::letters
