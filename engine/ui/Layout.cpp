/*
 * Places children in grids, rows and columns, and sizes a rectangle to its content. Arrange
 * collects the children that take part, works out slots from the group's current rectangle and
 * writes them through Place, which replaces each child's anchors, size and position. The preferred
 * sizes come from the same measuring without moving anything, and Fit applies them to the
 * rectangle. Because Arrange reads that rectangle, children are laid out for the fitted size only
 * when it runs after Fit.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Text.h"

namespace lumo {

// The enum lists three columns per row, so the remainder is the column and the quotient the row.
// LowerCenter is 7: column 1 gives 0.5 across, row 2 gives 1 down.
float AnchorX(TextAnchor a) { return (static_cast<int>(a) % 3) * 0.5f; }
float AnchorY(TextAnchor a) { return (static_cast<int>(a) / 3) * 0.5f; }

// Keeps the hierarchy order, which decides the slots. A disabled LayoutElement cannot take its
// child out.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() {
  std::vector<RectTransform*> out;
  for (Transform* t : transform()->children()) {
    GameObject* go = t->gameObject();
    if (!go->activeSelf() || go->destroyed()) continue;
    if (auto* le = go->GetComponent<LayoutElement>(); le && le->enabled() && le->ignoreLayout) continue;
    out.push_back(RectOf(go));
  }
  return out;
}

void LayoutGroup::Place(RectTransform* c, float x, float y, float w, float h) {
  c->anchorMin = c->anchorMax = {0, 1};
  c->sizeDelta = {w, h};
  // Rectangle y runs upwards, hence the minus, and the position is that of the pivot, not the
  // corner. A 100 x 50 child at (10, 20) with a centred pivot gets (60, -45).
  c->anchoredPosition = {x + w * c->pivot.x, -(y + h * (1 - c->pivot.y))};
}

// --- grid ---

void GridLayoutGroup::CellCounts(int n, int& cols, int& rows) {
  RectTransform* rt = RectOf(gameObject());
  const Rect r = rt->rect();
  if (constraint == Constraint::FixedColumnCount) {
    cols = std::max(1, constraintCount);
    // Division rounded up: 7 children in 3 columns need 3 rows.
    rows = std::max(1, (n + cols - 1) / cols);
  } else if (constraint == Constraint::FixedRowCount) {
    rows = std::max(1, constraintCount);
    cols = std::max(1, (n + rows - 1) / rows);
  } else if (startAxis == Axis::Horizontal) {
    // One spacing is added because a row has one gap fewer than cells. A width of 320 with cells
    // of 100 and spacing 10 gives 330 / 110 = 3 columns. The 0.001 keeps an exact fit from
    // rounding down, and a rectangle that is too narrow still gets one column.
    cols = std::max(1, static_cast<int>(std::floor((r.width - padding.horizontal() + spacing.x + 0.001f) /
                                                    (cellSize.x + spacing.x))));
    rows = std::max(1, (n + cols - 1) / cols);
  } else {
    rows = std::max(1, static_cast<int>(std::floor((r.height - padding.vertical() + spacing.y + 0.001f) /
                                                    (cellSize.y + spacing.y))));
    cols = std::max(1, (n + rows - 1) / rows);
  }
}

void GridLayoutGroup::Arrange() {
  std::vector<RectTransform*> kids = LayoutChildren();
  const int n = static_cast<int>(kids.size());
  if (n == 0) return;
  int cols, rows;
  CellCounts(n, cols, rows);
  int actualX, actualY;
  if (startAxis == Axis::Horizontal) {
    // Counts are cut to what the children really fill, so alignment moves the used block and not
    // empty cells. Two children where five columns fit give a 2 x 1 block.
    actualX = std::clamp(cols, 1, n);
    actualY = std::clamp(rows, 1, (n + actualX - 1) / actualX);
  } else {
    actualY = std::clamp(rows, 1, n);
    actualX = std::clamp(cols, 1, (n + actualY - 1) / actualY);
  }
  const Rect r = RectOf(gameObject())->rect();
  const float needW = actualX * cellSize.x + (actualX - 1) * spacing.x;
  const float needH = actualY * cellSize.y + (actualY - 1) * spacing.y;
  // The free space is shared out by alignment: a 210 wide block centred in 300 starts at 45. When
  // the cells need more than there is, the free space is negative and a centred block sticks out
  // on both sides.
  const float startX = padding.left + (r.width - padding.horizontal() - needW) * AnchorX(childAlignment);
  const float startY = padding.top + (r.height - padding.vertical() - needH) * AnchorY(childAlignment);
  const bool right = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  const bool lower = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
  for (int i = 0; i < n; ++i) {
    int px, py;
    if (startAxis == Axis::Horizontal) {
      px = i % actualX;
      py = i / actualX;
    } else {
      px = i / actualY;
      py = i % actualY;
    }
    // Slots are counted from the upper-left, then mirrored within the used block for the other
    // corners.
    if (right) px = actualX - 1 - px;
    if (lower) py = actualY - 1 - py;
    Place(kids[i], startX + (cellSize.x + spacing.x) * px, startY + (cellSize.y + spacing.y) * py, cellSize.x,
          cellSize.y);
  }
}

float GridLayoutGroup::preferredWidth() {
  int n = static_cast<int>(LayoutChildren().size());
  int cols, rows;
  CellCounts(std::max(n, 1), cols, rows);
  // A flexible grid asks only for the columns its children fill, but never less than one, so an
  // empty grid still prefers one cell of width.
  if (constraint == Constraint::Flexible && startAxis == Axis::Horizontal) cols = std::max(1, std::min(cols, n));
  return padding.horizontal() + cols * cellSize.x + std::max(0, cols - 1) * spacing.x;
}

float GridLayoutGroup::preferredHeight() {
  int n = static_cast<int>(LayoutChildren().size());
  int cols, rows;
  CellCounts(std::max(n, 1), cols, rows);
  // CellCounts never returns fewer than one row, so an empty grid is set to none here and its
  // height is just the padding.
  if (n == 0) rows = 0;
  return padding.vertical() + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
}

// --- rows and columns ---

float HorizontalOrVerticalLayoutGroup::ChildSize(RectTransform* c, int axis) {
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  if (control) {
    if (auto* le = c->gameObject()->GetComponent<LayoutElement>(); le && le->enabled()) {
      float p = axis == 0 ? le->preferredWidth : le->preferredHeight;
      float m = axis == 0 ? le->minWidth : le->minHeight;
      if (p >= 0) return std::max(p, m);
      if (m >= 0) return m;
    }
    if (auto* t = c->gameObject()->GetComponent<Text>()) return axis == 0 ? t->preferredWidth() : t->preferredHeight();
  }
  Rect r = c->rect();
  return axis == 0 ? r.width : r.height;
}

void HorizontalOrVerticalLayoutGroup::Arrange() {
  std::vector<RectTransform*> kids = LayoutChildren();
  if (kids.empty()) return;
  if (reverseArrangement) std::reverse(kids.begin(), kids.end());
  // Axis 0 is x and 1 is y, so one routine serves both rows and columns.
  const int main = vertical_ ? 1 : 0, cross = 1 - main;
  const Rect r = RectOf(gameObject())->rect();
  const float availMain = (main == 0 ? r.width - padding.horizontal() : r.height - padding.vertical());
  const float availCross = (cross == 0 ? r.width - padding.horizontal() : r.height - padding.vertical());
  const bool controlMain = main == 0 ? childControlWidth : childControlHeight;
  const bool controlCross = cross == 0 ? childControlWidth : childControlHeight;
  const bool expandMain = main == 0 ? childForceExpandWidth : childForceExpandHeight;
  const bool expandCross = cross == 0 ? childForceExpandWidth : childForceExpandHeight;

  std::vector<float> sizes;
  // The early return for no children matters here: the unsigned count minus one would wrap around
  // at zero.
  float total = spacing * (kids.size() - 1);
  for (RectTransform* k : kids) {
    sizes.push_back(ChildSize(k, main));
    total += sizes.back();
  }
  float extra = availMain - total;
  float gap = 0;
  // Three children of 50 with spacing 10 in 200 leave 30. Controlled children grow to 60 each;
  // otherwise each slot gets 10 more and the child keeps its size. The extra is then used up, so
  // alignment does not shift the whole run as well.
  if (expandMain && extra > 0) {
    if (controlMain) {
      for (float& s : sizes) s += extra / sizes.size();
    } else {
      gap = extra / kids.size();  // the slots grow, children sit in them
    }
    extra = 0;
  }
  const float alignMain = main == 0 ? AnchorX(childAlignment) : AnchorY(childAlignment);
  const float alignCross = cross == 0 ? AnchorX(childAlignment) : AnchorY(childAlignment);
  // When the children do not fit, the run starts at the padding and overflows at its far end.
  float pos = (main == 0 ? padding.left : padding.top) + std::max(0.0f, extra) * alignMain;
  for (size_t i = 0; i < kids.size(); ++i) {
    RectTransform* k = kids[i];
    // A child fills the cross axis only when its size there is both controlled and expanded;
    // otherwise it keeps its measured size and is aligned.
    float crossSize = controlCross && expandCross ? availCross : ChildSize(k, cross);
    float crossPos = (cross == 0 ? padding.left : padding.top) + (availCross - crossSize) * alignCross;
    // Alignment also places the child inside its widened slot: with a gap of 10, a centred child
    // sits 5 in.
    float slotPos = pos + gap * alignMain;
    if (main == 0)
      Place(k, slotPos, crossPos, sizes[i], crossSize);
    else
      Place(k, crossPos, slotPos, crossSize, sizes[i]);
    pos += sizes[i] + gap + spacing;
  }
}

// A row adds up its children and the spacing between them, a column takes the widest. Measuring
// through ChildSize, as Arrange does, means a row fitted to this width has no extra left to share.
float HorizontalOrVerticalLayoutGroup::preferredWidth() {
  auto kids = LayoutChildren();
  float v = 0;
  for (RectTransform* k : kids) v = vertical_ ? std::max(v, ChildSize(k, 0)) : v + ChildSize(k, 0);
  if (!vertical_ && !kids.empty()) v += spacing * (kids.size() - 1);
  return v + padding.horizontal();
}

float HorizontalOrVerticalLayoutGroup::preferredHeight() {
  auto kids = LayoutChildren();
  float v = 0;
  for (RectTransform* k : kids) v = vertical_ ? v + ChildSize(k, 1) : std::max(v, ChildSize(k, 1));
  if (vertical_ && !kids.empty()) v += spacing * (kids.size() - 1);
  return v + padding.vertical();
}

// --- fitter ---

void ContentSizeFitter::Fit() {
  RectTransform* rt = RectOf(gameObject());
  auto* group = gameObject()->GetComponent<LayoutGroup>();
  auto* text = gameObject()->GetComponent<Text>();
  // Width comes first because a flexible grid filling along rows counts its columns from the
  // current width, and its height follows from that count.
  if (horizontalFit != FitMode::Unconstrained) {
    // A layout group takes precedence over a label; with neither, the current width is kept.
    float w = group ? group->preferredWidth() : text ? text->preferredWidth() : rt->rect().width;
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, w);
  }
  if (verticalFit != FitMode::Unconstrained) {
    float h = group ? group->preferredHeight() : text ? text->preferredHeight() : rt->rect().height;
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, h);
  }
}

}  // namespace lumo
