/*
 * Builds one plain result popup for both picture games, with a title and buttons that reload the
 * active scene or load "MainMenu". The two makers differ only in the popup's name and do not use
 * the game object they receive.
 */
#include "games/pictures/scenes/ResultPanels.h"

#include "engine/core/Scene.h"
#include "engine/ui/UI.h"
#include "games/pictures/scenes/SceneKit.h"
#include "shell/common/Widgets.h"

namespace lumo::pictures {

using namespace shell::ui;

namespace {
GameObject* Panel(Transform* canvas, const char* name) {
  GameObject* body = nullptr;
  // The title and buttons go into body, which MakePopup fills in; callers get the popup itself.
  GameObject* popup = MakePopup(name, canvas, {1100, 760}, &body, false, "ui/panel");
  MakePanelTitle(body->transform(), "أحسنت!", -110, 80);
  MakeButton("Replay", body->transform(), "ui/button_replay", {kBottom, {150, 120}, {170, 170}},
             [] { SceneManager::ReloadActiveScene(); });
  MakeButton("Home", body->transform(), "ui/button_home", {kBottom, {-150, 120}, {170, 170}},
             [] { SceneManager::LoadScene("MainMenu"); });
  return popup;
}
}  // namespace

GameObject* MakeCardResultPanel(Transform* canvas, SceneController*) { return Panel(canvas, "FinalPanelCard"); }
GameObject* MakePuzzleResultPanel(Transform* canvas, PuzzleGameManager*) { return Panel(canvas, "FinalPanelPuzzle"); }

}  // namespace lumo::pictures
