#pragma once
// The piece tray that shows three unplaced pieces at a time, with arrows and
// a slider to move along the rest. It holds pieces of any of the jigsaw's
// kinds: slot pieces, tray pieces and free pieces.
#include <vector>

#include "engine/core/Object.h"

namespace lumo {
class Slider;
}

namespace lumo::pictures {

class ObjectNavigator : public Component {
 public:
  ObjectNavigator();
  std::vector<Ref<GameObject>> objects;  // unplaced pieces, in tray order
  Ref<GameObject> selector1, selector2, selector3;
  Ref<Slider> navigationSlider;
  int currentIndex = 0;
  static constexpr int objectsToShow = 3;

  void Start() override;
  // Drops the placed pieces, then shows the three from `currentIndex` on, each
  // on its selector. The window stays on the pieces that remain: it moves back
  // when pieces before its end leave, so it never shows an empty tray while
  // pieces wait.
  void UpdateObjects();
  void OnNextButton();
  void OnPreviousButton();
  int maxIndex() const;
  std::string typeName() const override { return "ObjectNavigator"; }

  // A piece in its place, of whichever kind; and one in the child's hand,
  // which a refresh leaves where it is.
  static bool Placed(GameObject* piece);
  static bool Held(GameObject* piece);
};

}  // namespace lumo::pictures
