// The fishing game: fish carrying letters swim across the sea from right to
// left; the child taps the ones with the letter of the game, the fisherman on
// the pier hooks them, pulls them in and drops them into his bucket.
#include <array>

#include "engine/audio/AudioManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "games/letters/actors/Hero.h"
#include "games/letters/button/AnswerButton.h"
#include "games/letters/scenes/Fishing.h"
#include "games/letters/scenes/GameScene.h"
#include "games/letters/spawner/Spawner.h"
#include "games/common/scene/SceneBuilders.h"

namespace lumo::letters {

using games::MakeShine;
using games::MakeSprite;
using games::MakeWorldNode;

namespace {

constexpr const char* kLooks[] = {"games/fish_orange", "games/fish_blue", "games/fish_pink", "games/fish_green",
                                  "games/fish_purple"};
// The fish swim at three depths below the surface (y 2.2), above the sand.
const std::vector<float> kDepths = {1.1f, -0.85f, -2.8f};
// The pier's deck is at y 2.64 (276 px from the top of the background).
constexpr Vec2 kFisherman{-5.56f, 3.78f};
constexpr Vec2 kRodTip{-4.18f, 4.88f};
constexpr Vec2 kBucket{-7.9f, 3.2f};

std::shared_ptr<AudioClip> Clip(const char* name) {
  AudioManager* library = AudioManager::instance();
  return library ? library->GetClip(name) : nullptr;
}

void BuildFish(GameObject& root, const AnswerRow& row) {
  auto* button = MakeLetterObject<BtnClickFish>(row, 
      root, {.looks = kLooks, .size = {2.6f, 1.6f}, .hit = {2.4f, 1.4f}, .letterAt = {0.06f, -0.12f},
             .letterHeight = 0.95f, .markAt = {0.2f, 1.05f}, .markSize = 1.0f});
  auto* fish = root.AddComponent<Fish>();
  fish->speed = 1.5f;
  fish->depths = kDepths;
  fish->characterText = button->letters.front();

  // Bubbles rise from its mouth while it swims.
  GameObject* bubbles = MakeWorldNode("Bubbles", &root, {-1.15f, 0.1f});
  auto* trail = bubbles->AddComponent<ParticleSystem>();
  trail->looping = true;
  trail->rateOverTime = 1.2f;
  trail->startLifetime = {1.4f, 2.0f};
  trail->startSpeed = {0.5f, 0.9f};
  trail->startSize = {0.12f, 0.26f};
  trail->directionAngle = 100;
  trail->spreadAngle = 30;
  trail->maxParticles = 8;
  trail->sprite = Resources::LoadSprite("effects/bubble", 26, 26);
  trail->sortingOrder = 4;
  fish->trail = trail;

  button->Effect = MakeShine(&root, 2.8f);
}

AudioManager2* MakeSoundBoard() {
  GameObject* go = GameObject::Create("AudioManager2");
  auto* board = go->AddComponent<AudioManager2>();
  auto* effects = go->AddComponent<AudioSource>();
  effects->playOnAwake = false;
  effects->volume = 0.7f;
  auto* voice = go->AddComponent<AudioSource>();
  voice->playOnAwake = false;
  board->main = effects;
  board->narrator = voice;
  board->bubbles = {Clip("bubble-1"), Clip("bubble-2"), Clip("bubble-3")};
  board->positiveFeedbacks = {Clip("raaii3"), Clip("jaid")};
  board->fishInsideBasket = Clip("fish-in-bucket");
  board->fishIsEatingTheBait = Clip("fish-bite");
  board->fishIsPulledOut = Clip("fish-reel");
  board->fishOutFromTheSea = Clip("fish-splash");
  board->trueAnswer = Clip("True answer");
  board->wrongAnswer = Clip("Wrong answer");
  board->letsBegin = Clip("lets-begin");
  board->negativeFeedback = Clip("hawelmaraokhra");
  return board;
}

// Says "let's begin" once the game is under way.
class FishingStart : public Component {
 public:
  void Start() override {
    Invoke("Begin", 0.6f, [] {
      if (AudioManager2* board = AudioManager2::instance.get()) board->PlayletsBegin();
    });
  }
  std::string typeName() const override { return "FishingStart"; }
};

}  // namespace

void BuildFishGame() {
  GameScene s = MakeGameScene("fishing", {"games/fishing_background", Color::Hex(0x6FD0FF)});
  AudioManager2* board = MakeSoundBoard();
  board->gameObject()->AddComponent<FishingStart>();

  // The fisherman on the pier looks where the finger is.
  GameObject* fisherman = MakeWorldNode("Fisherman", s.world, kFisherman);
  MakeSprite("Body", fisherman, "games/fisherman", {0, 0}, {2.88f, 2.4f}, 11);
  GameObject* head = MakeWorldNode("Head", fisherman, {-0.64f, 0.62f});
  auto* looks = fisherman->AddComponent<BoolPoses>();
  looks->idle = MakeSprite("Front", head, "games/fisherman_head", {0, 0}, {1.04f, 1.04f}, 12)->gameObject();
  looks->poses["left"] = MakeSprite("Left", head, "games/fisherman_head_left", {0, 0}, {1.04f, 1.04f}, 12)->gameObject();
  looks->poses["right"] = MakeSprite("Right", head, "games/fisherman_head_right", {0, 0}, {1.04f, 1.04f}, 12)->gameObject();
  looks->poses["left"]->SetActive(false);
  looks->poses["right"]->SetActive(false);

  // The rod's tip, the hook on its line.
  GameObject* tip = MakeWorldNode("RodTip", s.world, kRodTip);
  GameObject* hook = MakeWorldNode("Hook", s.world, {kRodTip.x, kRodTip.y - 9});
  MakeSprite("Sprite", hook, "games/fish_hook", {0, -0.31f}, {0.45f, 0.675f}, 9);
  GameObject* line = GameObject::Create("FishermanManager", s.world->transform());
  auto* lr = line->AddComponent<LineRenderer>();
  lr->startWidth = lr->endWidth = 0.035f;
  lr->SetColor(Color(0.29f, 0.2f, 0.44f, 0.85f));
  lr->sortingOrder = 8;
  auto* manager = line->AddComponent<FishermanManager>();
  manager->rodStart = tip;
  manager->rodEnd = hook;
  manager->rodEndSpeed = 9;
  manager->lr = lr;
  manager->Adio = board;

  // The bucket: its back, the fish pictures that show as it fills, its front.
  GameObject* art = MakeWorldNode("BucketArt", s.world, kBucket);
  MakeSprite("Back", art, "games/bucket_back", {0, 0}, {1.3f, 1.15f}, 2);
  MakeSprite("Front", art, "games/bucket_front", {0, 0}, {1.3f, 1.15f}, 8);
  GameObject* bucket = MakeWorldNode("Bucket", s.world, {kBucket.x, kBucket.y + 0.28f});
  bucket->AddComponent<BucketManager>();
  struct Peek {
    Vec2 at;
    float angle;
  };
  constexpr std::array<Peek, 5> kPeeks = {Peek{{-0.28f, 0.12f}, 35}, Peek{{0.26f, 0.16f}, -32}, Peek{{0.0f, 0.3f}, 80},
                                          Peek{{-0.1f, 0.05f}, -12}, Peek{{0.18f, 0.02f}, 14}};
  for (std::size_t i = 0; i < kPeeks.size(); ++i) {
    SpriteRenderer* p = MakeSprite("Picture" + std::to_string(i + 1), bucket, kLooks[i], kPeeks[i].at, {0.75f, 0.46f}, 3);
    p->transform()->localEulerAngles = {0, 0, kPeeks[i].angle};
    p->gameObject()->SetActive(false);
  }
  GameObject::Create("Game1Manager", s.world->transform())->AddComponent<Game1Manager>();

  // The fish come in from beyond the right edge.
  s.spawner->fishesParent = MakeWorldNode("Sea", s.world, {11.2f, 0});
  s.spawner->seaYRange = 0.4f;
  s.spawner->fish = Template("Fish", [b = &s.game->buttons[0]](GameObject& root) { BuildFish(root, *b); });
}

LUMO_GAME_SCENE("FishGame", BuildFishGame);

}  // namespace lumo::letters
