/*
 * Builds things that stand in a game's world out of sprite nodes and components: a letter, two
 * effects and the character Lumo. The effects come back inactive, for the caller to switch on.
 * MakeLumo puts three pose sprites under a Body node, and LumoAnimations makes the controller that
 * switches between them and moves Body. Its clips address the nodes by path, so the names Body,
 * Idle, Happy and Sad must match in both functions.
 */
#include "games/common/scene/WorldArt.h"

#include <cmath>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UI.h"
#include "games/common/actors/Bot.h"
#include "games/common/actors/SpriteButtons.h"
#include "games/common/scene/GameFrame.h"
#include "shell/common/Widgets.h"

namespace lumo::games {

using namespace shell::ui;

TextMesh* MakeWorldLetter(const std::string& name, GameObject* parent, Vec2 at, float height, int order, Color colour) {
  GameObject* go = MakeWorldNode(name, parent, at);
  auto* t = go->AddComponent<TextMesh>();
  t->font = kBodyFont;
  t->fontSize = 160;
  // A height of 1.6 gives a characterSize of 0.1 at font size 160, so the font size can change
  // without changing the letter's height in the world.
  t->characterSize = height * 10 / static_cast<float>(t->fontSize);
  t->color = colour;
  t->sortingOrder = order;
  return t;
}

GameObject* MakePuff(GameObject* parent, Vec2 size) {
  GameObject* effect = MakeWorldNode("Effect", parent, {0, 0});
  MakeSprite("Puff", effect, "effects/cloud_puff", {0, -0.2f}, size, 4);
  // The three sparkles stand in a row at x = -1.1, 0 and 1.1, whatever the puff's width.
  for (int i = 0; i < 3; ++i)
    MakeSprite("Sparkle", effect, "effects/sparkle", {-1.1f + 1.1f * static_cast<float>(i), size.y * 0.6f}, {0.5f, 0.5f}, 21);
  effect->SetActive(false);
  return effect;
}

GameObject* MakeShine(GameObject* parent, float size) {
  GameObject* effect = MakeWorldNode("Effect", parent, {0, 0});
  MakeSprite("Glow", effect, "effects/glow", {0, 0}, {size, size}, 2);
  for (int i = 0; i < 4; ++i) {
    // 1.57 is about a quarter turn, so the four sparkles sit evenly on a ring; a size of 2 gives
    // it a radius of 0.76.
    const float a = 0.6f + 1.57f * static_cast<float>(i);
    MakeSprite("Sparkle", effect, "effects/sparkle", {size * 0.38f * std::cos(a), size * 0.38f * std::sin(a)}, {0.55f, 0.55f}, 21);
  }
  effect->SetActive(false);
  return effect;
}

namespace {

// Lumo's poses as his animator shows them: thinking while he waits, hopping
// with both arms up while "Happy", drooping while "Sad".
ControllerPtr LumoAnimations(float height) {
  // Writes a curve for all three poses, 1 for the one named and 0 for the others, so that a clip
  // never leaves two poses showing at once.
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
  // The first and last keys are equal, as in the hop above, so the half-second loop repeats
  // without a jump.
  happy->SetScaleCurve("Body", {{0, {1.08f, 0.92f, 1}}, {0.12f, {0.96f, 1.05f, 1}}, {0.45f, {1, 1, 1}}, {0.5f, {1.08f, 0.92f, 1}}},
                       Interp::Smooth);
  c->AddState("Happy", happy);

  auto sad = std::make_shared<AnimationClip>("Sad");
  show(*sad, "Body/Sad");
  sad->SetScaleCurve("Body", {{0, {1, 1, 1}}, {0.35f, {1.04f, 0.93f, 1}}}, Interp::Smooth);
  sad->SetCurve("Body", "localEulerAngles.z", AnimationCurve::Linear(0, 0, 0.35f, 5));
  c->AddState("Sad", sad);

  // The flag stays true for as long as the mood lasts; without NoSelfTransition the state could
  // keep entering itself and restart its clip.
  c->AddAnyStateTransition("Happy").If("Happy").NoSelfTransition();
  c->AddAnyStateTransition("Sad").If("Sad").NoSelfTransition();
  c->AddTransition("Happy", "Idle").IfNot("Happy");
  c->AddTransition("Sad", "Idle").IfNot("Sad");
  return c;
}

}  // namespace

GameObject* MakeLumo(GameObject* parent, Vec2 at, float height, int order) {
  const Vec2 size{height * 400 / 440, height};
  // The sprites are centred on this node, so `at` marks the middle of their lower edge: with at.y
  // = -4 and height 2 the node sits at -3.
  GameObject* lumo = MakeWorldNode("Lumo", parent, {at.x, at.y + height / 2});
  // He hops and droops about his feet.
  GameObject* body = MakeWorldNode("Body", lumo, {0, 0});
  MakeSprite("Idle", body, "characters/lumo_thinking", {0, 0}, size, order);
  // Happy and Sad start inactive, so only Idle shows before the animator first runs.
  MakeSprite("Happy", body, "characters/lumo_happy", {0, 0}, size, order)->gameObject()->SetActive(false);
  MakeSprite("Sad", body, "games/lumo_sad", {0, 0}, size, order)->gameObject()->SetActive(false);

  auto* animator = lumo->AddComponent<Animator>();
  animator->controller = LumoAnimations(height);
  auto* bot = lumo->AddComponent<BotSound>();
  bot->anim = animator;
  auto* cheer = lumo->AddComponent<BotCheer>();
  cheer->bot = bot;
  cheer->pokeSound = "giggle";

  // His round body is what the child pokes.
  auto* round = lumo->AddComponent<CircleCollider2D>();
  // Radius and offset scale with him: at height 2 the circle has radius 0.64 and sits 0.16 below
  // his middle.
  round->radius = height * 0.32f;
  round->offset = {0, -height * 0.08f};
  auto* poke = lumo->AddComponent<UiButton>();
  poke->highlightColor = Color::Hex(0xD8F0FF);  // a soft sky tint: cyan would turn his white tummy blue
  poke->targetObject = lumo;
  poke->targetMessage = "Poke";
  lumo->AddComponent<ClickSprite>()->Glv = lumo;
  return lumo;
}

}  // namespace lumo::games
