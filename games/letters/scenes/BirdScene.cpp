// The bird game: three birds carrying letters fly in and perch on the long
// branch; the child taps the one with the letter of the game. Then the birds
// fly off and the next three come.
#include <array>

#include "engine/anim/Tween.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "games/letters/button/AnswerButton.h"
#include "games/letters/scenes/GameScene.h"
#include "games/letters/scenes/GameScenes.h"
#include "games/letters/spawner/Spawner.h"
#include "shell/common/Sound.h"

namespace lumo::letters {

namespace {

constexpr const char* kLooks[] = {"games/bird_blue", "games/bird_yellow", "games/bird_pink"};
// Perches on the branch from the right, as the child reads.
constexpr std::array<Vec2, 3> kPerches = {Vec2{4.7f, -0.55f}, Vec2{0, -0.5f}, Vec2{-4.7f, -0.6f}};

// A bird flies in to its perch, hops when it is tapped, and flies off once its
// batch was answered.
class BirdFlight : public Component {
 public:
  Ref<AnswerButton> button;

  void Start() override {
    const int slot = button ? std::clamp(button->LetterPosition, 0, 2) : 0;
    const Vec2 perch = kPerches[static_cast<std::size_t>(slot)];
    transform()->localPosition = {perch.x + 9.5f, perch.y + 4.5f, 0};
    Tween::MoveLocal(gameObject(), {perch.x, perch.y, 0}, 1.0f).SetEase(Ease::OutQuad).SetOwner(this);
    shell::PlaySound("flutter", 0.6f);
  }
  void Update() override {
    if (!button) return;
    if (button->answered() && !hopped_) {
      hopped_ = true;
      Tween::Scale(gameObject(), {1.15f, 1.15f, 1}, 0.15f).SetLoops(2, LoopType::PingPong).SetOwner(this);
    }
    // The batch was answered (every bird is locked): a little later, off they go.
    if (!leaving_ && button->thisbtn && !button->thisbtn->interactable) {
      leaving_ = true;
      Invoke("FlyOff", 2.0f, [this] {
        shell::PlaySound("flutter", 0.6f);
        Vec3 p = transform()->localPosition;
        Tween::MoveLocal(gameObject(), {p.x - 11, p.y + 6, 0}, 0.9f).SetEase(Ease::InQuad).SetOwner(this);
      });
    }
  }
  std::string typeName() const override { return "BirdFlight"; }

 private:
  bool hopped_ = false;
  bool leaving_ = false;
};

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

  root.AddComponent<BirdFlight>()->button = button;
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
