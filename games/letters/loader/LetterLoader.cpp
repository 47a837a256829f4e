#include "games/letters/loader/LetterLoader.h"

#include "content/Formats.h"
#include "content/Keys.h"
#include "content/Query.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "games/common/core/Voice.h"
#include "engine/prefs/PrefStore.h"
#include "shell/music/Music.h"

namespace lumo::letters {

namespace {

using content::RecordToKey;
using content::StoreAs;
namespace k = keys;

// Record layouts by position: record 0 is the title ("data0", as received),
// the others are trimmed unless they say otherwise.
constexpr RecordToKey kLetterGame[] = {{0, k::Data0, StoreAs::Text}, {1, k::TrueLettres}, {2, k::AllLettres},
                                       {3, k::Speed},                {4, k::Question},    {5, k::ThisLettre}};
constexpr RecordToKey kSpiderGame[] = {{0, k::Data0, StoreAs::Text}, {1, k::TrueLettres}, {2, k::AllLettres},
                                       {3, k::Speed},                {4, k::ThisLettre},  {5, k::Question, StoreAs::Text}};
constexpr RecordToKey kWitchGame[] = {{0, k::Data0, StoreAs::Text}, {1, k::TrueLettres}, {2, k::AllLettres},
                                      {3, k::Speed},                {4, k::ThisLettre},  {5, k::Question}};
constexpr RecordToKey kButterflyGame[] = {{0, k::Data0, StoreAs::Text}, {1, k::TrueLettres}, {2, k::AllLettres},
                                          {3, k::Question},             {4, k::ThisLettre},  {5, k::OtherLettre}};
constexpr RecordToKey kParrotGame[] = {{0, k::Data0, StoreAs::Text}, {1, k::TrueLettres}, {2, k::AllLettres},
                                       {3, k::Question}};
constexpr RecordToKey kRabbitGame[] = {{0, k::Data0, StoreAs::Text}, {1, k::TrueLettres}, {2, k::Row1}, {3, k::Row2},
                                       {4, k::Row3},  {5, k::Speed}, {6, k::Question}, {7, k::ThisLettre}};
constexpr RecordToKey kPictureGame[] = {{0, k::Data0, StoreAs::Text}, {1, k::TrueLettres}, {2, k::AllLettres},
                                        {3, k::MusicPathpath},        {4, k::Imagepath},   {5, k::Question}};
// A speed that is not a whole number plays at the default level.
constexpr RecordToKey kCarGame[] = {{0, k::Data0, StoreAs::Text},
                                    {1, k::TrueLettres},
                                    {2, k::AllLettres},
                                    {3, k::SpeedGame, StoreAs::WholeIntOrFallback, k::kSpeedGameDefault},
                                    {4, k::ThisLettre},
                                    {5, k::Question}};

constexpr const char* kPictureCode = "999999960";

template <class T>
LetterLoader* Add(GameObject& go) {
  return go.AddComponent<T>();
}

// Bee, butterfly, parrot, rabbit and picture and word open scenes of their own.
const LoaderRow kLoaderRows[] = {
    {"GetDataJsonBaloonGame", "GetDataSuperManGame", "LoadCarGame", "BaloonGame", "", "StartFrogGamePanel", kLetterGame, nullptr, &Add<GetDataJsonBaloonGame>},
    {"GetDataJsonBeeGame", "GetDataWichGame", "LoadCarGame", "BeeGame", "", "StartBeeGamePanel", kLetterGame, nullptr, &Add<GetDataJsonBeeGame>},
    {"GetDataJsonBirdGame", "GetDataCarGAme", "LoadCarGame", "BirdGame", kPictureCode, "StartCargamePanel", kLetterGame, nullptr, &Add<GetDataJsonBirdGame>},
    {"GetDataJsonButterFlyGame", "GetDataButterFlyGame", "LoadCarGame", "ButterFlyGame", "", "StartButterFlyGamePanel",
     kButterflyGame, nullptr, &Add<GetDataJsonButterFlyGame>},
    {"GetDataJsonFishGame", "GetDataFishGame", "LoadFishGame", "FishGame", "", "StartFrogGamePanel", kLetterGame, nullptr, &Add<GetDataJsonFishGame>},
    {"GetDataJsonFrogGame", "GetDataSpiderGAme", "LoadCarGame", "FrogGame", kPictureCode, "StartFrogGamePanel", kLetterGame, nullptr, &Add<GetDataJsonFrogGame>},
    {"GetDataJsonParrotGame", "GetDataParrotGame", "LoadCarGame", "ParrotGame", "", "StartParrotGamePanel", kParrotGame, nullptr, &Add<GetDataJsonParrotGame>},
    {"GetDataJsonRabbitGame", "GetDataButterFlyGame", "LoadCarGame", "RabbitGame", "", "StartRabbitGamePanel", kRabbitGame, nullptr, &Add<GetDataJsonRabbitGame>},
    {"GetDataJsonRobinHookGame", "GetDataWichGame", "LoadCarGame", "RobinHookGame", "", "StartRobinHookGamePanel",
     kLetterGame, nullptr, &Add<GetDataJsonRobinHookGame>},
    {"GetDataJsonSpiderGame", "GetDataSpiderGAme", "LoadCarGame", "SpiderGame", kPictureCode, "StartSpidergamePanel",
     kSpiderGame, nullptr, &Add<GetDataJsonSpiderGame>},
    {"GetDataJsonSupreManGame", "GetDataSuperManGame", "LoadCarGame", "SuperManGame", "", "StartFrogGamePanel", kLetterGame, nullptr, &Add<GetDataJsonSupreManGame>},
    {"GetDataJsonWitchGame", "GetDataWichGame", "LoadCarGame", "WitchGame", "", "StartFrogGamePanel", kWitchGame, nullptr, &Add<GetDataJsonWitchGame>},
    {"GetDataJsonExactGame", "GetDataExactPhotoGAme", "LoadExactGame", "exactphotoscene", kPictureCode,
     "StartSpidergamePanel", kPictureGame, "AppData-002", &Add<GetDataJsonExactGame>},
    {"GetDataJsonPaWGame", "GetDataPaWGAme", "LoadExactGame", "PaWGame", kPictureCode, "StartSpidergamePanel",
     kPictureGame, "AppData-003", &Add<GetDataJsonPaWGame>},
    {"GetDataJsonCarGame", "GetDataCarGAme", "LoadCarGame", "CarGame", kPictureCode, "StartCargamePanel", kCarGame, nullptr, &Add<GetDataJsonCarGame>},
};

}  // namespace

std::span<const LoaderRow> LoaderRows() { return kLoaderRows; }

const LoaderRow& LoaderRowNamed(std::string_view name) {
  for (const LoaderRow& r : kLoaderRows)
    if (name == r.name) return r;
  Log::Error("No loader row named " + std::string(name));
  return kLoaderRows[0];
}

LetterLoader::LetterLoader(const LoaderRow& row) : row_(row), plan_{row.name, row.records, row.gameCode} {}

void LetterLoader::Awake() {
  Expose(row_.fetch, [this] { Fetch(); });
  Expose(row_.load, [this] { LoadScene(); });
  Music = shell::MusicMan::instance;
  shell::MusicMan::SetMusicVolume(PlayerPrefs::GetFloat(keys::Backkvol, keys::kBackkvolDefault));
  if (!row_.versionCode) {
    CurrentLettre = PlayerPrefs::GetString(keys::LinkLettre, "");
    jsonURL += CurrentLettre;
  }
  base_ = jsonURL;
}

// A fetch counts as running from the tap until its last request ended; the
// version request hands its count on to the data request it starts.
void LetterLoader::Fetch() {
  ++running_;
  if (row_.versionCode)
    StartCoroutine(GetVersionData(content::GameQuery(row_.versionCode)));
  else
    StartCoroutine(GetData(jsonURL));
}

void LetterLoader::LoadScene() { SceneManager::LoadScene(row_.scene); }

Task LetterLoader::GetData(std::string url) {
  content::LoadOutcome outcome;
  co_await content::FetchAndStore(url, &plan_, &outcome);
  --running_;
  if (!outcome.stored) co_return;
  myDataList = std::move(outcome.list);
  for (std::size_t i = 0; i < row_.records.size() && i < _data.size(); ++i) _data[i] = *myDataList.At(i);
  shell::MusicMan::Silence();
  if (startPanel) startPanel->SetActive(true);
}

Task LetterLoader::GetVersionData(std::string url) {
  content::FetchRecords fetch(content::WithPlayer(url), content::Judging::Silent);
  content::FetchResult answer = co_await fetch;
  if (!answer.ok) {
    --running_;
    co_return;
  }
  myDataList = std::move(answer.list);
  const std::string* count = myDataList.At(1);
  const std::optional<int> sets = count ? content::ParseWholeNumber(*count) : std::nullopt;
  if (!sets || *sets < 1) {
    Log::Warning(std::string(row_.name) + ": the catalogue's number of sets is not a whole number from 1: \"" +
                 (count ? *count : std::string("(no record 1)")) + "\"");
    --running_;
    co_return;
  }
  _data[5] = *count;
  // Every set from 1 to N inclusive, the last one too.
  CurrentLettre = content::D3(Random::Range(1, *sets + 1));
  jsonURL = base_ + CurrentLettre;
  StartCoroutine(GetData(jsonURL));
}

// --- start panel ---------------------------------------------------------------------

void StartPanelGame::OnEnable() {
  Title.SetText(PlayerPrefs::GetString(keys::Data0, ""));
  StartCoroutine(PlayQuestion());
}

Task StartPanelGame::PlayQuestion() {
  bool played = false;
  const std::string url = PlayerPrefs::GetString(keys::Question, "");
  const std::string what = "The instruction";
  const Ref<AudioSource> source = audioSource;
  co_await DownloadAndPlay(url, what, source, &myClip, &played);
}

}  // namespace lumo::letters
