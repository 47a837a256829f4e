// The spider game: friendly spiders carrying letters let themselves down on
// their threads from the old branch, one every few seconds, and climb back up
// a little later; the child taps those with the letter of the game. The
// bubble blaster on the grass turns to the finger and blows a bubble at every
// tap. Three more spiders come to live on the webs in the corners, and the
// spiders' own clock runs until the result panel opens.
#include <cmath>

#include "engine/anim/Tween.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "games/letters/actors/Shooters.h"
#include "games/letters/actors/SpiderSpawn.h"
#include "games/letters/button/AnswerButton.h"
#include "games/letters/scenes/GameScene.h"
#include "games/letters/scenes/StreamParts.h"
#include "games/letters/spawner/Spawner.h"
#include "games/common/scene/SceneBuilders.h"

namespace lumo::letters {

using games::Label;
using games::MakeSprite;
using games::MakeWorldNode;

namespace {

constexpr const char* kLooks[] = {"games/spider_purple", "games/spider_orange", "games/spider_green"};
constexpr Vec2 kSpiderSize{2.5f, 2.7f};
constexpr float kBranchY = 3.55f;  // where the threads hang from (the branch of the background)
constexpr float kLifetime = 7;     // the button's lifetime: the spider is gone by then

// A spider on its thread: it comes down from the branch to a height of its
// own, sways while it waits, and climbs back up before its time is over.
constexpr float kTop = kBranchY - 0.9f;  // just under the branch
const ComeAndGo kHang = {.name = "HangingSpider", .hidden = kTop, .leavesTo = kTop + 0.6f, .restLow = -2.0f,
                         .restHigh = 0.9f, .comeIn = 1.1f, .comeEase = Ease::OutBack, .goOut = 1.3f,
                         .goEase = Ease::InQuad, .bobSpeed = 2.2f, .bobHeight = 0.12f, .swaySpeed = 1.7f,
                         .swayDegrees = 5, .lifetime = kLifetime, .firstLane = -6.6f, .laneStep = 2.64f, .lanes = 6};

class HangingSpider : public ComesAndGoes {
 public:
  HangingSpider() : ComesAndGoes(kHang) {}
  Ref<LineRenderer> thread;

 protected:
  // The thread runs from the branch down to the spider.
  void Moved() override {
    if (!thread) return;
    const Vec3 at = transform()->position();
    thread->SetPositions({{at.x, kBranchY + 0.15f, 0}, {at.x, at.y + 0.9f, 0}});
  }
};

// A spider of the webs: it bobs on its short thread.
class WebSpider : public Component {
 public:
  float anchorY = 0;
  void Start() override {
    anchorY = transform()->localPosition.y;
    phase_ = Random::Range(0.0f, 6.28f);
    Tween::Scale(gameObject(), transform()->localScale, 0.45f).SetEase(Ease::OutBack);
    transform()->localScale = {0.2f, 0.2f, 1};
  }
  void Update() override {
    Vec3 p = transform()->localPosition;
    p.y = anchorY + std::sin(Time::time * 1.6f + phase_) * 0.15f;
    transform()->localPosition = p;
  }
  std::string typeName() const override { return "WebSpider"; }

 private:
  float phase_ = 0;
};

LineRenderer* MakeThread(GameObject* parent) {
  GameObject* go = MakeWorldNode("Thread", parent, {0, 0});
  auto* line = go->AddComponent<LineRenderer>();
  line->startWidth = line->endWidth = 0.045f;
  line->SetColors(Color::Hex(0x7C8AA6), Color::Hex(0x9AA8BA));
  line->sortingOrder = 4;
  return line;
}

void BuildSpider(GameObject& root, const AnswerRow& row) {
  auto* button = MakeLetterObject(row, 
      root, {.looks = kLooks, .size = kSpiderSize, .hit = {2.3f, 2.5f}, .hitOffset = {0, -0.1f},
             .letterAt = {0, -0.42f}, .letterHeight = 0.95f, .markAt = {1.05f, 0.9f}, .markSize = 1.0f});
  button->Effect = MakeBurst(&root, {0, -0.2f}, 2.8f);
  auto* hang = root.AddComponent<HangingSpider>();
  hang->button = button;
  hang->thread = MakeThread(button->Spider);  // the thread goes with the body
}

GameObject* MakeWebSpider(GameObject* world, const char* look, Vec2 at, float threadTop) {
  GameObject* s = MakeWorldNode("WebSpider", world, at);
  auto* line = MakeWorldNode("Thread", s, {0, 0})->AddComponent<LineRenderer>();
  line->useWorldSpace = false;
  line->startWidth = line->endWidth = 0.035f;
  line->SetColors(Color::Hex(0x7C8AA6), Color::Hex(0x9AA8BA));
  line->SetPositions({{0, threadTop - at.y, 0}, {0, 0.35f, 0}});
  line->sortingOrder = 2;
  MakeSprite("Body", s, look, {0, 0}, {1.15f, 1.24f}, 3);
  s->AddComponent<WebSpider>();
  s->SetActive(false);
  return s;
}

// The bubble blaster: a base on the grass and a barrel that turns to the finger.
void MakeBlaster(GameObject* world) {
  GameObject* blaster = MakeWorldNode("Blaster", world, {0, -4.45f});
  MakeSprite("Base", blaster, "games/spider_blaster_base", {0, 0}, {2.4f, 1.7f}, 12);
  // The barrel turns about its back end, at the middle of the base's ball.
  GameObject* barrel =
      MakeSprite("Barrel", blaster, "games/spider_blaster", {0, 0.23f}, {2.4f, 1.1f}, 11, {50.0f / 240, 0.5f})->gameObject();
  GameObject* tip = MakeWorldNode("ShootPoint", barrel, {1.75f, 0});
  auto* gun = barrel->AddComponent<ShootScript>();
  gun->shootpoint = tip;
  gun->BulletSpeed = 15;
  gun->BulletLife = 1.2f;
  gun->shotSound = "bubble";
  gun->Bullet = Template("Bubble", [](GameObject& b) {
    MakeSprite("Look", &b, "effects/bubble", {0, 0}, {0.75f, 0.75f}, 26);
    auto* body = b.AddComponent<Rigidbody2D>();
    body->gravityScale = 0;
  });
  // Points up at the start, before the child has touched the screen.
  barrel->transform()->localEulerAngles = {0, 0, 90};
}

}  // namespace

void BuildSpiderGame() {
  GameScene s = MakeGameScene(
      "spider", {.background = "games/spider_background", .sky = Color::Hex(0xBFEAFF), .keepsAcrossLoads = true});
  if (!s.game) return;
  MakeLetterHolder(s, Template("Spider", [b = &s.game->buttons[0]](GameObject& root) { BuildSpider(root, *b); }), {0, kBranchY}, 6.6f);

  // The spiders of the webs, and the spiders' clock on the bar (the tracker's stays unused).
  auto* web = GameObject::Create("SpiderSpawn")->AddComponent<SpiderSpawn>();
  web->Spider1 = MakeWebSpider(s.world, kLooks[0], {-8.3f, 1.75f}, 3.4f);
  web->Spider2 = MakeWebSpider(s.world, kLooks[2], {8.25f, 1.45f}, 3.4f);
  web->Spider3 = MakeWebSpider(s.world, kLooks[1], {1.25f, 2.5f}, 3.4f);
  web->GlobalTimer = s.clock;
  s.tracker->GlobalTimer = Label();
  s.clock->text = "0:0";

  MakeBlaster(s.world);
}

LUMO_GAME_SCENE("SpiderGame", BuildSpiderGame);

}  // namespace lumo::letters
