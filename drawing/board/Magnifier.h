#pragma once
// The magnifier of the colouring board. While a stroke is drawn (the board
// shows and hides its object, `GameManager::CursorZoomOutput`), the bubble
// holds a disc with the board around the pointer, `magnification` times as
// large as the screen shows it: the paper and the picture with its filled
// parts, the finished strokes and the one being drawn. The bubble's art is the
// disc's frame, and a mark at its centre shows where the pointer is.
//
// The view is a small square render texture of its own, drawn again each frame
// it shows: what the board camera sees of the square around the pointer (the
// bake where the finished work is, the live steps as geometry), through a
// camera that is never enabled, posed so that its screen points are the
// texture's pixels. Nothing is drawn while no stroke is.
#include <memory>

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace lumo {
class Camera;
class RenderTexture;
}  // namespace lumo

namespace lumo::drawing {

class GameManager;

// A texture shown in the disc that fills its rectangle (its shorter side).
// A render texture is drawn as it is (not blended): the disc replaces what
// lies under it, and what is drawn after it (the bubble) lies over it.
class MagnifierDisc : public Graphic {
 public:
  std::shared_ptr<Texture2D> texture;
  int segments = 64;  // of the disc's rim
  Texture2D* mainTexture() override { return texture.get(); }
  void Populate(VertexHelper& vh) override;
  std::string typeName() const override { return "MagnifierDisc"; }
};

class Magnifier : public Component {
 public:
  Ref<GameManager> board;  // its draw camera is the view magnified
  Ref<MagnifierDisc> disc;
  float magnification = 2;  // against the board on the screen
  int resolution = 256;     // the view's texture, square

  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

  RenderTexture* texture() const { return texture_.get(); }
  // The world square the view shows (its centre is the pointer).
  const Rect& shownArea() const { return area_; }
  std::string typeName() const override { return "Magnifier"; }

 private:
  float DiscDiameterOnScreen();

  std::shared_ptr<RenderTexture> texture_;
  Ref<Camera> view_;  // places the square on the texture (never enabled)
  Rect area_;
  bool warned_ = false;
};

}  // namespace lumo::drawing
