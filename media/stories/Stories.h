#pragma once
// Stories read aloud. The gallery "StoryScene" shows one button per story
// (GetStories, a MediaList row); a tap stores the story number, fetches the
// story's record set (GetDataJsonStory), turns it into the page lists of the
// preference store and opens the reader "Story". There the page spawner
// builds one page a second behind the loading bar; each page fetches its
// picture and, when shown, its narration; the pager shows one page at a
// time; the reader controller runs the reading clock and, on the last page,
// offers the finish button that opens the story's result panel.
//
// Story record set: 0 pages P, 1 picture prefix, 2 narration prefix, 3 three
// reading-time limits in seconds separated by U+060C. Page k (from 0) shows
// prefix + (k + 1) + ".jpg" and says prefix + (k + 1) + ".mp3".
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/Records.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "games/common/core/Label.h"
#include "media/common/MediaList.h"

namespace lumo {
class AudioClip;
class AudioSource;
class Button;
class RawImage;
class Slider;
class Text;
class Texture2D;
}  // namespace lumo

namespace lumo::pictures {
class GetStoriThumbnail;
}

namespace lumo::media {

// --- the gallery --------------------------------------------------------------------------

class GetStories final : public MediaList {
 public:
  GetStories() : MediaList(kStoryList) {}
};

// On each story button: the story's item query.
class GetDataJsonStory final : public Component {
 public:
  content::DataList myDataList;
  std::string jsonURL;  // the item query without the story number
  std::string _data0, _data1, _data2, _data3;
  std::string picurls, mp3url;
  int Pagenbr = 0;
  Ref<Button> ThisB;
  Ref<GameObject> StartStoryPanel;  // the scene object "Loader"
  std::string Foldrname;            // the thumbnail cache folder
  Ref<pictures::GetStoriThumbnail> dta;

  void Awake() override;
  void Start() override;
  // The story button: one query per tap.
  void GetDataStory();
  void showInter();
  void makelist();
  void makelistmp3();
  void LoadCarGame();
  bool querying() const { return querying_; }
  std::string typeName() const override { return "GetDataJsonStory"; }

  // "TextureUrl" / "MusicUrl" for P pages: prefix + k + extension + "," for k = 1..P.
  static std::string PageList(const std::string& prefix, int pages, const char* extension);

 private:
  Task Query(std::string url);
  bool querying_ = false;
};

// --- the reader ----------------------------------------------------------------------------

// The three reading-time limits of "Times". Strict: fewer than three items or
// an item that is not a whole number leaves the limits from that item on at
// 0 (logged).
struct ReadingLimits {
  int time1 = 0, time2 = 0, time3 = 0;
  bool complete = false;
};
ReadingLimits ParseTimes(const std::string& times);
// Stars for a reading time in whole seconds against the limits; -1 for no
// time read at all (0 s).
int ReadingStars(int seconds, const ReadingLimits& limits);

class CarSelection final : public Component {
 public:
  Ref<Button> previousButton, nextButton;
  int currentCar = 0;
  int CurrentPage = 0;

  void Awake() override;
  void ChangeCar(int change);
  void ResetPage();
  void SelectCar(int index);
  // A page was added under the pager: the shown page stays the only one active.
  void PageAdded();
  int pageCount() const;
  std::string typeName() const override { return "CarSelection"; }
};

class ArabicCharacterStory;

class PageScript final : public Component {
 public:
  Ref<AudioSource> audioSource;
  std::shared_ptr<AudioClip> myClip;
  Ref<RawImage> ImageWord;
  std::vector<std::string> urls, Textureurls;
  int pagenbr = 0;
  int currentpage = 0;
  Ref<CarSelection> Pages;
  Ref<GameObject> thispage;

  void Awake() override;
  void OnEnable() override;
  // Starts the picture's download (once its number is set).
  void BeginPicture();
  std::string typeName() const override { return "PageScript"; }

  bool pictureShown() const { return pictureShown_; }
  int pictureTries() const { return pictureTries_; }

 private:
  static Task Picture(Ref<PageScript> page);
  Task Narration();
  bool pictureShown_ = false;
  int pictureTries_ = 0;
};

class SpawnManagerStory final : public Component {
 public:
  Ref<GameObject> fishesParent;  // the pager's object
  Template pageTemplate;
  Ref<ArabicCharacterStory> arabicCharacter;
  int pagenbre = 0, totalpage = 0, purcentagesss = 0, maxvalue = 0;
  float startfloat = 0;
  Ref<AudioSource> music;  // "Backgroud music1", while the reader is open

  void Start() override;
  std::string typeName() const override { return "SpawnManagerStory"; }

 private:
  Task Pages();
};

class ArabicCharacterStory final : public Component {
 public:
  static inline Ref<ArabicCharacterStory> _ArabicCharacter;

  Ref<CarSelection> Pageselection;
  int pagecount = 0;
  Ref<GameObject> Buttonsgame, Buttonsfinish, Finishbtn;
  Ref<GameObject> FinalPnl;
  games::Label GlobalTimer;
  std::string TT2;
  std::vector<int> TT;
  int Time1 = 0, Time2 = 0, Time3 = 0;
  int TimeInsec = 0;
  std::vector<std::string> urls, Textureurls, trueAnswer;
  int AnswerInd = 0;
  int Rightres = 0, Badres = 0;
  bool gameOver = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void IncreaseAnswerInd() { AnswerInd += 1; }
  void turnpagesound();
  void showfinalpanel();
  void ResetPages();
  std::string typeName() const override { return "ArabicCharacterStory"; }
};

// The cover: every frame shows, on `Rawimg`, the picture of the first page
// under `Parent` (the pager), once it has come.
class titlemanager final : public Component {
 public:
  Ref<RawImage> Rawimg;
  Ref<GameObject> Parent;

  void Update() override;
  std::string typeName() const override { return "titlemanager"; }
};

// A mark inside a page: reads its page's number into `Order` when it starts
// and, on every page but the first (the cover), moves to `_Pos`; its
// `Number` label shows the page's number from 1.
class interpage final : public Component {
 public:
  int Order = 0;
  Vec2 _Pos;
  Ref<Text> Number;  // shows Order + 1, when set

  void Start() override;
  std::string typeName() const override { return "interpage"; }
};

class startStroy final : public Component {
 public:
  Ref<SpawnManagerStory> spawn;
  Ref<Slider> Download;
  Ref<GameObject> _Slider, Buttons, Title;
  int maxvaliue = 10;
  int Purcentage = 0;

  void Start() override;
  void Update() override;
  std::string typeName() const override { return "startStroy"; }

 private:
  bool done_ = false;
};

}  // namespace lumo::media
