/*
 * Draws a random picture set from the content server and leaves it in PlayerPrefs for the game
 * that follows. `Begin` starts the coroutine `Run`, which makes two requests in order: the
 * catalogue for the set count, then the drawn set. Between them `Drawn` may stop the routine;
 * after the second, `Store` writes the member's keys and `GoOn` moves on. `busy_` spans both
 * requests and blocks a second run. A failed or too short answer ends the run before `Store` and
 * `GoOn`.
 */
#include "games/pictures/loaders/RandomLoaders.h"

#include "content/Formats.h"
#include "content/Keys.h"
#include "content/Loader.h"
#include "content/Query.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/PrefStore.h"
#include "games/pictures/Catalogue.h"
#include "shell/music/Music.h"

namespace lumo::pictures {

using content::Trim;

// `row_` and `game_` are references into `game`, which must therefore outlive the loader.
RandomPictureLoader::RandomPictureLoader(const PictureGame& game) : row_(game.random), game_(game) {
  jsonURL = content::GameQuery(game.sets.setPrefix);
}

// The upper bound of `Range` is exclusive, hence the `+ 1`: a count of 12 gives 1 to 12. A zero or
// negative count gives 0, which `Run` treats as no sets.
int RandomPictureLoader::Draw(int count) { return count < 1 ? 0 : Random::Range(1, count + 1); }

void RandomPictureLoader::Begin() {
  if (busy_) return;  // one draw at a time: a second tap waits for the first
  StartCoroutine(Run());
}

// `busy_` stays true while the coroutine is suspended, so an early return must clear it first;
// otherwise `Begin` would ignore every later tap.
Task RandomPictureLoader::Run() {
  busy_ = true;
  content::FetchOptions catalogueOptions;
  catalogueOptions.judging = row_.logged ? content::Judging::Logged : content::Judging::Silent;
  catalogueOptions.failPrefix = "Failed to retrieve initial data from the URL. Error: ";
  content::FetchRecords catalogue(content::PlayerQuery(game_.sets.catalogue), catalogueOptions);
  content::FetchResult counted = co_await catalogue;
  if (!counted.ok) {
    busy_ = false;
    co_return;
  }
  myDataList = counted.list;
  // A missing count record and one that isn't a whole number both end up as an empty `count`, so
  // one check handles the two cases.
  const std::string* countText = counted.list.At(static_cast<std::size_t>(game_.sets.countRecord));
  auto count = countText ? content::ParseWholeNumber(*countText) : std::nullopt;
  if (!count) {
    if (row_.countFail) Log::Error(row_.countFail);
    else Log::Warning(std::string(row_.name) + ": no set count in the answer");
    busy_ = false;
    co_return;
  }
  const int n = Draw(*count);
  if (n == 0) {
    Log::Warning(std::string(row_.name) + ": the catalogue has no sets");
    busy_ = false;
    co_return;
  }
  isdar = n;
  CurrentLettre = content::D3(n);
  // The hook runs before the set is requested, so whatever it stores is already in place if that
  // request then fails.
  if (!Drawn(counted.list, n)) {
    busy_ = false;
    co_return;
  }
  content::FetchOptions setOptions;
  setOptions.judging = row_.logged ? content::Judging::Logged : content::Judging::Silent;
  if (row_.itemFail) setOptions.failPrefix = row_.itemFail;
  if (row_.itemEmpty) setOptions.emptyMessage = row_.itemEmpty;
  // The three-digit form completes the query: a draw of 7 appends 007.
  content::FetchRecords set(content::WithPlayer(jsonURL + CurrentLettre), setOptions);
  content::FetchResult answer = co_await set;
  // Cleared before the answer is examined, so the returns below need no reset of their own.
  busy_ = false;
  if (!answer.ok) co_return;
  myDataList = answer.list;
  // Testing the last needed index covers the earlier ones: with five records needed, index 4 must
  // exist. The `Store` overrides dereference `At` without a null check and rely on this.
  if (!answer.list.Has(static_cast<std::size_t>(game_.sets.setRecords - 1))) {
    Log::Warning(std::string(row_.name) + ": set " + CurrentLettre + " has " + std::to_string(answer.list.size()) +
                 " record(s), " + std::to_string(game_.sets.setRecords) + " are needed");
    co_return;
  }
  Store(answer.list);
  GoOn();
}

// --- memory cards ------------------------------------------------------------------

GetDataJsonCardGame::GetDataJsonCardGame() : RandomPictureLoader(PictureGameFor(PictureKey::Cards)) {
  Expose("GetDataTrainGame", [this] { GetDataTrainGame(); });
  Expose("LoadCardGame", [this] { LoadCardGame(); });
  Expose("LoadPuzzleGame", [this] { LoadPuzzleGame(); });
}

void GetDataJsonCardGame::Awake() {
  shell::MusicMan::SetMusicVolume(PlayerPrefs::GetFloat(keys::Backkvol, keys::kBackkvolDefault));
}

void GetDataJsonCardGame::GetDataTrainGame() { Begin(); }

// Reads indices 0 to 4, so the catalogue row must ask for at least five records. The first is
// stored untrimmed, and the card scene shows it as its title.
void GetDataJsonCardGame::Store(const content::DataList& set) {
  _data0 = *set.At(0);
  _data1 = *set.At(1);
  _data2 = *set.At(2);
  _data3 = *set.At(3);
  _data4 = *set.At(4);
  content::StoreReportIdentity("999999960");
  PlayerPrefs::SetString(keys::Data0, _data0);
  PlayerPrefs::SetString(keys::Question, Trim(_data1));
  PlayerPrefs::SetString(keys::Backcard, Trim(_data2));
  PlayerPrefs::SetString(keys::MusicUrl, Trim(_data3));
  PlayerPrefs::SetString(keys::Imagepath, Trim(_data4));
}

// No scene is loaded here; that waits for a call to `LoadCardGame` or `LoadPuzzleGame`.
void GetDataJsonCardGame::GoOn() {
  shell::MusicMan::Silence();
  if (StartCardGamePanel) StartCardGamePanel->SetActive(true);
}

void GetDataJsonCardGame::LoadCardGame() { SceneManager::LoadScene(game_.scenes[0].scene); }
// `game_` is the cards' entry here, so the jigsaw's scene has to be looked up by its own key.
void GetDataJsonCardGame::LoadPuzzleGame() { SceneManager::LoadScene(PictureGameFor(PictureKey::Jigsaw).scenes[0].scene); }

// --- jigsaw ------------------------------------------------------------------------

GetDataJsonPuzzle::GetDataJsonPuzzle() : RandomPictureLoader(PictureGameFor(PictureKey::Jigsaw)) {
  Expose("GetDataTrainGame", [this] { GetDataTrainGame(); });
  Expose("LoadPuzzleGame", [this] { LoadPuzzleGame(); });
}

void GetDataJsonPuzzle::Start() { Time::timeScale = 1; }

void GetDataJsonPuzzle::GetDataTrainGame() { Begin(); }

// Needs three records, and `Run` checks the count before calling.
void GetDataJsonPuzzle::Store(const content::DataList& set) {
  _data0 = *set.At(0);
  _data1 = *set.At(1);
  _data2 = *set.At(2);
  content::StoreReportIdentity("999999960");
  PlayerPrefs::SetString(keys::UrlPhoto, _data0);
  PlayerPrefs::SetString(keys::Word, Trim(_data1));
  PlayerPrefs::SetString(keys::WordSound, Trim(_data2));
}

void GetDataJsonPuzzle::GoOn() {
  shell::MusicMan::Silence();
  LoadPuzzleGame();
}

void GetDataJsonPuzzle::LoadPuzzleGame() { SceneManager::LoadScene(game_.scenes[0].scene); }

// --- spot the difference -------------------------------------------------------------

Getjsondatadiference::Getjsondatadiference() : RandomPictureLoader(PictureGameFor(PictureKey::Differences)) {
  Expose("GetGameData", [this] { GetGameData(); });
}

void Getjsondatadiference::GetGameData() { Begin(); }

// Record 1 of the catalogue is the base address for both pictures. File names take the plain
// number while the stored image number is padded: a draw of 7 gives 7_1.jpg and 7_2.jpg, but 007
// under `CurrentDifferentImage`.
bool Getjsondatadiference::Drawn(const content::DataList& catalogue, int n) {
  const std::string* base = catalogue.At(1);
  if (!base) {
    Log::Error("Getjsondatadiference: the answer has no base address of the pictures");
    return false;
  }
  const std::string number = std::to_string(n);
  PlayerPrefs::SetString(keys::CurrentDifferentImage, content::D3(n));
  PlayerPrefs::SetString(keys::Iamge1Difference, *base + number + "_1.jpg");
  PlayerPrefs::SetString(keys::Iamge2Difference, *base + number + "_2.jpg");
  PlayerPrefs::SetString(keys::DifferenceImageUrl, *base);
  Log::Info("Initial data stored successfully!");
  return true;
}

// Only the coordinates come from the set; `Drawn` has already stored the picture addresses.
void Getjsondatadiference::Store(const content::DataList& set) {
  PlayerPrefs::SetString(keys::CoordinateDifferenceGame, *set.At(0));
  Log::Info("Coordinate data stored successfully!");
}

void Getjsondatadiference::GoOn() { SceneManager::LoadScene(game_.scenes[0].scene); }

}  // namespace lumo::pictures
