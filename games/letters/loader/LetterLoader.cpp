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

using games::DownloadAndPlay;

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

namespace {

const std::string* RecordOf(const content::DataList& list, std::span<const content::RecordToKey> records,
                            const char* key) {
  for (const content::RecordToKey& r : records)
    if (std::string_view(r.key) == key) return list.At(static_cast<std::size_t>(r.position));
  return nullptr;
}

bool Shows(const std::vector<std::string>& shown, const std::string& letter) {
  for (const std::string& s : shown)
    if (content::Trim(s) == content::Trim(letter)) return true;
  return false;
}

}  // namespace

// A set is played only when every record it reads is text and the game can be
// won with it: its letter list (each river row of the rabbit) shows letters,
// and a right one among them (every target letter, where the game asks for
// them in turn).
bool LetterLoader::Playable(const content::DataList& list) const {
  const std::string who = std::string(row_.name) + ": ";
  for (const content::RecordToKey& r : row_.records) {
    const auto at = static_cast<std::size_t>(r.position);
    if (list.Has(at) && !list.Gdata[at].isText) {
      Log::Warning(who + "record " + std::to_string(r.position) + " is not text: the answer is not a proper record list");
      return false;
    }
  }
  const std::string* right = RecordOf(list, row_.records, keys::TrueLettres);
  if (!right) return true;  // a short answer: the store refuses it
  const std::vector<std::string> rights = content::SplitLetters(*right);
  const bool everyTarget = game_.buttons[0].rightIsTarget;
  for (const char* key : {keys::AllLettres, keys::Row1, keys::Row2, keys::Row3}) {
    const std::string* shownText = RecordOf(list, row_.records, key);
    if (!shownText) continue;
    std::vector<std::string> shown;
    for (const std::string& s : content::SplitLetters(*shownText))
      if (!content::Trim(s).empty()) shown.push_back(s);
    if (shown.empty()) {
      Log::Warning(who + "the set cannot be played: \"" + key + "\" has no letter");
      return false;
    }
    bool any = false, all = !rights.empty();
    for (const std::string& r : rights) {
      const bool in = Shows(shown, r);
      any = any || in;
      all = all && in;
    }
    if (everyTarget ? !all : !any) {
      Log::Warning(who + "the set cannot be played: " +
                   (everyTarget ? "a letter to find of \"" : "none of the right letters of \"") + keys::TrueLettres +
                   (everyTarget ? "\" is not in \"" : "\" is in \"") + key + "\"");
      return false;
    }
  }
  return true;
}

// The request with the player parameter, judged in the silent style; a set
// that is a proper record list and can be played is stored as one write.
Task LetterLoader::GetData(std::string url) {
  content::FetchRecords fetch(content::WithPlayer(url), content::Judging::Silent);
  content::FetchResult answer = co_await fetch;
  --running_;
  if (!answer.ok || !Playable(answer.list)) co_return;
  if (!content::StoreRecords(answer.list, plan_.records, plan_.who, plan_.reportGameCode)) co_return;
  myDataList = std::move(answer.list);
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
