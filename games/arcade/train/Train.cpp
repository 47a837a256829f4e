/*
 * Runs a word-order game in which each right word fills a wagon. The loader fetches a random
 * sentence set and leaves it in PlayerPrefs, where TrainManager::Start picks it up in the game
 * scene. getSentences deals the words to the buttons; a tapped button compares its word with
 * currentWord and reports to TrueeWord or Wrongword. Update notices a finished sentence and starts
 * a chain of timed Invoke calls that sends the train out, brings it back and deals the next one.
 * When enough sentences are done it opens the result panel.
 */
#include "games/arcade/train/Train.h"

#include <algorithm>

#include "content/Formats.h"
#include "content/Keys.h"
#include "content/Loader.h"
#include "content/Query.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/UI.h"
#include "games/arcade/common/ArcadeKit.h"
#include "shell/common/Sound.h"
#include "shell/music/Music.h"

namespace lumo::arcade {

using content::Trim;

// --- the loader ----------------------------------------------------------------------------

GetDataJsonTrainGame::GetDataJsonTrainGame() {
  jsonURL = content::GameQuery("AppG020-");
  Expose("GetDataTrainGame", [this] { GetDataTrainGame(); });
  Expose("LoadTrainGame", [this] { LoadTrainGame(); });
}

// Sets are numbered from 1 and the upper bound of Range is left out, hence count + 1: a count of 3
// gives 1, 2 or 3. A count below 1 gives 0, which the caller takes as "no set".
int GetDataJsonTrainGame::Draw(int count) { return count < 1 ? 0 : Random::Range(1, count + 1); }

void GetDataJsonTrainGame::Awake() {
  shell::MusicMan::SetMusicVolume(PlayerPrefs::GetFloat(keys::Backkvol, keys::kBackkvolDefault));
}

void GetDataJsonTrainGame::GetDataTrainGame() {
  if (busy_) return;  // one draw at a time
  StartCoroutine(GetVersionData());
}

// Asks two questions in turn: how many sets there are, then for one set drawn from them. Nothing
// is saved until both answers are good, so a failure leaves the stored game data as it was. Each
// way out has to clear busy_, or no further draw could start.
Task GetDataJsonTrainGame::GetVersionData() {
  busy_ = true;
  content::FetchRecords countQuery(content::PlayerQuery("AppData-001"), content::Judging::Silent);
  content::FetchResult counted = co_await countQuery;
  if (!counted.ok) {
    busy_ = false;
    co_return;
  }
  myDataList = counted.list;
  // The count is the second record; a missing one becomes empty text, which is no number and ends
  // in the warning below.
  const std::string* countText = counted.list.At(1);
  _data5 = countText ? *countText : "";
  const auto count = content::ParseWholeNumber(Trim(_data5));
  isdar = count ? Draw(*count) : 0;
  if (isdar == 0) {
    Log::Warning("GetDataJsonTrainGame: no sentence set count in the answer: '" + _data5 + "'");
    busy_ = false;
    co_return;
  }
  CurrentLettre = content::D3(isdar);
  content::FetchRecords setQuery(content::WithPlayer(jsonURL + CurrentLettre), content::Judging::Silent);
  content::FetchResult answer = co_await setQuery;
  // Cleared before the checks, so it covers all the exits that follow.
  busy_ = false;
  if (!answer.ok) co_return;
  // The five records are read through their pointers below, so the last index is checked first.
  if (!answer.list.Has(4)) {
    Log::Warning("GetDataJsonTrainGame: set " + CurrentLettre + " has " + std::to_string(answer.list.size()) +
                 " record(s), 5 are needed");
    co_return;
  }
  myDataList = answer.list;
  _data0 = *answer.list.At(0);
  _data1 = *answer.list.At(1);
  _data2 = *answer.list.At(2);
  _data3 = *answer.list.At(3);
  _data4 = *answer.list.At(4);
  content::StoreReportIdentity("999999960");
  PlayerPrefs::SetString(keys::Data0, _data0);
  // TrainManager reads these back: the sentences from TrueLettres, the distractors from AllLettres
  // and the start of the clip address from ThisLettre.
  PlayerPrefs::SetString(keys::TrueLettres, Trim(_data1));
  PlayerPrefs::SetString(keys::AllLettres, Trim(_data2));
  PlayerPrefs::SetString(keys::Question, Trim(_data3));
  PlayerPrefs::SetString(keys::ThisLettre, Trim(_data4));
  shell::MusicMan::Silence();
  // Shown last, so the game cannot be started from the panel before its data is stored.
  if (StartTrainGamePanel) StartTrainGamePanel->SetActive(true);
}

void GetDataJsonTrainGame::LoadTrainGame() { SceneManager::LoadScene("TrainGame"); }

// --- the train's motion ---------------------------------------------------------------------

void TrainMotion::Update() {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  Vec2 p = rt->anchoredPosition;
  if (TrainOut) {
    p.x = std::min(away, p.x + speed * Time::deltaTime);
  } else if (TrainIn) {
    // After the jump x is negative, so it happens once per arrival; the train then runs up to 0
    // and stops there.
    if (p.x > 0.5f) p.x = -away;  // it went out to the right: it comes back from the left
    p.x = std::min(0.0f, p.x + speed * Time::deltaTime);
  }
  rt->anchoredPosition = p;
}

// --- the manager ----------------------------------------------------------------------------

TrainManager::TrainManager() {
  // Invoke finds the methods by these names, so a renamed string has to change in both places.
  Expose("getSentences", [this] { getSentences(); });
  Expose("startnewSentence", [this] { startnewSentence(); });
  Expose("trainIn", [this] { trainIn(); });
  Expose("TrainSound", [this] { TrainSound(); });
  Expose("PlaySound", [this] { PlaySound(); });
}

// Reads the stored set and keeps the playable sentences. SentensesList and WrongAnswers must stay
// in step, because getSentences uses one index for both.
void TrainManager::Start() {
  if (RightText) RightText->text = "0";
  if (WrongText) WrongText->text = "0";
  RightResp = WrongResp = 0;
  Sentenses = PlayerPrefs::GetString(keys::TrueLettres, "");
  WrongWords = PlayerPrefs::GetString(keys::AllLettres, "");
  WrongAnswers = content::SplitLetters(WrongWords);
  SentensesList.clear();
  std::vector<std::string> kept;  // the distractors of the sentences kept
  const std::vector<std::string> all = content::SplitLetters(Sentenses);
  for (std::size_t i = 0; i < all.size(); ++i) {
    const std::string s = Trim(all[i]);
    const std::size_t words = content::SplitList(s, " ").size();
    if (s.empty() || words > static_cast<std::size_t>(kTrainMaxWords)) {
      Log::Warning("TrainManager: sentence " + std::to_string(i + 1) + " has " + std::to_string(s.empty() ? 0 : words) +
                   " words and is left out (1 to 5 are played)");
      continue;
    }
    SentensesList.push_back(s);
    // The distractor moves with its sentence: if the second of three sentences is left out, the
    // third and its distractor both land at index 1. A sentence without a distractor gets an empty
    // one.
    kept.push_back(i < WrongAnswers.size() ? Trim(WrongAnswers[i]) : "");
  }
  WrongAnswers = kept;
  // A short set shortens the game. With no playable sentence the length is 0 and the first Update
  // opens the result panel.
  gameLength = std::min<int>(kTrainSentences, static_cast<int>(SentensesList.size()));
  Invoke("getSentences", 2.3f);
  Invoke("TrainSound", 0.3f);
  if (auto* a = AudioManager::instance()) a->volume = 0.5f;
}

void TrainManager::getSentences() {
  // The last sentence also schedules a call to this method, which arrives after the game is over
  // and must do nothing.
  if (gameOver || Ordre >= static_cast<int>(SentensesList.size())) return;
  // Set again for each sentence, so that its first wrong tap, and no later one, puts it on the
  // list of missed sentences.
  WrongSentenseUsed = true;
  ClickTarget = 0;
  CurrentSentenses = SentensesList[static_cast<std::size_t>(Ordre)];
  WordinSentenseList.clear();
  for (const std::string& w : content::SplitList(CurrentSentenses, " "))
    if (!w.empty()) WordinSentenseList.push_back(w);
  const int n = static_cast<int>(WordinSentenseList.size());

  // The words and the distractor, shuffled over the first buttons.
  std::vector<std::string> shown = WordinSentenseList;
  const std::string& distractor = WrongAnswers[static_cast<std::size_t>(Ordre)];
  if (!distractor.empty()) shown.push_back(distractor);
  // Swaps from the end down, each word with one at or before its place. Range leaves out its upper
  // bound, so i + 1 lets a word stay put and makes all orders equally likely.
  for (int i = static_cast<int>(shown.size()) - 1; i > 0; --i) std::swap(shown[i], shown[Random::Range(0, i + 1)]);
  // Buttons beyond the shown words are emptied and hidden. Positions run from right to left around
  // 0: four words stand at 1.5, 0.5, -0.5 and -1.5 times the spacing.
  for (int i = 0; i < kTrainButtons; ++i) {
    Words[i] = i < static_cast<int>(shown.size()) ? shown[i] : "";
    if (i < static_cast<int>(WordLabels.size()) && WordLabels[i]) WordLabels[i]->text = Words[i];
    if (i < static_cast<int>(ButtonObjects.size()) && ButtonObjects[i]) {
      ButtonObjects[i]->SetActive(i < static_cast<int>(shown.size()));
      // The shown buttons stand centred in their row, the first on the right.
      if (auto* rt = ButtonObjects[i]->GetComponent<RectTransform>())
        rt->anchoredPosition.x = (static_cast<float>(shown.size()) - 1) * buttonSpacing / 2 - buttonSpacing * i;
    }
  }
  // The whole sentence is written into the wagons at once; Wordintrain keeps each word invisible
  // until it has been tapped.
  for (int i = 0; i < static_cast<int>(Trainword.size()); ++i) {
    if (Trainword[i]) Trainword[i]->text = i < n ? WordinSentenseList[i] : "";
    if (i < static_cast<int>(Wagons.size()) && Wagons[i]) Wagons[i]->SetActive(i < n);
  }
  wordOrder = 0;
  currentWord = n > 0 ? WordinSentenseList[0] : "";
  Clicks = n;
  if (buttons) {
    // Switching off and on runs OnEnable of the buttons, which resets them and fetches their
    // words. Words must be filled before this.
    buttons->SetActive(false);  // the buttons take their words when shown again
    buttons->SetActive(true);
  }
  PlaySound();
}

// Moves on to the next expected word. wordOrder drives the wagons, while ClickTarget tells Update
// when the sentence is full: with three words it reaches Clicks on the third right tap.
void TrainManager::TrueeWord() {
  shell::PlaySound("jaid", 1.0f);
  Log::Info("word " + std::to_string(wordOrder) + " of " + std::to_string(Clicks));
  if (wordOrder > Clicks) return;
  ++wordOrder;
  ++ClickTarget;
  // After the last word currentWord keeps its value, as there is no next one.
  if (wordOrder < static_cast<int>(WordinSentenseList.size()))
    currentWord = WordinSentenseList[static_cast<std::size_t>(wordOrder)];
}

void TrainManager::Wrongword() {
  shell::PlaySound("hawelmaraokhra", 1.0f);
  // Counts each wrong tap, while the list below takes a sentence once: three misses in one
  // sentence add 3 here and one entry there.
  ++WrongResp;
  Log::Info("Etoilerouge");
  if (!WrongSentenseUsed) return;
  WrongResult.push_back(CurrentSentenses);
  WrongSentenseUsed = false;
  AllWrongAnswers.clear();
  for (std::size_t i = 0; i < WrongResult.size(); ++i) AllWrongAnswers += (i ? "," : "") + WrongResult[i];
  // The result panel reads its list from this label, not from the manager.
  if (AllWrongAnsw) AllWrongAnsw->text = AllWrongAnswers;
}

// Shows the words already placed through their alpha: with wordOrder 2 the first two wagons are
// readable.
void TrainManager::Wordintrain() {
  for (int i = 0; i < static_cast<int>(Trainword.size()); ++i)
    if (Trainword[i]) Trainword[i]->color.a = i < wordOrder ? 1.0f : 0.0f;
}

void TrainManager::Update() {
  if (RightText) RightText->text = std::to_string(RightResp);
  if (WrongText) WrongText->text = std::to_string(WrongResp);
  Wordintrain();
  // Both counters are 0 before the first sentence is dealt, so the test for 0 keeps that from
  // passing as a finished one. Resetting ClickTarget makes the step run once per sentence.
  if (ClickTarget != 0 && ClickTarget == Clicks) {
    if (buttons) buttons->SetActive(false);
    ClickTarget = 0;
    // Raised at once, although the next sentence is dealt 5.6 s later: 1 s until startnewSentence
    // and 4.6 s from there.
    ++Ordre;
    Invoke("startnewSentence", 1.0f);
  }
  // RightResp counts finished sentences, not words. The flag keeps the panel from being opened
  // again each frame.
  if (RightResp >= gameLength && !gameOver) {
    gameOver = true;
    if (FinalPanel) FinalPanel->SetActive(true);
    if (buttons) buttons->SetActive(false);
  }
  if (!gameOver && GlobalTimer) GlobalTimer->text = content::TimerText(Time::timeSinceLevelLoad());
}

// Starts the change of sentence: the train leaves now, returns from 2.3 s on, and the words come
// at 4.6 s, with a whistle 0.3 s into each trip.
void TrainManager::startnewSentence() {
  if (animator) {
    animator->TrainIn = false;
    animator->TrainOut = true;
  }
  // Also hides the words in the wagons, since Wordintrain shows only those below wordOrder.
  wordOrder = 0;
  ++RightResp;
  Invoke("TrainSound", 0.3f);
  Invoke("trainIn", 2.3f);
  Invoke("getSentences", 4.6f);
}

void TrainManager::trainIn() {
  if (animator) {
    // Must be cleared, or TrainMotion would go on driving the train out.
    animator->TrainOut = false;
    animator->TrainIn = true;
  }
  Invoke("TrainSound", 0.3f);
}

void TrainManager::TrainSound() { shell::PlaySound("SE_Whistle", 0.3f); }

void TrainManager::PlaySound() {
  // Clips are numbered from 1, so sentence 0 plays the stored prefix followed by "1.mp3".
  const std::string url = PlayerPrefs::GetString(keys::ThisLettre, "") + std::to_string(Ordre + 1) + ".mp3";
  StartCoroutine(PlayFromServer(url, audioSource, &sentenceClip));
}

// Losing focus mutes the sound and stops scaled time, so the train halts too. Coming back restores
// the volume of 0.5 that Start sets.
void TrainManager::OnApplicationFocus(bool hasFocus) {
  auto* a = AudioManager::instance();
  if (!hasFocus) {
    if (a) a->volume = 0;
    Time::timeScale = 0;
  } else {
    Time::timeScale = 1;
    if (a) a->volume = 0.5f;
  }
}

// --- the answer buttons ----------------------------------------------------------------------

ButtonWordClik::ButtonWordClik() {
  Expose("getbuttonData", [this] { getbuttonData(); });
  Expose("SelectWord", [this] { SelectWord(); });
}

void ButtonWordClik::OnEnable() {
  if (!trainManager) trainManager = FindObjectOfType<TrainManager>();
  if (Text_) Text_->gameObject()->SetActive(true);
  if (thisBtn) thisBtn->interactable = true;
  // An empty word makes SelectWord ignore taps until getbuttonData delivers the new one a second
  // later.
  thisword.clear();
  Invoke("getbuttonData", 1.0f);
}

void ButtonWordClik::Update() {
  if (trainManager) CurrentWord = trainManager->currentWord;
}

void ButtonWordClik::getbuttonData() {
  // Buttons are numbered from 1 and Words from 0; a number out of range leaves the button without
  // a word.
  if (trainManager && ButtonNber >= 1 && ButtonNber <= kTrainButtons)
    thisword = trainManager->Words[static_cast<std::size_t>(ButtonNber - 1)];
}

void ButtonWordClik::SelectWord() {
  if (!trainManager || thisword.empty()) return;  // not yet given its word
  // Read afresh, as the copy made in Update may be older than the last right tap.
  CurrentWord = trainManager->currentWord;
  // Compares the text, not the button, so when a sentence holds the same word twice either button
  // will do.
  if (thisword == CurrentWord) {
    shell::PlaySound("True answer");
    Log::Info("good");
    if (Text_) Text_->gameObject()->SetActive(false);
    if (thisBtn) thisBtn->interactable = false;
    gameObject()->SetActive(false);  // the word has ridden into its wagon
    trainManager->TrueeWord();
  } else {
    shell::PlaySound("Wrong answer");
    Log::Info("no");
    trainManager->Wrongword();
  }
}

// --- the result panel ------------------------------------------------------------------------

const games::PanelRow FinalPanelTrain::kRow = {
    .name = FinalPanelTrain::kName,
    .bands = games::bands::kTrain,
    .report = games::layouts::kTrain,
    .sent = games::ReportSent::InStarnbr,
    .exitScene = "SceneKalimat",
    .cheer = {"hawelmaraokhra", "hawelmaraokhra", "jaid", "raaii3"}};

int FinalPanelTrain::ReadCount() {
  // The count comes from the label on screen; text that is no number leaves the earlier value.
  if (WrongAns) BadAnswer = content::ParseWholeNumber(WrongAns->text).value_or(BadAnswer);
  if (AllWrongAns) AllWrongAnswers = AllWrongAns->text;
  return BadAnswer;
}

std::string FinalPanelTrain::ExtraValue(int which) const {
  // Value 1 is the number of wrong taps; any other gives the missed sentences, separated by
  // commas.
  return which == 1 ? std::to_string(BadAnswer) : AllWrongAnswers;
}

void FinalPanelTrain::Replay() { SceneManager::LoadScene("Reload"); }

}  // namespace lumo::arcade
