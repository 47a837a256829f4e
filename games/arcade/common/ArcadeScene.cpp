/*
 * Builds the frame that an arcade game hangs its actors on and returns its parts as plain
 * pointers. MakeArcadeScene must run first, because the two bar helpers look up the child "Bar"
 * that it makes under the hud. They return their labels so that a game manager can rewrite the
 * text as the score or the clock changes.
 */
#include "games/arcade/common/ArcadeScene.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"
#include "games/common/scene/GameFrame.h"
#include "games/common/scene/WorldArt.h"
#include "shell/common/Widgets.h"
#include "shell/navigation/SectionLinks.h"

namespace lumo::arcade {

using namespace shell::ui;

ArcadeScene MakeArcadeScene(const ArcadeLook& look) {
  ArcadeScene s;
  GameObject* cam = MakeCamera(look.sky);
  s.camera = cam->GetComponent<Camera>();
  s.camera->orthographicSize = look.viewHalfHeight;
  EnsureSoundPlayer();
  // The background fills a 16:9 view: a half height of 5.4 gives h = 10.8 and w = 19.2 units.
  const float h = look.viewHalfHeight * 2, w = h * 16.0f / 9.0f;
  // Far behind everything, moving with the camera.
  games::MakeSprite("Background", cam, look.background, {0, 0}, {w, h}, -100)->transform()->localPosition.z = 20;
  s.world = GameObject::Create("World");

  s.hud = MakeCanvas("Hud", 5)->transform();
  MakeImage("Bar", s.hud, "games/hud_bar", {kTopRight, {-330, -78}, {620, 128}})->raycastTarget = false;
  // Shared by the button and the back key. An end panel may have stopped the clock with timeScale
  // 0, so it is set running again before the section loads.
  auto leave = [] {
    Time::timeScale = 1;
    SceneManager::LoadScene(kGamesSection);
  };
  MakeButton("Home", s.hud, "ui/button_home", {kTopLeft, {100, -90}, {140, 140}}, leave);
  GameObject::Create("BackKey")->AddComponent<shell::EscapeEvent>()->escapeEvent = leave;
  s.panels = MakeCanvas("Panels", 30)->transform();
  return s;
}

Text* MakeHudCount(const ArcadeScene& s, const std::string& name, const std::string& icon, float x,
                   const std::string& start) {
  Transform* bar = s.hud->Find("Bar");
  MakeImage(name + "Icon", bar, icon, {kCenter, {x + 50, 0}, {72, 72}})->raycastTarget = false;
  Text* t = MakeLabel(name, bar, start, {kCenter, {x - 40, 2}, {110, 90}}, Style(56, colors::kInk, kTitleFont));
  t->raycastTarget = false;
  return t;
}

Text* MakeHudClock(const ArcadeScene& s) {
  Transform* bar = s.hud->Find("Bar");
  MakeImage("ClockIcon", bar, "games/hud_clock", {kCenter, {-95, 0}, {64, 64}})->raycastTarget = false;
  Text* t = MakeLabel("GlobalTimer", bar, "00:00", {kCenter, {-205, 2}, {130, 80}}, Style(46, colors::kInk, kBodyFont));
  t->raycastTarget = false;
  return t;
}

void MakePanelStars(GameObject* panel, float y) {
  for (int i = 0; i < 3; ++i) {
    // Right to left, as a child reads: the first star on the right.
    const float x = 190.0f - 190.0f * static_cast<float>(i);
    // The middle star sits 30 higher: x and rise run (190, 0), (0, 30), (-190, 0).
    const float up = i == 1 ? 30.0f : 0.0f;
    const std::string name = "Star" + std::to_string(i + 1);
    MakeImage(name + "Empty", panel->transform(), "stars/star_empty", {kCenter, {x, y + up}, {170, 170}})->raycastTarget =
        false;
    Image* full = MakeImage(name, panel->transform(), "stars/star_full", {kCenter, {x, y + up}, {170, 170}});
    full->raycastTarget = false;
    // Hidden until the panel's score reveals it, which leaves the empty star underneath in view.
    full->gameObject()->SetActive(false);
  }
}

}  // namespace lumo::arcade
