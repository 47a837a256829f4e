#pragma once
// Automatic layout: grids and rows/columns of children, and content that grows
// to fit them (scroll lists). Runs in the interface layout pass, parents first.
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace lumo {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};
// 0, 0.5 or 1 across (left to right) and down (top to bottom).
float AnchorX(TextAnchor a);
float AnchorY(TextAnchor a);

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
};

// Per-child sizes for row and column layouts; ignoreLayout takes a child out.
class LayoutElement : public Component {
 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
  std::string typeName() const override { return "LayoutElement"; }
};

class LayoutGroup : public Component {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  virtual void Arrange() = 0;
  virtual float preferredWidth() = 0;
  virtual float preferredHeight() = 0;

 protected:
  std::vector<RectTransform*> LayoutChildren();
  // Places a child with its top-left corner at (x, y) down from the group's
  // top-left corner, size w x h.
  void Place(RectTransform* child, float x, float y, float w, float h);
};

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void Arrange() override;
  float preferredWidth() override;
  float preferredHeight() override;
  std::string typeName() const override { return "GridLayoutGroup"; }

 private:
  void CellCounts(int n, int& cols, int& rows);
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childControlWidth = false, childControlHeight = false;
  bool childForceExpandWidth = true, childForceExpandHeight = true;
  bool reverseArrangement = false;

  void Arrange() override;
  float preferredWidth() override;
  float preferredHeight() override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  float ChildSize(RectTransform* c, int axis);
  bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
  std::string typeName() const override { return "HorizontalLayoutGroup"; }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
  std::string typeName() const override { return "VerticalLayoutGroup"; }
};

// Sizes its rectangle to the preferred size of its layout group (or label).
class ContentSizeFitter : public Component {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
  void Fit();
  std::string typeName() const override { return "ContentSizeFitter"; }
};

}  // namespace lumo
