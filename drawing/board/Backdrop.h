#pragma once
// What lies under the board: the backdrop sprite stretched over the screen,
// and the one canvas the picture is drawn on.
#include "engine/core/Object.h"

namespace lumo::drawing {

// On a background sprite: when it starts, it is scaled to the screen as the
// main camera sees it: x by 2 x (the world x of the screen's top-right corner)
// / the sprite's width, y likewise with heights. With `isAspectRatio` both take
// the larger of the two, so that the sprite covers the screen and keeps its shape.
class SpriteStretchHandler : public Component {
 public:
  bool isAspectRatio = false;
  void Start() override;
  void Stretch();
  std::string typeName() const override { return "SpriteStretchHandler"; }
};

// The canvas the board's picture is on, once: a second one (a scene loaded
// over the board) gives the first one's canvas the main camera when it has
// none, and destroys itself.
class DrawCanvas : public Component {
 public:
  static inline Ref<DrawCanvas> instance;
  void Awake() override;
  void OnDestroy() override;
  std::string typeName() const override { return "DrawCanvas"; }
};

}  // namespace lumo::drawing
