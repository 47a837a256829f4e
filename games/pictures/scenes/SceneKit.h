#pragma once
// Pieces the picture scenes share: the way back, the game clock, the busy
// ring, a popup title, and a hook that runs when an object is shown; and the
// thumbnail lists that the galleries share with the story and video lists.
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "shell/common/Widgets.h"

namespace lumo {
class Text;
class Button;
}  // namespace lumo

namespace lumo::pictures {

// Runs `action` every time its object becomes active (a panel that opens).
class OnShown : public Component {
 public:
  std::function<void()> action;
  void OnEnable() override {
    if (action) action();
  }
  std::string typeName() const override { return "OnShown"; }
};

// A screen for a game played with world objects: the camera, the sound
// player, the background drawn in the world behind everything, and an
// overlay canvas (no background of its own) for the controls. Returns the canvas.
Transform* MakeWorldScreen(const std::string& background, Color sky, float cameraHalfHeight = 5.4f);

// A back button at the top right and the device back key, both running one
// of GoHome's operations (which also clear what a game kept alive). Returns
// the way back, for other controls that leave the same way.
std::function<void()> MakeGoHomeBack(Transform* parent, const std::string& operation);

// The friendly screen of a game whose pictures do not come ("no pictures
// now, come back soon") over the whole of `canvas`, with a button that runs
// `back`, and the PicturesComing that shows it. Made last, so that it covers
// every control of the game.
GameObject* MakeNoPicturesScreen(Transform* canvas, std::function<void()> back);

// The clock: an alarm-clock icon and a "00:00" label beside it.
Text* MakeClock(Transform* parent, const shell::ui::Box& box);

// A busy ring that turns while its object is active.
GameObject* MakeBusyRing(Transform* parent, const shell::ui::Box& box);

// What a list of thumbnails shows while it fills: the busy ring while its
// first entries come, a friendly line when it stayed empty.
struct ListFilling {
  bool waiting = false;
  bool nothing = false;
};
// The busy ring and the `emptyLine` in the middle of `canvas`, switched every
// frame from `state` by a component `name` on `owner` (the list's builder).
void MakeWaitingOrEmpty(Transform* canvas, GameObject& owner, const char* name, const std::string& emptyLine,
                        std::function<ListFilling()> state);

// A list of thumbnails (a gallery, the stories, a video list): a scrolling
// "Gallery" view whose "Grid" holds the buttons four a row from the top
// right, in cells of kThumbnailCell. Returns the grid (the buttons' parent).
inline constexpr Vec2 kThumbnailCell{380, 300};
GameObject* MakeThumbnailGrid(Transform* canvas, float top = -80, float height = 800);

struct ThumbnailFrame {
  Button* button;
  GameObject* done;
  GameObject* notDone;
};
// Dresses a thumbnail button's root: its cell, the frame and the button, then
// what `inside` puts in it (the picture, a title), then the "Done" and
// "NotDone" marks over them, both hidden until the button knows which to show.
ThumbnailFrame DressThumbnail(GameObject& root, const std::function<void(GameObject& root)>& inside);

// The title of a popup panel in the app's big rounded letters.
Text* MakePanelTitle(Transform* panel, const std::string& text, float y, int size = 64);

// Plays a clip of the library when the scene starts (a spoken instruction).
void SayOnStart(const std::string& clip, float delay);

}  // namespace lumo::pictures
