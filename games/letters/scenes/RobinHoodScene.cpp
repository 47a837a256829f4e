// The robin hood game: round targets carrying letters rise behind the hedge,
// one every few seconds, and sink again a little later; the child taps those
// with the letter of the game. The archer's bow turns to the finger and looses
// an arrow at every tap.
#include <cmath>

#include "engine/anim/Tween.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "games/letters/actors/Shooters.h"
#include "games/letters/button/AnswerButton.h"
#include "games/letters/scenes/GameScene.h"
#include "games/letters/scenes/GameScenes.h"
#include "games/letters/scenes/StreamParts.h"
#include "games/letters/spawner/Spawner.h"

namespace lumo::letters {

namespace {

constexpr const char* kLooks[] = {"games/robinhood_target_red", "games/robinhood_target_blue",
                                  "games/robinhood_target_green"};
constexpr float kHidden = -5.6f;   // a target's height while it is behind the hedge
constexpr float kLifetime = 7;     // the button's lifetime

// A target rises on its stand to a height of its own, sways a little, and
// sinks behind the hedge before its time is over. Answered, it stays where
// it was hit for its burst.
class RisingTarget : public Component {
 public:
  Ref<AnswerButton> button;

  void Start() override {
    Vec3 p = transform()->localPosition;
    p.x = FreestLane(*transform(), -2.6f, 2.55f, 5);
    transform()->localPosition = p;
    rest_ = Random::Range(-0.2f, 1.7f);
    phase_ = Random::Range(0.0f, 6.28f);
    born_ = Time::time;
    PlaceAt(kHidden);
  }

  void Update() override {
    if (button && button->answered()) return;
    const float age = Time::time - born_;
    float y;
    if (age < kRise) {
      y = kHidden + (rest_ - kHidden) * EaseValue(Ease::OutBack, age / kRise);
    } else if (age < kLifetime - kSink) {
      y = rest_ + std::sin((age - kRise) * 1.8f + phase_) * 0.08f;
    } else {
      const float down = std::min(1.0f, (age - (kLifetime - kSink)) / (kSink - 0.2f));
      y = rest_ + (kHidden - rest_) * EaseValue(Ease::InBack, down);
    }
    PlaceAt(y);
    transform()->localEulerAngles = {0, 0, std::sin(age * 1.3f + phase_) * 3};
  }
  std::string typeName() const override { return "RisingTarget"; }

 private:
  static constexpr float kRise = 0.8f, kSink = 1.0f;
  void PlaceAt(float y) {
    Vec3 p = transform()->position();
    p.y = y;
    transform()->SetPosition(p);
  }
  float rest_ = 0, phase_ = 0, born_ = 0;
};

void BuildTarget(GameObject& root) {
  auto* button = MakeLetterObject<BtnClickRobinhook>(
      root, {.looks = kLooks, .size = {2.4f, 2.4f}, .hit = {2.3f, 2.3f}, .letterAt = {0, 0.06f},
             .letterHeight = 0.95f, .markAt = {1.1f, 1.05f}, .markSize = 1.0f});
  // The stand goes with the board (after the looks: the board is what marks the target on the screen).
  MakeSprite("Stand", button->Spider, "games/robinhood_stand", {0, -2.35f}, {1.0f, 2.7f}, 4);
  button->Effect = MakeBurst(&root, {0, 0}, 2.8f);
  root.AddComponent<RisingTarget>()->button = button;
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
  MakeLetterHolder(s, Template("Target", BuildTarget), {0, kHidden}, 5.0f);
  MakeSprite("Hedge", s.world, "games/robinhood_hedge", {2.6f, -3.1f}, {14.8f, 3.0f}, 15);
  MakeArcher(s.world);
}

}  // namespace lumo::letters
