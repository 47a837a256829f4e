#pragma once
// Scrolling decoration: a renderer whose texture slides with the game clock,
// along x (`scrollbackground`) or along y (`scrollbackgroundSuper`, the sky
// the superman hero flies up through). The texture wraps around, so the
// sprite must tile along its axis.
#include "engine/core/Object.h"

namespace lumo {
class Renderer;
}

namespace lumo::letters {

class ScrollingTexture : public Component {
 public:
  ScrollingTexture(bool alongY, float defaultSpeed) : speed(defaultSpeed), alongY_(alongY) {}
  float speed;          // texture widths (heights) per second
  Ref<Renderer> rend;   // this object's renderer when unset

  void Awake() override;
  void Update() override;

 private:
  bool alongY_;
};

class scrollbackground final : public ScrollingTexture {
 public:
  scrollbackground() : ScrollingTexture(false, 0.5f) {}
  std::string typeName() const override { return "scrollbackground"; }
};

class scrollbackgroundSuper final : public ScrollingTexture {
 public:
  scrollbackgroundSuper() : ScrollingTexture(true, 0.5f) {}
  std::string typeName() const override { return "scrollbackgroundSuper"; }
};

}  // namespace lumo::letters
