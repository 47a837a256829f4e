/*
 * Fills the picture galleries from a catalogue answer and carries a tapped picture into its game.
 * Fill reads the catalogue and starts one routine per picture: Item first when a set has records
 * of its own, then Thumbnail, which spawns the button and shows the downloaded picture. The four
 * builders supply the addresses and copy the set's data onto the click component of the button. A
 * tap runs GetDataThumbanail, which writes that data to the preferences and then loads the scene,
 * so the keys have to be stored first.
 */
#include "games/pictures/gallery/Galleries.h"

#include "content/Formats.h"
#include "content/Keys.h"
#include "content/Loader.h"
#include "content/Query.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/media/Downloads.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Graphic.h"
#include "games/pictures/Catalogue.h"
#include "games/pictures/common/PictureCommon.h"

namespace lumo::pictures {

using content::D2;
using content::D3;
using content::Trim;

namespace {

// A catalogue that announces more pictures than a gallery can ever show is
// read as this many: a bad count must not start millions of downloads.
constexpr int kMostPictures = 500;

content::FetchOptions LoggedFetch(const char* failPrefix, const char* emptyMessage) {
  content::FetchOptions o;
  o.judging = content::Judging::Logged;
  o.failPrefix = failPrefix;
  o.emptyMessage = emptyMessage;
  return o;
}

}  // namespace

// --- click components ----------------------------------------------------------

ThumbnailClick::ThumbnailClick() {
  Expose("GetDataThumbanail", [this] { GetDataThumbanail(); });
  Expose("check", [this] { check(); });
}

// Spawn activates a button before FillButton has given it its data, so the done mark is looked up
// a second later instead of at once.
void ThumbnailClick::OnEnable() { Invoke("check", 1.0f); }

void ThumbnailClick::check() {
  const bool done = IsDone(DoneKey());
  if (DoneImage) DoneImage->SetActive(done);
  if (NotDoneImage) NotDoneImage->SetActive(!done);
}

void GetDataCardThumbnails::GetDataThumbanail() {
  // The set's report names the card game, as the random card loader's does
  // (otherwise it would carry the code of whatever game was played last).
  content::StoreReportIdentity("999999960");
  PlayerPrefs::SetString(keys::SaveCardurl, CardThmbnails);
  PlayerPrefs::SetString(keys::Data0, _data0);
  PlayerPrefs::SetString(keys::Question, Trim(_data1));
  PlayerPrefs::SetString(keys::Backcard, Trim(_data2));
  PlayerPrefs::SetString(keys::MusicUrl, Trim(_data3));
  PlayerPrefs::SetString(keys::Imagepath, Trim(_data4));
  SceneManager::LoadScene(PictureGameFor(PictureKey::Cards).scenes[0].scene);
}

std::string GetDataPuzzleThumbnails::SceneFor(int androidVersion) {
  const auto& scenes = PictureGameFor(PictureKey::Jigsaw).scenes;
  // The stored number is an index into the scene table: with three scenes 0 to 2 are accepted, and
  // -1 or 3 give an empty name, which the caller takes as no scene.
  if (androidVersion < 0 || androidVersion >= static_cast<int>(scenes.size())) return "";
  const char* scene = scenes[static_cast<std::size_t>(androidVersion)].scene;
  return scene ? scene : "";
}

void GetDataPuzzleThumbnails::GetDataThumbanail() {
  PlayerPrefs::SetString(keys::UrlPhoto, PhotoUrl);
  PlayerPrefs::SetString(keys::Word, PuzzleWord);
  PlayerPrefs::SetString(keys::WordSound, PuzzleSound);
  const int version = PlayerPrefs::GetInt(keys::Androidversion, 0);
  const std::string scene = SceneFor(version);
  if (scene.empty()) {
    Log::Warning("GetDataPuzzleThumbnails: no jigsaw scene for Androidversion " + std::to_string(version));
    return;
  }
  SceneManager::LoadScene(scene);
}

void GetDataDiffernceThumbnails::GetDataThumbanail() {
  // Taps are ignored while the coordinates are on their way, otherwise each would start another
  // query and another scene load.
  if (asking_) return;
  const std::string n = std::to_string(CurrentNumber);
  // For picture 7 the two addresses end in 7_1.jpg and 7_2.jpg.
  PlayerPrefs::SetString(keys::Iamge1Difference, differenceImageUrl + n + "_1.jpg");
  PlayerPrefs::SetString(keys::Iamge2Difference, differenceImageUrl + n + "_2.jpg");
  PlayerPrefs::SetString(keys::Urlsave, urlSave);
  url1 = PlayerPrefs::GetString(keys::Iamge1Difference);
  url2 = PlayerPrefs::GetString(keys::Iamge2Difference);
  StartCoroutine(Coordinates());
}

Task GetDataDiffernceThumbnails::Coordinates() {
  asking_ = true;
  const std::string url = content::GameQuery(PictureGameFor(PictureKey::Differences).sets.setPrefix + D3(CurrentNumber));
  Log::Info(url);
  content::FetchRecords fetch(url, LoggedFetch("Failed to retrieve coordinate data from the URL. Error: ",
                                               "No data available in the coordinate JSON response."));
  content::FetchResult r = co_await fetch;
  // Cleared before the result is judged, so that a failed query leaves the button ready for
  // another tap.
  asking_ = false;
  if (!r.ok) co_return;
  PlayerPrefs::SetString(keys::CoordinateDifferenceGame, *r.list.At(0));
  Log::Info("Coordinate data stored successfully!");
  SceneManager::LoadScene(PictureGameFor(PictureKey::Differences).scenes[0].scene);
}

void GetDataDrawingThumbnails::GetDataThumbanail() {
  PlayerPrefs::SetString(keys::Drawurl, url1);
  SceneManager::LoadScene(PictureGameFor(PictureKey::Colouring).scenes[0].scene);
}

// --- gallery builders -----------------------------------------------------------

GalleryBuilder::GalleryBuilder(const PictureGame& game) : row_(game.gallery), sets_(game.sets) {
  if (row_.itemQueries) jsonURL = content::GameQuery(sets_.setPrefix);
}

void GalleryBuilder::Start() { BeginFill(); }
void GalleryBuilder::BeginFill() { StartCoroutine(Fill()); }

Image* ThumbnailImageOf(GameObject* button, int depth) {
  Transform* t = button ? button->transform() : nullptr;
  // Depth 0 is the button itself and each step goes down to the first child, so 2 means the first
  // child's first child. A missing child ends the walk with null, and ShowThumbnail then leaves
  // the button as it is.
  for (int i = 0; i < depth && t; ++i) t = t->childCount() > 0 ? t->GetChild(0) : nullptr;
  return t ? t->gameObject()->GetComponent<Image>() : nullptr;
}

void GalleryBuilder::ShowThumbnail(GameObject* button, const std::shared_ptr<Texture2D>& texture, int depth) {
  if (Image* img = ThumbnailImageOf(button, depth)) {
    img->sprite = WholeSprite(texture, {0, 0});
    img->color = Color::white();
  }
}

GameObject* GalleryBuilder::Spawn(int n) {
  if (!buttonTemplate) {
    Log::Error(std::string(row_.name) + ": no button template");
    return nullptr;
  }
  GameObject* b = buttonTemplate.Instantiate(buttonParent ? buttonParent->transform() : nullptr);
  b->name = std::to_string(n);
  b->SetActive(true);
  // Counts only buttons really made: without a template the method has returned null, which both
  // calls in Thumbnail allow for.
  ++spawned_;
  return b;
}

Task GalleryBuilder::Fill() {
  content::FetchRecords fetch(content::GameQuery(sets_.catalogue),
                              LoggedFetch("Failed to retrieve initial data from the URL. Error: ",
                                          "No data available in the initial JSON response."));
  content::FetchResult r = co_await fetch;
  finished_ = true;
  // Failure is assumed in advance, so each early return below leaves it set; it is cleared once
  // the count has been read.
  failed_ = true;
  if (!r.ok) co_return;
  const content::DataList& list = r.list;
  if (!list.Has(1)) {
    Log::Warning(std::string(row_.name) + ": the answer has " + std::to_string(list.size()) +
                 " record(s), two are needed");
    co_return;
  }
  if (row_.hasBase) {
    const std::string base = *list.At(1);
    KeepBase(base);
    if (row_.baseKey) PlayerPrefs::SetString(row_.baseKey, base);
    Log::Info("Initial data stored successfully!");
  } else {
    numbers = *list.At(0);
    PuzzleImageUrl1 = *list.At(1);
    Log::Info(PuzzleImageUrl1);
  }
  // Only records 0 and 1 are known to exist here, so `countRecord` has to name one of them.
  auto count = content::ParseWholeNumber(*list.At(static_cast<std::size_t>(sets_.countRecord)));
  if (!count) {
    Log::Error("Failed to parse image count from data_string.");
    co_return;
  }
  failed_ = false;
  int n = *count;
  if (n > kMostPictures) {
    Log::Warning(std::string(row_.name) + ": the catalogue announces " + std::to_string(n) + " pictures; showing " +
                 std::to_string(kMostPictures));
    n = kMostPictures;
  }
  // A negative count expects nothing and the loop below does not run; the cap comes first, so 1200
  // announced pictures give 500 here.
  expected_ = n < 0 ? 0 : n;
  for (int i = 1; i <= n; ++i) {
    ++launched_;
    if (row_.itemQueries) {
      // Items are started, not awaited, so they can overlap and their buttons can appear in
      // another order than their numbers. The pause falls between items alone: three items have
      // two pauses.
      StartCoroutine(Item(i));
      if (row_.itemSpacing > 0 && i < n) co_await WaitForSeconds(row_.itemSpacing);
    } else {
      StartCoroutine(Thumbnail(i, {}));
    }
  }
}

Task GalleryBuilder::Item(int n) {
  ++pending_;
  content::FetchRecords fetch(content::WithPlayer(jsonURL + D3(n)), content::Judging::Silent);
  content::FetchResult r = co_await fetch;
  // The query and the thumbnail download are each counted as pending on their own; the count drops
  // before the answer is judged, so failures do not leave it raised.
  --pending_;
  if (!r.ok) co_return;  // a failed item is skipped without a word
  myDataList = r.list;
  // The highest index needed stands for all: with five records per set, index 4 must exist before
  // the loop below reads 0 to 4.
  if (!r.list.Has(static_cast<std::size_t>(sets_.setRecords - 1))) {
    Log::Warning(std::string(row_.name) + ": item " + std::to_string(n) + " has " + std::to_string(r.list.size()) +
                 " record(s), " + std::to_string(sets_.setRecords) + " are needed");
    co_return;
  }
  std::vector<std::string> records;
  for (int k = 0; k < sets_.setRecords; ++k) records.push_back(*r.list.At(static_cast<std::size_t>(k)));
  // ItemAnswered must come first, since the next line moves the records away.
  ItemAnswered(records);
  StartCoroutine(Thumbnail(n, std::move(records)));
}

// `records` is taken by value: the routine goes on after its caller has returned, and a reference
// would then point at nothing.
Task GalleryBuilder::Thumbnail(int n, std::vector<std::string> records) {
  ++pending_;
  const std::string url = ThumbnailUrl(n);
  if (row_.logsThumbnail) Log::Info(url);
  auto req = WebRequestTexture::GetTexture(url);
  req->Send();
  Ref<GameObject> button;
  // A button spawned before the download shows at once and stays if the picture fails. The other
  // way round, a failed picture leaves no button behind.
  if (row_.spawnBeforeDownload) {
    button = Spawn(n);
    if (button) FillButton(button, n, records);
  }
  co_await WaitDone(req);
  --pending_;
  auto texture = DownloadHandlerTexture::GetContent(*req);
  if (!texture) {
    Log::Error("Failed to load image from URL: " + FailedAddress(n, records) + ". Error: " + req->error());
    co_return;
  }
  if (!row_.spawnBeforeDownload) {
    button = Spawn(n);
    if (!button) co_return;
    FillButton(button, n, records);
  }
  if (!button) co_return;  // the scene took it away meanwhile
  ShowThumbnail(button, texture, row_.thumbnailDepth);
  ThumbnailArrived(button, n, url);
}

// --- the four members -------------------------------------------------------------

GetCardThumbnails::GetCardThumbnails() : GalleryBuilder(PictureGameFor(PictureKey::Cards)) {}
void GetCardThumbnails::GetImageNumber() { BeginFill(); }

std::string GetCardThumbnails::ThumbnailUrl(int n) const {
  return content::ContentUrl("/media/images/mem_images/thumbs/" + std::to_string(n) + ".jpg");
}

void GetCardThumbnails::FillButton(GameObject* button, int n, const std::vector<std::string>& records) {
  // For cards the click component sits on the button's first child, not on the button as in the
  // other three galleries. Five records are read, so the set must be declared with at least five
  // or `at` throws.
  Transform* first = button->transform()->childCount() > 0 ? button->transform()->GetChild(0) : nullptr;
  auto* click = first ? first->gameObject()->GetComponent<GetDataCardThumbnails>() : nullptr;
  if (!click) return;
  click->_data0 = records.at(0);
  click->_data1 = records.at(1);
  click->_data2 = records.at(2);
  click->_data3 = records.at(3);
  click->_data4 = records.at(4);
}

void GetCardThumbnails::ThumbnailArrived(GameObject* button, int n, const std::string& thumbnailUrl) {
  Transform* first = button->transform()->childCount() > 0 ? button->transform()->GetChild(0) : nullptr;
  if (auto* click = first ? first->gameObject()->GetComponent<GetDataCardThumbnails>() : nullptr) {
    click->CardThmbnails = thumbnailUrl;
  }
}

GetPuzzleThumbnails::GetPuzzleThumbnails() : GalleryBuilder(PictureGameFor(PictureKey::Jigsaw)) {}
void GetPuzzleThumbnails::GetImageNumber() { BeginFill(); }

std::string GetPuzzleThumbnails::ThumbnailUrl(int n) const {
  return content::ContentUrl("/media/images/puzzle/thumbs/" + D2(n) + ".jpg");
}

// Runs for each answered set, so these keys hold the set that answered last until a tap on a
// button writes its own.
void GetPuzzleThumbnails::ItemAnswered(const std::vector<std::string>& records) {
  content::StoreReportIdentity("999999960");
  PlayerPrefs::SetString(keys::UrlPhoto, records.at(0));
  PlayerPrefs::SetString(keys::Word, Trim(records.at(1)));
  PlayerPrefs::SetString(keys::WordSound, Trim(records.at(2)));
}

void GetPuzzleThumbnails::FillButton(GameObject* button, int n, const std::vector<std::string>& records) {
  auto* click = button->GetComponent<GetDataPuzzleThumbnails>();
  if (!click) return;
  click->PhotoUrl = records.at(0);
  click->PuzzleWord = Trim(records.at(1));
  click->PuzzleSound = Trim(records.at(2));
  click->PuzzleThmbnails = ThumbnailUrl(n);
}

GetDiffernceThumbnails::GetDiffernceThumbnails() : GalleryBuilder(PictureGameFor(PictureKey::Differences)) {}
void GetDiffernceThumbnails::GetImageData() { BeginFill(); }

std::string GetDiffernceThumbnails::ThumbnailUrl(int n) const {
  return differenceImageUrl1 + "thumbs/" + std::to_string(n) + ".jpg";
}

void GetDiffernceThumbnails::FillButton(GameObject* button, int n, const std::vector<std::string>&) {
  auto* click = button->GetComponent<GetDataDiffernceThumbnails>();
  if (!click) return;
  click->CurrentNumber = n;
  click->differenceImageUrl = differenceImageUrl1;
  // This address is also the key of the done mark: a tap stores it under Urlsave, where
  // SetGameDone reads it. Another form of it would no longer match the marks already kept.
  click->urlSave = ThumbnailUrl(n);
}

GetDrawingThumbnails::GetDrawingThumbnails() : GalleryBuilder(PictureGameFor(PictureKey::Colouring)) {}
void GetDrawingThumbnails::GetImageData() { BeginFill(); }

std::string GetDrawingThumbnails::ThumbnailUrl(int n) const {
  return DrawingImageUrl1 + "thumbs/" + std::to_string(n) + ".jpg";
}
// The full picture is a png beside the `thumbs` folder: for picture 12, 12.png against
// thumbs/12.jpg.
std::string GetDrawingThumbnails::PictureUrl(int n) const { return DrawingImageUrl1 + std::to_string(n) + ".png"; }

void GetDrawingThumbnails::FillButton(GameObject* button, int n, const std::vector<std::string>&) {
  auto* click = button->GetComponent<GetDataDrawingThumbnails>();
  if (!click) return;
  click->url1 = PictureUrl(n);
  click->thumbnailsurl = ThumbnailUrl(n);
}

}  // namespace lumo::pictures
