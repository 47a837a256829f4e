#include "games/letters/scenes/SceneExtras.h"

#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "games/letters/actors/Bot.h"
#include "games/letters/actors/Decor.h"
#include "games/letters/actors/SpriteButtons.h"
#include "games/letters/scenes/GameScene.h"
#include "games/letters/tracker/Tracker.h"
#include "shell/common/Widgets.h"

namespace lumo::letters {

namespace {

// Lumo's poses as his animator shows them: thinking while he waits, hopping
// with both arms up while "Happy", drooping while "Sad".
ControllerPtr LumoAnimations(float height) {
  auto show = [](AnimationClip& clip, std::string_view pose) {
    for (std::string_view p : {"Body/Idle", "Body/Happy", "Body/Sad"})
      clip.SetCurve(std::string(p), "active", AnimationCurve::Constant(p == pose ? 1.0f : 0.0f));
  };
  auto c = std::make_shared<AnimatorController>("Lumo");
  c->AddBool("Happy");
  c->AddBool("Sad");

  auto idle = std::make_shared<AnimationClip>("Idle", true);
  idle->SetScaleCurve("Body", {{0, {1, 1, 1}}, {1.1f, {1.025f, 0.975f, 1}}, {2.2f, {1, 1, 1}}}, Interp::Smooth);
  c->AddState("Idle", idle);

  auto happy = std::make_shared<AnimationClip>("Happy", true);
  show(*happy, "Body/Happy");
  const float up = height * 0.16f;
  happy->SetCurve("Body", "localPosition.y",
                  AnimationCurve{{0, 0, Interp::Smooth}, {0.25f, up, Interp::Smooth}, {0.5f, 0, Interp::Smooth}});
  happy->SetScaleCurve("Body", {{0, {1.08f, 0.92f, 1}}, {0.12f, {0.96f, 1.05f, 1}}, {0.45f, {1, 1, 1}}, {0.5f, {1.08f, 0.92f, 1}}},
                       Interp::Smooth);
  c->AddState("Happy", happy);

  auto sad = std::make_shared<AnimationClip>("Sad");
  show(*sad, "Body/Sad");
  sad->SetScaleCurve("Body", {{0, {1, 1, 1}}, {0.35f, {1.04f, 0.93f, 1}}}, Interp::Smooth);
  sad->SetCurve("Body", "localEulerAngles.z", AnimationCurve::Linear(0, 0, 0.35f, 5));
  c->AddState("Sad", sad);

  c->AddAnyStateTransition("Happy").If("Happy").NoSelfTransition();
  c->AddAnyStateTransition("Sad").If("Sad").NoSelfTransition();
  c->AddTransition("Happy", "Idle").IfNot("Happy");
  c->AddTransition("Sad", "Idle").IfNot("Sad");
  return c;
}

}  // namespace

GameObject* MakeLumo(const GameScene& s, Vec2 at, float height, int order) {
  const Vec2 size{height * 400 / 440, height};
  GameObject* lumo = MakeWorldNode("Lumo", s.world, {at.x, at.y + height / 2});
  // He hops and droops about his feet.
  GameObject* body = MakeWorldNode("Body", lumo, {0, 0});
  MakeSprite("Idle", body, "characters/lumo_thinking", {0, 0}, size, order);
  MakeSprite("Happy", body, "characters/lumo_happy", {0, 0}, size, order)->gameObject()->SetActive(false);
  MakeSprite("Sad", body, "games/lumo_sad", {0, 0}, size, order)->gameObject()->SetActive(false);

  auto* animator = lumo->AddComponent<Animator>();
  animator->controller = LumoAnimations(height);
  auto* bot = lumo->AddComponent<BotSound>();
  bot->anim = animator;
  auto* cheer = lumo->AddComponent<BotCheer>();
  cheer->bot = bot;
  cheer->tracker = s.tracker;
  cheer->pokeSound = "giggle";

  // His round body is what the child pokes.
  auto* round = lumo->AddComponent<CircleCollider2D>();
  round->radius = height * 0.32f;
  round->offset = {0, -height * 0.08f};
  auto* poke = lumo->AddComponent<UiButton>();
  poke->highlightColor = Color::Hex(0xD8F0FF);  // a soft sky tint: cyan would turn his white tummy blue
  poke->targetObject = lumo;
  poke->targetMessage = "Poke";
  lumo->AddComponent<ClickSprite>()->Glv = lumo;
  return lumo;
}

GameObject* MakeDriftingClouds(std::span<const char* const> strips, float top, float height, float speed) {
  // A canvas in front of the camera, sorted with the world: over the
  // background (-100), under everything else.
  GameObject* sky = shell::ui::MakeCanvas("Clouds", -95);
  auto* canvas = sky->GetComponent<Canvas>();
  canvas->renderMode = RenderMode::ScreenSpaceCamera;
  // The scene's own camera: while the scene is built it is not Camera::main()
  // yet, and a canvas without a camera would draw over the whole game.
  GameObject* camera = GameObject::FindWithTag("MainCamera");
  canvas->worldCamera = camera ? camera->GetComponent<Camera>() : Camera::main();
  // Soft shapes without outlines: drawn from half their size, each sky costs a
  // quarter of the memory and looks the same.
  auto* pictures = sky->AddComponent<Datatolist>();
  for (const char* strip : strips)
    if (auto tex = Resources::LoadSpriteTexture(strip, 960, static_cast<int>(height / 2 + 0.5f)))
      pictures->TextureList.push_back(std::move(tex));
  GameObject* layer = shell::ui::MakeNode("Layer", sky->transform(),
                                          {shell::ui::kTop, {0, -top - height / 2}, {1920, height}});
  auto* image = layer->AddComponent<RawImage>();
  image->texture = pictures->Any();
  image->raycastTarget = false;
  layer->AddComponent<scrollbackground1>()->speed = speed;
  return sky;
}

GameObject* MakeHintArrow(GameObject* parent, Vec2 at, float angle, float size) {
  GameObject* arrow = MakeWorldNode("Arrow", parent, at);
  arrow->transform()->localEulerAngles = {0, 0, angle};
  GameObject* look = MakeSprite("Look", arrow, "games/hint_arrow", {0, 0}, {size * 120 / 140, size}, 30)->gameObject();
  // It bobs for as long as hint arrows show (HidArrow hides them after a second), then rests.
  Tween::MoveLocal(look, {0, -size * 0.22f, 0}, 0.25f).SetEase(Ease::InOutQuad).SetPingPong(6);
  return arrow;
}

}  // namespace lumo::letters
