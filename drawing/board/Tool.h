#pragma once
// The board's tools and what they carry: a Tool per tool button, a
// ToolContent per content button (a colour pot, a pencil, a stamp), a
// ThicknessSize per thickness button, and the selected look of all three.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"

namespace lumo {
class Image;
}

namespace lumo::drawing {

// The look of a selected button: its picture grows a little and its
// highlight shows while the "RunScale" flag is on. The scale eases on a child
// (`target`), so a button's own press scale never fights it.
class SelectionMark : public Component {
 public:
  Ref<GameObject> target;      // default: this object
  Ref<GameObject> highlight;  // shown while selected
  float selectedScale = 1.18f;

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const { return name == "RunScale" && on_; }
  void Update() override;
  std::string typeName() const override { return "SelectionMark"; }

 private:
  bool on_ = false;
};

class Tool : public Component {
 public:
  enum class ToolFeature { Line = 0, Fill = 1, Stamp = 2, Hand = 3 };

  ToolFeature feature = ToolFeature::Line;
  bool useAsCursor = false;
  bool createPaintLines = false;
  bool roundedEdges = true;
  bool enableContentsShadow = true;
  bool repeatedTexture = false;
  std::shared_ptr<Material> drawMaterial;
  float lineThicknessFactor = 1;
  LineTextureMode lineTextureMode = LineTextureMode::Stretch;
  Vec2 sliderContentsCellSize{90, 115};
  Vec2 sliderContentsSpacing{0, 10};
  float contentRotation = 135;
  float cursorRotation = 50;
  std::vector<Ref<GameObject>> contents;
  std::string audioClip;  // played by stamp and fill
  // Index of the selected content, shared by all tools.
  static inline int selectedContentIndex = 0;

  // The tool button's own picture (shows the selected content unless useAsCursor)
  // and the tool's own cursor picture (useAsCursor).
  Ref<Image> buttonImage;
  std::shared_ptr<Sprite> cursorSprite;

  SelectionMark* mark() const { return GetComponent<SelectionMark>(); }
  std::string typeName() const override { return "Tool"; }
};

class ToolContent : public Component {
 public:
  Gradient gradientColor;         // its first colour key is the content's colour
  std::shared_ptr<Sprite> sprite;  // laid along repeatedTexture strokes
  bool applyColor = true;
  // The content's picture as the on-board cursor shows it (pivot at the tip);
  // default: the button's picture.
  std::shared_ptr<Sprite> cursorSprite;
  // The image showing the content's picture (default: the image on this object).
  Ref<Image> pictureImage;

  Color color() const { return gradientColor.colorKeys.empty() ? Color::white() : gradientColor.colorKeys.front().color; }
  // The content button's picture.
  std::shared_ptr<Sprite> picture() const;
  SelectionMark* mark() const { return GetComponent<SelectionMark>(); }
  std::string typeName() const override { return "ToolContent"; }
};

class ThicknessSize : public Component {
 public:
  float value = 0.2f;  // stroke width before the tool's lineThicknessFactor
  SelectionMark* mark() const { return GetComponent<SelectionMark>(); }
  std::string typeName() const override { return "ThicknessSize"; }
};

}  // namespace lumo::drawing
