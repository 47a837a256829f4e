#pragma once
// Puts a line-art picture on the board as a shape to colour: when the board's
// picture image shows a new picture, its fillable parts become ShapeParts
// under the child "Parts" (white sprites with their colliders, drawn over the
// paper) and its outlines a sprite "Outline" drawn above everything else, and
// the board starts afresh on it. No picture at all is a blank page.
#include <memory>

#include "drawing/picture/PictureRegions.h"
#include "engine/core/Object.h"

namespace lumo {
class Image;
}

namespace lumo::drawing {

class GameManager;

class PictureParts : public Component {
 public:
  Ref<Image> picture;  // the board's picture (default: the image on this object)
  Ref<GameManager> board;
  RegionOptions options;

  void Awake() override;
  void LateUpdate() override;
  // Builds the parts from the picture's pixels (a CPU copy) now.
  void Build(const Texture2D& pixels);

  Transform* parts() const;
  const std::shared_ptr<const Texture2D>& pixels() const { return pixels_; }
  const std::shared_ptr<Texture2D>& ink() const { return ink_; }
  // Picture pixels per unit of the picture image's own space.
  float pixelsPerUnit() const { return ppu_; }
  std::string typeName() const override { return "PictureParts"; }

 private:
  void Clear();  // the parts and outlines gone, and the board afresh after the first picture
  bool shown_ = false;  // a picture (or a blank page) was on the board
  std::shared_ptr<Sprite> built_;
  std::shared_ptr<const Texture2D> pixels_;
  std::shared_ptr<Texture2D> ink_;
  float ppu_ = 1;
};

}  // namespace lumo::drawing
