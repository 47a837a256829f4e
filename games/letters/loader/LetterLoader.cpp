#include "games/letters/loader/LetterLoader.h"

#include "games/letters/Catalogue.h"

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

LetterLoader::LetterLoader(const LetterGame& game)
    : game_(game), row_(game.loader), plan_{row_.name, row_.records, row_.gameCode} {}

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

void LetterLoader::LoadScene() { SceneManager::LoadScene(game_.scene); }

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
