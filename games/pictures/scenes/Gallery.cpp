// The gallery frame of every picture game (Gallery.h): the screen, the grid
// and its layout, the thumbnail buttons, the builder and its busy ring.
#include "games/pictures/scenes/Gallery.h"

#include <algorithm>

#include "engine/core/Template.h"
#include "engine/ui/UI.h"
#include "games/pictures/scenes/SceneKit.h"
#include "shell/common/Sound.h"
#include "shell/scenes/SceneParts.h"

namespace lumo::pictures {

using namespace shell::ui;

namespace {

// A gallery of few pictures shows them bigger and in the middle of the
// screen, rather than in one or two rows under the title above an empty
// half: up to eight fill the view without scrolling; more scroll in rows of four.
class FewPicturesLayout : public Component {
 public:
  Ref<GridLayoutGroup> layout;
  Vec2 view{1680, 800};
  void LateUpdate() override {
    if (!layout) return;
    int n = 0;
    for (Transform* t : transform()->children()) n += t->gameObject()->activeSelf() ? 1 : 0;
    if (n == shown_) return;
    shown_ = n;
    const int cols = n <= 3 ? std::max(n, 1) : n == 4 ? 2 : n <= 6 ? 3 : 4;
    const int rows = (std::max(n, 1) + cols - 1) / cols;
    const float width = cols * kThumbnailCell.x + (cols - 1) * layout->spacing.x;
    const float height = kTopPadding + rows * kThumbnailCell.y + (rows - 1) * layout->spacing.y + layout->padding.bottom;
    const float scale = n > 8 ? 1.0f : std::clamp(std::min(view.x / width, view.y / height), 1.0f, 1.4f);
    layout->constraintCount = cols;
    transform()->localScale = {scale, scale, 1};
    // Lowered by a wider top margin: the scroll view keeps its content at the top.
    layout->padding.top = static_cast<int>(kTopPadding + std::max(0.0f, (view.y - height * scale) / 2) / scale);
  }
  static constexpr int kTopPadding = 24;
  std::string typeName() const override { return "FewPicturesLayout"; }

 private:
  int shown_ = -1;
};

// The picture of a button and its click component, on `holder` (the button
// itself, or the card button's first child).
ThumbnailClick* DressButton(GameObject* holder, const std::function<ThumbnailClick*(GameObject&)>& addClick,
                            const DressHook<ThumbnailClick>& dress) {
  ThumbnailClick* click = addClick(*holder);
  GameObject* picture = MakeNode("Picture", holder->transform(), {kCenter, {0, 9}, {338, 224}});
  auto* thumb = MakeStretched("Thumb", picture->transform())->AddComponent<Image>();
  thumb->color = Color::Hex(0xF3EEFF);
  thumb->preserveAspect = true;
  thumb->raycastTarget = false;
  if (dress) dress(holder, picture->transform(), thumb, click);
  return click;
}

Template ButtonTemplate(bool clickOnFirstChild, std::function<ThumbnailClick*(GameObject&)> addClick,
                        DressHook<ThumbnailClick> dress) {
  return Template("Thumbnail", [clickOnFirstChild, addClick = std::move(addClick), dress = std::move(dress)](GameObject& root) {
    ThumbnailClick* click = nullptr;
    const ThumbnailFrame frame = DressThumbnail(root, [&](GameObject& r) {
      GameObject* holder = clickOnFirstChild ? MakeStretched("Card", r.transform()) : &r;
      click = DressButton(holder, addClick, dress);
    });
    click->DoneImage = frame.done;
    click->NotDoneImage = frame.notDone;
    Ref<ThumbnailClick> ref(click);
    frame.button->onClick.AddListener([ref] {
      shell::PlaySound("Click_Soft_02", 0.8f);
      if (ref) ref->GetDataThumbanail();
    });
  });
}

}  // namespace

GalleryBuilder* MakeGalleryFrame(const std::string& title, bool clickOnFirstChild, GalleryParts* parts,
                                 const std::function<GalleryBuilder*(GameObject&)>& addBuilder,
                                 std::function<ThumbnailClick*(GameObject&)> addClick,
                                 DressHook<ThumbnailClick> dress) {
  Transform* c = shell::MakeScreen("pictures/bg_playroom", Color::Hex(0xFFE9B8));
  shell::MakeHeader(c, title, 1000);

  GameObject* grid = MakeThumbnailGrid(c);
  grid->AddComponent<FewPicturesLayout>()->layout = grid->GetComponent<GridLayoutGroup>();

  GameObject* manager = GameObject::Create("Gallery Builder");
  GalleryBuilder* builder = addBuilder(*manager);
  builder->buttonTemplate = ButtonTemplate(clickOnFirstChild, std::move(addClick), std::move(dress));
  builder->buttonParent = grid;

  // The busy ring while the first pictures come, a friendly line when the gallery stayed empty.
  Ref<GalleryBuilder> watched(builder);
  MakeWaitingOrEmpty(c, *manager, "GalleryStatus", "لا توجد صور الآن، عُد إلينا بعد قليل.", [watched] {
    if (!watched) return ListFilling{};
    const bool waiting = !watched->finished() || (watched->spawned() == 0 && watched->pending() > 0);
    return ListFilling{waiting, watched->finished() && !waiting && watched->spawned() == 0};
  });

  MakeGoHomeBack(c, "gobackhomeAlaabi");
  if (parts) *parts = {c, grid->transform()};
  return builder;
}

}  // namespace lumo::pictures
