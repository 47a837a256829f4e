#pragma once
// The shapes to colour and their fillable parts. A shape is a picture object
// with a child "Parts"; each part is a white sprite (the area's own pixels)
// with a 2D collider, tinted towards its target colour a little every frame.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace lumo {
class SpriteRenderer;
class Text;
}  // namespace lumo

namespace lumo::drawing {

// Drawing orders on the board: the paper under everything, the outlines over
// every stroke, stamp and fill.
inline constexpr int kPaperSortingOrder = -1000000;
inline constexpr int kOutlineSortingOrder = 1000000;

// Which pixels of a part's sprite belong to the part (rows from the top).
struct PartMask {
  int width = 0, height = 0;
  std::vector<uint8_t> alpha;
  // 255 for the part's own pixels, less where it only reaches under the
  // outline, 0 outside.
  int At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return alpha[static_cast<std::size_t>(y) * width + x];
  }
};

class ShapePart : public Component {
 public:
  int initialSortingOrder = 0;
  Ref<SpriteRenderer> spriteRenderer;
  Color targetColor = Color::white();
  static inline float colorLerpSpeed = 7;
  std::shared_ptr<const PartMask> mask;  // null: the whole sprite rectangle

  void Awake() override;
  void Update() override;
  void ApplyInitialSortingOrder();
  void ApplyInitialColor();
  void SetTarget(Color color, int sortingOrder);
  int sortingOrder() const;
  // How firmly a world point falls on the part: 255 on its own pixels, less
  // under the outline it reaches beneath, 0 off the part.
  int Coverage(Vec2 world) const;
  bool Contains(Vec2 world) const { return Coverage(world) > 0; }
  std::string typeName() const override { return "ShapePart"; }
};

struct Shape {
  bool showContents = true;
  Ref<GameObject> gamePrefab;  // the shape's picture object (with its "Parts")
  Transform* parts() const;
};

class ShapesManager : public Component {
 public:
  static inline Ref<ShapesManager> instance;
  std::vector<Shape> shapes;
  int lastSelectedShape = 0;
  void Awake() override;
  void OnDestroy() override;
  std::string typeName() const override { return "ShapesManager"; }
};

// The label that shows the shape's number.
struct ShapesCanvas {
  static inline Ref<Text> shapeOrder;
};

}  // namespace lumo::drawing
