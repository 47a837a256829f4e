#include "drawing/picture/PictureParts.h"

#include "drawing/board/GameManager.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UI.h"

namespace lumo::drawing {

void PictureParts::Awake() {
  if (!picture) picture = GetComponent<Image>();
  if (!transform()->Find("Parts")) {
    GameObject* p = GameObject::Create("Parts", transform());
    p->layer = gameObject()->layer;
  }
}

Transform* PictureParts::parts() const { return transform()->Find("Parts"); }

void PictureParts::LateUpdate() {
  if (!picture || picture->sprite == built_) return;
  built_ = picture->sprite;
  if (!built_ || !built_->texture) {
    // A blank page: nothing to fill, and the board starts afresh on it.
    if (shown_) Clear();
    return;
  }
  std::shared_ptr<const Texture2D> cpu = PixelsOf(built_->texture.get());
  if (!cpu) cpu = built_->texture;  // a picture made here keeps its pixels
  if (cpu->pixels().empty()) {
    Log::Warning("The board's picture has no readable pixels; it cannot be filled.");
    return;
  }
  Build(*cpu);
  pixels_ = cpu;
}

void PictureParts::Clear() {
  // A new picture (or page) starts a clean board; the first one keeps what
  // the child drew while it was on its way.
  if (board && shown_) board->CleanCurrentShapeScreen();
  if (Transform* container = parts())
    for (Transform* t : container->children()) Destroy(t->gameObject());
  if (Transform* old = transform()->Find("Outline")) Destroy(old->gameObject());
  if (board && shown_) board->CleanShapes();
  pixels_.reset();
  ink_.reset();
  shown_ = true;
}

void PictureParts::Build(const Texture2D& pixels) {
  Transform* container = parts();
  if (!container) return;
  Clear();

  const int w = pixels.width(), h = pixels.height();
  if (w <= 0 || h <= 0) return;
  const Rect rect = picture ? picture->rectTransform()->rect() : Rect(-w / 2.0f, -h / 2.0f, w, h);
  ppu_ = rect.width > 0 ? w / rect.width : 1;
  const float ppuY = rect.height > 0 ? h / rect.height : ppu_;
  const int layer = gameObject()->layer;
  // Pixel (x, y from the top) to the picture image's own space.
  auto local = [&](float x, float y) { return Vec3(rect.x + x / ppu_, rect.yMax() - y / ppuY, 0); };

  PictureRegions found = FindRegions(pixels, options);
  for (std::size_t i = 0; i < found.regions.size(); ++i) {
    const PictureRegions::Region& r = found.regions[i];
    GameObject* go = GameObject::Create("Part " + std::to_string(i + 1), container);
    go->layer = layer;
    go->transform()->localPosition = local(r.x + r.width / 2.0f, r.y + r.height / 2.0f);
    go->transform()->localScale = {1, ppu_ / ppuY, 1};
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Whole(MaskTexture(*r.mask), {0.5f, 0.5f}, ppu_);
    sr->sortingOrder = 0;
    auto* part = go->AddComponent<ShapePart>();
    part->spriteRenderer = sr;
    part->mask = r.mask;
    part->initialSortingOrder = 0;
    auto* box = go->AddComponent<BoxCollider2D>();
    box->size = {r.width / ppu_, r.height / ppu_};
    box->isTrigger = true;
  }

  // The outlines at twice the picture's pixels: still soft when zoomed in.
  ink_ = Enlarge(*InkOf(pixels), 2);
  GameObject* outline = GameObject::Create("Outline", transform());
  outline->layer = layer;
  outline->transform()->localPosition = local(w / 2.0f, h / 2.0f);
  outline->transform()->localScale = {1, ppu_ / ppuY, 1};
  auto* sr = outline->AddComponent<SpriteRenderer>();
  sr->sprite = Sprite::Whole(ink_, {0.5f, 0.5f}, ppu_ * 2);
  sr->sortingOrder = kOutlineSortingOrder;
  Log::Info("The picture has " + std::to_string(found.regions.size()) + " parts to colour.");
}

}  // namespace lumo::drawing
