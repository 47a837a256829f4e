#include "media/scenes/MediaKit.h"

#include "engine/ui/UI.h"
#include "games/pictures/scenes/SceneKit.h"
#include "media/common/MediaList.h"
#include "shell/common/Sound.h"

namespace lumo::media {

using namespace shell::ui;

namespace {

constexpr Vec2 kCell{380, 300};


}  // namespace

GameObject* MakeThumbnailGrid(Transform* c, float top, float height) {
  GameObject* view = MakeNode("Gallery", c, {kCenter, {0, top}, {1680, height}});
  view->AddComponent<RectMask2D>();
  view->AddComponent<Image>()->color = Color::clear();
  GameObject* grid = MakeNode("Grid", view->transform(), {kTop, {0, 0}, {1680, height}, {0.5f, 1}});
  auto* layout = grid->AddComponent<GridLayoutGroup>();
  layout->cellSize = kCell;
  layout->spacing = {32, 34};
  layout->padding.top = 24;
  layout->padding.bottom = 40;
  layout->startCorner = GridLayoutGroup::Corner::UpperRight;
  layout->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  layout->constraintCount = 4;
  layout->childAlignment = TextAnchor::UpperCenter;
  grid->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->content = grid->GetComponent<RectTransform>();
  scroll->horizontal = false;
  Art("pictures/thumb_frame", kCell);
  Art("pictures/done_badge", {96, 96});
  Art("pictures/not_done_badge", {96, 96});
  return grid;
}

ThumbnailButton DressThumbnailButton(GameObject& root) {
  RectTransform* rt = RectOf(&root);
  rt->sizeDelta = kCell;
  auto* frame = root.AddComponent<Image>();
  frame->sprite = Art("pictures/thumb_frame", kCell);
  auto* button = root.AddComponent<Button>();
  button->onClick.AddListener([] { shell::PlaySound("Click_Soft_02", 0.8f); });
  auto* picture = MakeNode("Picture", root.transform(), {kCenter, {0, 20}, {336, 189}})->AddComponent<RawImage>();
  picture->color = Color::Hex(0xF3EEFF);
  picture->raycastTarget = false;
  Text* title = MakeLabel("Title", root.transform(), "", {kBottom, {0, 36}, {350, 70}}, Style(36, colors::kInk, kBodyFont));
  Image* done = MakeImage("Done", root.transform(), "pictures/done_badge", {kTopLeft, {34, -30}, {96, 96}});
  Image* notDone = MakeImage("NotDone", root.transform(), "pictures/not_done_badge", {kTopLeft, {34, -30}, {96, 96}});
  done->gameObject()->SetActive(false);
  notDone->gameObject()->SetActive(false);
  return {button, picture, done->gameObject(), notDone->gameObject(), title};
}

void MakeListStatus(Transform* c, MediaList* list, const std::string& emptyLine) {
  Ref<MediaList> watched(list);
  pictures::MakeWaitingOrEmpty(c, *list->gameObject(), "ListStatus", emptyLine, [watched] {
    if (!watched) return pictures::ListFilling{};
    const bool none = watched->spawned() == 0;
    return pictures::ListFilling{!watched->finished() && none, watched->finished() && none};
  });
}

}  // namespace lumo::media
