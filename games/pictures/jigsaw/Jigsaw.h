#pragma once
// The jigsaw scenes "PuzzleGame" (pieces with tabs) and "PuzzleGameSquare"
// (square pieces, a tray that shows three at a time): the picture of
// "UrlPhoto" cut into sixteen pieces that the child drags onto their places.
// A piece released near its own place snaps in; anywhere else it goes back to
// the tray and counts as a false drop. Sixteen placed pieces end the game.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIEvent.h"
#include "games/pictures/jigsaw/PieceCutter.h"
#include "games/pictures/jigsaw/PieceTray.h"

namespace lumo {
class Image;
class Text;
}  // namespace lumo

namespace lumo::pictures {

class PuzzleGameManager;

// A piece's picture: the manager hands it the whole picture and it cuts its
// own piece from it, one piece per frame so the frame never stalls.
class PieceImage : public Component {
 public:
  int index = 0;  // 0..15, row by row from the top left
  std::shared_ptr<const PieceCutter> cutter;
  std::vector<Ref<Image>> targets;  // the piece and its shadow
  void SetPicture(std::shared_ptr<Texture2D> picture);
  void Update() override;
  bool cut() const { return cut_; }
  std::string typeName() const override { return "PieceImage"; }

 private:
  std::shared_ptr<Texture2D> pending_;
  bool cut_ = false;
};

// The end and the clock of a jigsaw, every frame: at sixteen placed pieces
// the end menu shows and the game is over (the clock stops there); before
// that, once the game has started, the clock shows the whole seconds since
// the scene loaded.
void UpdateJigsawEndAndClock(int placedPieces, GameObject* endMenu, bool started, bool& gameOver, float& t, int& timeinS,
                             Text* clock);

class PuzzleGameManager : public Component {
 public:
  PuzzleGameManager();
  int PlacedPieces = 0;
  int falseR = 0;
  Ref<GameObject> EndMenu;   // the result panel
  bool gameOver = false;
  float t = 0;
  int timeinS = 0;
  Ref<GameObject> Loading;   // cover until the game starts
  Ref<Text> GlobalTimer;
  bool GameStarted = false;
  std::vector<Ref<Image>> images;     // images that show the whole picture (preview)
  std::vector<Ref<PieceImage>> pieceImages;  // the sixteen pieces cut from it
  Ref<ObjectNavigator> tray;          // set when the tray shows a few pieces at a time
  UIEvent<> onPlaced;                 // a piece went in

  static constexpr int kPieces = 16;

  void Awake() override;
  void Start() override;
  void Update() override;
  void GameStarteds();
  // A piece was released: placed or back in the tray.
  void PieceDropped(bool placed);
  bool pictureArrived() const { return picture_ != nullptr; }
  std::string typeName() const override { return "PuzzleGameManager"; }

 private:
  std::shared_ptr<Texture2D> picture_;
};

class PuzzleSlotKids : public Component {
 public:
  int matchValue = 0;
  std::string typeName() const override { return "PuzzleSlotKids"; }
};

class PazzlePieceKids : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  int matchValue = 0;
  Vec3 startPosition;           // its place in the tray (local to the tray)
  bool _canBeDragged = true;
  bool Done = false;
  Ref<GameObject> parento;      // the tray
  Ref<GameObject> canvss;       // the canvas it moves on while dragged
  Vec3 Offset{0, 0, 0};         // added to the pointer while dragging
  Ref<PuzzleGameManager> manager;
  Ref<GameObject> shadow;       // under the piece while it is held
  float trayScale = 1;          // its size in the tray
  static constexpr float kDragScale = 0.7665001f;
  static constexpr float kSnapRadius = 1.5f;  // world units

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  bool dragging() const { return dragging_; }
  std::string typeName() const override { return "PazzlePieceKids"; }

  // The place for a piece released at `center`: the first collider within
  // the snap circle that carries a place with `matchValue`.
  static PuzzleSlotKids* FindPlace(Vec2 center, int matchValue);

 private:
  void Drop();
  void BackToTrayPlace();
  Vec3 PointerWorld() const;
  bool dragging_ = false;
  int siblingIndex_ = 0;
};

// The picture's done mark: "UrlPhoto" read when the scene starts.
class SetDonePuzzle : public Component {
 public:
  SetDonePuzzle();
  std::string PhotoUrl;
  void Start() override;
  void setPuzzleDone();
  std::string typeName() const override { return "SetDonePuzzle"; }
};

}  // namespace lumo::pictures
