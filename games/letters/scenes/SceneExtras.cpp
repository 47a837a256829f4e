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
#include "games/common/actors/Bot.h"
#include "games/letters/actors/Decor.h"
#include "games/common/actors/SpriteButtons.h"
#include "games/letters/scenes/GameScene.h"
#include "games/letters/tracker/Tracker.h"
#include "shell/common/Widgets.h"

namespace lumo::letters {

using games::BotCheer;
using games::MakeLumo;
using games::MakeSprite;
using games::MakeWorldNode;

GameObject* MakeLumo(const GameScene& s, Vec2 at, float height, int order) {
  GameObject* lumo = MakeLumo(s.world, at, height, order);
  lumo->GetComponent<BotCheer>()->tallies = TalliesOf(s.tracker);
  return lumo;
}

std::function<std::optional<std::pair<int, int>>()> TalliesOf(LetterTracker* tracker) {
  return [t = Ref<LetterTracker>(tracker)]() -> std::optional<std::pair<int, int>> {
    if (!t) return std::nullopt;
    return std::pair{t->Rightres, t->Badres};
  };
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
