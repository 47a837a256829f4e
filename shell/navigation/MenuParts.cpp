/*
 * Gives menus their small moving parts: scroll steps, a three-step pager, panel switches,
 * placement fixes and picture paging. Methods named like engine callbacks set a starting state or
 * react to enabling, and the other public methods change state on request. PanelManager works in
 * two steps: Next and Back just move an index, and Update turns it into visible panels and button
 * states. Unset references are tolerated throughout by null checks, so a menu may leave optional
 * parts unassigned.
 */
#include "shell/navigation/MenuParts.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "shell/common/Sound.h"

namespace lumo::shell {

void ScrollViewController::Start() {
  if (!scrollRect) scrollRect = GetComponent<ScrollRect>();
  if (scrollRect) scrollRect->horizontal = false;
}

// Horizontal scrolling stays off between calls, so it is switched on just for the write and off
// again. The clamp keeps the position in 0 to 1: at 0.95 a step of 0.1 gives 1.05, stored as 1.0.
// The click plays even when there is no scrollRect.
void ScrollViewController::Move(float delta) {
  if (scrollRect) {
    scrollRect->horizontal = true;
    scrollRect->horizontalNormalizedPosition = std::clamp(scrollRect->horizontalNormalizedPosition.get() + delta, 0.0f, 1.0f);
    scrollRect->horizontal = false;
  }
  PlaySound("Click", 1, 1);
}

void ScrollViewController::ScrollLeft() { Move(-scrollSpeed); }
void ScrollViewController::ScrollRight() { Move(scrollSpeed); }

void ScrollContentController::Start() {
  if (!scrollRect) scrollRect = GetComponent<ScrollRect>();
  // Position 1 is the top. Waiting 0.1 s lets this write override a position set during the first
  // frames.
  Invoke("ScrollToTop", 0.1f, [this] {
    if (scrollRect) scrollRect->verticalNormalizedPosition = 1.0f;
  });
}

void PanelManager::Next() { indx = std::min(indx + 1, 2); }
void PanelManager::Back() { indx = std::max(indx - 1, 0); }

// Runs each frame from indx alone, so a panel shown or hidden elsewhere is put back on the next
// Update. With indx 1, both buttons work and just panels[1] is active.
void PanelManager::Update() {
  if (backButton) backButton->interactable = indx != 0;
  if (nextButton) nextButton->interactable = indx != 2;
  for (std::size_t i = 0; i < panels.size(); ++i)
    if (panels[i]) panels[i]->SetActive(static_cast<int>(i) == indx);
}

void updateswitchPanel::Start() {
  if (index == 0) {
    if (Panel1) Panel1->SetActive(true);
    if (Panel2) Panel2->SetActive(false);
  }
}
void updateswitchPanel::SwitchPanel() {
  if (Panel2) Panel2->SetActive(true);
  if (Panel1) Panel1->SetActive(false);
}
void updateswitchPanel::SwitchPanelBack() {
  if (Panel1) Panel1->SetActive(true);
  if (Panel2) Panel2->SetActive(false);
}
void updateswitchPanel::playsnd() { PlaySound("Click", 1, 1); }

void showsupport::Awake() {
  if (Support) Support->SetActive(false);
}
void showsupport::ShowSupport() {
  if (Support) Support->SetActive(true);
}
void showsupport::HideSupport() {
  if (Support) Support->SetActive(false);
}

void animationMenu::OnEnable() {
  if (InnerMenu) InnerMenu->SetActive(true);
}
void animationMenu::OnDisable() {
  if (InnerMenu) InnerMenu->SetActive(false);
}

void StartAnim::OnEnable() {
  if (auto* anim = GetComponent<Animation>()) anim->Play("StartAnimation");
}

void fixcontetwindows::Start() {
  GameObject* p = panel ? panel.get() : gameObject();
  p->transform()->localPosition = {0, -180, 0};
  if (auto* rt = p->GetComponent<RectTransform>()) rt->anchoredPosition = {0, -180};
}

void setcamera::Start() {
  if (auto* canvas = GetComponent<Canvas>()) canvas->worldCamera = Camera::main();
}

void SetPositionOnEnable::OnEnable() {
  // Without its body the object is no longer moved by 2D physics, so newPosition holds.
  if (auto* rb = GetComponent<Rigidbody2D>()) Destroy(rb);
  transform()->SetPosition(newPosition);
}

void changeImage::ChangeImg() {
  if (!DownloadedImage || !ThisImage) return;
  ThisImage->sprite = DownloadedImage->sprite;
  if (auto* rt = ThisImage->gameObject()->GetComponent<RectTransform>()) {
    rt->anchoredPosition = {0, 0};
    rt->sizeDelta = {800, 440};
  }
}

// Matches on the type name, so this code needs no header of the pager. The first match wins; with
// none, pager stays empty and the next button press searches again.
void getbutton::getfuntion() {
  pager.reset();
  for (Component* c : FindObjectsOfType<Component>())
    if (c->typeName() == "Getdrawinimg") {
      pager = c;
      return;
    }
  Log::Warning("getbutton: no picture pager in this scene.");
}

void getbutton::NextImage() {
  if (!pager) getfuntion();
  if (pager) pager->CallOperation("nextpage");
}

void getbutton::PeviousImage() {
  if (!pager) getfuntion();
  if (pager) pager->CallOperation("Previouspage");
}

}  // namespace lumo::shell
