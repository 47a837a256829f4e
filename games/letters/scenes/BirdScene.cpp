// The bird game: three birds carrying letters fly in and perch on the long
// branch; the child taps the one with the letter of the game. Then the birds
// fly off and the next three come.
#include <array>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "games/letters/actors/Flyer.h"
#include "games/letters/button/AnswerButton.h"
#include "games/letters/scenes/GameScene.h"
#include "games/letters/scenes/GameScenes.h"
#include "games/letters/spawner/Spawner.h"

namespace lumo::letters {

namespace {

constexpr const char* kLooks[] = {"games/bird_blue", "games/bird_yellow", "games/bird_pink"};
// Perches on the branch from the right, as the child reads.
constexpr std::array<Vec2, 3> kPerches = {Vec2{4.7f, -0.55f}, Vec2{0, -0.5f}, Vec2{-4.7f, -0.6f}};

void BuildBird(GameObject& root) {
  root.AddComponent<Button>();
  auto* hit = root.AddComponent<BoxCollider2D>();
  hit->size = {2.4f, 2.2f};
  auto* voice = root.AddComponent<AudioSource>();
  voice->playOnAwake = false;
  auto* button = root.AddComponent<BtnClickBird>();
  button->audioSource = voice;

  GameObject* body = MakeWorldNode("Body", &root, {0, 0});
  for (int i = 0; i < 3; ++i) {
    GameObject* look = MakeSprite("Sp" + std::to_string(i + 1), body, kLooks[i], {0, 0}, {2.6f, 2.4f}, 5)->gameObject();
    look->SetActive(false);
    button->Sp[static_cast<std::size_t>(i)] = look;
  }
  button->letters.push_back(MakeWorldLetter("Letter", body, {-0.02f, -0.3f}, 1.0f, 6));
  button->Spider = body;
  // The tapped bird is gone in a puff; its star or cross stays a moment.
  GameObject* effect = MakeWorldNode("Effect", &root, {0, 0});
  MakeSprite("Puff", effect, "effects/cloud_puff", {0, -0.2f}, {2.8f, 1.6f}, 4);
  for (int i = 0; i < 3; ++i)
    MakeSprite("Sparkle", effect, "effects/sparkle", {-1.2f + 1.2f * static_cast<float>(i), 1.3f - 0.3f * static_cast<float>(i % 2)},
               {0.5f, 0.5f}, 21);
  effect->SetActive(false);
  button->Effect = effect;
  GameObject* happy = MakeSprite("happyStar", &root, "stars/star_full", {0, 0.3f}, {1.5f, 1.5f}, 22)->gameObject();
  happy->SetActive(false);
  button->happyStar = happy;
  GameObject* sad = MakeSprite("MadStar", &root, "games/hud_wrong", {0, 0.3f}, {1.2f, 1.2f}, 22)->gameObject();
  sad->SetActive(false);
  button->MadStar = sad;

  auto* flight = root.AddComponent<Flyer>();
  flight->button = button;
  flight->places = kPerches;
}

}  // namespace

void BuildBirdGame() {
  GameScene s = MakeGameScene("bird", {"games/bird_background", Color::Hex(0x8FD8FF)});
  GameObject* branch = MakeWorldNode("SpiderParents", s.world, {0, 0});
  branch->AddComponent<getbtnfromchildrenBird>();
  s.spawner->fishesParent = branch;
  s.spawner->seaYRange = 0;
  s.spawner->fish = Template("Bird", BuildBird);
}

}  // namespace lumo::letters
