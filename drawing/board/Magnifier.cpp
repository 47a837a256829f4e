#include "drawing/board/Magnifier.h"

#include <algorithm>
#include <cmath>

#include "drawing/board/GameManager.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/UI.h"

namespace lumo::drawing {

void MagnifierDisc::Populate(VertexHelper& vh) {
  RectTransform* rt = rectTransform();
  if (!rt || !texture) return;
  const Rect r = rt->rect();
  const Vec2 c = r.center();
  const float radius = std::min(r.width, r.height) / 2;
  const int n = std::max(8, segments);
  // A fan from the centre; texture rows count from the top.
  const int centre = vh.AddVert(c, color, {0.5f, 0.5f});
  for (int i = 0; i < n; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    const Vec2 d{std::cos(a), std::sin(a)};
    vh.AddVert(c + d * radius, color, {0.5f + 0.5f * d.x, 0.5f - 0.5f * d.y});
  }
  for (int i = 0; i < n; ++i) vh.AddTriangle(centre, centre + 1 + i, centre + 1 + (i + 1) % n);
}

void Magnifier::Awake() {
  resolution = std::clamp(resolution, 16, 1024);
  texture_ = std::make_shared<RenderTexture>(resolution, resolution, Color::white());
  texture_->name = "magnifier";
  GameObject* go = GameObject::Create("MagnifierView", transform());
  go->SetActive(false);  // a view to draw through, never a camera of the frame
  view_ = go->AddComponent<Camera>();
  if (disc) disc->texture = texture_;
}

float Magnifier::DiscDiameterOnScreen() {
  if (!disc) return 0;
  RectTransform* rt = disc->rectTransform();
  Canvas* canvas = disc->canvas();
  if (!rt || !canvas) return 0;
  Vec3 c[4];
  rt->GetWorldCorners(c);
  const Vec2 a = canvas->WorldToScreen(c[0]), b = canvas->WorldToScreen(c[2]);
  return std::min(std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

void Magnifier::LateUpdate() {
  GameManager* gm = board.get();
  Camera* boardCamera = gm ? gm->drawCamera.get() : nullptr;
  Camera* view = view_.get();
  if (!boardCamera || !view || !texture_) return;
  if (texture_->failed()) {
    if (!warned_) Log::Warning("The magnifier's view cannot be made; the bubble is shown without it.");
    warned_ = true;
    if (disc) disc->SetEnabled(false);
    return;
  }
  if (disc) disc->texture = texture_;

  // The square under the disc: the disc's width on the screen shows this much
  // of the board, enlarged.
  const float diameter = DiscDiameterOnScreen();
  const float worldPerPixel = 2 * boardCamera->orthographicSize / static_cast<float>(boardCamera->pixelHeight());
  const float side = std::max(diameter, 1.0f) / std::max(magnification, 0.01f) * worldPerPixel;
  const Vec2 at = gm->PointerOnBoard().xy();
  area_ = Rect(at.x - side / 2, at.y - side / 2, side, side);

  // The view camera's screen points are the texture's pixels: one pixel of
  // its 1080 rows is side / resolution, and the square's lower-left corner
  // lands at its screen's origin.
  const float size = static_cast<float>(view->pixelHeight()) * side / (2.0f * static_cast<float>(resolution));
  view->orthographicSize = size;
  view->transform()->SetPosition(
      Vec3(area_.x + size * view->aspect(), area_.y + size, boardCamera->transform()->position().z));

  texture_->Clear(boardCamera->backgroundColor);
  Ref<Camera> seeing(boardCamera);
  Ref<Camera> placing(view);
  const Rect area = area_;
  texture_->Add([seeing, placing, area](DrawList& list) {
    if (seeing && placing) RenderSystem::Get().DrawSeenBy(*seeing, *placing, area, list);
  });
}

void Magnifier::OnDisable() {
  // Nothing held while the bubble is hidden.
  if (texture_) texture_->Clear();
}

}  // namespace lumo::drawing
