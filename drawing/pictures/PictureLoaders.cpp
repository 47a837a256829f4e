/*
 * Fetches and sizes the pictures of the colouring board, turns its pages, marks a picture as done
 * and chooses which picture a scene opens with. The scenes pass data through PlayerPrefs: LoadDraw
 * stores a picture address and the size of its set before it loads the scene, and Getdrawinimg
 * reads both in Awake, rebuilds the page list from them and shows the first page in Start.
 * Downloads run as coroutines with the decoding on a worker. In GetDataJsonDrawing, busy keeps the
 * two queries from overlapping.
 */
#include "drawing/pictures/PictureLoaders.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cctype>

#include "content/Formats.h"
#include "content/Keys.h"
#include "content/Loader.h"
#include "content/Query.h"
#include "drawing/picture/PictureRegions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Workers.h"
#include "engine/render/Resample.h"
#include "engine/media/Downloads.h"
#include "engine/media/PictureFile.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/UI.h"
#include "shell/music/Music.h"
#include "shell/navigation/Navigation.h"

namespace lumo::drawing {

// --- the board's picture ----------------------------------------------------------

std::shared_ptr<Texture2D> DecodeBoardPicture(const std::vector<uint8_t>& bytes, int maxWidth, int maxHeight,
                                              std::string* error) {
  std::shared_ptr<Texture2D> decoded = PictureFile::Decode(bytes, error);
  if (!decoded) return nullptr;
  const int w = decoded->width(), h = decoded->height();
  if (w <= maxWidth && h <= maxHeight) {
    // The pixels themselves (no source to make them again): kept for filling.
    return std::make_shared<Texture2D>(w, h, decoded->pixels());
  }
  // The tighter side decides, so both fit and the shape is kept: 3200 x 1000 in 1600 x 880 gives
  // min(0.5, 0.88) = 0.5 and a result of 1600 x 500.
  const double scale = std::min(static_cast<double>(maxWidth) / w, static_cast<double>(maxHeight) / h);
  // The clamp matters for extreme shapes: 20000 x 2 scales by 0.08, its height rounds to 0, and
  // the lower limit makes it 1 so that the texture is never empty.
  const int dw = std::clamp(static_cast<int>(std::lround(w * scale)), 1, w);
  const int dh = std::clamp(static_cast<int>(std::lround(h * scale)), 1, h);
  std::vector<uint8_t> small;
  ShrinkRgba(decoded->pixels().data(), w, h, small, dw, dh);
  return std::make_shared<Texture2D>(dw, dh, std::move(small));
}

// --- Getdrawinimg ---------------------------------------------------------------

std::string Getdrawinimg::BaseOf(const std::string& pictureUrl) {
  const std::string suffix = ".png";
  // The suffix is compared with its case, so an address ending in ".PNG" yields no base, and
  // neither does a bare ".png".
  if (pictureUrl.size() <= suffix.size() || pictureUrl.compare(pictureUrl.size() - suffix.size(), suffix.size(), suffix) != 0)
    return "";
  // Start walks back over the digits before the suffix: "set/12.png" stops after the slash and
  // gives "set/". With no digit there start never moves, and the address is not a numbered page.
  std::size_t end = pictureUrl.size() - suffix.size(), start = end;
  while (start > 0 && std::isdigit(static_cast<unsigned char>(pictureUrl[start - 1]))) --start;
  if (start == end) return "";
  return pictureUrl.substr(0, start);
}

std::vector<std::string> Getdrawinimg::Pages(const std::string& opened, const std::string& base, int count) {
  std::vector<std::string> pages{opened};
  if (base.empty()) return pages;
  // Page n sits at index n because the opening picture holds index 0. It therefore appears twice:
  // opening "set/2.png" of 3 gives "set/2.png", "set/1.png", "set/2.png", "set/3.png".
  for (int n = 1; n <= count; ++n) pages.push_back(base + std::to_string(n) + ".png");
  return pages;
}

void Getdrawinimg::Awake() {
  _Getbtn = FindObjectOfType<shell::getbutton>(true);
  DrwingNbr = PlayerPrefs::GetInt(keys::NbrDrawing, 0);
  Texturestring = PlayerPrefs::GetString(keys::Drawurl, "");
  if (!targetImage) targetImage = GetComponent<Image>();
  // A page list already filled is kept. Otherwise the base comes from the opening address, and the
  // stored set address is used only when that one has no page number.
  if (quizList.empty()) {
    std::string base = BaseOf(Texturestring);
    if (base.empty()) base = PlayerPrefs::GetString(keys::DrawingImageUrl, "");
    quizList = Pages(Texturestring, base, DrwingNbr);
  }
  Expose("nextpage", [this] { nextpage(); });
  Expose("Previouspage", [this] { Previouspage(); });
}

void Getdrawinimg::Start() {
  if (Texturestring.empty()) {
    Log::Error("No picture to colour: \"drawurl\" is empty.");
    return;
  }
  Show(Texturestring);
}

void Getdrawinimg::Show(const std::string& url) {
  // The newest page wins: a page asked for before it is dropped, so that a
  // slow answer cannot replace the page the child turned to last.
  if (fetching_) StopCoroutine(fetching_);
  // The handle is kept so that the next Show can stop this fetch.
  fetching_ = StartCoroutine(Fetch(url));
}

void Getdrawinimg::nextpage() {
  // Indx moves first and is put back at the end of the set: with 3 pictures, a turn from 3 makes
  // it 4, which fails the test and returns to 3 without a new download.
  Indx += 1;
  if (DrwingNbr >= Indx) {
    ShowPage(Indx);
  } else {
    Indx = DrwingNbr;
  }
}

void Getdrawinimg::Previouspage() {
  Indx -= 1;
  // Index 0 is allowed here, so turning back from picture 1 returns to the picture the scene
  // opened with.
  if (Indx >= 0) {
    ShowPage(Indx);
  } else {
    Indx = 0;
  }
}

void Getdrawinimg::ShowPage(int index) {
  // The list can be shorter than DrwingNbr suggests, as when no base was found and it holds the
  // opening picture alone; such an index is ignored.
  if (index < 0 || index >= static_cast<int>(quizList.size())) return;
  Log::Info(quizList[index]);
  Show(quizList[index]);
}

Task Getdrawinimg::Fetch(std::string url) {
  auto req = WebRequest::Get(url);
  req->Send();
  co_await WaitDone(req);
  if (req->result() != WebResult::Success) {
    Log::Error(req->error());
    co_return;
  }
  // Decoded, and shrunk to what the board shows, on a worker: a large
  // picture never holds up a frame.
  auto result = std::make_shared<BoardDownload>();
  auto bytes = std::make_shared<const std::vector<uint8_t>>(req->bytes());
  // If a newer page stops this coroutine during the wait, the job still owns its bytes and result
  // through the captured pointers, and what it decodes is simply never shown.
  std::shared_ptr<Workers::Job> job = Workers::Start([bytes, result] {
    result->texture = DecodeBoardPicture(*bytes, kBoardPictureWidth, kBoardPictureHeight, &result->error);
  });
  co_await WaitDone(job);
  if (!result->texture) {
    Log::Error("cannot decode the picture " + url + ": " + result->error);
    co_return;
  }
  // Tested after the waits and not before them, because the scene can change while they run.
  if (!targetImage) co_return;
  // Made from pixels, the texture keeps them: the board fills parts on them.
  std::shared_ptr<Texture2D> texture = result->texture;
  texture->name = url;
  targetImage->sprite = Sprite::Create(
      texture, Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())), {0.5f, 0.5f}, 100);
  // The board copies its picture from the image, so it is told only once the new sprite is in
  // place.
  if (auto* place = GetComponentInParent<shell::changeImage>()) place->ChangeImg();
}

// --- SetImageDone ---------------------------------------------------------------

void SetImageDone::Start() {
  // The address is read now and not when the delay ends, so the mark goes to the picture this
  // scene started with even if "drawurl" changes meanwhile.
  url = PlayerPrefs::GetString(keys::Drawurl, "");
  Invoke("SetDone", delaySeconds, [this] { SetDone(); });
}

void SetImageDone::SetDone() {
  if (url.empty()) {
    Log::Warning("SetImageDone: no picture address to mark.");
    return;
  }
  // The picture's address is itself the preference key, with 1 as the mark.
  PlayerPrefs::SetInt(url, 1);
}

// --- GetDataJsonDrawing ---------------------------------------------------------

int GetDataJsonDrawing::DrawPicture(int count) { return count < 1 ? 0 : Random::Range(1, count + 1); }

namespace {

std::string& JigsawScene() {
  // A static inside the function is built on first use, so the scene name can be registered at any
  // point of start-up, whatever the order in which files initialise.
  static std::string scene;
  return scene;
}

}  // namespace

void GetDataJsonDrawing::SetJigsawScene(std::string scene) { JigsawScene() = std::move(scene); }

void GetDataJsonDrawing::Awake() {
  shell::MusicMan::SetMusicVolume(PlayerPrefs::GetFloat(keys::Backkvol, keys::kBackkvolDefault));
  Expose("loaddrawgame", [this] { loaddrawgame(); });
  Expose("GetDataTrainGame", [this] { GetDataTrainGame(); });
  Expose("LoadPuzzleGame", [this] { LoadPuzzleGame(); });
}

void GetDataJsonDrawing::loaddrawgame() {
  if (busy) return;  // one query at a time: a second tap would open the scene twice
  StartCoroutine(LoadDraw());
}

Task GetDataJsonDrawing::LoadDraw() {
  busy = true;
  // A named awaitable: GCC 12 mishandles temporaries inside co_await.
  const std::string url = content::PlayerQuery("AppG018-001");
  content::FetchRecords fetch(url, content::Judging::Silent);
  content::FetchResult r = co_await fetch;
  // Cleared before the answer is looked at, so none of the early returns below can block the next
  // tap.
  busy = false;
  if (!r.ok) co_return;
  myDataList = r.list;
  const std::string* count = r.list.At(0);
  const std::string* base = r.list.At(1);
  if (!count || !base) co_return;
  _data0 = *count;
  _data1 = *base;
  std::optional<int> n = content::ParseWholeNumber(*count);
  // A count below 1 must stop here, as DrawPicture would return 0 and the address would end in
  // "0.png".
  if (!n || *n < 1) {
    Log::Warning("GetDataJsonDrawing: the number of pictures is not a positive whole number: " + *count);
    co_return;
  }
  Versionlength = *n;
  isdar = DrawPicture(*n);
  CurrentLettre = content::D3(isdar);
  urlimage = *base;
  // With the base "set/" and a draw of 7 this stores "set/7.png", from which BaseOf later recovers
  // "set/". Both values must be stored before LoadScene, since the new scene reads them as it
  // wakes.
  PlayerPrefs::SetString(keys::Drawurl, urlimage + std::to_string(isdar) + ".png");
  PlayerPrefs::SetInt(keys::NbrDrawing, Versionlength);
  SceneManager::LoadScene("DrwingGame");
}

void GetDataJsonDrawing::GetDataTrainGame() {
  if (busy) return;
  StartCoroutine(LoadJigsaw());
}

Task GetDataJsonDrawing::LoadJigsaw() {
  busy = true;
  content::FetchRecords fetch(jsonURL, content::Judging::Silent);
  content::FetchResult r = co_await fetch;
  busy = false;
  if (!r.ok) co_return;
  myDataList = r.list;
  static constexpr std::array<content::RecordToKey, 3> kPlan{{
      {0, keys::UrlPhoto, content::StoreAs::Text},
      {1, keys::Word, content::StoreAs::Trimmed},
      {2, keys::WordSound, content::StoreAs::Trimmed},
  }};
  if (!content::StoreRecords(r.list, kPlan, "GetDataJsonDrawing")) co_return;
  // These reads have no null test of their own and rest on StoreRecords having accepted the list,
  // so they must stay below it.
  _data0 = *r.list.At(0);
  _data1 = *r.list.At(1);
  _data2 = *r.list.At(2);
  content::StoreReportIdentity("999999960");
  shell::MusicMan::Silence();
  LoadPuzzleGame();
}

void GetDataJsonDrawing::LoadPuzzleGame() {
  // The name is empty until SetJigsawScene has been called; this method is also a button event, so
  // it checks for itself.
  if (JigsawScene().empty()) {
    Log::Warning("GetDataJsonDrawing: no jigsaw scene to open.");
    return;
  }
  SceneManager::LoadScene(JigsawScene());
}

}  // namespace lumo::drawing
