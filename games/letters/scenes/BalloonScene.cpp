// The balloon game: balloons carrying letters float up from the hills, three
// at a time; the child pops those with the letter of the game. A new batch
// comes 3 s after the last balloon of a batch was popped or floated away.
#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "games/letters/button/AnswerButton.h"
#include "games/letters/scenes/GameScene.h"
#include "games/letters/scenes/SceneExtras.h"
#include "games/letters/spawner/Spawner.h"
#include "games/common/scene/SceneBuilders.h"
#include "shell/common/Sound.h"

namespace lumo::letters {

using games::MakeLumo;
using games::MakeSprite;
using games::MakeWorldNode;

namespace {

constexpr const char* kLooks[] = {"games/balloon_red", "games/balloon_blue", "games/balloon_yellow"};

// A balloon rises with a gentle sway until it is answered; then it holds
// still for its pop.
class FloatUp : public Component {
 public:
  float speed = 2.7f;  // units per second: across the screen in its 5 s
  float sway = 0.25f;
  Ref<AnswerButton> button;
  Ref<GameObject> pop;

  void Awake() override {
    // Each balloon its own colour; the batch spawner hands out no looks.
    if (button) button->Order = Random::Range(0, 3);
    phase_ = Random::Range(0.0f, 6.28f);
  }
  // Balloons rise in lanes, so that two of a batch never hide each other's letter.
  void Start() override {
    std::vector<int> free;
    for (int lane = 0; lane < kLanes; ++lane) {
      const float x = LaneX(lane);
      bool taken = false;
      for (Transform* other : transform()->parent()->children())
        if (other != transform() && other->localPosition.y < 6.0f && std::abs(other->localPosition.x - x) < 2.4f)
          taken = true;
      if (!taken) free.push_back(lane);
    }
    if (free.empty()) return;
    Vec3 p = transform()->localPosition;
    p.x = LaneX(free[static_cast<std::size_t>(Random::Range(0, static_cast<int>(free.size())))]);
    transform()->localPosition = p;
  }
  void Update() override {
    if (button && button->answered()) {
      if (!popped_ && pop && pop->activeSelf()) {
        popped_ = true;
        shell::PlaySound("pop");
      }
      return;
    }
    Vec3 p = transform()->localPosition;
    const float t = Time::time * 2.1f + phase_;
    p.y += speed * Time::deltaTime;
    p.x += std::cos(t) * sway * Time::deltaTime;
    transform()->localPosition = p;
    transform()->localEulerAngles = {0, 0, std::sin(t) * 4};
  }
  std::string typeName() const override { return "FloatUp"; }

 private:
  static constexpr int kLanes = 6;
  static float LaneX(int lane) { return -6.5f + 2.6f * static_cast<float>(lane); }
  float phase_ = 0;
  bool popped_ = false;
};

GameObject* MakeBurst(GameObject* parent) {
  GameObject* burst = MakeWorldNode("Pop", parent, {0, 0.4f});
  MakeSprite("Puff", burst, "effects/cloud_puff", {0, 0}, {2.6f, 1.5f}, 20);
  const Vec2 bits[] = {{-1.1f, 0.7f}, {1.0f, 0.9f}, {-0.8f, -0.9f}, {1.1f, -0.6f}, {0, 1.3f}, {0.1f, -1.2f}};
  for (int i = 0; i < 6; ++i)
    MakeSprite("Confetti", burst, "effects/confetti_" + std::to_string(i + 1), bits[i], {0.36f, 0.36f}, 21);
  burst->SetActive(false);
  return burst;
}

void BuildBalloon(GameObject& root, const AnswerRow& row) {
  auto* button = MakeLetterObject(row, 
      root, {.looks = kLooks, .size = {2.2f, 3.0f}, .hit = {2.0f, 2.2f}, .hitOffset = {0, 0.4f},
             .letterAt = {0, 0.46f}, .letterHeight = 1.1f, .markAt = {0.9f, 1.6f}, .markSize = 1.0f});
  button->Effect = MakeBurst(&root);
  auto* floater = root.AddComponent<FloatUp>();
  floater->button = button;
  floater->pop = button->Effect;
}

}  // namespace

void BuildBalloonGame() {
  GameScene s = MakeGameScene("balloon", {"games/balloon_background", Color::Hex(0x8FD8FF)});
  // Clouds drift slowly over the sky, a different sky from game to game.
  constexpr const char* kSkies[] = {"games/sky_clouds_a", "games/sky_clouds_b"};
  MakeDriftingClouds(kSkies, 200, 520, 0.012f);
  MakeLetterHolder(s, Template("Balloon", [b = &s.game->buttons[0]](GameObject& root) { BuildBalloon(root, *b); }), {0, -6.9f}, 6.6f);
  // Lumo watches from the hill in the corner, clear of the balloons' lanes.
  MakeLumo(s, {-8.45f, -5.15f}, 2.4f);
}

LUMO_GAME_SCENE("BaloonGame", BuildBalloonGame);

}  // namespace lumo::letters
