// "MyDrawings": the child's saved drawings hanging on a gallery wall, eight a
// page, newest first; a tap shows one large. Opened over the colouring board
// (the board waits underneath), or on its own.
#include "drawing/DrawingScenes.h"
#include "drawing/saving/SavedDrawings.h"
#include "engine/core/Scene.h"
#include "engine/ui/UI.h"
#include "shell/ShellScenes.h"
#include "shell/common/Sound.h"
#include "shell/common/Widgets.h"
#include "shell/navigation/Navigation.h"
#include "shell/scenes/SceneParts.h"

namespace lumo::drawing {

using namespace shell::ui;

void BuildMyDrawings() {
  EnsureSoundPlayer();
  // Over the board the board's cameras draw under this page; on its own it needs one.
  if (!SceneManager::GetSceneByName("DrwingGame").IsValid()) MakeCamera(Color::Hex(0xD4C0FF));

  Transform* c = MakeCanvas("MyDrawingsCanvas", 100)->transform();
  Image* wall = MakeBackground(c, "drawing/gallery_wall");
  wall->raycastTarget = true;  // nothing under the page takes a tap
  shell::MakeHeader(c, "رسوماتي", 760);

  GameObject* pageGo = GameObject::Create("MyDrawingsPage");
  auto* page = pageGo->AddComponent<MyDrawings>();
  Ref<MyDrawings> self(page);

  GameObject* grid = MakeNode("Grid", c, {kCenter, {0, -40}, {1752, 534}});
  auto* layout = grid->AddComponent<GridLayoutGroup>();
  layout->cellSize = {408, 237};
  layout->spacing = {40, 60};
  layout->startCorner = GridLayoutGroup::Corner::UpperRight;
  layout->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  layout->constraintCount = 4;
  layout->childAlignment = TextAnchor::UpperCenter;
  page->grid = grid;

  GameObject* empty = MakeNode("Empty", c, {kCenter, {0, -20}, {1000, 600}});
  MakeImage("Lumo", empty->transform(), "characters/lumo_thinking", {kCenter, {0, 90}, {300, 330}});
  MakeLabel("Message", empty->transform(), "لم نحفظ أي رسمة بعد. لوّن صورة واحفظها!", {kCenter, {0, -170}, {1100, 140}},
            Style(58));
  page->emptyNotice = empty;

  page->pageLabel = MakeLabel("Page", c, "", {kBottom, {0, 70}, {300, 90}}, Style(52));
  page->nextButton = MakeButton("NextPage", c, "ui/button_next", {kBottom, {-240, 70}, {120, 120}}, [self] {
                       if (self) self->NextPage();
                     })->gameObject();
  page->previousButton = MakeButton("PreviousPage", c, "ui/button_previous", {kBottom, {240, 70}, {120, 120}}, [self] {
                           if (self) self->PreviousPage();
                         })->gameObject();

  // Back: closes the large drawing first, then the page.
  auto back = [self] {
    if (!self) return;
    if (self->viewer && self->viewer->activeSelf()) {
      self->CloseViewer();
    } else {
      self->Close();
    }
  };
  pageGo->AddComponent<shell::EscapeEvent>()->escapeEvent = back;
  MakeButton("Back", c, "ui/button_back", {kTopRight, {-120, -120}, {160, 160}}, back);

  // One drawing, large (over everything else on the page).
  GameObject* viewer = MakeStretched("Viewer", c);
  auto* dim = viewer->AddComponent<Image>();
  dim->color = colors::kDim;
  // A tap beside the drawing closes it too (the page's back arrow lies under the dim there).
  GameObject* outside = MakeStretched("Outside", viewer->transform());
  outside->AddComponent<Image>()->color = Color::clear();
  outside->AddComponent<Button>()->onClick.AddListener([self] {
    if (self) self->CloseViewer();
  });
  Image* frame = MakeImage("Frame", viewer->transform(), "drawing/frame", {kCenter, {0, -10}, {1560, 906}});
  frame->preserveAspect = false;
  GameObject* big = MakeNode("Drawing", viewer->transform(), {kCenter, {0, -10}, {1452, 799}});
  auto* bigImg = big->AddComponent<Image>();
  bigImg->raycastTarget = false;
  // The close button on the frame's other top corner, clear of the page's back arrow.
  MakeButton("CloseViewer", viewer->transform(), "ui/button_close", {kTopLeft, {150, -90}, {140, 140}}, [self] {
    if (self) self->CloseViewer();
  });
  viewer->SetActive(false);
  page->viewer = viewer;
  page->viewerImage = bigImg;

}
}  // namespace lumo::drawing
