#pragma once
// How the colouring scene gets its picture:
//
// - Getdrawinimg (on the image that receives the download) fetches the
//   picture named by "drawurl" when the scene is created and has the board
//   show it; nextpage / Previouspage (through the browse buttons) turn to the
//   other pictures of the set.
// - SetImageDone marks the picture finished in the drawing gallery after 30 s
//   in the scene.
// - GetDataJsonDrawing picks a random picture of the set and opens the scene;
//   it can also fetch a jigsaw picture and open the jigsaw, the scene the
//   picture games name (SetJigsawScene; none named: it logs and stays).
#include <memory>
#include <string>
#include <vector>

#include "content/Records.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

namespace lumo {
class Image;
class Texture2D;
namespace shell {
class getbutton;
}
}  // namespace lumo

namespace lumo::drawing {

// The board shows its picture 800 x 440 units large and zooms in up to
// twice: a picture of more pixels than that is shrunk when it arrives.
inline constexpr int kBoardPictureWidth = 1600;
inline constexpr int kBoardPictureHeight = 880;

// A picture for the board from its encoded bytes: decoded (within the
// decoder's size limit) and, when larger than maxWidth x maxHeight, shrunk
// by area averaging to fit them, its shape kept. Its pixels stay in memory
// for filling. Heavy: run it on a worker. Null, with the reason, when the
// bytes are not a picture that may be decoded.
std::shared_ptr<Texture2D> DecodeBoardPicture(const std::vector<uint8_t>& bytes, int maxWidth = kBoardPictureWidth,
                                              int maxHeight = kBoardPictureHeight, std::string* error = nullptr);

// Downloads a picture for the board and decodes it off the main thread; null
// (the reason logged, naming the address) when it does not come.
struct BoardDownload {
  std::shared_ptr<Texture2D> texture;
  std::string error;  // the request's, or why the bytes are not a picture
};

class Getdrawinimg : public Component {
 public:
  std::string Texturestring;
  Ref<Image> targetImage;
  int Indx = 0;
  int DrwingNbr = 0;
  // Page addresses: page 0 is the picture the scene opened with, page n the
  // set's picture n (1 to "NbrDrawing"), when the set's address is known.
  std::vector<std::string> quizList;
  Ref<shell::getbutton> _Getbtn;

  void Awake() override;
  void Start() override;
  void nextpage();
  void Previouspage();
  std::string typeName() const override { return "Getdrawinimg"; }

  // The pages of a set: the opening picture, then base + n + ".png".
  static std::vector<std::string> Pages(const std::string& opened, const std::string& base, int count);
  // The set's address from a picture address ending in "<n>.png" ("" when it does not).
  static std::string BaseOf(const std::string& pictureUrl);

 private:
  void ShowPage(int index);
  void Show(const std::string& url);
  Task Fetch(std::string url);
  Coroutine fetching_;
};

class SetImageDone : public Component {
 public:
  std::string url;
  float delaySeconds = 30;
  void Start() override;
  void SetDone();
  std::string typeName() const override { return "SetImageDone"; }
};

class GetDataJsonDrawing : public Component {
 public:
  content::DataList myDataList;
  int Versionlength = 0;
  std::string jsonURL;  // the jigsaw fetch (GetDataTrainGame)
  std::string _data0, _data1, _data2;
  std::string CurrentLettre;
  int isdar = 0;
  std::string urlimage;
  bool busy = false;

  void Awake() override;
  void loaddrawgame();
  void GetDataTrainGame();
  void LoadPuzzleGame();
  std::string typeName() const override { return "GetDataJsonDrawing"; }

  // The picture a draw of `n` opens: 1 to count, both included.
  static int DrawPicture(int count);
  // The scene GetDataTrainGame and LoadPuzzleGame open: the picture games'
  // jigsaw, named by their catalogue when they register their scenes.
  static void SetJigsawScene(std::string scene);

 private:
  Task LoadDraw();
  Task LoadJigsaw();
};

}  // namespace lumo::drawing
