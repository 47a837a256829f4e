// The alien ships scene "AlienGame": ships fly in from the right across the
// night sky, each with a letter in its dome; Lumo cheers from the bottom right.
#include <cmath>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "games/common/scene/SceneBuilders.h"
#include "games/arcade/common/ArcadeScene.h"
#include "games/arcade/common/Movers.h"
#include "games/arcade/ships/Ships.h"
#include "games/common/scene/GameFrame.h"
#include "games/common/scene/WorldArt.h"
#include "shell/common/Widgets.h"

namespace lumo::arcade {

using namespace shell::ui;
using games::MakeSprite;
using games::MakeWorldNode;

namespace {

// At 3 units a second over the 5 s of OvniManager::kLife a ship covers 15 units, so one that
// starts at x 8.6 gets to about x -6.4. Change the speed and the life together.
constexpr float kShipSpeed = 3.0f;  // units a second: across most of the screen in its 5 s

// Builds one ship on the root it is given. The tap is wired here, but the look and the letter are
// left to OvniManager, which finds its pieces through the fields filled in below.
void BuildShip(GameObject& root) {
  auto* ovni = root.AddComponent<OvniManager>();
  auto* rb = root.AddComponent<Rigidbody2D>();
  rb->bodyType = RigidbodyType2D::Kinematic;
  auto* box = root.AddComponent<BoxCollider2D>();
  box->size = {2.6f, 2.0f};
  box->isTrigger = true;
  root.AddComponent<MovingTiles>()->Speed = kShipSpeed;
  // The tap handler holds a Ref and tests it first, so a tap does nothing once the reference is
  // empty.
  Ref<OvniManager> o(ovni);
  root.AddComponent<Button>()->onClick.AddListener([o] {
    if (o) o->clickbtnBubble();
  });
  GameObject* asset = MakeWorldNode("OvniAsset", &root, {0, 0});
  // Three looks: one ship, three colours.
  const Color looks[3] = {Color::Hex(0x7CCB3A), Color::Hex(0xFF9F1C), Color::Hex(0x9B5DE5)};
  GameObject* shown[3];
  // All three looks start hidden, because the look number is not known yet; without this the
  // colours would lie on top of each other.
  for (int i = 0; i < 3; ++i) {
    SpriteRenderer* r = MakeSprite("ovni" + std::to_string(i + 1), asset, "arcade/ship", {0, 0}, {2.8f, 1.9f}, 5);
    r->color = looks[i];
    shown[i] = r->gameObject();
    shown[i]->SetActive(false);
  }
  // Sorting orders stack the ship: body 5, dome 6, letter 7, so the letter stays readable in front
  // of the dome.
  MakeSprite("Dome", asset, "arcade/ship_dome", {0, 0.35f}, {1.5f, 1.1f}, 6);
  ovni->ovni1 = shown[0];
  ovni->ovni2 = shown[1];
  ovni->ovni3 = shown[2];
  ovni->OvniAsset = asset;
  ovni->Lettre = games::MakeWorldLetter("Lettre", &root, {0, 0.42f}, 0.9f, 7);
  ovni->TrueExpo = games::MakeShine(&root, 3.0f);
  ovni->FalseExpo = games::MakePuff(&root, {2.8f, 1.6f});
}

void BuildSparkles(GameObject& root) {
  for (int i = 0; i < 5; ++i) {
    // 1.2566 is a fifth of a full turn in radians (72 degrees), which spreads five sparkles evenly
    // on a circle of radius 0.9: number 1 lands near (0.28, 0.86).
    const float a = 1.2566f * static_cast<float>(i);
    MakeSprite("Sparkle", &root, "effects/sparkle", {0.9f * std::cos(a), 0.9f * std::sin(a)}, {0.5f, 0.5f}, 8);
  }
}

}  // namespace

void BuildShipsGame() {
  ArcadeScene s = MakeArcadeScene({"arcade/space_background", Color::Hex(0x241B4B)});

  // The manager comes first because the star panel at the end is built from it.
  auto* manager = GameObject::Create("OvnigameManager")->AddComponent<OvnigameManager>();
  manager->GoodText = MakeHudCount(s, "GoodText", "games/hud_right", 195);
  manager->BadText = MakeHudCount(s, "BadText", "games/hud_wrong", 30);
  manager->GlobalTimer = MakeHudClock(s);
  // The tile and its letter only show the target, so they are kept out of tap detection and cannot
  // cover a ship passing behind them.
  MakeImage("LetterTile", s.hud, "ui/letter_tile_yellow", {kTop, {0, -90}, {150, 150}})->raycastTarget = false;
  MakeLabel("Lettre", s.hud, kShipTarget, {kTop, {0, -84}, {140, 140}}, Style(100, colors::kInk, kBodyFont))
      ->raycastTarget = false;

  GameObject* parent = MakeWorldNode("ShipParent", s.world, {8.6f, 0.4f});
  GameObject* fx = MakeWorldNode("PSParent", s.world, {0, 0});
  auto* spawner = GameObject::Create("SpawnManagerAlien")->AddComponent<SpawnManagerAlien>();
  spawner->fishesParent = parent;
  spawner->PSParent = fx;
  spawner->ship = Template("Ovni", BuildShip);
  spawner->PS = Template("PS", BuildSparkles);

  games::MakeLumo(s.world, {7.2f, -5.1f}, 2.8f);

  MakeStarPanel<LaserGameFinalPanel>(s.panels, "LaserGameFinalPanel", *manager, "أحسنت!");
}

LUMO_GAME_SCENE("AlienGame", BuildShipsGame);

}  // namespace lumo::arcade
