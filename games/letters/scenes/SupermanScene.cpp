// The superman game: the hero flies up over the city (the clouds stream past)
// and follows the child's finger. Meteors and balloons carrying letters fall
// slowly through the sky; the child taps those with the letter of the game.
// The hero punches a right meteor and casts light at a wrong one; balloons
// just pop. 24 answers make a game.
#include <cmath>

#include "engine/anim/Tween.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "games/letters/actors/Decor.h"
#include "games/letters/actors/Hero.h"
#include "games/letters/button/AnswerButton.h"
#include "games/letters/scenes/GameScene.h"
#include "games/letters/scenes/StreamParts.h"
#include "games/letters/spawner/Spawner.h"
#include "games/common/scene/SceneBuilders.h"
#include "shell/common/Sound.h"

namespace lumo::letters {

using games::MakeSprite;
using games::MakeWorldNode;

// The hero punches a right letter and casts light at a wrong one, and once
// more when the wrong answer plays out.
void BtnClickSuperMan::TapReaction(bool isRight) {
  PointerHero* hero = DragMouseMoveSuper::Instance.get();
  if (!hero) return;
  if (isRight) {
    hero->Punch();
    shell::PlaySound("punch", 0.8f);
  } else {
    hero->Light();
    shell::PlaySound("zap", 0.4f);
  }
}

void BtnClickSuperMan::AnswerPlayed(bool isRight) {
  if (PointerHero* hero = DragMouseMoveSuper::Instance.get(); hero && !isRight) hero->Light();
}

namespace {

constexpr const char* kMeteors[] = {"games/superman_meteor_orange", "games/superman_meteor_purple",
                                    "games/superman_meteor_teal"};
constexpr const char* kBalloons[] = {"games/balloon_red", "games/balloon_blue", "games/balloon_yellow"};
constexpr float kTop = 6.9f;       // letters come in above the screen
constexpr float kIn = 3.0f;        // ... and drop quickly to here, clear of the bar
constexpr float kDrop = 1.0f;      // seconds the drop takes
constexpr float kLifetime = 15;    // the buttons' lifetime
constexpr float kFall = (kIn + 7.0f) / (kLifetime - kDrop);  // then units a second: gone below the city by then

// A letter drifts down through the sky with a gentle sway; answered, it holds
// still for its burst.
class FallingLetter : public Component {
 public:
  Ref<AnswerButton> button;
  bool pops = false;  // a balloon: it pops when its answer shows

  void Start() override {
    Vec3 p = transform()->localPosition;
    p.x = FreestLane(*transform(), -6.6f, 2.64f, 6);
    transform()->localPosition = p;
    phase_ = Random::Range(0.0f, 6.28f);
    born_ = Time::time;
  }
  void Update() override {
    if (button && button->answered()) {
      if (pops && !popped_ && button->Effect && button->Effect->activeSelf()) {
        popped_ = true;
        shell::PlaySound("pop");
      }
      return;
    }
    const float age = Time::time - born_;
    Vec3 p = transform()->position();
    p.y = age < kDrop ? kTop + (kIn - kTop) * EaseValue(Ease::OutQuad, age / kDrop) : kIn - kFall * (age - kDrop);
    p.x += std::cos(Time::time * 1.4f + phase_) * 0.25f * Time::deltaTime;
    transform()->SetPosition(p);
    transform()->localEulerAngles = {0, 0, std::sin(Time::time * 1.4f + phase_) * 4};
  }
  std::string typeName() const override { return "FallingLetter"; }

 private:
  float phase_ = 0, born_ = 0;
  bool popped_ = false;
};

AnswerButton* BuildLetter(const AnswerRow& row, GameObject& root, std::span<const char* const> looks, Vec2 size,
                          Vec2 face, Vec2 hit, Vec2 hitAt) {
  auto* button = MakeLetterObject(row, root, {.looks = looks, .size = size, .hit = hit, .hitOffset = hitAt,
                                                 .letterAt = face, .letterHeight = 1.0f,
                                                 .markAt = {face.x + 1.05f, face.y + 0.95f}, .markSize = 1.0f});
  button->Effect = MakeBurst(&root, face, 2.8f);
  return button;
}

// Two meteors, then a balloon: the hero has most of the letters to punch.
// The game's first button is the meteor's, its second the balloon's.
void BuildFalling(GameObject& root, int n, const LetterGame& game) {
  auto* fall = root.AddComponent<FallingLetter>();
  if (n % 3 == 2) {
    fall->button = BuildLetter(game.buttons[1], root, kBalloons, {2.2f, 3.0f}, {0, 0.46f}, {2.0f, 2.2f}, {0, 0.4f});
    fall->pops = true;
  } else {
    fall->button = BuildLetter(game.buttons[0], root, kMeteors, {2.4f, 3.0f}, {0, -0.52f}, {2.1f, 2.1f}, {0, -0.5f});
  }
}

// The hero, behind the letters so that he never hides one; his poses are
// whole pictures of him, one shown at a time ("Punch" and "Light" over the
// flying one).
void MakeHero(GameObject* world) {
  GameObject* hero = MakeWorldNode("Hero", world, {-4.5f, -1.2f});
  GameObject* fly = MakeSprite("Fly", hero, "games/superman_hero", {0, 0}, {4.0f, 2.4f}, 3)->gameObject();
  GameObject* punch = MakeSprite("Punch", hero, "games/superman_hero_punch", {0, 0}, {4.0f, 2.4f}, 3)->gameObject();
  GameObject* light = MakeSprite("Light", hero, "games/superman_hero_light", {0, 0}, {4.0f, 2.4f}, 3)->gameObject();
  punch->SetActive(false);
  light->SetActive(false);
  auto* poses = hero->AddComponent<BoolPoses>();
  poses->idle = fly;
  poses->poses["Punch"] = punch;
  poses->poses["Light"] = light;
  auto* move = hero->AddComponent<DragMouseMoveSuper>();
  move->rb = AddHeroBody(hero);
  move->animator = poses;
  move->moveSpeed = 22;
  move->arriveRadius = 3.5f;
  move->handOffset = {-1.7f, -0.45f};  // the fist, drawn at the left
  move->lowest = {-8.2f, -4.3f};
  move->highest = {8.2f, 4.0f};
}

}  // namespace

void BuildSupermanGame() {
  GameScene s = MakeGameScene(
      "superman", {.background = "games/superman_background", .sky = Color::Hex(0x8FD8FF), .keepsAcrossLoads = true});
  if (!s.game) return;
  // The clouds stream down past the hero, who flies up.
  auto* clouds = MakeSprite("Clouds", s.world, "games/superman_clouds", {0, 0}, {19.2f, 10.8f}, -90);
  clouds->gameObject()->AddComponent<scrollbackgroundSuper>()->speed = 0.06f;

  MakeLetterHolder(s, Template("Letter", [n = 0, g = s.game](GameObject& root) mutable { BuildFalling(root, n++, *g); }), {0, kTop},
                   6.6f);
  MakeHero(s.world);
}

LUMO_GAME_SCENE("SuperManGame", BuildSupermanGame);

}  // namespace lumo::letters
