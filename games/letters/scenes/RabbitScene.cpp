// The rabbit river: the rabbit on the near bank crosses the river on the
// letter tiles of three drifting rows to the carrots on the far bank. Only
// the row in front of it answers; a right letter carries it on, a wrong one
// or the water sends it back.
#include <array>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "games/letters/actors/Hero.h"
#include "games/letters/button/AnswerButton.h"
#include "games/letters/scenes/GameScene.h"
#include "games/letters/scenes/Rabbit.h"
#include "games/letters/spawner/Spawner.h"
#include "games/common/scene/SceneBuilders.h"

namespace lumo::letters {

using games::MakePuff;
using games::MakeSprite;
using games::MakeWorldNode;

using namespace rabbit_tags;

namespace {

// The rows from the near bank up: the river runs from y 2.1 down to y -3.3.
constexpr std::array<float, 3> kRowY = {-2.4f, -0.6f, 1.2f};
constexpr float kRowStart = -2;  // the first tiles show at once
constexpr Vec2 kStartBank{0, -4.35f};
// The carrots on the far bank, right of the letter of the game.
constexpr Vec2 kFarBank{2.6f, 2.55f};
constexpr Vec2 kTile{1.9f, 1.6f};

void Sensor(GameObject* go, Vec2 size, const char* tag) {
  auto* box = go->AddComponent<BoxCollider2D>();
  box->size = size;
  box->isTrigger = true;
  if (tag) go->tag = tag;
}

// `voice` says the letter of a right tile: the river's, since the rabbit may
// leave the tile (and the tile go) before its letter's sound has come.
void BuildTile(GameObject& root, int line, const AnswerRow& row, const Ref<AudioSource>& voice) {
  auto* look = root.AddComponent<SpriteRenderer>();  // on the tile itself, so a tap finds it over the water
  look->sprite = Resources::LoadSprite("games/rabbit_log", 190, 160);
  look->sortingOrder = 5;
  auto* button = MakeLetterObject<BtnClickRabbit>(row, root, {.looks = {}, .size = {}, .hit = {1.6f, 1.2f}, .letterAt = {0, 0.04f}, .letterHeight = 0.95f,
                                                         .markAt = {0.75f, 0.65f}, .markSize = 0.85f});
  button->Line_ = line;
  button->audioSource = voice;
  // The tile's area is a trigger: the rabbit lands in it.
  root.tag = kLettre;
  root.GetComponent<BoxCollider2D>()->isTrigger = true;
  root.AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
  auto* move = root.AddComponent<Movetoriver>();
  move->line = line;
  root.AddComponent<LettreRiverLineManager>();
  root.GetComponent<Button>()->onClick.AddOperation(move, "Makechild");
  button->Effect = MakePuff(&root, {2.2f, 1.2f});
}

PlayerControllerRabbit* MakeRabbit(GameObject* world) {
  GameObject* go = MakeWorldNode(kPlayer, world, kStartBank);
  go->tag = kPlayer;
  go->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
  go->AddComponent<CircleCollider2D>()->radius = 0.25f;
  SpriteRenderer* shadow = MakeSprite("Shadow", go, "effects/glow", {0, 0.02f}, {1.2f, 0.4f}, 11);
  shadow->color = Color(0.11f, 0.08f, 0.25f, 0.45f);
  GameObject* body = MakeWorldNode("Body", go, {0, 0});
  const Vec2 size{1.3f, 1.45f};
  const Vec2 feet{0, 0.65f};  // the sprites' feet are near their bottom edge
  auto* poses = go->AddComponent<BoolPoses>();
  poses->idle = MakeSprite("Idle", body, "games/rabbit", feet, size, 12)->gameObject();
  poses->poses["IsJumping"] = MakeSprite("Jump", body, "games/rabbit_jump", feet, size, 12)->gameObject();
  poses->poses["IsDied"] = MakeSprite("Sink", body, "games/rabbit_sink", {0, 0.45f}, size, 12)->gameObject();
  for (auto& [name, pose] : poses->poses) pose->SetActive(false);
  auto* rabbit = go->AddComponent<PlayerControllerRabbit>();
  rabbit->animator = poses;
  rabbit->IntialPos_x = kStartBank.x;
  rabbit->IntialPos_y = kStartBank.y;
  rabbit->FinishPos_x = kFarBank.x;
  rabbit->FinishPos_y = kFarBank.y;
  return rabbit;
}

}  // namespace

void BuildRabbitGame() {
  GameScene s = MakeGameScene("rabbit", {"games/rabbit_background", Color::Hex(0x8FD8FF)});
  auto* river = GameObject::Create("RiverManager", s.world->transform())->AddComponent<RiverManager>();
  auto* voice = river->gameObject()->AddComponent<AudioSource>();
  voice->playOnAwake = false;
  Ref<AudioSource> v(voice);
  PlayerControllerRabbit* rabbit = MakeRabbit(s.world);
  rabbit->riverManager = river;
  rabbit->arabicCharacter = s.tracker;
  river->playercontroller = rabbit;
  if (auto* tracker = dynamic_cast<ArabicCharacterRabbit*>(s.tracker)) tracker->playercontroller = rabbit;

  std::array<GameObject*, 3> rows{};
  for (int r = 0; r < 3; ++r) {
    const std::string n = std::to_string(r + 1);
    // The water of the row: a tap there is a jump into the river. Each stretch
    // of it gives way under a tile.
    GameObject* water = MakeWorldNode("Water" + n, s.world, {0, kRowY[static_cast<std::size_t>(r)]}, 0.5f);
    Sensor(water, {19.4f, 1.5f}, nullptr);
    auto* tap = water->AddComponent<RiverTap>();
    tap->riverManager = river;
    tap->rabbit = rabbit;
    tap->line = r + 1;
    for (int i = 0; i < 20; ++i) {
      GameObject* stretch = MakeWorldNode("Stretch" + std::to_string(i), water, {-9.5f + static_cast<float>(i), 0});
      Sensor(stretch, {1.0f, 1.2f}, nullptr);
      GameObject* wet = MakeWorldNode(kRiver, stretch, {0, 0});
      Sensor(wet, {1.0f, 1.2f}, kRiver);
      stretch->AddComponent<ActivateRiver>()->River = wet;
    }
    rows[static_cast<std::size_t>(r)] = MakeWorldNode("Row" + n, s.world, {kRowStart, kRowY[static_cast<std::size_t>(r)]});
    rows[static_cast<std::size_t>(r)]->AddComponent<MovingTiles>()->Speed = 2;
    rabbit->lines[static_cast<std::size_t>(r)] = rows[static_cast<std::size_t>(r)];
  }
  // The far bank with its carrots, and where the tiles leave the river.
  Sensor(MakeWorldNode("FarBank", s.world, {0, 2.9f}), {19.2f, 1.4f}, kFinish);
  Sensor(MakeWorldNode("Carrots", s.world, kFarBank), {1.6f, 1.0f}, kWin);
  Sensor(MakeWorldNode("RiverEnd", s.world, {-11.8f, -0.6f}), {2.0f, 6.0f}, kDestroy);

  s.spawner->fishesParent = rows[0];
  s.spawner->fishesParent2 = rows[1];
  s.spawner->fishesParent3 = rows[2];
  const AnswerRow* b = &s.game->buttons[0];
  s.spawner->fish = Template("Tile1", [b, v](GameObject& root) { BuildTile(root, 1, *b, v); });
  s.spawner->fish2 = Template("Tile2", [b, v](GameObject& root) { BuildTile(root, 2, *b, v); });
  s.spawner->fish3 = Template("Tile3", [b, v](GameObject& root) { BuildTile(root, 3, *b, v); });
}

LUMO_GAME_SCENE("RabbitGame", BuildRabbitGame);

}  // namespace lumo::letters
