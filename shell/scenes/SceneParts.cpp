#include "shell/scenes/SceneParts.h"

#include "content/Formats.h"
#include "engine/ui/UI.h"
#include "shell/common/Widgets.h"
#include "shell/navigation/SectionLinks.h"

namespace lumo::shell {

using namespace ui;

namespace {
const char* const kTileColours[] = {"coral", "orange", "yellow", "green", "teal", "blue", "purple", "pink"};
constexpr float kTile = 156;
}  // namespace

Transform* MakeScreen(const std::string& background, Color sky, Music music) {
  MakeCamera(sky);
  EnsureSoundPlayer();
  if (music == Music::Background) EnsureMusic();
  Transform* c = MakeCanvas("Canvas")->transform();
  MakeBackground(c, background);
  return c;
}

void MakeHeader(Transform* parent, const std::string& title, float ribbonWidth) {
  MakeImage("Ribbon", parent, "ui/header_ribbon", {kTop, {0, -105}, {ribbonWidth, ribbonWidth / 5}});
  MakeLabel("Title", parent, title, {kTop, {0, -96}, {ribbonWidth - 180, 140}}, Style(64, colors::kWhite, kTitleFont, true));
}

GameObject* MakeLetterGrid(Transform* parent) {
  GameObject* grid = MakeNode("Grid", parent, {kCenter, {20, -40}, {1260, 660}});
  auto* layout = grid->AddComponent<GridLayoutGroup>();
  layout->cellSize = {kTile, kTile};
  layout->spacing = {22, 12};
  layout->startCorner = GridLayoutGroup::Corner::UpperRight;
  layout->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  layout->constraintCount = 7;
  layout->childAlignment = TextAnchor::MiddleCenter;
  return grid;
}

Button* MakeLetterTile(Transform* grid, int index, std::function<void()> onClick) {
  std::string tile = std::string("ui/letter_tile_") + kTileColours[index % 8];
  Button* b = MakeButton(content::D3(index + 1), grid, tile, {kCenter, {0, 0}, {kTile, kTile}}, std::move(onClick),
                         "Click_Soft_02");
  MakeLabel("Lettre", b->transform(), "", {kCenter, {0, 8}, {150, 150}}, Style(104));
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
  nav->AddComponent<EscapeEvent>()->escapeEvent = leave;
  MakeButton("Back", parent, "ui/button_back", {kTopRight, {-120, -120}, {160, 160}}, leave);
}

GameObject* MakeDisabledPanel(Transform* parent) {
  GameObject* panel = nullptr;
  GameObject* popup = MakePopup("DisabledPanel", parent, {1200, 700}, &panel);
  MakeImage("Lumo", panel->transform(), "characters/lumo_thinking", {kCenter, {0, 120}, {260, 260}});
  MakeLabel("Message", panel->transform(), "هذه الصفحة مغلقة الآن، سنعود قريبًا!", {kCenter, {0, -120}, {1000, 200}},
            Style(56));
  return popup;
}

}  // namespace lumo::shell
