// The car game: cars carrying letters drive along the three lanes of the road,
// one every 2 s, each lane in turn, at the set's speed level; the child taps
// the cars with the letter of the game.
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "games/letters/button/AnswerButton.h"
#include "games/letters/scenes/GameScene.h"
#include "games/letters/scenes/GameScenes.h"
#include "games/letters/spawner/Spawner.h"

namespace lumo::letters {

namespace {

constexpr const char* kLooks[] = {"games/car_red", "games/car_blue", "games/car_yellow", "games/car_purple",
                                  "games/car_green"};
// Lane middles on the road, from the far one to the near one; cars start off
// the left edge and drive right.
constexpr float kLanes[] = {-0.3f, -2.1f, -3.9f};
constexpr float kStartX = -11.5f;

void BuildCar(GameObject& root) {
  root.AddComponent<Button>();
  auto* hit = root.AddComponent<BoxCollider2D>();
  hit->size = {3.0f, 1.6f};
  auto* voice = root.AddComponent<AudioSource>();
  voice->playOnAwake = false;
  auto* button = root.AddComponent<BtnClick>();
  button->audioSource = voice;

  GameObject* body = MakeWorldNode("Body", &root, {0, 0});
  for (int i = 0; i < 5; ++i) {
    GameObject* look = MakeSprite("Sp" + std::to_string(i + 1), body, kLooks[i], {0, 0}, {3.2f, 1.8f}, 5)->gameObject();
    look->SetActive(false);
    button->Sp[static_cast<std::size_t>(i)] = look;
  }
  button->letters.push_back(MakeWorldLetter("Letter", body, {0, -0.08f}, 0.98f, 6));
  button->Spider = body;
  GameObject* effect = MakeWorldNode("Effect", &root, {0, 0});
  MakeSprite("Puff", effect, "effects/cloud_puff", {0, 0}, {3.2f, 1.8f}, 4);
  for (int i = 0; i < 3; ++i)
    MakeSprite("Sparkle", effect, "effects/sparkle", {-1.1f + 1.1f * static_cast<float>(i), 0.8f}, {0.45f, 0.45f}, 21);
  effect->SetActive(false);
  button->Effect = effect;
  GameObject* happy = MakeSprite("happyStar", &root, "stars/star_full", {0, 0.1f}, {1.3f, 1.3f}, 22)->gameObject();
  happy->SetActive(false);
  button->happyStar = happy;
  GameObject* sad = MakeSprite("MadStar", &root, "games/hud_wrong", {0, 0.1f}, {1.1f, 1.1f}, 22)->gameObject();
  sad->SetActive(false);
  button->MadStar = sad;
}

}  // namespace

void BuildCarGame() {
  GameScene s = MakeGameScene("car", {"games/car_background", Color::Hex(0x8FD8FF)});
  GameObject* road = MakeWorldNode("Road", s.world, {0, 0});
  s.spawner->line1 = MakeWorldNode("line1", road, {kStartX, kLanes[0]});
  s.spawner->line2 = MakeWorldNode("line2", road, {kStartX, kLanes[1]});
  s.spawner->line3 = MakeWorldNode("line3", road, {kStartX, kLanes[2]});
  s.spawner->fish = Template("Car", BuildCar);
}

}  // namespace lumo::letters
