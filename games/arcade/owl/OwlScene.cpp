// The owl bubbles scene "OwlGame": the owl on its branch at the left blows
// bubbles that float across the sky to the right; Lumo cheers on the grass.
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "games/common/scene/SceneBuilders.h"
#include "games/arcade/common/ArcadeScene.h"
#include "games/arcade/common/Movers.h"
#include "games/arcade/owl/Owl.h"
#include "games/common/scene/GameFrame.h"
#include "games/common/scene/WorldArt.h"
#include "shell/common/Widgets.h"

namespace lumo::arcade {

using namespace shell::ui;
using games::MakeSprite;
using games::MakeWorldNode;

namespace {

// One bubble: its body (the soap film and the letter), a glow when it is
// popped right, a puff when it is popped wrong; it drifts right and a little up.
void BuildBubble(GameObject& root) {
  auto* script = root.AddComponent<BubbleScript>();
  root.AddComponent<popitsound>();
  root.AddComponent<Animator>();
  auto* rb = root.AddComponent<Rigidbody2D>();
  rb->gravityScale = -0.02f;
  rb->SetVelocity({Random::Range(1.1f, 1.5f), Random::Range(-0.15f, 0.35f)});
  auto* circle = root.AddComponent<CircleCollider2D>();
  circle->radius = 0.95f;
  circle->isTrigger = true;  // bubbles pass through each other
  Ref<BubbleScript> s(script);
  root.AddComponent<Button>()->onClick.AddListener([s] {
    if (s) s->clickbtnBubble();
  });
  GameObject* body = MakeWorldNode("Bubble", &root, {0, 0});
  MakeSprite("Film", body, "effects/bubble", {0, 0}, {2.0f, 2.0f}, 5);
  script->Lettre = games::MakeWorldLetter("Lettre", body, {0, 0.05f}, 1.1f, 6);
  script->bubble = body;
  script->rightEffect = games::MakeShine(&root, 2.6f);
  script->wrongEffect = games::MakePuff(&root, {2.4f, 1.4f});
}

}  // namespace

void BuildOwlGame() {
  ArcadeScene s = MakeArcadeScene({"games/bird_background", Color::Hex(0x9ADCFF)});

  auto* manager = GameObject::Create("owlgameManager")->AddComponent<owlgameManager>();
  manager->GoodText = MakeHudCount(s, "GoodText", "games/hud_right", 195);
  manager->BadText = MakeHudCount(s, "BadText", "games/hud_wrong", 30);
  manager->GlobalTimer = MakeHudClock(s);
  MakeImage("LetterTile", s.hud, "ui/letter_tile_yellow", {kTop, {0, -90}, {150, 150}})->raycastTarget = false;
  MakeLabel("Lettre", s.hud, kOwlTarget, {kTop, {0, -84}, {140, 140}}, Style(100, colors::kInk, kBodyFont))
      ->raycastTarget = false;

  // The owl on its branch, blowing to the right.
  GameObject* owl = MakeWorldNode("Owl", s.world, {-7.4f, -1.0f});
  MakeSprite("Body", owl, "arcade/owl", {0, 0}, {2.6f, 3.0f}, 3);
  auto* blow = owl->AddComponent<owlanim>();
  owl->AddComponent<Animator>();

  GameObject* parent = MakeWorldNode("BubbleParent", s.world, {-5.4f, -0.4f});
  auto* spawner = GameObject::Create("SpawnManagerJumper")->AddComponent<SpawnManagerJumper>();
  spawner->owl = blow;
  spawner->fishesParent = parent;
  spawner->bubble = Template("Bubble", BuildBubble);

  games::MakeLumo(s.world, {6.8f, -5.0f}, 3.0f);

  // A snail pacing in the grass under the owl.
  GameObject* snail = MakeWorldNode("Snail", s.world, {-4.5f, -4.7f});
  MakeSprite("Shell", snail, "arcade/snail", {0, 0.45f}, {0.56f, 0.9f}, 4);
  auto* pace = snail->AddComponent<snailmovment>();
  pace->initialPosition = {-4.5f, -4.7f, 0};
  pace->targetPosition = {-2.5f, -4.7f, 0};
  pace->moveSpeed = 0.6f;

  MakeStarPanel<owlfinalpanel>(s.panels, "owlfinalpanel", *manager, "أحسنت!");
}

LUMO_GAME_SCENE("OwlGame", BuildOwlGame);

}  // namespace lumo::arcade
