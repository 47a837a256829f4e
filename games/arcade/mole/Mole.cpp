/*
 * Plays a whack-a-mole round on Arabic letters, from loading its data to sending the result. The
 * loader fetches six records and leaves them in PlayerPrefs, where the interface finds its letter
 * lists; it picks the target letter, resets the game manager and starts the spawner. The spawner
 * raises a free mole with the next letter at a steady interval. A tap books the mole with the
 * hammer, and the score is settled only when the blow lands a moment later. Once enough moles are
 * struck, the interface stops its clock, shows the end panel and hands over the status.
 */
#include "games/arcade/mole/Mole.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/Formats.h"
#include "content/Keys.h"
#include "content/Loader.h"
#include "content/Query.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/UI.h"
#include "games/arcade/common/ArcadeKit.h"
#include "shell/common/Sound.h"
#include "shell/music/Music.h"

namespace lumo::arcade {

using content::Trim;

// --- letters ------------------------------------------------------------------------------

bool ArabicCharacterMole::IsIn(const std::vector<std::string>& rightAnswers) const {
  // Looks at character1 only; an answer written in one of the other forms is not found.
  return std::find(rightAnswers.begin(), rightAnswers.end(), character1) != rightAnswers.end();
}

// Not symmetric: this letter's character1 is compared with all four forms of t. A mole whose
// character1 is the target's final form therefore matches, though the reverse call may not.
bool ArabicCharacterMole::Matches(const ArabicCharacterMole& t) const {
  return character1 == t.character1 || character1 == t.character2 || character1 == t.character3 ||
         character1 == t.character4;
}

// Forms are numbered from 1, and a number outside 1 to 4 gives character1. The result refers into
// this object and must not outlive it.
const std::string& ArabicCharacterMole::Form(int i) const {
  switch (i) {
    case 2: return character2;
    case 3: return character3;
    case 4: return character4;
    default: return character1;
  }
}

bool ParseArabicCharacters(const std::string& text, std::vector<ArabicCharacterMole>& out) {
  out.clear();
  // With exceptions turned off, malformed text yields a discarded value, which is not an object
  // and so fails the next test.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object() || !j.contains("arabicCharacters") || !j["arabicCharacters"].is_array()) return false;
  for (const auto& e : j["arabicCharacters"]) {
    // One entry of the wrong kind rejects the whole table, so a caller never gets half of it.
    if (!e.is_object()) {
      out.clear();
      return false;
    }
    // A field that is missing or not a string becomes empty and does not fail the parse.
    auto field = [&e](const char* k) { return e.contains(k) && e[k].is_string() ? e[k].get<std::string>() : ""; };
    out.push_back({field("character1"), field("character2"), field("character3"), field("character4"),
                   field("characterName")});
  }
  return true;
}

// Orders by the bytes of character4. The sort is stable, so letters with equal final forms keep
// their file order; GetCharacterOrDefault's fixed index depends on this result.
void SortArabicCharacters(std::vector<ArabicCharacterMole>& table) {
  // An empty final form (a letter without one) sorts first.
  std::stable_sort(table.begin(), table.end(),
                   [](const ArabicCharacterMole& a, const ArabicCharacterMole& b) { return a.character4 < b.character4; });
}

const std::vector<ArabicCharacterMole>& LetterTableInAlphabetOrder() {
  // Read once per resources folder.
  static std::string readFrom;
  // Stays in file order, because NameClipOf turns positions into clip names. Whoever needs another
  // order must sort a copy, as UIManagerMole::Start does.
  static std::vector<ArabicCharacterMole> table;
  const std::string path = Settings::resourceDir() + "/text/mole/gameContent.json";
  if (path == readFrom) return table;
  // Noted before the read, so a failed read is remembered too: later calls return the empty table
  // without trying or logging again until the folder changes.
  readFrom = path;
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  if (!in || !ParseArabicCharacters(ss.str(), table)) {
    table.clear();
    Log::Error("The mole's letter table cannot be read: " + path);
  }
  return table;
}

// The clip is named after the letter's place in the table, counted from 1: the letter at index 0
// gives D3(1). An empty or unknown name gives an empty string, which callers take as no sound.
std::string NameClipOf(const std::string& name) {
  const auto& table = LetterTableInAlphabetOrder();
  for (std::size_t i = 0; i < table.size(); ++i)
    if (!name.empty() && table[i].characterName == name) return content::D3(static_cast<int>(i) + 1);
  return "";
}

// --- the loader ----------------------------------------------------------------------------

GetDataJsonMole::GetDataJsonMole() {
  jsonURL = content::GameQuery("AppG014-");
  Expose("GetDataMoleGame", [this] { GetDataMoleGame(); });
}

void GetDataJsonMole::Awake() {
  shell::MusicMan::SetMusicVolume(PlayerPrefs::GetFloat(keys::Backkvol, keys::kBackkvolDefault));
}

void GetDataJsonMole::GetDataMoleGame() {
  // A second press while a fetch is under way is ignored.
  if (busy_) return;
  StartCoroutine(Fetch());
}

Task GetDataJsonMole::Fetch() {
  busy_ = true;
  // The letter is the one chosen last (a tile of the letter choice writes it).
  content::FetchRecords query(content::WithPlayer(jsonURL + PlayerPrefs::GetString(keys::LinkLettre, "")),
                              content::Judging::Silent);
  content::FetchResult r = co_await query;
  // Cleared before the result is examined, so a failed or short answer still lets the child try
  // again.
  busy_ = false;
  if (!r.ok) co_return;
  // Index 5 is the sixth record; this test is what allows the six At calls below to be
  // dereferenced.
  if (!r.list.Has(5)) {
    Log::Warning("GetDataJsonMole: the set has " + std::to_string(r.list.size()) + " record(s), 6 are needed");
    co_return;
  }
  myDataList = r.list;
  _data0 = *r.list.At(0);
  _data1 = *r.list.At(1);
  _data2 = *r.list.At(2);
  _data3 = *r.list.At(3);
  _data4 = *r.list.At(4);
  _data5 = *r.list.At(5);
  PlayerPrefs::SetString(keys::StudentID, "1");
  PlayerPrefs::SetString(keys::GameCode, "");
  // Kept as received, while the records below are trimmed before they are stored.
  PlayerPrefs::SetString(keys::Data0, _data0);
  PlayerPrefs::SetString(keys::TrueLettres, Trim(_data1));
  PlayerPrefs::SetString(keys::AllLettres, Trim(_data2));
  PlayerPrefs::SetString("Speed", Trim(_data3));
  PlayerPrefs::SetString(keys::Question, Trim(_data4));
  PlayerPrefs::SetString(keys::ThisLettre, Trim(_data5));
  shell::MusicMan::Silence();
  // Comes last, so that the preferences are already written for whatever the panel starts.
  if (StartFrogGamePanel) StartFrogGamePanel->SetActive(true);
}

// --- the spawner ---------------------------------------------------------------------------

MolesManager::MolesManager() {
  // Invoke and CancelInvoke find the method by this string, so the names must stay the same.
  Expose("SpawnOneMole", [this] { SpawnOneMole(); });
}

void MolesManager::Start() {
  const games::GameConfig config = games::StatusUploader::GetConfig();
  // At least one second, so a zero or negative setting cannot make the spawner fire without pause
  // or hide a mole at once.
  spawnRate = std::max(1, config.appearInterval);
  moleHidesAfter = std::max(1, config.appearPeriod);
  _moles.clear();
  if (molesParent)
    for (Mole* m : molesParent->GetComponentsInChildren<Mole>(true)) _moles.push_back(m);
}

void MolesManager::StartSpawningMoles(GameManagerMole* manager) {
  _gameManager = manager;
  // Drops a pending spawn first; otherwise a second start would leave two chains running and
  // double the rate.
  CancelInvoke("SpawnOneMole");
  Invoke("SpawnOneMole", 0);
}

// Raises one random free mole, then books its own next call whether or not one was free. With a
// rate of 1 s and a stay of 3 s, an unstruck mole is busy for 3.3 s including the sink, so four
// can be out together.
void MolesManager::SpawnOneMole() {
  std::vector<Mole*> free;
  for (auto& m : _moles)
    if (m && m->IsAvailable()) free.push_back(m.get());
  if (!free.empty() && _gameManager) {
    Mole* m = free[static_cast<std::size_t>(Random::Range(0, static_cast<int>(free.size())))];
    // The next letter is drawn only when a mole can show it, so a spell without free moles skips
    // no letter.
    m->SetDisplayedCharacterTo(_gameManager->GetNextCharacterFromConfig());
    m->ScheduleHide(moleHidesAfter);
    m->Show();
  }
  Invoke("SpawnOneMole", static_cast<float>(spawnRate));
}

void MolesManager::HideAllMoles() {
  for (auto& m : _moles)
    if (m) m->StopAndHide();
}

// --- the game manager ------------------------------------------------------------------------

void GameManagerMole::Start() {
  Log::Info("Start");
  _answersList.clear();
  _gameConfig = games::StatusUploader::GetConfig();
}

void GameManagerMole::InitGame(const ArabicCharacterMole& target) {
  _correctAnswers = _wrongAnswers = 0;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  // Seeds from the milliseconds within the current second: a time ending in 123456 gives 456, so
  // there are 1000 possible sequences.
  Random::InitState(static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000));
  _winCharacter = target;
  Log::Info(target.characterName);
}

void GameManagerMole::GameOver(bool isWinner) {
  if (ui) ui->GameOver(_correctAnswers, _wrongAnswers, isWinner);
}

ArabicCharacterMole GameManagerMole::GetNextCharacterFromConfig() {
  // The conditional makes a copy of the list, which this reference keeps alive until the function
  // returns.
  const auto& all = ui ? ui->AllAnsr : std::vector<std::string>{};
  if (all.empty()) return ArabicCharacterMole::FromString("");
  if (_allAnswersIndex >= static_cast<int>(all.size())) _allAnswersIndex = 0;
  const std::string s = all[static_cast<std::size_t>(_allAnswersIndex)];
  // Walks the list in order and wraps: three letters give indices 0, 1, 2, 0.
  _allAnswersIndex = (_allAnswersIndex + 1) % static_cast<int>(all.size());
  return ArabicCharacterMole::FromString(s);
}

// Clears the scores and the answer log; the target letter and the place in the letter list stay.
void GameManagerMole::ResetGame() {
  _correctAnswers = _wrongAnswers = 0;
  _answersList.clear();
}

// The first match in table order wins, whatever the order of rightAnswers. With no match it falls
// back to index 23, which needs 24 letters; a shorter table gives its last letter and an empty one
// a blank letter.
ArabicCharacterMole GameManagerMole::GetCharacterOrDefault(const std::vector<std::string>& rightAnswers) const {
  for (const auto& c : _arabicCharactersSorted)
    if (c.IsIn(rightAnswers)) return c;
  if (_arabicCharactersSorted.size() > 23) return _arabicCharactersSorted[23];
  Log::Error("The mole's letter table has fewer than 24 letters");
  return _arabicCharactersSorted.empty() ? ArabicCharacterMole{} : _arabicCharactersSorted.back();
}

void GameMoleManager::StartGame() {
  if (auto* spawner = FindObjectOfType<MolesManager>()) spawner->StartSpawningMoles(this);
}

// Called by the hammer at the moment of impact, not at the tap, so the mole may have gone down in
// between.
void GameMoleManager::CheckThisMole(Mole* mole) {
  if (!mole) return;
  const ArabicCharacterMole& c = mole->GetCharacter();
  // Logged before the mole's state is tested, so a late blow is in the list sent with the status
  // though it scores nothing.
  _answersList.push_back(c.character1);
  if (mole->isUp() && c.Matches(_winCharacter)) {
    Log::Info("Correct");
    ++_correctAnswers;
    if (ui) ui->SetCorrectPoint(_correctAnswers);
    shell::PlaySound("True answer", 1, Random::Range(0.8f, 1.3f));
    if (const std::string clip = NameClipOf(_winCharacter.characterName); !clip.empty()) {
      Log::Info("al7roof/" + _winCharacter.characterName);
      shell::PlaySound(clip);
    }
    if (ui) ui->ans += "،" + mole->shownText;
    mole->TakeDamage();
  } else if (mole->isUp()) {
    Log::Info("Wrong");
    ++_wrongAnswers;
    if (ui) ui->SetWrongPoint(_wrongAnswers);
    shell::PlaySound("Wrong answer", 1, Random::Range(0.8f, 1.3f));
    mole->TakeDamage();
    if (ui) ui->ans += "،" + mole->shownText;
  } else {
    return;  // back in its hole: the log only
  }
  // Right and wrong strikes both count toward the end. A tie is a loss: with a threshold of 10, 6
  // to 4 wins and 5 to 5 does not.
  if (_correctAnswers + _wrongAnswers >= gameOverThreshold) GameOver(_wrongAnswers < _correctAnswers);
}

// --- a mole ----------------------------------------------------------------------------------

namespace {
// Seconds. The strike's 0.45 is 0.2 of squash followed by 0.25 of sinking.
constexpr float kRise = 0.25f, kSink = 0.3f, kHit = 0.45f;
}

Mole::Mole() {
  Expose("StopAndHide", [this] { StopAndHide(); });
  Expose("SetAsAvailable", [this] { SetAsAvailable(); });
}

void Mole::OnEnable() { _isAvailable = true; }

void Mole::SetDisplayedCharacterTo(const ArabicCharacterMole& c) {
  _currentCharacter = c;
  // The upper bound is exclusive, so this draws form 1 to 4.
  const std::string& form = c.Form(Random::Range(1, 5));
  shownText = form.empty() ? "N/A" : form;
  if (characterText) characterText->text = shownText;
  if (button) {
    // Moles are reused, and without this each new letter would add one more OnTap per tap.
    button->onClick.RemoveAllListeners();
    button->interactable = true;
    Ref<Mole> self(this);
    button->onClick.AddListener([self] {
      if (self) self->OnTap();
    });
  }
}

void Mole::ScheduleHide(int seconds) {
  // Clears calls left from the mole's last showing, which could otherwise hide it too early.
  CancelInvoke();
  Invoke("StopAndHide", static_cast<float>(seconds));
}

void Mole::Show() {
  Log::Info("Show Mole");
  // Set at once, not when the rise ends, so the spawner cannot pick the same mole again meanwhile.
  _isAvailable = false;
  pose_ = Pose::Rising;
  t_ = 0;
  if (hitEffect) hitEffect->SetActive(false);
}

void Mole::StopAndHide() {
  CancelInvoke();
  // A struck mole goes down by itself at the end of its hit pose, and one in its hole has nothing
  // to do.
  if (pose_ == Pose::Hit || pose_ == Pose::Down) return;
  pose_ = Pose::Sinking;
  t_ = 0;
}

bool Mole::IsAvailable() const {
  Log::Info(std::string("Is Available ") + (_isAvailable ? "True" : "False"));
  return _isAvailable;
}

void Mole::TakeDamage() {
  CancelInvoke("StopAndHide");
  if (button) button->interactable = false;  // struck once
  pose_ = Pose::Hit;
  t_ = 0;
  if (hitEffect) hitEffect->SetActive(true);
}

void Mole::OnTap() {
  // Stops the planned hide, so the mole does not sink between the tap and the blow.
  CancelInvoke();
  Log::Info(_currentCharacter.characterName.empty() ? _currentCharacter.character1 : _currentCharacter.characterName);
  auto* hammer = FindObjectOfType<HammerManager>();
  if (!hammer) return;
  // The button is locked only if the hammer took the mole; a refused tap leaves it open for
  // another.
  if (hammer->HitThisMole(this) && button) button->interactable = false;
}

// The rise, the sink and the strike, in game time; the mole is in its hole again at their end.
void Mole::Update() {
  if (!body) return;
  auto* rt = body->GetComponent<RectTransform>();
  if (!rt) return;
  t_ += Time::deltaTime;
  float up = 0;
  switch (pose_) {
    case Pose::Down: up = 0; break;
    case Pose::Rising:
      up = std::min(1.0f, t_ / kRise);
      if (t_ >= kRise) pose_ = Pose::Up;
      break;
    case Pose::Up: up = 1; break;
    case Pose::Sinking:
      up = std::max(0.0f, 1 - t_ / kSink);
      if (t_ >= kSink) {
        pose_ = Pose::Down;
        // Free only once fully down, so a sinking mole is not given a new letter.
        SetAsAvailable();
      }
      break;
    case Pose::Hit:
      // A squash where it stands, then down.
      up = t_ < 0.2f ? 1 : std::max(0.0f, 1 - (t_ - 0.2f) / (kHit - 0.2f));
      // Wide and flat for 0.2 s, then full height again while it sinks: at 0.325 s, up is 1 -
      // 0.125/0.25 = 0.5. The width returns to normal at the end of the pose.
      body->transform()->localScale = {1.1f, t_ < 0.2f ? 0.8f : 1.0f, 1};
      if (t_ >= kHit) {
        pose_ = Pose::Down;
        body->transform()->localScale = {1, 1, 1};
        if (hitEffect) hitEffect->SetActive(false);
        SetAsAvailable();
      }
      break;
  }
  // Only what moved is touched: an untouched canvas is not laid out again.
  const float y = -riseHeight + riseHeight * up;
  // At up = 1 the body is at 0 and at up = 0 it is a full riseHeight below.
  if (rt->anchoredPosition.y != y) rt->anchoredPosition.y = y;
  if (body->activeSelf() != (up > 0.01f)) body->SetActive(up > 0.01f);
  // An empty hole is not a mole to strike.
  if (pose_ == Pose::Down && button) button->interactable = false;
}

// --- the hammer ------------------------------------------------------------------------------

HammerManager::HammerManager() {
  Expose("HitTheMoleNow", [this] { HitTheMoleNow(); });
}

bool HammerManager::HitThisMole(Mole* mole) {
  // One mole per blow: further taps are refused until HitTheMoleNow clears the flag.
  if (_hittingMole) return false;
  moleToHit = mole;
  _hittingMole = true;
  return true;
}

void HammerManager::HitTheMoleNow() {
  if (moleToHit) {
    if (auto* g = FindObjectOfType<GameMoleManager>()) g->CheckThisMole(moleToHit.get());
  }
  // Runs even when no mole was booked or it is gone, so a swing at nothing still leaves the hammer
  // ready.
  moleToHit.reset();
  _hittingMole = false;
}

void HammerManager::Update() {
  auto* rt = GetComponent<RectTransform>();
  // Moves the origin to (960, 540) and shifts the hammer by (70, 60), so a pointer at (960, 540)
  // puts it at (70, 60).
  const Vec2 at = Input::mousePosition() - Vec2{960, 540} + Vec2{70, 60};
  if (rt && (rt->anchoredPosition.x != at.x || rt->anchoredPosition.y != at.y)) rt->anchoredPosition = at;
  // Every release swings; the impact comes a moment later.
  if (Input::GetMouseButtonUp(0) && swingT_ < 0) swingT_ = 0;
  if (swingT_ >= 0) {
    const float before = swingT_;
    // Unscaled, unlike the moles' clock, so a swing goes on while game time stands still.
    swingT_ += Time::unscaledDeltaTime;
    constexpr float kImpact = 0.12f, kBack = 0.3f;
    // Testing both sides of the moment makes the blow fall once per swing, even if a slow frame
    // jumps past it.
    if (before < kImpact && swingT_ >= kImpact) HitTheMoleNow();
    // Rises to 60 degrees at the impact and falls back: 30 at 0.06 s, 60 at 0.12 s, 30 at 0.21 s,
    // 0 at 0.3 s.
    swing = swingT_ < kImpact ? 60 * swingT_ / kImpact : 60 * std::max(0.0f, 1 - (swingT_ - kImpact) / (kBack - kImpact));
    if (swingT_ >= kBack) {
      swingT_ = -1;
      swing = 0;
    }
  }
  if (transform()->localEulerAngles.z != swing) transform()->localEulerAngles = {0, 0, swing};
}

// --- the interface ---------------------------------------------------------------------------

void UIManagerMole::Awake() {
  AllAnsr = content::SplitLetters(PlayerPrefs::GetString(keys::AllLettres, ""));
  trueAnsr = content::SplitLetters(PlayerPrefs::GetString(keys::TrueLettres, ""));
}

void UIManagerMole::Start() {
  _gameConfig = games::StatusUploader::GetConfig();
  if (game) {
    game->ui = this;
    // Copied, then sorted, so the shared table keeps its file order. Both steps must precede
    // InitGame, which picks the target from this copy.
    game->_arabicCharactersSorted = LetterTableInAlphabetOrder();
    SortArabicCharacters(game->_arabicCharactersSorted);
  }
  InitGame(false);
  InitGame(true);
}

void UIManagerMole::InitGame(bool start) {
  if (!game) return;
  _currentCharacter = game->GetCharacterOrDefault(trueAnsr);
  game->InitGame(_currentCharacter);
  for (auto& t : winCharacterNameTexts)
    if (t) t->text = _currentCharacter.characterName;
  // Label i shows form i % 4 + 1, so a fifth label begins again with the first form.
  for (std::size_t i = 0; i < winCharacterFormsTexts.size(); ++i)
    if (winCharacterFormsTexts[i]) winCharacterFormsTexts[i]->text = _currentCharacter.Form(static_cast<int>(i % 4) + 1);
  if (start) {
    if (const std::string clip = NameClipOf(_currentCharacter.characterName); !clip.empty()) shell::PlaySound(clip);
    game->StartGame();
    stopwatchStart_ = Time::unscaledTime;
    stopwatchStopped_ = -1;
    _gameIsStopped = false;
  }
}

float UIManagerMole::Elapsed() const {
  // The end time wins over the pause time, and that over the running clock, so the value stands
  // still after the game and during a pause.
  const float now = stopwatchStopped_ >= 0 ? stopwatchStopped_ : pausedAt_ >= 0 ? pausedAt_ : Time::unscaledTime;
  return now - stopwatchStart_;
}

int UIManagerMole::GetTime() const { return static_cast<int>(Elapsed()); }

void UIManagerMole::Update() {
  if (_gameIsStopped || !timerText) return;
  const std::string shown = content::TimerText(Elapsed());
  if (timerText->text != shown) timerText->text = shown;
}

void UIManagerMole::OnApplicationFocus(bool hasFocus) {
  if (_gameIsStopped) return;
  // The test of pausedAt_ keeps a repeated loss of focus from moving the start of the pause.
  if (!hasFocus && pausedAt_ < 0) {
    pausedAt_ = Time::unscaledTime;
    Time::timeScale = 0;
  } else if (hasFocus && pausedAt_ >= 0) {
    // Started at 10, paused at 25 and resumed at 40, the start becomes 25, so the clock continues
    // from 15.
    stopwatchStart_ += Time::unscaledTime - pausedAt_;  // the paused time does not count
    pausedAt_ = -1;
    Time::timeScale = 1;
  }
}

void UIManagerMole::SetCorrectPoint(int n) {
  const std::string url = PlayerPrefs::GetString(keys::ThisLettre, "");
  // The coroutine gets the address of letterClip, which is a member because a local could be gone
  // before it finishes.
  StartCoroutine(PlayFromServer(url, audioSource, &letterClip));
  if (correctText) correctText->text = content::D2(n);
}

void UIManagerMole::SetWrongPoint(int n) {
  if (wrongText) wrongText->text = content::D2(n);
}

void UIManagerMole::GameOver(int correct, int wrong, bool isWinner) {
  _gameIsStopped = true;
  // Must precede GetTime below, so the reported time is the moment the game ended.
  stopwatchStopped_ = Time::unscaledTime;
  correctans = correct;
  worngans = wrong;
  if (endPanel) endPanel->SetActive(true);
  if (winText) winText->SetActive(isWinner);
  if (loseText) loseText->SetActive(!isWinner);
  StartCoroutine(CountUp());
  games::GameStatusmole status;
  status.result = correct;
  status.student_id = _gameConfig.studentID;
  status.game_code = _gameConfig.gameCode;
  status.time_period = GetTime();
  status.answers = game ? game->_answersList : std::vector<std::string>{};
  if (games::DBManagerMole::Instance) games::DBManagerMole::Instance->SaveGameStatus(status);
  else Log::Error("No DBManagerMole in the scene: the game status is not sent");
}

Task UIManagerMole::CountUp() {
  // Real time, so the count still runs when the time scale is 0.
  co_await WaitForSecondsRealtime(1.0f);
  int c = 0, w = 0;
  // Written before the loop, which does not run at all when both scores are zero.
  if (correctEndText) correctEndText->text = "00";
  if (wrongEndText) wrongEndText->text = "00";
  // Both numbers climb together, one step every 0.1 s: with 7 right and 3 wrong, the second stops
  // at 3 and the loop ends after 0.7 s.
  while (c < correctans || w < worngans) {
    co_await WaitForSecondsRealtime(0.1f);
    if (c < correctans) ++c;
    if (w < worngans) ++w;
    if (correctEndText) correctEndText->text = content::D2(c);
    if (wrongEndText) wrongEndText->text = content::D2(w);
  }
}

// --- the result panel ------------------------------------------------------------------------

const games::PanelRow FinalPanelMole::kRow = {.name = FinalPanelMole::kName,
                                              .bands = games::bands::k12Answers,
                                              .report = games::layouts::kMole,
                                              .sent = games::ReportSent::BySendData,
                                              .exitScene = "MoleMenu",
                                              .timeScale = games::PanelTimeScale::OneThenZero};

std::string FinalPanelMole::ReadTimeUsed() const { return timer.GetText(); }

}  // namespace lumo::arcade
