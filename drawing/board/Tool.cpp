/*
 * Eases a selected button's picture to its larger scale and back, and picks the sprite that stands
 * for a content button. SetBool switches the highlight at once, while Update moves the scale a
 * step per frame.
 */
#include "drawing/board/Tool.h"

#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"

namespace lumo::drawing {

void SelectionMark::SetBool(std::string_view name, bool value) {
  if (name != "RunScale") return;
  on_ = value;
  if (highlight) highlight->SetActive(value);
}

void SelectionMark::Update() {
  Transform* t = target ? target->transform() : transform();
  const float want = on_ ? selectedScale : 1.0f;
  const float s = t->localScale.x;
  if (s == want) return;
  // Capped at 1 so a long frame lands on the target instead of overshooting; a 0.02 s frame covers
  // 0.28 of the gap.
  const float k = std::min(1.0f, 14.0f * Time::unscaledDeltaTime);
  float next = s + (want - s) * k;
  if (std::fabs(next - want) < 0.002f) next = want;
  t->localScale = {next, next, 1};
}

std::shared_ptr<Sprite> ToolContent::picture() const {
  if (pictureImage) return pictureImage->sprite;
  if (auto* img = GetComponent<Image>()) return img->sprite;
  return sprite;
}

}  // namespace lumo::drawing
