// The jumper scene "JumperGame": a staircase of stone platforms climbing to
// the upper left across the sky; the camera follows the character, Lumo
// watches from the lower right; the two jump buttons sit at the bottom left.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/AudioSource.h"
#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "games/common/scene/SceneBuilders.h"
#include "games/arcade/common/ArcadeScene.h"
#include "games/arcade/jumper/GameNotifier.h"
#include "games/arcade/jumper/Jumper.h"
#include "games/common/actors/Bot.h"
#include "games/common/scene/GameFrame.h"
#include "games/common/scene/WorldArt.h"
#include "shell/common/Sound.h"
#include "shell/common/Widgets.h"

namespace lumo::arcade {

using namespace shell::ui;
using games::MakeSprite;
using games::MakeWorldNode;

namespace {

constexpr float kViewHalfHeight = 4.0f;  // closer than the other games: the steps are one unit

// The camera eases toward the character, which it keeps a little low and right of centre.
class FollowJumper : public Component {
 public:
  Ref<GameObject> target;
  // Camera minus character: 1.5 to the left and 1.2 above. BuildJumperGame repeats these numbers
  // for the camera's first position, so change both together.
  Vec2 offset{-1.5f, 1.2f};
  void LateUpdate() override {
    if (!target) return;
    Vec3 p = transform()->position();
    const Vec3 t = target->transform()->position();
    // Closes a share of the remaining gap each frame: at 60 frames a second k is 3/60 = 0.05, so
    // the camera slows as it gets near. The cap of 1 keeps a frame longer than a third of a second
    // from carrying it past the character.
    const float k = std::min(1.0f, 3.0f * Time::deltaTime);
    p.x += (t.x + offset.x - p.x) * k;
    p.y += (t.y + offset.y - p.y) * k;
    // Only x and y were changed in p, so the camera keeps its own depth.
    transform()->SetPosition(p);
  }
  std::string typeName() const override { return "FollowJumper"; }
};

// Serves as the builder of the "Platform" template, for the first platform and for those the
// LevelGenerator makes. The root's origin is the middle of the walking surface; the whole tile is
// on at first, the broken form and the bubble are off.
void BuildPlatform(GameObject& root) {
  auto* p = root.AddComponent<platformLettre>();
  GameObject* up = MakeWorldNode("Up", &root, {0, 0});
  up->tag = "Up";
  auto* edge = up->AddComponent<EdgeCollider2D>();
  // The surface is 0.84 wide under a tile of 1.0, so the outer 0.08 at each end holds nobody.
  // Platforms one unit apart leave 0.16 between their surfaces.
  edge->points = {{-0.42f, 0}, {0.42f, 0}};
  p->edge = edge;
  p->Tile = MakeSprite("Tile", &root, "arcade/platform", {0, -0.2f}, {1.0f, 0.42f}, 3)->gameObject();

  GameObject* broken = MakeWorldNode("BrokenTile", &root, {0, 0});
  auto* crumble = broken->AddComponent<onenabletile>();
  auto* crack = broken->AddComponent<AudioSource>();
  crack->playOnAwake = false;
  // Without a sound player the source simply gets no clip and the platform is still built.
  if (AudioManager* player = shell::FindSoundPlayer()) crack->clip = player->GetClip("JumperCrack");
  // One source is shared by two components: onenabletile knows it as crack, platformLettre as
  // _cracksound.
  crumble->crack = crack;
  p->_cracksound = crack;
  GameObject* parts[3];
  for (int i = 0; i < 3; ++i) {
    // The centres fall at -1/3, 0 and 1/3, which together cover the tile's width of 1.0. A piece
    // is 0.34 wide, slightly more than a third, so no gap shows before they part.
    SpriteRenderer* r = MakeSprite("part" + std::to_string(i + 1), broken, "arcade/platform_piece",
                                   {-1.0f / 3.0f + static_cast<float>(i) / 3.0f, -0.2f}, {0.34f, 0.42f}, 3);
    auto* rb = r->gameObject()->AddComponent<Rigidbody2D>();
    // Kinematic bodies ignore gravity, so the pieces hang in place until their body type is
    // changed.
    rb->bodyType = RigidbodyType2D::Kinematic;
    parts[i] = r->gameObject();
  }
  MakeSprite("Cracks", broken, "arcade/platform_cracks", {0, -0.2f}, {1.0f, 0.42f}, 4);
  crumble->part1 = parts[0];
  crumble->part2 = parts[1];
  crumble->part3 = parts[2];
  // onenabletile does its work from OnEnable, so the broken form has to stay off until the
  // platform is meant to crumble.
  broken->SetActive(false);
  p->BrokenTile = broken;

  // The bubble over the platform, where the character stands.
  GameObject* bubble = MakeWorldNode("Bubble", &root, {0, 0.55f});
  auto* b = bubble->AddComponent<lettrejumperscript>();
  auto* circle = bubble->AddComponent<CircleCollider2D>();
  circle->radius = 0.3f;
  circle->isTrigger = true;
  MakeSprite("Film", bubble, "effects/bubble", {0, 0}, {0.72f, 0.72f}, 6);
  b->coinObject = MakeSprite("Coin", bubble, "arcade/coin", {0, 0}, {0.42f, 0.42f}, 7)->gameObject();
  GameObject* letter = MakeWorldNode("Letter", bubble, {0, 0});
  b->letterLabel = games::MakeWorldLetter("Lettre", letter, {0, 0.02f}, 0.42f, 7);
  b->letterObject = letter;
  bubble->SetActive(false);
  p->bubble = bubble;
}

}  // namespace

void BuildJumperGame() {
  ArcadeScene s = MakeArcadeScene({"games/superman_background", Color::Hex(0x9ADCFF), kViewHalfHeight});

  auto* manager = GameObject::Create("JumperGameManager")->AddComponent<JumperGameManager>();
  manager->GoodText = MakeHudCount(s, "GoodText", "arcade/coin", 195);
  manager->BadText = MakeHudCount(s, "BadText", "games/hud_wrong", 30);
  manager->GlobalTimer = MakeHudClock(s);

  // The staircase: the first platform stands in the scene (it never cracks).
  GameObject* stairs = MakeWorldNode("SpawnParent", s.world, {0, 0});
  const Template platform("Platform", BuildPlatform);
  // Same x as the character, with the walking surface at y = -1.5.
  GameObject* first = platform.Instantiate({3.0f, -1.5f, 0}, {}, stairs->transform());
  first->name = "Platform0";
  auto* level = GameObject::Create("LevelGenerator")->AddComponent<LevelGenerator>();
  level->platform = platform;
  level->SpawnParent = stairs;
  level->intplatform = first;
  level->numberOfPlatforms = 30;

  // The character: its feet are its position.
  GameObject* hero = MakeWorldNode("Player", s.world, {3.0f, -1.0f});
  hero->tag = "Player";
  auto* rb = hero->AddComponent<Rigidbody2D>();
  rb->constraints = RigidbodyConstraints2D::FreezeRotation;
  auto* box = hero->AddComponent<BoxCollider2D>();
  box->size = {0.56f, 0.9f};
  // The box's lower side is 0.5 - 0.45 = 0.05 above the feet. As the character is created 0.5
  // above the first platform, it drops 0.55 before it lands.
  box->offset = {0, 0.5f};
  box->friction = 0;
  hero->AddComponent<Animator>();
  MakeSprite("Look", hero, "characters/lumo_wave", {0, 0.5f}, {0.95f, 1.05f}, 8);
  auto* player = hero->AddComponent<playercont>();
  player->Platf = level;
  player->Jumper = manager;

  // The catch zone under the platform of the last landing.
  GameObject* zone = MakeWorldNode("FaultTrigger", s.world, {3.0f, -4.5f});
  auto* catchBox = zone->AddComponent<BoxCollider2D>();
  // Reaches 4 units to each side of its centre, twice the length of the longer jump. Its centre
  // starts at -4.5, which is 3 below the first platform, the same distance as
  // faulttrigger::kBelow.
  catchBox->size = {8.0f, 0.6f};
  catchBox->isTrigger = true;
  zone->AddComponent<Animator>();
  auto* fault = zone->AddComponent<faulttrigger>();
  fault->BoxPos = first->transform()->position();
  fault->Jumper = manager;
  fault->Plyer = player;
  // The zone points to the manager and the player and they point back to it, so these links can
  // only be set once all three exist.
  manager->flt = fault;
  player->faultt = fault;

  auto* follow = s.camera->gameObject()->AddComponent<FollowJumper>();
  follow->target = hero;
  s.camera->transform()->localPosition = {3.0f - 1.5f, -1.0f + 1.2f, -10};

  // Lumo rides with the camera, bottom right, and makes the happy and sad sounds.
  GameObject* lumo = games::MakeLumo(s.camera->gameObject(), {5.6f, -4.0f}, 2.0f);
  // Cancels the camera's depth of -10, which puts Lumo at depth 0 in the world.
  lumo->transform()->localPosition.z = 10;
  fault->Bot = lumo->GetComponent<games::BotSound>();

  // The two jumps.
  Ref<playercont> pc(player);
  player->Jump = MakeButton("Jump", s.hud, "arcade/button_step1", {kBottomLeft, {190, 170}, {240, 240}}, [pc] {
    if (pc) pc->jump1();
  });
  player->DJump = MakeButton("DJump", s.hud, "arcade/button_step2", {kBottomLeft, {460, 170}, {240, 240}}, [pc] {
    if (pc) pc->jump2();
  });

  // The end panel.
  GameObject* panel = nullptr;
  // MakePopup hands back two objects: end is what the manager gets as its FinalPanel, and panel is
  // the parent for the contents.
  GameObject* end = MakePopup("Jumperfinalpanel", s.panels, {1000, 760}, &panel);
  auto* final = end->AddComponent<Jumperfinalpanel>();
  final->Jumper = manager;
  MakeLabel("Title", panel->transform(), "أحسنت!", {kTop, {0, -100}, {860, 120}}, Style(72, colors::kInk, kTitleFont));
  MakePanelStars(panel, 110);
  // The stars are looked up by name without a null check, so MakePanelStars has to run first and
  // keep these three names.
  final->Star1 = panel->transform()->Find("Star1")->gameObject();
  final->Star2 = panel->transform()->Find("Star2")->gameObject();
  final->Star3 = panel->transform()->Find("Star3")->gameObject();
  // Each row is an icon at x + 60 and its number at x - 50. For x = 260 the icon spans 275 to 365
  // and the number 145 to 275, so they touch without overlapping.
  const struct {
    const char* name;
    const char* icon;
    float x;
  } rows[] = {{"GoodScoreText", "arcade/coin", 260}, {"MadScoreText", "games/hud_wrong", 0}, {"BestScoreText", "arcade/trophy", -260}};
  Text* texts[3];
  for (int i = 0; i < 3; ++i) {
    MakeImage(std::string(rows[i].name) + "Icon", panel->transform(), rows[i].icon, {kCenter, {rows[i].x + 60, -70}, {90, 90}})
        ->raycastTarget = false;
    texts[i] = MakeLabel(rows[i].name, panel->transform(), "0", {kCenter, {rows[i].x - 50, -66}, {130, 110}},
                         Style(70, colors::kInk, kTitleFont));
  }
  final->GoodScoreText = texts[0];
  final->MadScoreText = texts[1];
  final->BestScoreText = texts[2];
  Ref<Jumperfinalpanel> f(final);
  MakeButton("Replay", panel->transform(), "ui/button_replay", {kBottom, {-130, 110}, {170, 170}}, [f] {
    if (f) f->reload();
  });
  MakeButton("Home", panel->transform(), "ui/button_home", {kBottom, {130, 110}, {170, 170}}, [] {
    // Time scale is global and outlives the scene; reset here, it cannot leave the next scene
    // slowed or frozen.
    Time::timeScale = 1;
    SceneManager::LoadScene(kGamesSection);
  });
  manager->FinalPanel = end;
}

LUMO_GAME_SCENE("JumperGame", BuildJumperGame);

}  // namespace lumo::arcade
