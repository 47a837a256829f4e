#include "games/pictures/jigsaw/PieceTray.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "games/pictures/jigsaw/FreePiece.h"
#include "games/pictures/jigsaw/Jigsaw.h"
#include "games/pictures/jigsaw/TrayJigsaw.h"

namespace lumo::pictures {

ObjectNavigator::ObjectNavigator() {
  Expose("UpdateObjects", [this] { UpdateObjects(); });
  Expose("OnNextButton", [this] { OnNextButton(); });
  Expose("OnPreviousButton", [this] { OnPreviousButton(); });
}

bool ObjectNavigator::Placed(GameObject* go) {
  if (!go) return true;
  if (auto* p = go->GetComponent<PazzlePieceKids>()) return p->Done;
  if (auto* p = go->GetComponent<piceseScript>()) return p->InRightPosition;
  if (auto* p = go->GetComponent<PieceScriptUI>()) return p->InRightPosition;
  return false;
}

bool ObjectNavigator::Held(GameObject* go) {
  if (!go) return false;
  if (auto* p = go->GetComponent<PazzlePieceKids>()) return p->dragging();
  if (auto* p = go->GetComponent<piceseScript>()) return p->Selected;
  if (auto* p = go->GetComponent<PieceScriptUI>()) return p->Selected;
  return false;
}

int ObjectNavigator::maxIndex() const { return std::max(static_cast<int>(objects.size()) - objectsToShow, 0); }

void ObjectNavigator::Start() {
  UpdateObjects();
  if (navigationSlider) {
    navigationSlider->onValueChanged.AddListener([this](float v) {
      currentIndex = static_cast<int>(v + 0.5f);
      UpdateObjects();
    });
  }
}

void ObjectNavigator::UpdateObjects() {
  for (int i = static_cast<int>(objects.size()) - 1; i >= 0; --i)
    if (Placed(objects[static_cast<std::size_t>(i)])) objects.erase(objects.begin() + i);
  currentIndex = std::clamp(currentIndex, 0, maxIndex());
  for (auto& o : objects)
    if (!Held(o)) o->SetActive(false);
  GameObject* selectors[objectsToShow] = {selector1.get(), selector2.get(), selector3.get()};
  for (int k = 0; k < objectsToShow; ++k) {
    const std::size_t i = static_cast<std::size_t>(currentIndex + k);
    if (i >= objects.size()) break;
    GameObject* go = objects[i];
    if (Held(go)) continue;
    go->SetActive(true);
    if (!selectors[k]) continue;
    // The selector's place as laid out now (the first refresh comes before any layout pass).
    if (auto* rt = selectors[k]->GetComponent<RectTransform>()) rt->ForceUpdate();
    go->transform()->SetPosition(selectors[k]->transform()->position());
  }
  // The slider's range follows the pieces that remain.
  if (navigationSlider) {
    navigationSlider->minValue = 0;
    navigationSlider->maxValue = static_cast<float>(maxIndex());
    navigationSlider->wholeNumbers = true;
    navigationSlider->SetValueWithoutNotify(static_cast<float>(currentIndex));
  }
}

void ObjectNavigator::OnNextButton() {
  currentIndex = std::clamp(currentIndex + 1, 0, maxIndex());
  UpdateObjects();
}

void ObjectNavigator::OnPreviousButton() {
  currentIndex = std::max(currentIndex - 1, 0);
  UpdateObjects();
}

}  // namespace lumo::pictures
