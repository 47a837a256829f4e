#pragma once
// Pieces the media scenes share: a list button's picture and title in the
// thumbnail frame of the galleries, and the busy ring and empty line of a
// list. The grid they sit in is the galleries' (pictures::MakeThumbnailGrid).
#include <string>

#include "engine/core/Object.h"
#include "shell/common/Widgets.h"

namespace lumo {
class Button;
class RawImage;
class Text;
}  // namespace lumo

namespace lumo::media {

class MediaList;

struct ThumbnailButton {
  Button* button;
  RawImage* picture;
  GameObject* done;
  GameObject* notDone;
  Text* title;
};
// Dresses a list button's root: the thumbnail frame with the picture and an
// empty title under it, the two marks (hidden), and the click's sound.
ThumbnailButton DressThumbnailButton(GameObject& root);

// The busy ring while the list's answer comes and `emptyLine` when it stayed empty.
void MakeListStatus(Transform* canvas, MediaList* list, const std::string& emptyLine);

}  // namespace lumo::media
