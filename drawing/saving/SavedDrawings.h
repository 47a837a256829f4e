#pragma once
// The child's own drawings: "Save" keeps the board as the child sees it as a
// PNG in the data folder ("drawings/drawing-0001.png", with a small
// ".thumb.png" beside it), and the "my drawings" page shows them again.
//
// One visit of the board is one drawing: saving again replaces that file.
// Files are written whole or not at all.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drawing/saving/BoardRaster.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

namespace lumo {
class Image;
class Text;
class Button;
}  // namespace lumo

namespace lumo::drawing {

class GameManager;
class PictureParts;

struct DrawingFiles {
  static std::string Folder();
  // The drawings' files, newest (highest number) first.
  static std::vector<std::string> List();
  static std::string NextPath();
  static std::string ThumbPathOf(const std::string& drawingPath);
};

// What the board shows, as layers to paint: the picture image's rectangle
// at `scale` times its picture's pixels.
BoardPicture SnapshotBoard(const GameManager& board, const PictureParts* picture, Image* pictureImage, int scale = 2);

class SaveDrawing : public Component {
 public:
  Ref<GameManager> board;
  Ref<PictureParts> picture;
  Ref<Image> pictureImage;
  Ref<GameObject> savedNotice;   // shown for a moment after a save
  Ref<GameObject> failedNotice;  // shown when a save could not be written
  int scale = 2;
  std::string currentFile;  // this visit's drawing, once saved

  void Awake() override;
  // The save control: what the board shows is copied at once, then painted,
  // encoded and written on a worker thread while drawing goes on.
  void Save();
  // Saves first when something changed since the last save, then runs `then`
  // (leaving the board for "my drawings"). A save that fails shows
  // `failedNotice` and keeps the child on the board: `then` does not run.
  void SaveThen(std::function<void()> then);
  bool busy() const { return busy_; }
  // All in this frame (figures, tools).
  bool Write();
  std::string typeName() const override { return "SaveDrawing"; }

 private:
  // A save off the main thread: the copy of the board in, the files out.
  struct Work {
    BoardPicture picture;
    std::string path;  // this visit's file; chosen by the worker the first time
    bool saved = false;
    std::string error, thumbError;
    void Run();
  };
  Task SaveJob(bool notice, std::function<void()> then);
  Task AfterSave(std::function<void()> then);
  BoardPicture Capture();
  bool Finish(const Work& work);
  void ShowNotice(GameObject* notice, float seconds);
  int savedAt_ = -1;
  int noticeId_ = 0;
  bool busy_ = false;
};

// The "my drawings" page: the saved drawings as thumbnails, eight a page,
// newest first; a tap shows one large. The pictures are read on a worker.
class MyDrawings : public Component {
 public:
  Ref<GameObject> grid;
  Ref<GameObject> viewer;
  Ref<Image> viewerImage;
  Ref<GameObject> emptyNotice;
  Ref<Text> pageLabel;
  Ref<GameObject> nextButton, previousButton;
  int perPage = 8;
  int page = 0;
  std::vector<std::string> files;

  void Start() override;
  void ShowPage(int index);
  void NextPage();
  void PreviousPage();
  void Open(int index);
  void CloseViewer();
  // Back to the colouring board, which waits under this page when it opened it.
  void Close();
  std::string typeName() const override { return "MyDrawings"; }

 private:
  Task LoadThumbnails(int forPage);
  Task ShowLarge(int index);
};

}  // namespace lumo::drawing
