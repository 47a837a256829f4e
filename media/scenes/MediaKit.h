#pragma once
// Pieces the media scenes share: the grid of thumbnail buttons, a button's
// picture and done marks, and the busy ring and empty line of a list.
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

// A scrolling grid, four buttons a row from the top right; returns the grid
// (the list's container).
GameObject* MakeThumbnailGrid(Transform* canvas, float top = -80, float height = 800);

struct ThumbnailButton {
  Button* button;
  RawImage* picture;
  GameObject* done;
  GameObject* notDone;
  Text* title;
};
// Dresses a list button's root: the frame, the picture, the two marks (hidden)
// and an empty title under the picture.
ThumbnailButton DressThumbnailButton(GameObject& root);

// The busy ring while the list's answer comes and `emptyLine` when it stayed empty.
void MakeListStatus(Transform* canvas, MediaList* list, const std::string& emptyLine);

}  // namespace lumo::media
