#include "games/pictures/jigsaw/FreePiece.h"

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "games/pictures/jigsaw/PictureAndJingle.h"

namespace lumo::pictures {

void PieceScriptUI::Awake() {
  if (auto* rt = GetComponent<RectTransform>()) RightPosition = rt->anchoredPosition;
  isDraggable = true;
  canvas_ = FindObjectOfType<Canvas>();
  if (!PhotoPuzzle && transform()->childCount() > 0) PhotoPuzzle = transform()->GetChild(0)->gameObject()->GetComponent<Image>();
  StartCoroutine(FetchUrlPhoto([this](std::shared_ptr<Texture2D> picture) {
    if (!picture) return;
    if (PhotoPuzzle) PhotoPuzzle->sprite = JigsawPictureSprite(picture);
    pictureArrived_ = true;
  }));
}

void PieceScriptUI::Start() {
  auto* rt = GetComponent<RectTransform>();
  StoredAnchoredPosition = rt ? rt->anchoredPosition : Vec2{};
  if (Transform* p = transform()->parent()) waitParent_ = p->gameObject();
  if (!newParent) return;
  transform()->SetParent(newParent->transform(), false);
  if (rt) rt->anchoredPosition = StoredAnchoredPosition;
}

namespace {
CanvasGroup* HitGroup(GameObject* go) {
  auto* g = go->GetComponent<CanvasGroup>();
  return g ? g : go->AddComponent<CanvasGroup>();
}
}  // namespace

void PieceScriptUI::OnBeginDrag(PointerEventData&) {
  if (!isDraggable) return;
  // The piece lets the pointer through to what lies under it while it moves.
  HitGroup(gameObject())->blocksRaycasts = false;
  Selected = true;
  if (canvas_) transform()->SetParent(canvas_->transform(), true);
  // Laid out at once, so the drag moves on from where the piece is now.
  if (auto* rt = GetComponent<RectTransform>()) rt->ForceUpdate();
}

void PieceScriptUI::OnDrag(PointerEventData& e) {
  if (!isDraggable || !Selected) return;
  transform()->localScale = {kDragScale, kDragScale, kDragScale};
  if (auto* rt = GetComponent<RectTransform>()) {
    const float scale = canvas_ ? canvas_->scaleFactor() : 1;
    rt->anchoredPosition = rt->anchoredPosition + e.delta / scale;
    rt->ForceUpdate();  // where it is now is where the drop looks for its place
  }
}

void PieceScriptUI::OnEndDrag(PointerEventData&) {
  if (!isDraggable || !Selected) return;
  auto* rt = GetComponent<RectTransform>();
  if (rt) rt->SetAnchors({0.5f, 0.5f});
  HitGroup(gameObject())->blocksRaycasts = true;
  Selected = false;
  const Vec3 here = transform()->position();
  const Vec3 place = Initiatlpos ? Initiatlpos->transform()->position() : here;
  if (Initiatlpos && !InRightPosition && std::hypot(here.x - place.x, here.y - place.y) < kSnapDistance) {
    // Onto its place. (Its anchored position read as a world position would
    // put it somewhere off the board.)
    if (rt) rt->SetDrivenLocalPosition(transform()->localPosition);
    transform()->SetPosition({place.x, place.y, 0});
    InRightPosition = true;
    isDraggable = false;
    return;
  }
  if (waitParent_) transform()->SetParent(waitParent_->transform(), false);
  if (rt) {
    rt->SetDrivenLocalPosition(transform()->localPosition);
    rt->anchoredPosition = StoredAnchoredPosition;
  }
}

}  // namespace lumo::pictures
