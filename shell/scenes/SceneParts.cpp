/*
 * Assembles the pieces that scene builders share: base screen, title ribbon, letter grid and
 * tiles, and ways back. A builder calls MakeScreen first, because it returns the canvas transform
 * the other pieces are parented to. The back action comes from MakeWayBack, which ties a button
 * and the back key to one scene, or from MakeBackKey, which offers the key to open panels first.
 * Separately, InstallRemoteSwitches listens for loaded scenes and gives a singly loaded one a
 * closed-page panel with its RemoteManager, unless it already has one.
 */
#include "shell/scenes/SceneParts.h"

#include "content/Formats.h"
#include "engine/core/Scene.h"
#include "engine/ui/UI.h"
#include "shell/ShellScenes.h"
#include "shell/common/Widgets.h"
#include "shell/navigation/SectionLinks.h"
#include "shell/startup/Startup.h"

namespace lumo::shell {

using namespace ui;

namespace {
const char* const kTileColours[] = {"coral", "orange", "yellow", "green", "teal", "blue", "purple", "pink"};
// Four rows of seven tiles inside the board's green (y 140 to 850 of the
// letters background), below the title ribbon.
constexpr float kTile = 140;
// Above every scene canvas, below the loading screen's overlay.
constexpr int kRemoteSwitchSortingOrder = 900;

// Where a switched-off scene has no way on: the start-up screens and the menu.
bool HasWayHome(const std::string& scene) {
  return scene != kSplashScene && scene != "MainMenuAndro" && scene != "NoInternet" && scene != "NewUpdate";
}

void AddRemoteSwitch(const Scene& scene) {
  if (FindObjectOfType<RemoteManager>(true)) return;
  GameObject* canvas = MakeCanvas("RemoteSwitch", kRemoteSwitchSortingOrder);
  GameObject* panel = MakeDisabledPanel(canvas->transform(), HasWayHome(scene.name));
  canvas->AddComponent<RemoteManager>()->disabledPanel = panel;
}
}  // namespace

// The background goes in before the canvas is returned, so whatever a builder adds later is drawn
// over it.
Transform* MakeScreen(const std::string& background, Color sky, Music music) {
  MakeCamera(sky);
  EnsureSoundPlayer();
  if (music == Music::Background) EnsureMusic();
  Transform* c = MakeCanvas("Canvas")->transform();
  MakeBackground(c, background);
  return c;
}

void MakeHeader(Transform* parent, const std::string& title, float ribbonWidth) {
  // The height follows the width at one fifth: 1000 wide gives 200 high, with 820 left for the
  // title.
  MakeImage("Ribbon", parent, "ui/header_ribbon", {kTop, {0, -105}, {ribbonWidth, ribbonWidth / 5}});
  MakeLabel("Title", parent, title, {kTop, {0, -96}, {ribbonWidth - 180, 140}}, Style(64, colors::kWhite, kTitleFont, true));
}

GameObject* MakeLetterGrid(Transform* parent) {
  // Seven 140 tiles and six gaps of 24 take 1124 of the 1260 width; four rows take exactly 602, so
  // a fifth would overflow.
  GameObject* grid = MakeNode("Grid", parent, {kCenter, {20, 18}, {1260, 4 * kTile + 3 * 14}});
  auto* layout = grid->AddComponent<GridLayoutGroup>();
  layout->cellSize = {kTile, kTile};
  layout->spacing = {24, 14};
  // Filling starts at the upper right, so the letters run in Arabic reading order.
  layout->startCorner = GridLayoutGroup::Corner::UpperRight;
  layout->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  layout->constraintCount = 7;
  layout->childAlignment = TextAnchor::MiddleCenter;
  return grid;
}

Button* MakeLetterTile(Transform* grid, int index, std::function<void()> onClick) {
  // Eight colours over seven columns shift by one each row, so tile 7 (pink) sits under tile 0
  // (coral). The index must not be negative.
  std::string tile = std::string("ui/letter_tile_") + kTileColours[index % 8];
  Button* b = MakeButton(content::D3(index + 1), grid, tile, {kCenter, {0, 0}, {kTile, kTile}}, std::move(onClick),
                         "Click_Soft_02");
  // Left empty for the caller, which looks this child up by the name "Lettre" to fill it.
  MakeLabel("Lettre", b->transform(), "", {kCenter, {0, 7}, {kTile - 6, kTile - 6}}, Style(94));
  return b;
}

void MakeWayBack(Transform* parent, const std::string& scene) {
  GameObject* nav = GameObject::Create("Navigation");
  auto* back = nav->AddComponent<goandro>();
  back->scenename = scene;
  Ref<goandro> go(back);
  auto leave = [go] {
    if (go) go->gotoMainmenuAndro();
  };
  // The key lives on "Navigation", not under `parent`, so hiding the parent hides only the button.
  // The letter table finds this object by name to wrap its action.
  nav->AddComponent<EscapeEvent>()->escapeEvent = leave;
  MakeButton("Back", parent, "ui/button_back", {kTopRight, {-120, -120}, {160, 160}}, leave);
}

void MakeBackKey(std::vector<PanelOnTop> topmostFirst, std::function<void()> otherwise) {
  // Each panel closes its own way when it is the topmost one open.
  for (const PanelOnTop& p : topmostFirst) {
    if (!p.panel) continue;
    // A popup may already carry this component; reusing it keeps one set of rules per panel.
    auto* onBack = p.panel->GetComponent<PanelOnBack>();
    if (!onBack) onBack = p.panel->AddComponent<PanelOnBack>();
    onBack->close = p.close;
    onBack->closable = p.closable;
  }
  GameObject* key = GameObject::Create("BackKey");
  // The list is moved into the action here, so the loop above has to run first.
  key->AddComponent<EscapeEvent>()->escapeEvent = [panels = std::move(topmostFirst), otherwise = std::move(otherwise)] {
    // A listed panel that draws nothing of its own is not found on screen.
    for (const PanelOnTop& p : panels) {
      if (!p.panel || !p.panel->activeInHierarchy()) continue;
      if (!p.closable || p.closable()) p.close();
      // The first open panel ends the press even when `closable` refuses, so `otherwise` runs only
      // with no listed panel open.
      return;
    }
    if (otherwise) otherwise();
  };
}

GameObject* MakeDisabledPanel(Transform* parent, bool wayHome) {
  GameObject* panel = nullptr;
  GameObject* popup = MakePopup("DisabledPanel", parent, {1200, 700}, &panel);
  popup->GetComponent<PanelOnBack>()->passesKey = true;  // it stands for the whole screen
  MakeImage("Lumo", panel->transform(), "characters/lumo_thinking", {kCenter, {0, 150}, {260, 260}});
  MakeLabel("Message", panel->transform(), "هذه الصفحة مغلقة الآن، سنعود قريبًا!", {kCenter, {0, -60}, {1000, 160}},
            Style(56));
  if (wayHome)
    MakeButton("Home", panel->transform(), "ui/button_home", {kBottom, {0, 120}, {150, 150}},
               [] { SceneManager::LoadScene("MainMenuAndro"); });
  return popup;
}

void InstallRemoteSwitches() {
  static Subscription loaded;
  loaded = SceneManager::sceneLoaded().Subscribe([](const Scene& scene, LoadSceneMode mode) {
    // Scenes loaded in another mode, beside an open one, get no switch of their own.
    if (mode == LoadSceneMode::Single) AddRemoteSwitch(scene);
  });
}

}  // namespace lumo::shell
