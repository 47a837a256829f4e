#pragma once
// The tray jigsaw: pieces are world sprites tagged "Puzzle" that the child
// picks up and puts down anywhere; a piece left within half a unit of its
// place snaps in. `DragAndDrop_` (on the main camera) loads the picture,
// moves the piece in the child's hand and ends the game at sixteen pieces;
// `piceseScript` is a piece; `GetSprite` gives a piece its part of the
// picture. The tray of three (`ObjectNavigator`) can hold these pieces too.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"

namespace lumo {
class AudioManager;
class Text;
}  // namespace lumo

namespace lumo::pictures {

class ObjectNavigator;

class DragAndDrop_ : public Component {
 public:
  DragAndDrop_();
  std::shared_ptr<Sprite> Levels;  // the picture, once loaded
  Ref<GameObject> PhotoPuzzel;     // sprite that shows the whole picture
  Ref<GameObject> EndMenu;         // shown at sixteen placed pieces
  Ref<GameObject> SelectedPiece;   // the piece in the child's hand
  int OIL = 1;                     // drawing order of the next piece picked up
  int PlacedPieces = 0;
  Ref<Text> GlobalTimer;
  float t = 0;
  int timeinS = 0;
  bool gameOver = false;
  bool GameStarted = false;
  Ref<GameObject> Loading;
  std::vector<Ref<GameObject>> objects;  // activated when the scene starts
  Ref<ObjectNavigator> ObjNav;           // the piece tray

  static constexpr int kPieces = 16;
  // Pictures for this jigsaw are 960 x 540; the sprite is that rectangle.
  static constexpr float kPictureWidth = 960, kPictureHeight = 540;

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnApplicationFocus(bool hasFocus) override;
  void NextLevel();   // "Level" + 1, then the scene "Game"
  void BacktoMenu();  // the scene "Menu"
  void ActivateObjects();
  std::string typeName() const override { return "DragAndDrop_"; }

  // The picture's sprite. A picture of another size than 960 x 540 is shown
  // whole at the size a 960 x 540 one would have.
  static std::shared_ptr<Sprite> PictureSprite(const std::shared_ptr<Texture2D>& picture);

 private:
  void Press();
  void Release();
  int placedBefore_ = 0;
};

class piceseScript : public Component {
 public:
  Vec3 RightPosition;           // its place: where it stood when created
  bool InRightPosition = false;
  bool Selected = false;
  Ref<AudioManager> audioManager;  // the scene's sound player when not set

  static constexpr float kSnapDistance = 0.5f;  // world units
  // Where the pieces wait when the scene starts (world units), to the right
  // of the board.
  static constexpr float kScatterX[2] = {9, 11};
  static constexpr float kScatterY[2] = {-7.5f, 1.5f};

  void Awake() override;
  void Update() override;
  std::string typeName() const override { return "piceseScript"; }
};

// Gives its sprite the picture of the jigsaw whenever it becomes active:
// `cell` (in picture pixels, from the picture's lower-left corner) is the part
// it shows; an empty cell shows the whole picture.
class GetSprite : public Component {
 public:
  GetSprite();
  std::shared_ptr<Sprite> Photo;
  Ref<GameObject> meinsprite;  // its own object when not set
  Ref<DragAndDrop_> _manger;
  Rect cell;
  void OnEnable() override;
  void GetSprt();
  std::string typeName() const override { return "GetSprite"; }
};

}  // namespace lumo::pictures
