/*
 * Gives the media lists their common button face and their waiting or empty status, both built on
 * the pictures helpers.
 */
#include "media/scenes/MediaKit.h"

#include "engine/ui/UI.h"
#include "games/pictures/scenes/SceneKit.h"
#include "media/common/MediaList.h"
#include "shell/common/Sound.h"

namespace lumo::media {

using namespace shell::ui;

ThumbnailButton DressThumbnailButton(GameObject& root) {
  RawImage* picture = nullptr;
  Text* title = nullptr;
  // The callback fills two locals by reference, so it has to run before DressThumbnail returns;
  // the result below reads them.
  const pictures::ThumbnailFrame frame = pictures::DressThumbnail(root, [&](GameObject& r) {
    picture = MakeNode("Picture", r.transform(), {kCenter, {0, 20}, {336, 189}})->AddComponent<RawImage>();
    picture->color = Color::Hex(0xF3EEFF);
    picture->raycastTarget = false;
    title = MakeLabel("Title", r.transform(), "", {kBottom, {0, 36}, {350, 70}}, Style(36, colors::kInk, kBodyFont));
  });
  frame.button->onClick.AddListener([] { shell::PlaySound("Click_Soft_02", 0.8f); });
  return {frame.button, picture, frame.done, frame.notDone, title};
}

void MakeListStatus(Transform* c, MediaList* list, const std::string& emptyLine) {
  Ref<MediaList> watched(list);
  pictures::MakeWaitingOrEmpty(c, *list->gameObject(), "ListStatus", emptyLine, [watched] {
    if (!watched) return pictures::ListFilling{};
    const bool none = watched->spawned() == 0;
    // Ring while unfinished with nothing spawned, empty line when finished with nothing spawned.
    // The first spawned button turns both off, even if the list is still filling.
    return pictures::ListFilling{!watched->finished() && none, watched->finished() && none};
  });
}

}  // namespace lumo::media
